/*
 * Gives the main drive's base answers and passes its events on to the sewing controller. An
 * operation that needs an implementation ends in refuse, while a few others answer false or do
 * nothing and so can be called on the base without a failure. Start and stop events first change
 * the running flag, which isMainDriveRunning reads, and then notify the controller given at
 * construction. An implementation overrides the refused operations and keeps using the event
 * methods here.
 */
#include "sewing/execution/swc/swc_main_drive.h"

#include <string>

#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_trace.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSwcMainDriveSource = "swc/defaultconfig/cswcmaindrive";

}  // namespace

// The pointer is checked once, here; the event methods below use it without a check of their own.
CSwcMainDrive::CSwcMainDrive(ISewingController* controller) : itsISewingController(controller) {
  TCSI::assertThat(controller != nullptr, kSwcMainDriveSource);
}

// The line comes from __LINE__ in the calling operation, so the assertion points at the refused
// operation and not at this helper.
void CSwcMainDrive::refuse(const char* operation, int line) {
  // The trace has to come first, because nothing after the assertion failure runs.
  traceLine(TCSI::eTraceError, std::string("CSwcMainDrive::") + operation + "()  base class does nothing");
  TCSI::assertionFailed(kSwcMainDriveSource, line);
}

void CSwcMainDrive::refuse(const char* operation, std::int32_t value, int line) {
  // The value is put into the trace: doSetSpeedRestriction(300) gives
  // "CSwcMainDrive::doSetSpeedRestriction( 300 )  base class does nothing".
  traceLine(TCSI::eTraceError, std::string("CSwcMainDrive::") + operation + "( " + std::to_string(value) +
                                   " )  base class does nothing");
  TCSI::assertionFailed(kSwcMainDriveSource, line);
}

void CSwcMainDrive::doConfirmReadyForStart(std::int32_t value) {
  refuse("doConfirmReadyForStart", value, __LINE__);
}
void CSwcMainDrive::doDisableStart() { refuse("doDisableStart", __LINE__); }
void CSwcMainDrive::doEnableStart() { refuse("doEnableStart", __LINE__); }
bool CSwcMainDrive::startFadeAndBreakController() { return false; }
void CSwcMainDrive::doRegisterImmediatelyBeforeStart() { refuse("doRegisterImmediatelyBeforeStart", __LINE__); }
void CSwcMainDrive::doRegisterMainDriveForKLV() { refuse("doRegisterMainDriveForKLV", __LINE__); }
void CSwcMainDrive::doRegisterMainDriveForKLVFreeHandSewing() {
  refuse("doRegisterMainDriveForKLVFreeHandSewing", __LINE__);
}
void CSwcMainDrive::doRegisterMainDriveForRegularSewing() {
  refuse("doRegisterMainDriveForRegularSewing", __LINE__);
}
// The refused bool operations need no return statement, because refuse is declared noreturn;
// without that attribute, running off their end would be undefined behaviour.
bool CSwcMainDrive::doReleaseBreakAtBottom() { refuse("doReleaseBreakAtBottom", __LINE__); }
bool CSwcMainDrive::doReleaseBreakAtPreselected() { refuse("doReleaseBreakAtPreselected", __LINE__); }
bool CSwcMainDrive::doReleaseBreakAtTop() { refuse("doReleaseBreakAtTop", __LINE__); }
bool CSwcMainDrive::doReleaseCancelFading() { refuse("doReleaseCancelFading", __LINE__); }
bool CSwcMainDrive::doReleaseNeedleToggle() { refuse("doReleaseNeedleToggle", __LINE__); }
bool CSwcMainDrive::doReleaseStartFading() { refuse("doReleaseStartFading", __LINE__); }
bool CSwcMainDrive::doReleaseStopPositionReached() { refuse("doReleaseStopPositionReached", __LINE__); }
void CSwcMainDrive::doRevokeAllRestrictions() { refuse("doRevokeAllRestrictions", __LINE__); }
void CSwcMainDrive::doRevokeConditions() { refuse("doRevokeConditions", __LINE__); }
void CSwcMainDrive::doRevokeConditionsForThreadlessSitchingMode() {
  refuse("doRevokeConditionsForThreadlessSitchingMode", __LINE__);
}
void CSwcMainDrive::doRevokeSpeedRestriction() { refuse("doRevokeSpeedRestriction", __LINE__); }
void CSwcMainDrive::doSetConditionsForKLVMode() { refuse("doSetConditionsForKLVMode", __LINE__); }
void CSwcMainDrive::doSetConditionsForFreeHandSewingMode() {
  refuse("doSetConditionsForFreeHandSewingMode", __LINE__);
}
void CSwcMainDrive::doSetConditionsForServiceBalanceAdjustmentMode() {
  refuse("doSetConditionsForServiceBalanceAdjustmentMode", __LINE__);
}
void CSwcMainDrive::doSetConditionsForSewingMode() { refuse("doSetConditionsForSewingMode", __LINE__); }
void CSwcMainDrive::doSetConditionsForThreadlessStitchingMode() {
  refuse("doSetConditionsForThreadlessStitchingMode", __LINE__);
}
void CSwcMainDrive::doSetSpeedRestriction(std::int32_t speed) {
  refuse("doSetSpeedRestriction", speed, __LINE__);
}
void CSwcMainDrive::doUnregisterImmediatelyBeforeStart() {
  refuse("doUnregisterImmediatelyBeforeStart", __LINE__);
}
void CSwcMainDrive::doUnregisterMainDrive() { refuse("doUnregisterMainDrive", __LINE__); }
bool CSwcMainDrive::isMainDriveRunning() { return mainDriveRunning; }

void CSwcMainDrive::onImmediatelyBeforeStart(std::int32_t value) {
  // Any value other than 0, negative ones included, reaches the controller as true; the
  // composition passes 0, so its votes arrive as false.
  itsISewingController->notifyImmediatelyBeforeStart(value != 0);
}

void CSwcMainDrive::onImmediatelyBeforeStartFailed(std::int32_t /*value*/) {
  itsISewingController->notifyImmediatelyBeforeStartFailed();
}

void CSwcMainDrive::onMainDriveStarted() {
  // The flag changes before the notification, so a controller that asks isMainDriveRunning while
  // it handles the call already sees the new state.
  mainDriveRunning = true;
  itsISewingController->notifyMainDriveRunning();
}

// The old flag is not looked at: a stop reported while the drive is already stopped notifies the
// controller again.
void CSwcMainDrive::onMainDriveStopped() {
  mainDriveRunning = false;
  itsISewingController->notifyMainDriveStopped();
}

bool CSwcMainDrive::setSwcKLVStopController() { refuse("setSwcKLVStopController", __LINE__); }
bool CSwcMainDrive::reservedMainDriveQuery() { return false; }
void CSwcMainDrive::startFadingImmediately() {}
bool CSwcMainDrive::setSwcStopController() { refuse("setSwcStopController", __LINE__); }
void CSwcMainDrive::doFadeAndBreak() {}
// The qualified name bypasses virtual dispatch, so this runs the base's stop handling even where a
// derived class overrides onMainDriveStopped.
void CSwcMainDrive::notifyStopped() { CSwcMainDrive::onMainDriveStopped(); }

}  // namespace SWC
