// The trace source "UICEby" of the embroidery component: what it does with
// designs, and why a request of a script or the host fails.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace UICEby {

// Built on first use; default level 3.
TCSI::CTraceSource& traceSource();
// One line of the given level, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace UICEby
