// The storage device manager package's part of the program's start-up
// series (app/static_series.h).
#pragma once

namespace SDD {

// The pools of the evSDD events, in the order of their ids, then the trace
// source "SDD".
void buildStatics();

}  // namespace SDD
