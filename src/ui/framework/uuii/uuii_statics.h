// The window thread's package in the program's start-up series
// (app/static_series.h).
#pragma once

namespace UUII {

// Builds the pools of the waiting kit messages and of the thread's events.
void buildStatics();

}  // namespace UUII
