// The persistence package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace PLA {

// The pools of the persistence requests, the trace source "PLA", the
// flash file archive as the archive kind 1.
void buildStatics();

}  // namespace PLA
