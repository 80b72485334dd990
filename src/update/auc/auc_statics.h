// The update package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace AUC {

// The trace source "AUC" and the pool of every event class.
void buildStatics();

}  // namespace AUC
