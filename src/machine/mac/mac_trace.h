// The trace source "MAC" of the machine controller: errors at level 2,
// warnings at level 3, what it did at level 4.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace MAC {

// Built on first use (see core/mmu/pooled.h for the rules); default level 3.
TCSI::CTraceSource& traceSource();

// One line of the level, kind Default, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

// The package's part of the start-up series (app/static_series.h): the trace
// source and the pools of its events.
void buildStatics();

}  // namespace MAC
