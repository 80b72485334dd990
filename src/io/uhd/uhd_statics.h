// The stepper command and input poller package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace UHD {

// Builds the pools of the poller events (the reserved ones among them, by
// id), of the move and calibration commands, then the trace sources "UHD"
// and " StepperPos".
void buildStatics();

}  // namespace UHD
