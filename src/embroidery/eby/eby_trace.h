// The embroidery control's trace source "EBY" (level 3) and its part of the
// program's start-up series (app/static_series.h).
#pragma once

#include <string>

#include "system/tcsi/trace_source.h"

namespace EBY {

// Built on first use, or by the series.
TCSI::CTraceSource& getTraceSource();
// One line of the level, kind Default, when the level is on.
void traceLine(std::int32_t level, const std::string& text);

void buildStatics();

}  // namespace EBY
