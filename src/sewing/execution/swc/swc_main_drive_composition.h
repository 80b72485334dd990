// The one main drive of the sewing controller, composed of three partners:
// the upper shaft control (made by its manager when the drive is registered
// for a kind of sewing, given the start and stop callbacks, the condition
// sets, the speed restriction, fading and stops), the main drive's
// before-start vote (a voter of its own, subscribed on request) and the
// fade-and-break controller (which turns the per-stitch releases into fading
// and stop requests to the shaft control).
//
// Condition sets: a sewing mode sets its named start and run condition sets
// and remembers them; threadless stitching (VYX_THREADLESS_STITCHING on)
// sets "SWC_PunchingMode" instead without touching what is remembered, so
// that its revocation puts back the sets of the last mode ("none" before
// any).
//
// A second registration first unregisters the control held, so that the
// manager, which keeps one control at a time, can make the new one.
//
// Threads: everything runs on the sewing controller's working thread: the
// composition is made there, its receivers deliver there, its shaft control
// is made for that thread and calls back there. No lock is taken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maindrive/umsi/start_msgs.h"
#include "sewing/execution/swc/swc_main_drive.h"
#include "shaftcontrol/usci/upper_shaft_control.h"

namespace oxf {
class OMThread;
}

namespace SWC {

class CSwcFadeAndBreakController;

class CSwcMainDriveComposition final
    : public CSwcMainDrive,
      public USCI::IUpperShaftControlCB,
      public UMSI::CImmediatelyBeforeStartVoter,
      public UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver {
 public:
  // No limit for the speed restriction.
  static constexpr std::int32_t kNoSpeedRestriction = 2147483647;

  // The controller is not owned and must be given (assertion); the thread
  // is the controller's working thread, which the fade-and-break controller
  // and the shaft control are bound to.
  CSwcMainDriveComposition(ISewingController* controller, oxf::OMThread* thread);
  ~CSwcMainDriveComposition() override;

  // ---- in slot order ----
  void doConfirmReadyForStart(std::int32_t value) override;
  void doDisableStart() override;
  void doEnableStart() override;
  bool startFadeAndBreakController() override;
  void doRegisterImmediatelyBeforeStart() override;
  void doRegisterMainDriveForKLV() override;
  void doRegisterMainDriveForKLVFreeHandSewing() override;
  void doRegisterMainDriveForRegularSewing() override;
  bool doReleaseBreakAtBottom() override;
  bool doReleaseBreakAtPreselected() override;
  bool doReleaseBreakAtTop() override;
  bool doReleaseCancelFading() override;
  bool doReleaseNeedleToggle() override;
  bool doReleaseStartFading() override;
  bool doReleaseStopPositionReached() override;
  void doRevokeAllRestrictions() override;
  void doRevokeConditions() override;
  void doRevokeConditionsForThreadlessSitchingMode() override;
  void doRevokeSpeedRestriction() override;
  void doSetConditionsForKLVMode() override;
  void doSetConditionsForFreeHandSewingMode() override;
  void doSetConditionsForServiceBalanceAdjustmentMode() override;
  void doSetConditionsForSewingMode() override;
  void doSetConditionsForThreadlessStitchingMode() override;
  void doSetSpeedRestriction(std::int32_t speed) override;
  void doUnregisterImmediatelyBeforeStart() override;
  void doUnregisterMainDrive() override;
  bool setSwcKLVStopController() override;
  bool reservedMainDriveQuery() override;
  void startFadingImmediately() override;
  bool setSwcStopController() override;
  // Makes the shaft control of the type (0 sewing, 2 stitch-regulator foot)
  // for the controller's thread and hands it the callbacks.
  virtual void registerMainDrive(std::int32_t controlType);

  // ---- the shaft control's callbacks and the vote's messages ----
  void onMachineStarted() override;
  void onMachineStopped(bool softStop) override;
  void onCMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& message) override;
  void onCMsgUMSImmediatelyBeforeStartFailed(UMSI::CMsgUMSImmediatelyBeforeStartFailed& message) override;

  const std::string& getRunConditionSetName() const { return runConditionSetName; }
  const std::string& getStartConditionSetName() const { return startConditionSetName; }
  CSwcFadeAndBreakController* getItsCSwcFadeAndBreakController() const { return itsCSwcFadeAndBreakController; }
  USCI::IUpperShaftControl* getItsIUpperShaftControl() const { return itsIUpperShaftControl; }

 private:
  // Sets the mode's condition sets, or those of threadless stitching.
  void setModeConditions(const char* mode);

  std::string runConditionSetName = "none";
  std::string startConditionSetName = "none";
  std::vector<ASwcObject*> myOwnedObjects;
  CSwcFadeAndBreakController* itsCSwcFadeAndBreakController = nullptr;
  USCI::IUpperShaftControl* itsIUpperShaftControl = nullptr;
  oxf::OMThread* myThread;
};

}  // namespace SWC
