// The UI interface package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace UICI {

// The message-box and input messages: each its pool, then its channel.
void buildStatics();
// The trace source "UICI", after every package of the first series.
void buildLateStatics();

}  // namespace UICI
