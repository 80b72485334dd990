// The host link channel package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace UCSWin32 {

// The trace source "UCSWin32".
void buildStatics();

}  // namespace UCSWin32
