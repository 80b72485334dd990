// The system manager's trace source "SYM" and the one way its lines are
// written.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace SYM {

TCSI::CTraceSource& symTrace();

// Writes one line of text when the level is enabled on "SYM".
void traceLine(std::int32_t level, std::int32_t kind, std::string_view text);
// Writes one line whatever the source's level.
void traceLineUnconditionally(std::int32_t level, std::int32_t kind, std::string_view text);

}  // namespace SYM
