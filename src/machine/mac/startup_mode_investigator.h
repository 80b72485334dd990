// The start-up mode investigation: once per power-on it decides in which run
// mode the machine starts and asks the mode controller for it.
//
// The choice, each step taking the first rule that applies:
// 1. the update controller wants its restore of the user settings after a
//    software update: its (run mode, sub mode);
// 2. the production test wants a mode: that one; the Ctrl key is held
//    (start-up key state A): Service::Idle; (key state B, the same key
//    asked a second time) UICalibration, and step 3 follows once the
//    calibration is over; the autorun file names a mode: that one (the
//    check asks for it itself; for UICalibration step 3 follows the
//    calibration as after key state B); otherwise the welcome message goes out and
//    the welcome screen waits (800 ms, 10000 ms for the welcome text
//    "FLINT", or until the user interface ends it with
//    `CMsgEnterInitialMode`);
// 3. what is attached: the stitch-regulator foot StitchRegulator::
//    StitchRegulatorKLVSewing, the embroidery module Embroidery, else
//    Sewing.
//
// The autorun file "PC_CARD\AppData\autorun.xml" (`CMACAutorunner`) names a
// run mode, a sub mode and a script; its script runs whether or not its
// mode is used, and nobody waits for it.
//
// States: Working {StartingUp (default), AutomaticUpdate, ProductionTest,
// WelcomeScreen, UICalibration, StitchRegulator}, InvestigationDone.
//
// Threads: everything runs on the machine controller's thread; the system
// manager's end-of-initialization call and the other subsystems' answers
// only post events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machine/mac/mac_events.h"
#include "machine/vfm/key_code_handler.h"
#include "machine/vfm/virtual_function_cb.h"
#include "parameters/pari/param_messages.h"
#include "scripts/srci/src_mgr.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"
#include "update/auci/preferred_mode_cb.h"

namespace oxf {
class OMThread;
}
namespace PARI {
class CPublicParamSetPacker;
}

namespace MAC {

class CModeController;

// Whether the key of the start-up key states is held at this moment.
using TKeyHeldSource = bool (*)();

// The emulator has no keyboard of its own on a headless run: besides a key
// state that saw its function fire, the Ctrl key counts as held while the
// environment variable "VYX_CTRL_HELD" is "1", read at each call.
bool isCtrlHeldInEnvironment();

// One start-up key: registered for its virtual function with the
// investigator's key-code handler until the investigation no longer needs
// it. States: Working {NotPressed (default), Pressed}, Deinitialized.
class CStartupKeyState final : public TCSI::CObservableReactive, public VFM::IVirtualFunctionCB {
 public:
  static constexpr const char* kNoKeyInputText = "Kein KIC gefunden";

  // The handler must be given (assertion); made on the thread it runs on.
  CStartupKeyState(std::uint16_t functionCode, VFM::CKeyCodeHandler* handler, oxf::OMThread* thread);
  ~CStartupKeyState() override;

  // Starts the statechart, then registers for the function; a failed start
  // confirms a fatal error instead.
  void initialize(const SYMI::TConfirmationTokenPtr& token);
  // Always true; says so at level 3 when no key input is there.
  bool resolveRelations();
  // Posts `evMACDeInit` with the token (may be empty).
  void deinitialize(SYMI::TConfirmationTokenPtr token);
  // Whether the key is held now; both key states ask the same key.
  bool isHeld() const;

  // Tests choose what counts as held; none goes back to the environment.
  static void setKeyHeldSource(TKeyHeldSource source) noexcept;

  // IVirtualFunctionCB.
  bool onVirtualFunction() override;
  std::int32_t getHandle() override { return handle_; }
  void setHandle(std::int32_t handle) override { handle_ = handle; }

  std::uint16_t getFunctionCode() const noexcept { return functionCode_; }
  // The innermost active state's name, "" before the start.
  const char* getActiveLeafName() const noexcept;

 private:
  using TLeafState = SYM::TLeaf<CStartupKeyState>;
  using TOrState = SYM::TComposite<CStartupKeyState>;

  void post(oxf::OMEvent* ev);
  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onNotPressed(oxf::OMEvent& ev);

  const std::uint16_t functionCode_;
  std::int32_t handle_ = 0;
  VFM::CKeyCodeHandler* const handler_;
  bool registered_ = false;

  oxf::OMComponentState root_{*this, "CStartupKeyState"};
  TOrState working_{*this, "Working", root_, &CStartupKeyState::onWorking};
  TLeafState notPressed_{*this, "NotPressed", working_, &CStartupKeyState::onNotPressed};
  TLeafState pressed_{*this, "Pressed", working_, nullptr};
  TLeafState deinitialized_{*this, "Deinitialized", root_, nullptr};
};

// The contents of the autorun file.
class CMACAutorunner final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "autorunner";
  static constexpr const char* kFileName = "PC_CARD\\AppData\\autorun.xml";

  const char* getClassName() const override { return kClassName; }
  // "MainMode", "SubMode", "Script", all text and mandatory.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}
  std::int32_t getVersion() const override { return 1; }

  // Reads the file; true when it opened and was read whole.
  bool load();
  // The run mode of MainMode (exact names, Sewing to StitchRegulator) and
  // the sub mode of SubMode (empty: Idle); true only with both. A name that
  // matches nothing gets its error line.
  bool getMode(std::int32_t& runMode, std::int32_t& subMode) const;
  // Starts the script named by Script in an executer that deletes itself
  // when it ends; the result is that of loading it (empty: false).
  bool runScript() const;

  std::string MainMode;
  std::string SubMode;
  std::string Script;
};

// What the investigator asks of the rest of the system; tests give a double.
class IStartupEnvironment {
 public:
  virtual ~IStartupEnvironment() = default;
  virtual bool isSubSystemRegistered(const char* name) = 0;
  // Each answers through the callback, now or later.
  virtual void askUpdateController(AUCI::IAUCPreferredModeCB& callback) = 0;
  virtual void askProductionTest(SRCI::IPTCPreferredModeCB& callback) = 0;
};

class CStartupModeInvestigator final : public SRCI::IPTCPreferredModeCB,
                                       public TCSI::CObservableReactive,
                                       public AUCI::IAUCPreferredModeCB,
                                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  static constexpr std::uint16_t kServiceKeyFunction = 29;
  static constexpr std::uint16_t kCalibrationKeyFunction = 28;
  static constexpr std::uint32_t kWelcomeMs = 800;
  static constexpr std::uint32_t kLongWelcomeMs = 10000;

  // Made on the thread it runs on, with the key-code handler and both key
  // states; the set "MAC" may be absent (no welcome text). Without
  // `environment` it asks the process's system manager and subsystems.
  CStartupModeInvestigator(CModeController* modeController, PARI::CPublicParamSetPacker* macSet,
                           oxf::OMThread* thread, std::unique_ptr<IStartupEnvironment> environment = nullptr);
  ~CStartupModeInvestigator() override;

  // The manager's phases.
  void initialize(const SYMI::TConfirmationTokenPtr& token);
  bool resolveRelations();
  void prepareTerminate(const SYMI::TConfirmationTokenPtr& token);
  bool isUICalibrationPending() const noexcept { return uiCalibrationPending_; }

  // From the change-run-mode callback and the bus client (any thread).
  void onSystemManagerDone();
  void onEnterInitialMode();

  void onPreferredMode(std::int32_t prefers, std::int32_t subMode, std::int32_t runMode) override;
  void onPreferredMode(bool wanted, std::int32_t subMode, std::int32_t runMode) override;
  void onMessage(PARI::CMsgPARParameterChanged& message) override;

  std::uint32_t getWelcomeDurationMs() const;
  bool isEmbroideryModuleAttached();
  bool isKlvPresserFootInstalled() const noexcept { return klvInstalled_; }
  CStartupKeyState& getKeyStateA() noexcept { return *keyA_; }
  CStartupKeyState& getKeyStateB() noexcept { return *keyB_; }
  // The innermost active state's name, "" before the start.
  const char* getActiveLeafName() const noexcept;

 private:
  using TLeafState = SYM::TLeaf<CStartupModeInvestigator>;
  using TOrState = SYM::TComposite<CStartupModeInvestigator>;

  void post(oxf::OMEvent* ev);
  std::string getWelcomeText() const;
  void sendSystemInitialized();
  // The run mode found, when one was.
  bool checkAutorun(std::int32_t& runMode);
  void deinitKeyStates();
  void enterInitialRunMode(std::int32_t runMode, std::int32_t subMode);

  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStartingUp(oxf::OMEvent& ev);
  oxf::TakeEventStatus onAutomaticUpdate(oxf::OMEvent& ev);
  oxf::TakeEventStatus onProductionTest(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWelcomeScreen(oxf::OMEvent& ev);
  oxf::TakeEventStatus onUICalibration(oxf::OMEvent& ev);
  oxf::TakeEventStatus completeStitchRegulator();
  void askUpdateController();
  void askProductionTest();
  void enterWelcomeScreen();
  void enterInvestigationDone();

  CModeController* const modeController_;
  PARI::CPublicParamSetPacker* const macSet_;
  std::unique_ptr<IStartupEnvironment> environment_;
  bool uiCalibrationPending_ = false;
  bool klvInstalled_ = false;
  std::unique_ptr<VFM::CKeyCodeHandler> keyCodeHandler_;
  std::unique_ptr<CStartupKeyState> keyA_;
  std::unique_ptr<CStartupKeyState> keyB_;

  oxf::OMComponentState root_{*this, "CStartupModeInvestigator"};
  TOrState working_{*this, "Working", root_, &CStartupModeInvestigator::onWorking};
  TLeafState startingUp_{*this, "StartingUp", working_,
                         &CStartupModeInvestigator::onStartingUp};
  TLeafState automaticUpdate_{*this, "AutomaticUpdate", working_,
                              &CStartupModeInvestigator::onAutomaticUpdate,
                              &CStartupModeInvestigator::askUpdateController};
  TLeafState productionTest_{*this, "ProductionTest", working_,
                             &CStartupModeInvestigator::onProductionTest,
                             &CStartupModeInvestigator::askProductionTest};
  TLeafState welcomeScreen_{*this, "WelcomeScreen", working_,
                            &CStartupModeInvestigator::onWelcomeScreen,
                            &CStartupModeInvestigator::enterWelcomeScreen};
  TLeafState uiCalibration_{*this, "UICalibration", working_,
                            &CStartupModeInvestigator::onUICalibration};
  TLeafState stitchRegulator_{*this, "StitchRegulator", working_,
                              nullptr, nullptr, nullptr, &CStartupModeInvestigator::completeStitchRegulator};
  TLeafState investigationDone_{*this, "InvestigationDone", root_, nullptr,
                                &CStartupModeInvestigator::enterInvestigationDone};
};

}  // namespace MAC
