// The trace source "UICSrc" of the service component.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace UICSrc {

// Built on first use; default level 3 (warning).
TCSI::CTraceSource& traceSource();
// One line of the given level, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace UICSrc
