/*
 * Carries out the main drive's operations through an upper shaft control that exists only between
 * registration and unregistration. Registering obtains the control from its manager and shares it
 * with the fade-and-break controller; the shaft's callbacks then come back through the base's
 * start and stop events. Start locks, speed limits and condition sets go straight to the held
 * control and are dropped when there is none, so a drive must be registered before they are set.
 * Fading and stop releases go to the fade-and-break controller instead.
 */
#include "sewing/execution/swc/swc_main_drive_composition.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/execution/swc/swc_fade_and_break_controller.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSwcMainDriveCompositionSource = "swc/defaultconfig/cswcmaindrivecomposition";
constexpr const char* kSewingMode = "SWC_SewingMode";
constexpr const char* kKLVMode = "SWC_KLVMode";
constexpr const char* kServiceBalanceAdjustmentMode = "SWC_ServiceBalanceAdjustmentMode";
constexpr const char* kPunchingMode = "SWC_PunchingMode";

// Threadless stitching is on when its last published value is true.
bool isThreadlessStitchingOn() {
  // The parameter is read afresh at each call, so a change takes effect here only when conditions
  // are next set. Without a published value the answer is false, and the short-circuit keeps the
  // pointer from being used.
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(PARI::VYX_THREADLESS_STITCHING);
  return hasValue(published) && published->getValue(PARI::TEMP, true)->getBool();
}

}  // namespace

CSwcMainDriveComposition::CSwcMainDriveComposition(ISewingController* controller, oxf::OMThread* thread)
    : CSwcMainDrive(controller), myThread(thread) {
  itsCSwcFadeAndBreakController = new CSwcFadeAndBreakController(thread);
  TCSI::assertThat(itsCSwcFadeAndBreakController != nullptr, kSwcMainDriveCompositionSource);
  // The list owns the object and the destructor deletes it from there; the typed member is only a
  // second pointer to it and must not be deleted as well.
  myOwnedObjects.push_back(itsCSwcFadeAndBreakController);
}

CSwcMainDriveComposition::~CSwcMainDriveComposition() {
  // A control still held would call back into this object after it went:
  // it loses the callbacks and goes back to its manager, without the
  // notifications of an unregistration (the controller is being destroyed).
  if (itsIUpperShaftControl != nullptr) {
    itsIUpperShaftControl->unregisterStartedCB(this);
    itsIUpperShaftControl->unregisterStoppedCB(this);
    if (USCI::IUpperShaftControlMGR* const manager = USCI::IUpperShaftControlMGR::getInstance()) {
      // The control is given back by thread, so this must be the same thread that createControl
      // was given.
      manager->releaseControl(myThread);
    }
  }
  // Deleting through the base pointer relies on the virtual destructor of ASwcObject. It comes
  // after the control's release, once no callback is registered any more.
  for (ASwcObject* owned : myOwnedObjects) delete owned;
  myOwnedObjects.clear();
}

// ---- the vote ----

void CSwcMainDriveComposition::doConfirmReadyForStart(std::int32_t /*value*/) { confirmStart(); }

// The vote is independent of the drive's registration: registerMainDrive does not subscribe, and
// doUnregisterMainDrive does not unsubscribe.
void CSwcMainDriveComposition::doRegisterImmediatelyBeforeStart() { subscribe(); }

void CSwcMainDriveComposition::doUnregisterImmediatelyBeforeStart() { unsubscribe(); }

// Only tells the controller that a start is due, with false as its argument; the confirmation is
// given separately, when doConfirmReadyForStart is called.
void CSwcMainDriveComposition::onCMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& /*message*/) {
  onImmediatelyBeforeStart(0);
}

void CSwcMainDriveComposition::onCMsgUMSImmediatelyBeforeStartFailed(
    UMSI::CMsgUMSImmediatelyBeforeStartFailed& /*message*/) {
  onImmediatelyBeforeStartFailed(0);
}

// ---- the shaft control ----

void CSwcMainDriveComposition::doDisableStart() {
  // Without a control the lock is not remembered either, so a control made later does not receive
  // it.
  if (itsIUpperShaftControl != nullptr) itsIUpperShaftControl->disableStart();
}

void CSwcMainDriveComposition::doEnableStart() {
  if (itsIUpperShaftControl != nullptr) itsIUpperShaftControl->enableStart();
}

void CSwcMainDriveComposition::doRegisterMainDriveForKLV() { registerMainDrive(USCI::eControlStitchRegulatorFoot); }

// Free-hand sewing uses the same control type as regular sewing, but its conditions are the KLV
// sets.
void CSwcMainDriveComposition::doRegisterMainDriveForKLVFreeHandSewing() {
  registerMainDrive(USCI::eControlSewing);
}

void CSwcMainDriveComposition::doRegisterMainDriveForRegularSewing() { registerMainDrive(USCI::eControlSewing); }

void CSwcMainDriveComposition::registerMainDrive(std::int32_t controlType) {
  // The manager keeps one control: the one held must go before another is
  // made, or the manager would refuse this and every later registration.
  if (itsIUpperShaftControl != nullptr) doUnregisterMainDrive();
  USCI::IUpperShaftControlMGR* const manager = USCI::IUpperShaftControlMGR::getInstance();
  if (manager == nullptr) {
    itsIUpperShaftControl = nullptr;
    return;
  }
  // The manager may give no control; the pointer is then null, no callback is registered and the
  // later operations on the shaft do nothing.
  itsIUpperShaftControl = manager->createControl(controlType, myThread);
  if (itsIUpperShaftControl == nullptr) return;
  // The fade-and-break controller gets the control before the callbacks are registered, so a start
  // reported from then on finds it equipped.
  itsCSwcFadeAndBreakController->setUpperShaftControl(itsIUpperShaftControl);
  itsIUpperShaftControl->registerStartedCB(this);
  itsIUpperShaftControl->registerStoppedCB(this);
}

void CSwcMainDriveComposition::doUnregisterMainDrive() {
  if (itsIUpperShaftControl == nullptr) return;
  // The controller is told of a stop even if the drive was not running, and the flag is cleared,
  // since no stop callback can arrive after the lines below.
  CSwcMainDrive::onMainDriveStopped();
  // This must run while the pointer is still set: both revocations ignore a null control, and the
  // start lock and speed limit would stay on it.
  doRevokeAllRestrictions();
  itsIUpperShaftControl->unregisterStartedCB(this);
  itsIUpperShaftControl->unregisterStoppedCB(this);
  // Both pointers to the control are cleared before the manager takes it back, so neither outlives
  // the release.
  itsCSwcFadeAndBreakController->setUpperShaftControl(nullptr);
  itsIUpperShaftControl = nullptr;
  if (USCI::IUpperShaftControlMGR* const manager = USCI::IUpperShaftControlMGR::getInstance()) {
    manager->releaseControl(myThread);
  }
}

void CSwcMainDriveComposition::onMachineStarted() { onMainDriveStarted(); }

// A soft stop and any other stop are treated alike.
void CSwcMainDriveComposition::onMachineStopped(bool /*softStop*/) { onMainDriveStopped(); }

// ---- restrictions and conditions ----

void CSwcMainDriveComposition::doRevokeAllRestrictions() {
  // Lifts the start lock and the speed limit only; the condition sets stay as they are.
  doEnableStart();
  doRevokeSpeedRestriction();
}

// Nothing is taken back here: the sets on the control stay in force until others are set.
void CSwcMainDriveComposition::doRevokeConditions() {}

void CSwcMainDriveComposition::doRevokeConditionsForThreadlessSitchingMode() {
  if (itsIUpperShaftControl == nullptr) return;
  // Example: sewing mode remembers "SWC_SewingMode", threadless stitching then puts
  // "SWC_PunchingMode" on the control, and this call sets "SWC_SewingMode" again.
  itsIUpperShaftControl->setStartCondition(startConditionSetName);
  itsIUpperShaftControl->setRunCondition(runConditionSetName);
}

void CSwcMainDriveComposition::doRevokeSpeedRestriction() {
  if (itsIUpperShaftControl != nullptr) itsIUpperShaftControl->setMaxSpeed(USCI::IUpperShaftControl::kNoSpeedLimit);
}

void CSwcMainDriveComposition::doSetSpeedRestriction(std::int32_t speed) {
  // The speed must not be negative: the cast would turn -1 into 4294967295.
  if (itsIUpperShaftControl != nullptr) itsIUpperShaftControl->setMaxSpeed(static_cast<std::uint32_t>(speed));
}

void CSwcMainDriveComposition::doSetConditionsForKLVMode() { setModeConditions(kKLVMode); }
void CSwcMainDriveComposition::doSetConditionsForFreeHandSewingMode() { setModeConditions(kKLVMode); }
void CSwcMainDriveComposition::doSetConditionsForServiceBalanceAdjustmentMode() {
  setModeConditions(kServiceBalanceAdjustmentMode);
}
void CSwcMainDriveComposition::doSetConditionsForSewingMode() { setModeConditions(kSewingMode); }

void CSwcMainDriveComposition::doSetConditionsForThreadlessStitchingMode() {
  if (itsIUpperShaftControl == nullptr) return;
  itsIUpperShaftControl->setStartCondition(kPunchingMode);
  itsIUpperShaftControl->setRunCondition(kPunchingMode);
}

void CSwcMainDriveComposition::setModeConditions(const char* mode) {
  if (itsIUpperShaftControl == nullptr) return;
  // While threadless stitching is on, the requested mode is neither set nor remembered; the names
  // from the last mode set without it remain.
  if (isThreadlessStitchingOn()) {
    doSetConditionsForThreadlessStitchingMode();
    return;
  }
  startConditionSetName = mode;
  runConditionSetName = mode;
  itsIUpperShaftControl->setStartCondition(startConditionSetName);
  itsIUpperShaftControl->setRunCondition(runConditionSetName);
}

// ---- fading and stops ----

bool CSwcMainDriveComposition::startFadeAndBreakController() {
  return itsCSwcFadeAndBreakController->startBehavior();
}

// Each expansion defines one release that hands its request to the fade-and-break controller. True
// means only that the request was handed over, not that the fading or stop has taken place.
#define SWC_RELEASE_TO_FADE_AND_BREAK(operation, request)                \
  bool CSwcMainDriveComposition::operation() {                           \
    if (itsCSwcFadeAndBreakController == nullptr) return false;          \
    itsCSwcFadeAndBreakController->request();                            \
    return true;                                                         \
  }
SWC_RELEASE_TO_FADE_AND_BREAK(doReleaseBreakAtBottom, postStopBottom)
SWC_RELEASE_TO_FADE_AND_BREAK(doReleaseBreakAtPreselected, postStopPreselected)
SWC_RELEASE_TO_FADE_AND_BREAK(doReleaseBreakAtTop, postStopTop)
SWC_RELEASE_TO_FADE_AND_BREAK(doReleaseCancelFading, postCancelFading)
SWC_RELEASE_TO_FADE_AND_BREAK(doReleaseNeedleToggle, toggleNeedle)
SWC_RELEASE_TO_FADE_AND_BREAK(doReleaseStartFading, postStartFading)
SWC_RELEASE_TO_FADE_AND_BREAK(doReleaseStopPositionReached, postStopPositionReached)
#undef SWC_RELEASE_TO_FADE_AND_BREAK

void CSwcMainDriveComposition::startFadingImmediately() { itsCSwcFadeAndBreakController->startFadingNow(); }

// Overridden so that the request gets a plain false; the base would fail an assertion.
bool CSwcMainDriveComposition::setSwcKLVStopController() { return false; }
bool CSwcMainDriveComposition::setSwcStopController() { return false; }
bool CSwcMainDriveComposition::reservedMainDriveQuery() { return false; }

}  // namespace SWC
