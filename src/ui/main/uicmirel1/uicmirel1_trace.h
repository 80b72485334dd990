// The trace source "UICMirel1" of the main application's package.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace UICMirel1 {

// Built on first use; default level 3.
TCSI::CTraceSource& traceSource();

// Builds the trace source (the start-up series, app/static_series.h).
void buildStatics();
// One line of the given level, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

}  // namespace UICMirel1
