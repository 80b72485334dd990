// The thread watchdog package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace TWD {

// Builds the trace source "TWD" (second series).
void buildStatics();

}  // namespace TWD
