// The storage device interfaces' part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace SDDI {

// The trace source "SDDI".
void buildStatics();

}  // namespace SDDI
