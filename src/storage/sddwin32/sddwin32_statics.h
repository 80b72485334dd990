// The directory devices' part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace SDDWin32 {

// The trace source "SDDWin32".
void buildStatics();

}  // namespace SDDWin32
