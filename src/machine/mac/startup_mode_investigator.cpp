/*
 * Decides which run mode and sub mode the machine enters at start-up and gives them to the mode
 * controller. A statechart works through the candidates in a fixed order: a wanted restore from
 * the update controller, the production test, the two start-up keys, the autorunner file, and
 * after the welcome screen the stitch-regulator foot, the embroidery module or plain sewing.
 * Answers from outside are posted as events, so a callback may come during the question itself
 * without re-entering the chart. Each key has a small statechart of its own, fed by the shared key
 * code handler; it must be started before its callback is registered and de-initialised once the
 * choice is made.
 */
#include "machine/mac/startup_mode_investigator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "machine/mac/mac_trace.h"
#include "machine/mac/mode_controller.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmd_executer.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/text_file.h"
#include "system/sym/system_mgr.h"
#include "system/symi/run_modes.h"
#include "system/tcsi/assertion.h"
#include "update/auci/automatic_update_controller_mgr.h"

namespace MAC {
namespace {

constexpr const char* kKeySource = "mac/defaultconfig/cstartupkeystate";
constexpr const char* kSource = "mac/defaultconfig/cstartupmodeinvestigator";
constexpr const char* kCtrlHeldVariable = "VYX_CTRL_HELD";
constexpr const char* kLongWelcomeText = "FLINT";
constexpr const char* kEmbroideryName = "EBY";

// One source for the whole process, null until one is set. It is not told which key is meant, so
// both key states get the same answer from it, and the key asked first in `onProductionTest` wins.
std::atomic<TKeyHeldSource> gKeyHeldSource{nullptr};

class CStartupEnvironment final : public IStartupEnvironment {
 public:
  bool isSubSystemRegistered(const char* name) override {
    // Without a system manager the answer is false, as for a subsystem that is not registered.
    SYM::CSystemMGR* const system = SYM::CSystemMGR::peekInstance();
    return system != nullptr && system->isSubSystemRegistered(name);
  }
  // Without the update manager or its controller no restore is due.
  void askUpdateController(AUCI::IAUCPreferredModeCB& callback) override {
    AUCI::IAutomaticUpdateControllerMGR* const manager = AUCI::IAutomaticUpdateControllerMGR::instance();
    AUCI::IAutomaticUpdateController* const controller =
        manager != nullptr ? manager->getAutomaticUpdateController() : nullptr;
    // The statechart waits for an answer in any case, so a missing controller must be answered
    // here or start-up would stop at this question. The arguments are wanted, sub mode, run mode,
    // in that order.
    if (controller == nullptr) {
      callback.onPreferredMode(false, 0, 0);
      return;
    }
    controller->getPreferredMode(&callback);
  }
  void askProductionTest(SRCI::IPTCPreferredModeCB& callback) override { SRCI::askPreferredMode(callback); }
};

}  // namespace

// Exactly "1" counts as held; an unset variable, "" or "true" does not.
bool isCtrlHeldInEnvironment() {
  const char* const value = std::getenv(kCtrlHeldVariable);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

// ---------------------------------------------------------------- key state

CStartupKeyState::CStartupKeyState(std::uint16_t functionCode, VFM::CKeyCodeHandler* handler, oxf::OMThread* thread)
    : OMReactive(thread), functionCode_(functionCode), handler_(handler) {
  // `initialize` and the removal of the callback use the handler without a further test.
  TCSI::assertThat(handler_ != nullptr, kKeySource);
}

CStartupKeyState::~CStartupKeyState() {
  // A key state that ends without its de-initialisation leaves the handler
  // all the same: the handler must never call a destroyed callback.
  if (registered_) handler_->removeVirtualFunctionCB(this);
}

void CStartupKeyState::post(oxf::OMEvent* ev) {
  const bool queued = OMReactive::send(ev);
  // An event that was not queued still belongs to the caller. It is deleted before the assertion,
  // so it does not leak however the assertion ends.
  if (!queued) delete ev;
  TCSI::assertThat(queued, kKeySource);
}

// A failed start confirms a fatal error if there is a token, and leaves the key unregistered.
void CStartupKeyState::initialize(const SYMI::TConfirmationTokenPtr& token) {
  if (!startBehavior()) {
    if (!token.isNull()) token->confirmFatalError();
    return;
  }
  // Registered after the chart has started, so that a key press finds a running statechart to take
  // its event.
  handler_->addVirtualFunctionCB(functionCode_, this);
  registered_ = true;
}

bool CStartupKeyState::resolveRelations() {
  // Missing key input gives a warning and no failure: `isHeld` can still answer from the key
  // source or the environment.
  if (!VFM::CKeyCodeHandler::isKeyInputAvailable()) traceLine(TCSI::eTraceWarning, kNoKeyInputText);
  return true;
}

// Queues the end and returns; the callback stays registered until `onWorking` has handled the
// event, which carries the token until then.
void CStartupKeyState::deinitialize(SYMI::TConfirmationTokenPtr token) { post(new evMACDeInit(std::move(token))); }

// A press that the statechart has taken answers first. Otherwise the set source decides alone, and
// the environment is asked just where no source is set.
bool CStartupKeyState::isHeld() const {
  if (isIn(pressed_)) return true;
  // Loaded once, so the null test and the call see the same pointer even if `setKeyHeldSource`
  // changes it in between.
  const TKeyHeldSource source = gKeyHeldSource.load();
  return source != nullptr ? source() : isCtrlHeldInEnvironment();
}

// Null brings back the answer from the environment.
void CStartupKeyState::setKeyHeldSource(TKeyHeldSource source) noexcept { gKeyHeldSource.store(source); }

// The press is queued, so `isHeld` does not see it through the state until the event has been
// handled.
bool CStartupKeyState::onVirtualFunction() {
  post(new evMACVirtualFunctionCalled());
  return true;
}

oxf::TakeEventStatus CStartupKeyState::onWorking(oxf::OMEvent& ev) {
  if (ev.getId() != evMACDeInit_id) return oxf::eEventNotConsumed;
  // The token goes with the event once it is handled.
  return transition(deinitialized_, [this] {
    if (registered_) handler_->removeVirtualFunctionCB(this);
    // Keeps the destructor from removing the callback a second time.
    registered_ = false;
  });
}

oxf::TakeEventStatus CStartupKeyState::onNotPressed(oxf::OMEvent& ev) {
  if (ev.getId() != evMACVirtualFunctionCalled_id) return oxf::eEventNotConsumed;
  return transition(pressed_);
}

const char* CStartupKeyState::getActiveLeafName() const noexcept {
  const oxf::OMState* const leaves[] = {&notPressed_, &pressed_, &deinitialized_};
  for (const oxf::OMState* leaf : leaves) {
    if (leaf->isActive()) return leaf->getName();
  }
  return "";
}

// ---------------------------------------------------------------- autorunner

void CMACAutorunner::describe(SERI::ISerContext& context) {
  // The text given here is the name used in the file; the value goes into the member behind the
  // pointer.
  SERI::CSimpleAttribute<std::string> mainMode("MainMode", &MainMode);
  context.addSimple(mainMode);
  SERI::CSimpleAttribute<std::string> subMode("SubMode", &SubMode);
  context.addSimple(subMode);
  SERI::CSimpleAttribute<std::string> script("Script", &Script);
  context.addSimple(script);
}

// False for a file that does not open as well as for one that cannot be read. After a failed read
// the members may be partly filled, so the object must not be used then.
bool CMACAutorunner::load() {
  SERI::CTextFileInput input(kFileName, "", SERI::eFormatXmlenv, false);
  if (!input.isOpen()) return false;
  if (input.isGood()) input.doReadObject(*this);
  return input.isGood();
}

// Both names are looked up even if the first is unknown, so one start reports both errors.
// `runMode` can be written although the result is false, for example with a known MainMode and an
// unknown SubMode; callers must go by the result.
bool CMACAutorunner::getMode(std::int32_t& runMode, std::int32_t& subMode) const {
  bool runModeFound = false;
  if (!MainMode.empty()) {
    const std::int32_t id = SYMI::findRunModeId(MainMode);
    // QuiltMotion has a name but no subsystem can enter it.
    if (id >= 0 && id != SYMI::eQuiltMotion) {
      runMode = id;
      runModeFound = true;
    } else {
      traceLine(TCSI::eTraceError, "autorunner.xml: unknown RunMode: " + MainMode);
    }
  }
  bool subModeFound = false;
  // A missing sub mode is no error and means idle, while a missing run mode makes the result false
  // without an error line.
  if (SubMode.empty()) {
    subMode = SYMI::eSubModeIdle;
    subModeFound = true;
  } else {
    const std::int32_t id = SYMI::findSubModeId(SubMode);
    if (id >= 0) {
      subMode = id;
      subModeFound = true;
    } else {
      traceLine(TCSI::eTraceError, "autorunner.xml: unknown SubMode: " + SubMode);
    }
  }
  return runModeFound && subModeFound;
}

// True means that the script was loaded and handed to the executer; the result of `execute` is not
// looked at.
bool CMACAutorunner::runScript() const {
  if (Script.empty()) return false;
  auto* const executer = new CMDI::CCmdExecuter();
  if (!executer->loadScript(Script)) {
    executer->terminate();
    return false;
  }
  (void)executer->execute(nullptr, true);
  return true;
}

// ---------------------------------------------------------------- investigator

CStartupModeInvestigator::CStartupModeInvestigator(CModeController* modeController,
                                                   PARI::CPublicParamSetPacker* macSet, oxf::OMThread* thread,
                                                   std::unique_ptr<IStartupEnvironment> environment)
    : OMReactive(thread),
      modeController_(modeController),
      macSet_(macSet),
      environment_(environment != nullptr ? std::move(environment) : std::make_unique<CStartupEnvironment>()),
      keyCodeHandler_(std::make_unique<VFM::CKeyCodeHandler>(thread)),
      keyA_(std::make_unique<CStartupKeyState>(kServiceKeyFunction, keyCodeHandler_.get(), thread)),
      keyB_(std::make_unique<CStartupKeyState>(kCalibrationKeyFunction, keyCodeHandler_.get(), thread)) {
  // The mode controller is required, whereas `macSet_` may be null: the welcome text is then
  // empty.
  TCSI::assertThat(modeController_ != nullptr, kSource);
  // Asks for the changes of this one parameter; the destructor takes the filter back, so the two
  // calls must stay a pair.
  setParamFilter(PARI::KLV_PRESSER_FOOT_INSTALLED, true);
}

CStartupModeInvestigator::~CStartupModeInvestigator() { setParamFilter(PARI::KLV_PRESSER_FOOT_INSTALLED, false); }

void CStartupModeInvestigator::post(oxf::OMEvent* ev) {
  const bool queued = OMReactive::send(ev);
  if (!queued) delete ev;
  TCSI::assertThat(queued, kSource);
}

void CStartupModeInvestigator::initialize(const SYMI::TConfirmationTokenPtr& token) {
  // The key code handler has to run before the key states register with it below. If the first
  // start fails, the second is not tried.
  if (!startBehavior() || !keyCodeHandler_->startBehavior()) {
    if (!token.isNull()) token->confirmFatalError();
    return;
  }
  keyA_->initialize(token);
  keyB_->initialize(token);
}

bool CStartupModeInvestigator::resolveRelations() {
  (void)SRCI::ISRCMGR::instance();
  (void)MSBI::IMsgBusMGR::instance();
  (void)keyA_->resolveRelations();
  (void)keyB_->resolveRelations();
  return true;
}

// The two key states and this statechart each get an event holding the same token, so the token is
// in use until the last of the three has been handled.
void CStartupModeInvestigator::prepareTerminate(const SYMI::TConfirmationTokenPtr& token) {
  keyA_->deinitialize(token);
  keyB_->deinitialize(token);
  post(new evMACDeInit(token));
}

void CStartupModeInvestigator::onSystemManagerDone() { post(new evMACSystemManagerDone()); }

void CStartupModeInvestigator::onEnterInitialMode() { post(new evMACEnterInitialMode()); }

// The two overloads differ in the type of the first argument: an integer is the production test's
// answer, a bool the update controller's. Changing that type at a call would post the wrong event.
// In both, the sub mode comes before the run mode.
void CStartupModeInvestigator::onPreferredMode(std::int32_t prefers, std::int32_t subMode, std::int32_t runMode) {
  post(new evMACProductionTest(prefers != 0, subMode, runMode));
}

void CStartupModeInvestigator::onPreferredMode(bool wanted, std::int32_t subMode, std::int32_t runMode) {
  post(new evMACAutomaticUpdate(wanted, subMode, runMode));
}

void CStartupModeInvestigator::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != PARI::KLV_PRESSER_FOOT_INSTALLED) return;
  const PARI::CVariant* const value = parameter->getValue(PARI::TEMP, true);
  // A parameter without a value counts as no foot. The flag is read when the final choice is made,
  // so a change during the welcome screen still counts.
  klvInstalled_ = value != nullptr && value->getBool();
}

// Empty when the parameter set, the parameter or its value is missing.
std::string CStartupModeInvestigator::getWelcomeText() const {
  if (macSet_ == nullptr) return {};
  const PARI::TParameterConstPtr parameter = macSet_->getParameter(PARI::VYX_WELCOME_TEXT);
  if (parameter.isNull()) return {};
  const PARI::CVariant* const value = parameter->getValue(PARI::TEMP, true);
  return value != nullptr ? value->getString() : std::string();
}

std::uint32_t CStartupModeInvestigator::getWelcomeDurationMs() const {
  // The whole text must match, including case; any other text, also an empty one, gives the short
  // duration.
  return getWelcomeText() == kLongWelcomeText ? kLongWelcomeMs : kWelcomeMs;
}

void CStartupModeInvestigator::sendSystemInitialized() {
  // The temporary string lives until the end of this statement, so the pointer is valid while the
  // message is made and sent.
  MSBI::sendOnBus(new MSBI::CMsgSystemInitialized(getWelcomeText().c_str()), traceSource());
}

bool CStartupModeInvestigator::isEmbroideryModuleAttached() {
  // The attachment state is asked only if the embroidery subsystem is there to be entered.
  if (!environment_->isSubSystemRegistered(kEmbroideryName)) return false;
  return CCVI::CMsgCCVConditionItemStateChanged::getLastState(CCVI::kAttachEmbroideryModule);
}

// True means that a mode was entered. The script runs in either case, after the mode: a file with
// just a Script enters none, starts the script and returns false, so start-up goes on to the
// welcome screen.
bool CStartupModeInvestigator::checkAutorun(std::int32_t& runMode) {
  auto autorunner = std::make_unique<CMACAutorunner>();
  if (!autorunner->load()) return false;
  std::int32_t subMode = 0;
  const bool found = autorunner->getMode(runMode, subMode);
  if (found) {
    enterInitialRunMode(runMode, subMode);
    deinitKeyStates();
  }
  (void)autorunner->runScript();
  return found;
}

// Empty tokens, because nobody waits for the end of the key states here, unlike in
// `prepareTerminate`.
void CStartupModeInvestigator::deinitKeyStates() {
  keyA_->deinitialize(SYMI::TConfirmationTokenPtr());
  keyB_->deinitialize(SYMI::TConfirmationTokenPtr());
}

void CStartupModeInvestigator::enterInitialRunMode(std::int32_t runMode, std::int32_t subMode) {
  traceLine(TCSI::eTraceInfo, "Initial mode: " + SYMI::getRunModeName(runMode, subMode));
  modeController_->enterInitialRunMode(runMode, subMode);
}

void CStartupModeInvestigator::askUpdateController() { environment_->askUpdateController(*this); }

void CStartupModeInvestigator::askProductionTest() { environment_->askProductionTest(*this); }

// The duration is read on entry; a welcome text changed later does not move the running timeout.
void CStartupModeInvestigator::enterWelcomeScreen() { welcomeScreen_.scheduleTimeout(getWelcomeDurationMs()); }

void CStartupModeInvestigator::enterInvestigationDone() { uiCalibrationPending_ = false; }

oxf::TakeEventStatus CStartupModeInvestigator::onWorking(oxf::OMEvent& ev) {
  if (ev.getId() != evMACDeInit_id) return oxf::eEventNotConsumed;
  const SYMI::TConfirmationTokenPtr token = static_cast<evMACDeInit&>(ev).getToken();
  // Ends the investigation without entering a mode. The token is passed on to the key states.
  return transition(investigationDone_, [this, &token] {
    keyA_->deinitialize(token);
    keyB_->deinitialize(token);
  });
}

oxf::TakeEventStatus CStartupModeInvestigator::onStartingUp(oxf::OMEvent& ev) {
  if (ev.getId() != evMACSystemManagerDone_id) return oxf::eEventNotConsumed;
  return transition(automaticUpdate_);
}

oxf::TakeEventStatus CStartupModeInvestigator::onAutomaticUpdate(oxf::OMEvent& ev) {
  if (ev.getId() != evMACAutomaticUpdate_id) return oxf::eEventNotConsumed;
  const auto& answer = static_cast<const evMACAutomaticUpdate&>(ev);
  if (!answer.isWanted()) return transition(productionTest_);
  // The action holds the event by reference, so it must run before `transition` returns and must
  // not be kept for later.
  return transition(investigationDone_, [this, &answer] {
    enterInitialRunMode(answer.getRunMode(), answer.getSubMode());
    deinitKeyStates();
  });
}

oxf::TakeEventStatus CStartupModeInvestigator::onProductionTest(oxf::OMEvent& ev) {
  if (ev.getId() != evMACProductionTest_id) return oxf::eEventNotConsumed;
  const auto& answer = static_cast<const evMACProductionTest&>(ev);
  if (answer.isWanted()) {
    return transition(investigationDone_, [this, &answer] {
      enterInitialRunMode(answer.getRunMode(), answer.getSubMode());
      deinitKeyStates();
    });
  }
  // Asked before the calibration key: if both count as held, the service mode is entered.
  if (keyA_->isHeld()) {
    return transition(investigationDone_, [this] {
      enterInitialRunMode(SYMI::eService, SYMI::eSubModeIdle);
      deinitKeyStates();
    });
  }
  if (keyB_->isHeld()) {
    // The key states stay registered until the calibration is over.
    return transition(uiCalibration_, [this] {
      uiCalibrationPending_ = true;
      enterInitialRunMode(SYMI::eUICalibration, SYMI::eSubModeDefault);
    });
  }
  // Stays -1 if no run mode is found; it is looked at only after `checkAutorun` returns true.
  std::int32_t autorunMode = -1;
  // This call has already entered the mode and ended the key states, so the transitions below just
  // choose the next state.
  if (checkAutorun(autorunMode)) {
    // The touch calibration's end asks for the initial mode, as after the
    // start-up key.
    if (autorunMode == SYMI::eUICalibration) {
      return transition(uiCalibration_, [this] { uiCalibrationPending_ = true; });
    }
    return transition(investigationDone_);
  }
  return transition(welcomeScreen_, [this] { sendSystemInitialized(); });
}

oxf::TakeEventStatus CStartupModeInvestigator::onWelcomeScreen(oxf::OMEvent& ev) {
  // The timeout and an early request lead to the same state, whichever comes first.
  if (welcomeScreen_.isTimeout(ev) || ev.getId() == evMACEnterInitialMode_id) return transition(stitchRegulator_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CStartupModeInvestigator::onUICalibration(oxf::OMEvent& ev) {
  // There is no timeout here: the calibration may take as long as it needs, and its end must be
  // reported through `onEnterInitialMode`.
  if (ev.getId() != evMACEnterInitialMode_id) return oxf::eEventNotConsumed;
  return transition(stitchRegulator_);
}

oxf::TakeEventStatus CStartupModeInvestigator::completeStitchRegulator() {
  return transition(investigationDone_, [this] {
    // The foot goes before the embroidery module: with both present the machine enters the
    // stitch-regulator mode with sub mode 6, and the module is not asked for.
    if (klvInstalled_) {
      enterInitialRunMode(SYMI::eStitchRegulator, kStitchRegulatorKLVSewing);
    } else if (isEmbroideryModuleAttached()) {
      enterInitialRunMode(SYMI::eEmbroidery, SYMI::eSubModeDefault);
    } else {
      enterInitialRunMode(SYMI::eSewing, SYMI::eSubModeDefault);
    }
    // After a calibration begun with the start-up key, this is where the key states are ended.
    deinitKeyStates();
  });
}

const char* CStartupModeInvestigator::getActiveLeafName() const noexcept {
  // A new leaf state must be added here, or the name is "" while it is active.
  const oxf::OMState* const leaves[] = {&startingUp_,    &automaticUpdate_, &productionTest_,   &welcomeScreen_,
                                        &uiCalibration_, &stitchRegulator_, &investigationDone_};
  for (const oxf::OMState* leaf : leaves) {
    if (leaf->isActive()) return leaf->getName();
  }
  return "";
}

}  // namespace MAC
