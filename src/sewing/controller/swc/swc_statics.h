// The sewing controller package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace SWC {

// The pools of the events, in id order, then the trace source "SWC".
void buildStatics();

}  // namespace SWC
