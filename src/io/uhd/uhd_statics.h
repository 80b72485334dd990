// The stepper command package's part of the program's start-up series
// (app/static_series.h).
#pragma once

namespace UHD {

// Builds the pools of the move and calibration commands, then the trace
// sources "UHD" and " StepperPos".
void buildStatics();

}  // namespace UHD
