#include "io/uhd/uhd_statics.h"

#include "io/uhd/stepper_cmds.h"
#include "io/uhd/uhd_trace.h"

namespace UHD {

void buildStatics() {
  (void)CStepperCmdMove::getPool();
  (void)CStepperCmdCalibrate::getPool();
  (void)getTraceSource();
  (void)getStepperPosTraceSource();
}

}  // namespace UHD
