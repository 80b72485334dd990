// The sewing controller interface package's part of the program's start-up
// series (app/static_series.h).
#pragma once

namespace SWCI {

// The pool and the channel of CMsgSWCSelectPattern.
void buildStatics();

}  // namespace SWCI
