// The presser-foot recognition's trace source "PFRSorel2", and the package's
// part of the program's start-up series (app/static_series.h).
#pragma once

#include <cstdint>
#include <string>

#include "system/tcsi/trace_source.h"

namespace PFRSorel2 {

// Level 3 by default; built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();
bool isTraceEnabled(std::int32_t level);
// A line of the level on "PFRSorel2", kind Default, when the level is enabled.
void traceLine(std::int32_t level, const std::string& text);
// Builds the trace source.
void buildStatics();

}  // namespace PFRSorel2
