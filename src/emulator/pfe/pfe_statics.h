// The platform emulator's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace PFE {

// Builds the pool and channel of the tick message and the trace source
// "PFE", in this order, then the network lock and the expression factory.
void buildStatics();

}  // namespace PFE
