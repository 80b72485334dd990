/*
 * Asks for the event pools of the sewing controller package one after another and then for its
 * trace source, so that all of them are first requested here at a fixed point and in a fixed
 * order. The function keeps no state, takes no branch and drops what the calls return, so it lives
 * entirely from what the called functions do when they are called.
 */
#include "sewing/controller/swc/swc_statics.h"

#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_trace.h"

namespace SWC {

// The sequence follows the event ids, not the names, so related events can stand far apart in the
// list. A new event needs its own call at the place its id gives it, and traceSource() stays last.
// The (void) casts mark the results as dropped on purpose. An event without a line here does not
// get its pool asked for by this function.
void buildStatics() {
  (void)evSWCEnterEditing::getPool();
  (void)evSWCStartSewing::getPool();
  (void)evSwcPostProcessing::getPool();
  (void)evSWCSelectionInvalidated::getPool();
  (void)evSWCSelectionValidated::getPool();
  (void)evSwcReadyToConfirmStartSewing::getPool();
  (void)evSwcReleaseTieUpStitches::getPool();
  (void)evSwcUpdateCurrentStitch::getPool();
  (void)evSwcStartCurrentCombination::getPool();
  (void)evSwcUpdateCurrentStitchImmediately::getPool();
  (void)evSwcReleaseDedicatedTieUpStitches::getPool();
  (void)evSWCStartFading::getPool();
  (void)evSWCCancelFading::getPool();
  (void)evSWCStopPreselected::getPool();
  (void)evSWCStopTop::getPool();
  (void)evSWCStopBottom::getPool();
  (void)evSWCEnterSewingMode::getPool();
  (void)evSWCDoStart::getPool();
  (void)evSWCPrepareTerminate::getPool();
  (void)evSWCStopPositionReached::getPool();
  (void)evSWCEnterKLVSewingMode::getPool();
  (void)evSWCEnterFreeHandSewing::getPool();
  (void)evSWCEnterLengthControlMode::getPool();
  (void)evSWCLeaveLengthControlMode::getPool();
  (void)evSWCEnterSewingManual::getPool();
  (void)evSWCEnterSewingLMS::getPool();
  (void)evSWCEnterSewingStCnt::getPool();
  (void)evSwcExitRecordableSegment::getPool();
  (void)evSwcEnterRecordableSegment::getPool();
  (void)evSWCDisableSnapshot::getPool();
  (void)evSWCEnableSnapshot::getPool();
  (void)evSWCTerminate::getPool();
  (void)evSwcStartFunctionChainSecuring::getPool();
  (void)evSwcCancelFunctionChainSecuring::getPool();
  (void)evSwcFunctionChainSecuringSWCPartFinished::getPool();
  (void)evSwcFunctionChainStopPositionReached::getPool();
  (void)evSwcFunctionChainMachineStopped::getPool();
  (void)evSWCEnterServiceBalanceAdjustmentMode::getPool();
  (void)evSWCPrimeFunctionChain::getPool();
  (void)evSWCEnterEmbroideryMode::getPool();
  (void)evSwcReCalculateMaxDifferenceCoords::getPool();
  (void)evSwcEnterAbsoluteCoordsActive::getPool();
  (void)evSwcReleaseRewind::getPool();
  (void)evSwcWaitForLmsPresserFootIsPossible::getPool();
  (void)evSwcLmsPresserFootIsPossibleSignaled::getPool();
  (void)evSwcCancelFunctionChainFootControllerBackKick::getPool();
  (void)evSwcFunctionChainFootControllerBackKickMachineStopped::getPool();
  (void)evSwcStartFunctionChainFootControllerBackKick::getPool();
  (void)evSwcFunctionChainFootControllerBackKickSWCPartFinished::getPool();
  (void)evSwcFunctionChainFootControllerBackKickStopPositionReached::getPool();
  (void)traceSource();
}

}  // namespace SWC
