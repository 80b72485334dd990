// Key input control's package in the program's start-up series
// (app/static_series.h).
#pragma once

namespace KICS {

// Builds the pools of `evKICSTerminate` and `evKICSPrepareTerminate`.
void buildStatics();

}  // namespace KICS
