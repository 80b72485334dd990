// The UI framework's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace UIF {

// The class pools of the action button, the panel, the value button and the
// HTML panel, then the trace source "UIF".
void buildStatics();

}  // namespace UIF
