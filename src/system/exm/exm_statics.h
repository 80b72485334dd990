// The exception manager package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace EXM {

// Builds the pools of the registration server's events, the trace source
// "EXM" and the process's fatal-error report, in this order, then enters the
// serial buffer-overflow reporter in the I/O layer's exception-handler
// registry.
void buildStatics();

}  // namespace EXM
