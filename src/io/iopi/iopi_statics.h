// The I/O point package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace IOPI {

// Builds the pools of the package's events, the trace source "IOPI", the
// pools and channels of the stepper timing and bobbin recognition messages
// and the trace sources of the UART commands, in this order, then registers
// the ramp strategies.
void buildStatics();

// Registers the creator of every ramp strategy class with the global
// factory, once however often it is called.
void registerRampStrategies();

}  // namespace IOPI
