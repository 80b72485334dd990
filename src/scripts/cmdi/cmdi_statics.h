// The command-script package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace CMDI {

// Builds the pools of the package's events (start, time-out request, time-out
// cancel, executer end, session variable, lock grant), the pool and channel
// of the script output message, and its trace source "CMDI".
void buildStatics();

}  // namespace CMDI
