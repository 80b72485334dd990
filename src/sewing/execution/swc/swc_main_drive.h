// Stitch execution's access to the main drive: registration for a kind of
// sewing, start and run conditions, speed restriction, the release of fading
// and stops, and the drive's running flag with the notifications to the
// sewing controller when the drive starts and stops.
//
// Until stitch execution is built the requests only record: each writes its
// line to the execution journal (swc_execution_journal.h) and answers what
// the journal holds for it, else its default (noted per operation). The
// running flag and the notifications to the controller are real.
#pragma once

#include <cstdint>

#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class ISewingController;

class CSwcMainDrive : public ASwcObject {
 public:
  // The controller is not owned; it must be given (assertion).
  explicit CSwcMainDrive(ISewingController* controller);
  ~CSwcMainDrive() override = default;

  virtual void doConfirmReadyForStart(std::int32_t value);
  virtual void doDisableStart();
  virtual void doEnableStart();
  virtual void doRegisterImmediatelyBeforeStart();
  virtual void doUnregisterImmediatelyBeforeStart();
  virtual void doRegisterMainDriveForKLV();
  virtual void doRegisterMainDriveForKLVFreeHandSewing();
  virtual void doRegisterMainDriveForRegularSewing();
  virtual void doUnregisterMainDrive();
  // The releases answer whether they were passed on; default true.
  virtual bool doReleaseBreakAtBottom();
  virtual bool doReleaseBreakAtPreselected();
  virtual bool doReleaseBreakAtTop();
  virtual bool doReleaseCancelFading();
  virtual bool doReleaseNeedleToggle();
  virtual bool doReleaseStartFading();
  virtual bool doReleaseStopPositionReached();
  virtual void doRevokeAllRestrictions();
  virtual void doRevokeConditions();
  virtual void doRevokeConditionsForThreadlessSitchingMode();
  virtual void doRevokeSpeedRestriction();
  virtual void doSetConditionsForKLVMode();
  virtual void doSetConditionsForFreeHandSewingMode();
  virtual void doSetConditionsForServiceBalanceAdjustmentMode();
  virtual void doSetConditionsForSewingMode();
  virtual void doSetConditionsForThreadlessStitchingMode();
  virtual void doSetSpeedRestriction(std::int32_t speed);
  // Which stop controller applies: KLV sewing, or regular and KLV free-hand
  // sewing. Both change nothing and answer false.
  virtual bool setSwcKLVStopController();
  virtual bool setSwcStopController();
  // Starts the fade-and-break controller; default true.
  virtual bool startFadeAndBreakController();
  virtual void doFadeAndBreak();

  // ---- the drive's running flag ----
  bool isMainDriveRunning() const { return mainDriveRunning; }
  // The upper shaft started: the flag is set, then the controller's
  // notifyMainDriveRunning.
  void onMainDriveStarted();
  // The upper shaft stopped: the flag is cleared, then the controller's
  // notifyMainDriveStopped.
  void onMainDriveStopped();
  // The same as onMainDriveStopped, for the mode changer when it leaves
  // sewing while the drive runs.
  void notifyStopped();
  // The drive's vote before a start and its failure: the controller's
  // notifyImmediatelyBeforeStart (value != 0) and
  // notifyImmediatelyBeforeStartFailed.
  void onImmediatelyBeforeStart(std::int32_t value);
  void onImmediatelyBeforeStartFailed();

  ISewingController* getItsISewingController() const { return itsISewingController; }

 private:
  bool mainDriveRunning = false;
  ISewingController* itsISewingController;
};

}  // namespace SWC
