// The trace source "UEPExp" of the design model: its warnings and errors.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace UEPExp {

// Built on first use (see core/mmu/pooled.h for the rules); default level 3.
TCSI::CTraceSource& traceSource();

// One line of the given level, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace UEPExp
