// The data exchange package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace ADX {

// Builds the pools of the service's events, in the order of their ids, and
// its trace source "ADX".
void buildStatics();

}  // namespace ADX
