// The message bus package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace MSB {

// Builds the trace source "MSB".
void buildStatics();

}  // namespace MSB
