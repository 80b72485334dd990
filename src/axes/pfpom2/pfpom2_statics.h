// The presser-foot pressure's trace source "PFPOM2", and the package's part
// of the program's start-up series (app/static_series.h).
#pragma once

#include <cstdint>

#include "system/tcsi/trace_source.h"

namespace PFPOM2 {

// Level 3 by default; built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();
bool isTraceEnabled(std::int32_t level);
// Builds the trace source and the pools of the events.
void buildStatics();

}  // namespace PFPOM2
