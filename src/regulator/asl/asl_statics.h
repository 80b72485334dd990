// The stitch regulator's part of the program's start-up series.
#pragma once

namespace ASL {

// Builds the trace source "ASL", the pools of the 41 event classes in the
// order of their ids, and the pool of the firmware pages.
void buildStatics();

}  // namespace ASL
