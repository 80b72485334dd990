// The safety circuit's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace USSOM2 {

// Builds the trace source "USS".
void buildStatics();

}  // namespace USSOM2
