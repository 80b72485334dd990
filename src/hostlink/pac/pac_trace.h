// The trace source "PAC" of the parameter controller: the host's requests
// and the parameter messages sent back (level Info), and what it refuses.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace PAC {

// Built on first use; level Info.
TCSI::CTraceSource& getTraceSource();

// One line of the given level and kind Processing, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace PAC
