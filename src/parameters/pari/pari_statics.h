// The parameter package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace PARI {

// The fixed pools of the parameters and of their values, in that order.
void buildStatics();

}  // namespace PARI
