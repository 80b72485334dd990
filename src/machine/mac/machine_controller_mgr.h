// The machine controller's manager ("MAC"): the mode master that chooses the
// machine's run modes and decides when the machine stops.
//
// So far it does only what the start and the end of the run need: it
// registers as mode master while initialising, asks for the first run mode
// (Sewing) when the system is ready, and, when the user asks the emulator to
// stop (Ctrl+C or SIGTERM), asks the system manager to terminate. The mode
// controller, the start-up mode investigation and mode-change restrictions
// come with the machine control.
#pragma once

#include <atomic>

#include "machine/maci/machine_controller_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace MAC {

class CMachineControllerMGR;

// The machine controller's mode-master callback.
class CChangeRunModeCB final : public SYMI::IChangeRunModeCB {
 public:
  explicit CChangeRunModeCB(CMachineControllerMGR& manager) : manager_(manager) {}
  // A mode master never asks while a change is under way.
  void onChangeRunModeBusy() override;
  void onReadyForRunMode() override;
  void onRunModeSet(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;

 private:
  CMachineControllerMGR& manager_;
};

class CMachineControllerMGR final : public SYMI::TPassiveSubSystemMGR<MACI::IMachineControllerMGR> {
 public:
  // Called once, on the system manager's thread, when the first run mode has
  // been entered.
  using TStartedNotice = void (*)();

  CMachineControllerMGR();

  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void onSystemInitialized() override;

  // The user asked the emulator to stop. Any thread; nothing is done in a
  // signal handler.
  static void onTerminationRequest();
  static void setStartedNotice(TStartedNotice notice) noexcept;

 private:
  friend class CChangeRunModeCB;
  void requestFirstRunMode();
  void noteRunModeSet();

  CChangeRunModeCB changeRunModeCB_;
  bool firstRunModeSet_ = false;
};

}  // namespace MAC
