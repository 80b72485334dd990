// The trace source of condition checking ("CCV").
#pragma once

#include <cstdint>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace CCV {

// Built on first use (see core/mmu/pooled.h for the rules); default level 3.
TCSI::CTraceSource& traceSource();

// One line of the level, kind Default, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);

// The package's part of the start-up series (app/static_series.h): the
// trace source.
void buildStatics();

}  // namespace CCV
