// Stitch execution's access to the main drive: registration for a kind of
// sewing, start and run conditions, speed restriction, the before-start vote,
// the release of fading and stops, and the drive's running flag with the
// notifications to the sewing controller when the drive starts and stops.
//
// This class is the interface with its base behaviour: an operation that
// only an implementation can carry out is refused here, with a level-2
// trace ("CSwcMainDrive::doDisableStart()  base class does nothing") and an
// assertion failure, since reaching it is a programming fault. The running
// flag and the notifications to the controller are the base's own;
// `CSwcMainDriveComposition` is the implementation.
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

  // ---- in slot order ----
  virtual void doConfirmReadyForStart(std::int32_t value);
  virtual void doDisableStart();
  virtual void doEnableStart();
  // Starts the fade-and-break controller; the base has none (false).
  virtual bool startFadeAndBreakController();
  virtual void doRegisterImmediatelyBeforeStart();
  virtual void doRegisterMainDriveForKLV();
  virtual void doRegisterMainDriveForKLVFreeHandSewing();
  virtual void doRegisterMainDriveForRegularSewing();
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
  virtual void doUnregisterImmediatelyBeforeStart();
  virtual void doUnregisterMainDrive();
  virtual bool isMainDriveRunning();
  // The drive's vote before a start and its failure: the controller's
  // notifyImmediatelyBeforeStart (value != 0) and
  // notifyImmediatelyBeforeStartFailed.
  virtual void onImmediatelyBeforeStart(std::int32_t value);
  virtual void onImmediatelyBeforeStartFailed(std::int32_t value);
  // The upper shaft started: the flag is set, then the controller's
  // notifyMainDriveRunning.
  virtual void onMainDriveStarted();
  // The upper shaft stopped: the flag is cleared, then the controller's
  // notifyMainDriveStopped.
  virtual void onMainDriveStopped();
  virtual bool setSwcKLVStopController();
  // Reserved: false.
  virtual bool reservedMainDriveQuery();
  // The shaft control starts fading at once; nothing in the base.
  virtual void startFadingImmediately();

  // ---- the sewing controller's further requests ----
  // The regular stop controller: changes nothing and answers false, like
  // `setSwcKLVStopController` of the composition.
  virtual bool setSwcStopController();
  // Nothing: fading and stops come through the releases.
  virtual void doFadeAndBreak();
  // The same as onMainDriveStopped, for the mode changer when it leaves
  // sewing while the drive runs.
  void notifyStopped();

  ISewingController* getItsISewingController() const { return itsISewingController; }

 protected:
  // The level-2 trace of an operation the base does not carry out, then an
  // assertion failure.
  [[noreturn]] static void refuse(const char* operation, int line);
  [[noreturn]] static void refuse(const char* operation, std::int32_t value, int line);

 private:
  bool mainDriveRunning = false;
  ISewingController* itsISewingController;
};

}  // namespace SWC
