#include "regulator/asl/asl_statics.h"

#include "regulator/asl/asl_events.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/page.h"

namespace ASL {
namespace {

template <class... TEvents>
void buildPools() {
  (..., (void)TEvents::getPool());
}

}  // namespace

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
  (void)CPage::getPool();
}

}  // namespace ASL
