// The exception package's part of the program's start-up series
// (app/static_series.h): one function for each of the two series.
#pragma once

namespace EXMI {

// First series: the pool and the channel of `CMsgEXMThrowException`, then
// the pools of the handler automaton's events.
void buildStatics();
// Second series: the trace source "EXMI", then the two event pools (which
// the first series has built already).
void buildLateStatics();

}  // namespace EXMI
