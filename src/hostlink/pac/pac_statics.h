// The parameter controller package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace PAC {

// Builds the pools of the controller's events, in the order of their ids,
// and its trace source "PAC".
void buildStatics();

}  // namespace PAC
