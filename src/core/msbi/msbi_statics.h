// The bus interface package's part of the program's start-up series
// (app/static_series.h): one function for each of the two series.
#pragma once

namespace MSBI {

// First series: the trace source "MSBI".
void buildStatics();
// Second series: the paged pools of the sewn-stitch containers, combination
// first, then pattern, stitch entry and segment.
void buildLateStatics();

}  // namespace MSBI
