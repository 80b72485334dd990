// The I/O point manager package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace IOPMgr {

// Builds the trace source "IOPMgr".
void buildStatics();

}  // namespace IOPMgr
