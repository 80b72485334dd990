// The trace source "UICSew" of the sewing component: refusals and load
// failures of the pattern control, one line each.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace UICSew {

// Built on first use; default level 3.
TCSI::CTraceSource& traceSource();
// One line of the given level, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace UICSew
