// The trace source "IOPI" of the I/O point package, on which the stepper
// recorder and the ramp strategies report what they refuse.
#pragma once

#include <string_view>

#include "system/tcsi/trace_source.h"

namespace IOPI {

// Built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();

// One line of the given level, kind Default, when the level is enabled: on
// "IOPI", or on another source of the package.
void traceLine(std::int32_t level, std::string_view text);
void traceLine(TCSI::CTraceSource& source, std::int32_t level, std::string_view text);

}  // namespace IOPI
