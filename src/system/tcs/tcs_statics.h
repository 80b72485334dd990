// The trace control package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace TCS {

// Builds the pool and channel of each of its two messages, the pools of the
// trace controller's events, the trace source "TCS" and the paged pools of
// its two writers, in this order.
void buildStatics();

}  // namespace TCS
