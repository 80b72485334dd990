// The probe output of a stepper axis: a digital output that is 1 while a
// motion that the axis's window released runs, for a measuring instrument
// on the machine (io/uhd/stepper_cmd_trigger_ums_restricted.h).
#pragma once

#include "io/iopi/io_point_kinds.h"

namespace AXES {

// The point of that name, set to 0, when the I/O point manager has it as a
// digital output that can be brought up; none otherwise (a machine without
// the probe is no fault).
IOPI::IDigitalOutput* takeProbeOutput(const char* name);

}  // namespace AXES
