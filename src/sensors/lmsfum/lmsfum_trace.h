// The length measurement's trace source "LMS", and the package's part of the
// program's start-up series (app/static_series.h).
#pragma once

#include <cstdint>
#include <string>

#include "system/tcsi/trace_source.h"

namespace LMSFum {

// Level 3 by default; built on first use (see core/mmu/pooled.h for the rules).
TCSI::CTraceSource& getTraceSource();
bool isTraceEnabled(std::int32_t level);
// A line of the level on "LMS", kind Default, when the level is enabled.
void traceLine(std::int32_t level, const std::string& text);
// Builds the trace source and the pools of the calibration's events.
void buildStatics();

}  // namespace LMSFum
