#include "regulator/asl/asl_events.h"

#include "platform/oxf/om_reactive.h"
#include "regulator/asl/asl_trace.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

template <class... TEvents>
void buildPools() {
  (..., (void)TEvents::getPool());
}

}  // namespace

void post(oxf::OMReactive& target, oxf::OMEvent* event, const char* source) {
  if (target.send(event)) return;
  if (event->getDeleteAfterConsume()) delete event;
  TCSI::assertionFailed(source, __LINE__);
}

void buildStatics() {
  (void)getTraceSource();
  buildPools<evASLStartSewing, evASLStopSewing, evASLOnStreamReceived, evASLOnStreamSent, evASLRead, evASLWrite,
             evASLOnCommandExecuted, evASLExecuteCommand, evASLAddToCmdList, evASLDoPrepareTerminate,
             evASLCommandDone, evASLCommandFailed, evASLModeIs, evASLCommandTimeout, evASLApplicationStarted,
             evASLOnRunToPositionDone, evASLFabricNotMoved, evASLTestKlvSensor, evASLDoPrepareModeChange,
             evASLResolutionIs, evASLxyDataIs, evASLDoStopTestKlvSensor, evASLOnCommandTimeout,
             evASLOnCommandFailed, evASLLedIsOn, evASLDownloadIsNecessary, evASLDoStart, evASLdoStartDownload,
             evASLStartKLVTest, evASLDoEnterStitchRegulatorMode, evASLMainDriveBlocked, evASLStreamErrorOccurred,
             evASLResetUartDevice, evASLGetMode, evASLSetSecuringStitches, evASLTimeElapsed,
             evASLOnCommandCancelled, evASLCheckResult, evASLDownloadFailed, evASLSystemModeChanged,
             evASLDoCalibrate>();
}

}  // namespace ASL
