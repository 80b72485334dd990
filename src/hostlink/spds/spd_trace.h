// The trace source "SPD" of the serial protocol: what the link drops or
// skips, and why.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace SPDS {

// Built on first use; level Warning.
TCSI::CTraceSource& getTraceSource();

// One line of the given level and kind Processing, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace SPDS
