// The knobs' package in the program's start-up series (app/static_series.h).
#pragma once

namespace MIES {

// Builds the pools of `evMIESPrepareTerminate` and `evMIESTerminate`.
void buildStatics();

}  // namespace MIES
