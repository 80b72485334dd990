// The machine controller's manager ("MAC"): owner of the mode controller,
// the one authority over the machine's run modes, of the callback through
// which the system manager answers it as mode master, of the start-up mode
// investigation that chooses the first run mode, of the bus client with the
// machine controller's parameter sets, and of the operating counters (the
// machine observer and the maintenance watchdog).
//
// Its phases: creation makes the parts on its thread; reading the
// configuration loads the parameter sets, the white list of mode changes,
// the observer's configuration and counts, the watchdog and the rotary-hook
// configuration (which sets "doRotaryHookSelect"); initialisation registers
// the mode master and starts the parts; calibration, post-calibration and
// prepare-mode-change are handed to scripts as channel messages with the
// phase's token; when the system is initialized it publishes the software
// and platform figures, starts the delivery of held-back channel messages
// and runs the start-up scripts; the start deletes the investigator (unless
// a touch-screen calibration still needs it) and lets the watchdog check
// the counts. The user's stop request (Ctrl+C, SIGTERM, SIGHUP) always ends
// the run.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "machine/mac/machine_observer.h"
#include "machine/mac/maintenance_watchdog.h"
#include "machine/mac/message_bus_client.h"
#include "machine/mac/mode_controller.h"
#include "machine/mac/startup_mode_investigator.h"
#include "machine/maci/machine_controller_mgr.h"
#include "machine/maci/mode_msgs.h"
#include "parameters/pari/param_messages.h"
#include "serialization/seri/complex_type.h"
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
  // The investigation starts, when there is an investigator.
  void onReadyForRunMode() override;
  // Tells the mode controller that the system manager is done.
  void onRunModeSet(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
  void setInvestigator(CStartupModeInvestigator* investigator) noexcept { investigator_ = investigator; }

 private:
  CModeController* const modeController_;
  CStartupModeInvestigator* investigator_ = nullptr;
  CMachineControllerMGR& manager_;
};

// The stored rotary-hook selection ("MAC_RotaryHookConfiguration").
class CRotaryHookConfiguration final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "MAC_RotaryHookConfiguration";
  static constexpr const char* kPointName = "doRotaryHookSelect";

  const char* getClassName() const override { return kClassName; }
  // "RotaryHookSelect".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}
  std::int32_t getVersion() const override { return 1; }

  bool RotaryHookSelect = false;
};

// The figures published once the system is initialized.
struct CSystemFigures {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
  std::string bootloaderVersion;
  std::uint64_t flashBytes = 0;
  std::uint64_t flashFreeBytes = 0;
  // The operating-system services' memory total.
  std::uint32_t memoryBytes = 0;
};

// The figures of this process: the system manager's version record, the
// file-access factory's boot loader and volume, the OS services' memory.
CSystemFigures collectSystemFigures();
// Publishes `VYX_SW_VERSION`, `VYX_SW_VERSION_TEXT`, `VYX_BOOTLOADER_VERSION`,
// `VYX_FLASH_SIZE_KB`, `VYX_FLASH_FREE_SIZE_KB`, `VYX_RAM_SIZE_KB` and
// `VYX_SIMULATION`, in this order. Sizes in KB beyond what a long holds are
// published as its largest value.
void publishSystemFigures(const CSystemFigures& figures, PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender& sender);

class CMachineControllerMGR final : public SYMI::TPassiveSubSystemMGR<MACI::IMachineControllerMGR> {
 public:
  // Called once, on the system manager's thread, when the first run mode has
  // been entered.
  using TStartedNotice = void (*)();

  CMachineControllerMGR();
  ~CMachineControllerMGR() override;

  void doCreateSubSystem() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  // The parameter sets, the mode controller's white list, the machine
  // observer's configuration and counts, the watchdog: true when each of
  // them was read (every one is read whatever the others answered); then
  // the rotary hook, whose result does not count.
  bool doReadConfiguration() override;
  // True when the message bus manager and the persistence manager are
  // registered.
  bool doResolveRelations() override;
  // Deletes the investigator unless a touch-screen calibration is pending;
  // the maintenance watchdog checks the counts (once).
  void doStart() override;
  // The machine observer counts in the run mode from now on; the token is
  // released at once.
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;
  // The investigator and the machine observer end their work with the
  // token; the bus client leaves the bus.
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
  CMessageBusClient* getMessageBusClient() noexcept { return busClient_.get(); }
  CStartupModeInvestigator* getInvestigator() noexcept { return investigator_.get(); }
  // Loads the stored selection and writes it to "doRotaryHookSelect" when
  // that digital output is registered.
  void readRotaryHookConfiguration();
  // What the system's start publishes; tests give their own.
  void setSystemFigures(const CSystemFigures& figures) { figures_ = figures; }
  // The mode controller made next talks to this system manager instead of
  // the process's; tests give their own.
  void setSystemManagerAccess(std::unique_ptr<ISystemManagerAccess> access) noexcept {
    systemManagerAccess_ = std::move(access);
  }

  // The user asked the emulator to stop. Any thread; nothing is done in a
  // signal handler. Goes through the mode controller once it runs, else to
  // the system manager directly.
  static void onTerminationRequest();
  static void setStartedNotice(TStartedNotice notice) noexcept;

 private:
  using SYMI::TPassiveSubSystemMGR<MACI::IMachineControllerMGR>::doPrepareModeChange;
  friend class CChangeRunModeCB;
  void noteRunModeSet();

  MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateSender calibrateSender_;
  MACI::CMsgMACPrepareModeChange::CMsgMACPrepareModeChangeSender prepareSender_;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameterSender_;
  std::unique_ptr<CModeController> modeController_;
  std::unique_ptr<CMessageBusClient> busClient_;
  std::unique_ptr<CStartupModeInvestigator> investigator_;
  std::unique_ptr<CMachineObserver> machineObserver_;
  std::unique_ptr<CChangeRunModeCB> changeRunModeCB_;
  std::unique_ptr<CMaintenanceWatchDog> watchDog_;
  std::optional<CSystemFigures> figures_;
  std::unique_ptr<ISystemManagerAccess> systemManagerAccess_;
  bool firstRunModeSet_ = false;
};

}  // namespace MAC
