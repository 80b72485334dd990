// The machine controller's manager ("MAC"): owner of the mode controller,
// the one authority over the machine's run modes, and of the callback
// through which the system manager answers it as mode master.
//
// It creates the mode controller on its thread, registers the callback as
// mode master while initialising, asks for the first run mode (Sewing) when
// the system is ready, hands its calibration, post-calibration and
// prepare-mode-change phases to scripts as channel messages with the
// phase's token, and, when the user asks the emulator to stop (Ctrl+C or
// SIGTERM), asks the system manager to terminate. Reading the configuration
// loads the mode controller's stored white list, the machine observer's
// configuration and kept counts, and the maintenance watchdog. The machine
// observer counts in the run mode each entry names, and the watchdog checks
// the counts at the start. The start-up mode investigation, the bus client
// and the other stored configuration come with the rest of the machine
// control.
#pragma once

#include <atomic>
#include <memory>

#include "machine/mac/machine_observer.h"
#include "machine/mac/maintenance_watchdog.h"
#include "machine/mac/mode_controller.h"
#include "machine/maci/machine_controller_mgr.h"
#include "machine/maci/mode_msgs.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace MAC {

class CMachineControllerMGR;

// The machine controller's mode-master callback: registers itself with the
// mode controller while it lives.
class CChangeRunModeCB final : public SYMI::IChangeRunModeCB {
 public:
  // Asserts that the mode controller is given.
  CChangeRunModeCB(CModeController* modeController, CMachineControllerMGR& manager);
  ~CChangeRunModeCB() override;
  // A mode master never asks while a change is under way: an assertion
  // failure.
  void onChangeRunModeBusy() override;
  // Asks for the first run mode.
  void onReadyForRunMode() override;
  // Tells the mode controller that the system manager is done.
  void onRunModeSet(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;

 private:
  CModeController* const modeController_;
  CMachineControllerMGR& manager_;
};

class CMachineControllerMGR final : public SYMI::TPassiveSubSystemMGR<MACI::IMachineControllerMGR> {
 public:
  // Called once, on the system manager's thread, when the first run mode has
  // been entered.
  using TStartedNotice = void (*)();

  CMachineControllerMGR();
  ~CMachineControllerMGR() override;

  void doCreateSubSystem() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  // The mode controller's white list, the machine observer's configuration
  // and counts, the watchdog: true when each of them was read (every one is
  // read whatever the others answered).
  bool doReadConfiguration() override;
  // True when the persistence manager is registered.
  bool doResolveRelations() override;
  // The maintenance watchdog checks the counts (once).
  void doStart() override;
  // The machine observer counts in the run mode from now on; the token is
  // released at once.
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;
  // The machine observer ends its work with the token.
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doCalibrate(SYMI::TConfirmationTokenPtr token) override;
  void doPostCalibrate(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                           SYMI::TConfirmationTokenPtr token) override;
  void onSystemInitialized() override;
  void doTerminate() override;
  MACI::IMachineController* getMachineController() override { return modeController_.get(); }
  CMachineObserver* getMachineObserver() noexcept { return machineObserver_.get(); }
  CMaintenanceWatchDog* getMaintenanceWatchDog() noexcept { return watchDog_.get(); }

  // The user asked the emulator to stop. Any thread; nothing is done in a
  // signal handler.
  static void onTerminationRequest();
  static void setStartedNotice(TStartedNotice notice) noexcept;

 private:
  using SYMI::TPassiveSubSystemMGR<MACI::IMachineControllerMGR>::doPrepareModeChange;
  friend class CChangeRunModeCB;
  void noteRunModeSet();

  MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateSender calibrateSender_;
  MACI::CMsgMACPrepareModeChange::CMsgMACPrepareModeChangeSender prepareSender_;
  std::unique_ptr<CModeController> modeController_;
  std::unique_ptr<CMachineObserver> machineObserver_;
  std::unique_ptr<CChangeRunModeCB> changeRunModeCB_;
  std::unique_ptr<CMaintenanceWatchDog> watchDog_;
  bool firstRunModeSet_ = false;
};

}  // namespace MAC
