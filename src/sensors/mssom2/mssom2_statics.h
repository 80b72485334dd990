// The manual speed sensor's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace MSSOM2 {

// Builds the trace source "MSSOM2".
void buildStatics();

}  // namespace MSSOM2
