// The thread tension handler's trace source "TTANG1", and the package's part
// of the program's start-up series (app/static_series.h).
#pragma once

#include <cstdint>
#include <string>

#include "system/tcsi/trace_source.h"

namespace TTANG1 {

// Built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();
// A line of the level on "TTANG1", kind Default, when the level is enabled.
void traceLine(std::int32_t level, const std::string& text);
// Builds the trace source.
void buildStatics();

}  // namespace TTANG1
