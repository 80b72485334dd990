#include "sewing/execution/swc/swc_main_drive.h"

#include <string>
#include <string_view>

#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/execution/swc/swc_execution_journal.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSource = "swc/defaultconfig/cswcmaindrive";
constexpr std::string_view kOwner = "CSwcMainDrive";

}  // namespace

CSwcMainDrive::CSwcMainDrive(ISewingController* controller) : itsISewingController(controller) {
  TCSI::assertThat(controller != nullptr, kSource);
}

void CSwcMainDrive::doConfirmReadyForStart(std::int32_t value) {
  journalNote(kOwner, "doConfirmReadyForStart", value);
}
void CSwcMainDrive::doDisableStart() { journalNote(kOwner, "doDisableStart"); }
void CSwcMainDrive::doEnableStart() { journalNote(kOwner, "doEnableStart"); }
void CSwcMainDrive::doRegisterImmediatelyBeforeStart() { journalNote(kOwner, "doRegisterImmediatelyBeforeStart"); }
void CSwcMainDrive::doUnregisterImmediatelyBeforeStart() {
  journalNote(kOwner, "doUnregisterImmediatelyBeforeStart");
}
void CSwcMainDrive::doRegisterMainDriveForKLV() { journalNote(kOwner, "doRegisterMainDriveForKLV"); }
void CSwcMainDrive::doRegisterMainDriveForKLVFreeHandSewing() {
  journalNote(kOwner, "doRegisterMainDriveForKLVFreeHandSewing");
}
void CSwcMainDrive::doRegisterMainDriveForRegularSewing() {
  journalNote(kOwner, "doRegisterMainDriveForRegularSewing");
}
void CSwcMainDrive::doUnregisterMainDrive() { journalNote(kOwner, "doUnregisterMainDrive"); }
bool CSwcMainDrive::doReleaseBreakAtBottom() { return journalNoteAndAnswer(true, kOwner, "doReleaseBreakAtBottom"); }
bool CSwcMainDrive::doReleaseBreakAtPreselected() {
  return journalNoteAndAnswer(true, kOwner, "doReleaseBreakAtPreselected");
}
bool CSwcMainDrive::doReleaseBreakAtTop() { return journalNoteAndAnswer(true, kOwner, "doReleaseBreakAtTop"); }
bool CSwcMainDrive::doReleaseCancelFading() { return journalNoteAndAnswer(true, kOwner, "doReleaseCancelFading"); }
bool CSwcMainDrive::doReleaseNeedleToggle() { return journalNoteAndAnswer(true, kOwner, "doReleaseNeedleToggle"); }
bool CSwcMainDrive::doReleaseStartFading() { return journalNoteAndAnswer(true, kOwner, "doReleaseStartFading"); }
bool CSwcMainDrive::doReleaseStopPositionReached() {
  return journalNoteAndAnswer(true, kOwner, "doReleaseStopPositionReached");
}
void CSwcMainDrive::doRevokeAllRestrictions() { journalNote(kOwner, "doRevokeAllRestrictions"); }
void CSwcMainDrive::doRevokeConditions() { journalNote(kOwner, "doRevokeConditions"); }
void CSwcMainDrive::doRevokeConditionsForThreadlessSitchingMode() {
  journalNote(kOwner, "doRevokeConditionsForThreadlessSitchingMode");
}
void CSwcMainDrive::doRevokeSpeedRestriction() { journalNote(kOwner, "doRevokeSpeedRestriction"); }
void CSwcMainDrive::doSetConditionsForKLVMode() { journalNote(kOwner, "doSetConditionsForKLVMode"); }
void CSwcMainDrive::doSetConditionsForFreeHandSewingMode() {
  journalNote(kOwner, "doSetConditionsForFreeHandSewingMode");
}
void CSwcMainDrive::doSetConditionsForServiceBalanceAdjustmentMode() {
  journalNote(kOwner, "doSetConditionsForServiceBalanceAdjustmentMode");
}
void CSwcMainDrive::doSetConditionsForSewingMode() { journalNote(kOwner, "doSetConditionsForSewingMode"); }
void CSwcMainDrive::doSetConditionsForThreadlessStitchingMode() {
  journalNote(kOwner, "doSetConditionsForThreadlessStitchingMode");
}
void CSwcMainDrive::doSetSpeedRestriction(std::int32_t speed) {
  journalNote(kOwner, "doSetSpeedRestriction", speed);
}
bool CSwcMainDrive::setSwcKLVStopController() {
  journalNote(kOwner, "setSwcKLVStopController");
  return false;
}
bool CSwcMainDrive::setSwcStopController() {
  journalNote(kOwner, "setSwcStopController");
  return false;
}
bool CSwcMainDrive::startFadeAndBreakController() {
  return journalNoteAndAnswer(true, kOwner, "startFadeAndBreakController");
}
void CSwcMainDrive::doFadeAndBreak() { journalNote(kOwner, "doFadeAndBreak"); }

void CSwcMainDrive::onMainDriveStarted() {
  mainDriveRunning = true;
  itsISewingController->notifyMainDriveRunning();
}

void CSwcMainDrive::onMainDriveStopped() {
  mainDriveRunning = false;
  itsISewingController->notifyMainDriveStopped();
}

void CSwcMainDrive::notifyStopped() { onMainDriveStopped(); }

void CSwcMainDrive::onImmediatelyBeforeStart(std::int32_t value) {
  itsISewingController->notifyImmediatelyBeforeStart(value != 0);
}

void CSwcMainDrive::onImmediatelyBeforeStartFailed() {
  itsISewingController->notifyImmediatelyBeforeStartFailed();
}

}  // namespace SWC
