/*
 * Calls every pool and trace source accessor of the package once, so that whatever is built on
 * first use is built here.
 */
#include "io/uhd/uhd_statics.h"

#include "io/uhd/stepper_cmds.h"
#include "io/uhd/uhd_events.h"
#include "io/uhd/uhd_trace.h"

namespace UHD {

// The returned references are discarded; the calls matter for the construction they cause, and
// their sequence fixes its order.
void buildStatics() {
  (void)evUHDStart::getPool();
  (void)evUHDStop::getPool();
  (void)evUHDDeinit::getPool();
  (void)evUHDSendData::getPool();
  (void)evUHDOnDataSent::getPool();
  (void)evUHDReceiveData::getPool();
  (void)evUHDOnDataReceived::getPool();
  (void)evUHDExecuteCommand::getPool();
  (void)evUHDOnCommandExecuted::getPool();
  (void)evUHDOnCommandFailed::getPool();
  (void)evUHDOnCommandTimedOut::getPool();
  (void)evUHDProcessCommandRequest::getPool();
  (void)CStepperCmdMove::getPool();
  (void)CStepperCmdCalibrate::getPool();
  (void)getTraceSource();
  (void)getStepperPosTraceSource();
}

}  // namespace UHD
