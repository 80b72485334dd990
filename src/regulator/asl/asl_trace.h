// The stitch regulator's trace source "ASL" and the one way its classes
// write a line of text to it (kind Default).
#pragma once

#include <cstdint>
#include <string>

#include "system/tcsi/trace_source.h"
#include "system/tcsi/trace_writers.h"

namespace ASL {

// "ASL", default level 3 (Warning); built on first use.
TCSI::CTraceSource& getTraceSource();

// Whether a line of that level is written now.
bool isTraceEnabled(std::int32_t level);
// Opens a line of that level and kind Default (a null writer when the level
// is not traced); the line ends when the writer goes.
TCSI::TWriterPtr openLine(std::int32_t level);
// One line holding the text.
void traceLine(std::int32_t level, const std::string& text);

}  // namespace ASL
