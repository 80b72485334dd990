// The trace source "SWC" of the sewing controller package: errors at level
// 2, warnings at level 3, what it did at level 4.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace SWC {

// Built on first use (see core/mmu/pooled.h for the rules); default level 3.
TCSI::CTraceSource& traceSource();

// One line of the given level and kind (Default unless given), when the
// level is enabled.
void traceLine(std::int32_t level, std::string_view text);
void traceLine(std::int32_t level, std::int32_t kind, std::string_view text);

}  // namespace SWC
