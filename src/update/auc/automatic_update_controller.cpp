/*
 * Runs the save or restore that belongs to a sub mode and carries a software update's progress
 * across restarts in an EEPROM word. Calls from the mode system, the charts and the message bus
 * mostly become events, so the state decides what each one does. Entering a task sub mode creates
 * the task; a start event leads to the running state, and the outcome goes back to the task, which
 * may answer, start again or ask for a restart. A mode change that comes during a run waits for
 * its end. The task object is kept until the mode is left, because every state inside the mode may
 * call it.
 */
#include "update/auc/automatic_update_controller.h"

#include <string>
#include <utility>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/fsai/eeprom_device.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"
#include "update/auc/auc_events.h"
#include "update/auc/auc_restart.h"
#include "update/auc/auc_tasks.h"
#include "update/auc/auc_trace.h"
#include "update/auc/auc_version.h"

namespace AUC {
namespace {

constexpr const char* kAutomaticUpdateControllerSource = "auc/defaultconfig/cautomaticupdatecontroller";
constexpr std::int32_t kUpdateStatusWord = 1;
constexpr std::int32_t kResumeStitchWord = 14;

// Indexed by the status itself, so the order must follow EUpdateStatus, from eUS_UpToDate at 0 to
// eUS_RestoreUserdateFailed at 6.
constexpr const char* kStatusNames[] = {
    "eUS_UpToDate",
    "eUS_UpdateSoftwareRequested",
    "eUS_UpdateSoftwareSucceeded",
    "eUS_UpdateSoftwareFailed",
    "eUS_RestoreUserdataRequested",
    "eUS_RestoreUserdataSucceeded",
    "eUS_RestoreUserdateFailed",
};

void trace(std::int32_t level, std::int32_t kind, const std::string& text) {
  if (!TCSI::isTraceEnabled(getTraceSource(), level)) return;
  TCSI::openTraceLine(getTraceSource(), level, kind)->writeString(text);
}

// Must list the same sub modes as the switch in enterRunMode. One added only here would fall into
// that switch's default and get the task of 137.
bool isTaskSubMode(SYMI::ESYMISubModes subMode) {
  return subMode == 20 || subMode == 21 || subMode == 22 || subMode == 137;
}

}  // namespace

CAutomaticUpdateController::CAutomaticUpdateController(oxf::OMThread* thread,
                                                       std::unique_ptr<IAUCUserDataCharts> charts)
    : CMsgBusClient(thread), charts_(std::move(charts)) {
  TCSI::assertThat(charts_ != nullptr, kAutomaticUpdateControllerSource);
  // Both message types start disabled, so a start command or a box answer on the bus is not taken
  // before they are switched on.
  enableTaskMessages(false);
}

CAutomaticUpdateController::~CAutomaticUpdateController() {
  // A bus that has already gone took its handlers with it.
  if (!isSubscribed()) return;
  MSBI::IMsgBusMGR* const manager = MSBI::IMsgBusMGR::instance();
  if (manager != nullptr && manager->getBus() != nullptr) unsubscribe();
}

void CAutomaticUpdateController::post(oxf::OMEvent* ev) {
  const bool queued = send(ev);
  // An event that was not queued has no other owner, so it is freed here, before the assertion.
  if (!queued) delete ev;
  TCSI::assertThat(queued, kAutomaticUpdateControllerSource);
}

// ---------------------------------------------------------------- phases

void CAutomaticUpdateController::enterRunMode(SYMI::ERunModes /*runMode*/, SYMI::ESYMISubModes subMode,
                                              SYMI::TConfirmationTokenPtr token) {
  if (!isTaskSubMode(subMode)) return;
  switch (subMode) {
    case 20:
      task_ = std::make_unique<CSavingUserSettings>(this);
      break;
    case 21:
      task_ = std::make_unique<CRestoringUserSettings>(this);
      break;
    case 22:
      task_ = std::make_unique<CRestoringUserSettingsForAutomaticUpdate>(this);
      break;
    default:
      task_ = std::make_unique<CSavingUserSettingsForAutomaticUpdate>(this);
      break;
  }
  // Posted after the task is made, because the states entered by this event rely on task_ being
  // set.
  post(new evAUCEnterMode(std::move(token)));
}

void CAutomaticUpdateController::initialize(SYMI::TConfirmationTokenPtr token) {
  subscribe(kBusPriority);
  // A chart that does not start could handle none of the later events, so the failure is reported
  // through the token at once.
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

void CAutomaticUpdateController::prepareModeChange(SYMI::TConfirmationTokenPtr token) {
  post(new evAUCPrepareModeChange(std::move(token)));
}

void CAutomaticUpdateController::prepareTerminate(SYMI::TConfirmationTokenPtr /*token*/) {}

bool CAutomaticUpdateController::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr) return false;
  // A stored record is tried first, so a failed-restore count kept from before a restart is not
  // overwritten with 0.
  if (persistence->loadObject(*this)) return true;
  // A store that never held the record (a fresh data root) gets it, with
  // no failed restore counted; one without the class cannot keep it.
  if (!persistence->isClassInCatalog(kClassName)) return false;
  trace(TCSI::eTraceWarning, TCSI::eKindDefault,
        "readConfiguration: no stored AutomaticUpdateController 1; it is made with NumberOfFailedRestores 0");
  numberOfFailedRestores_ = 0;
  objectId_ = 1;
  storeConfiguration(false);
  // True does not depend on how the store ends; that outcome comes separately through
  // onRequestDone.
  return true;
}

bool CAutomaticUpdateController::resolveRelations() { return MSBI::IMsgBusMGR::instance() != nullptr; }

// The same event has two meanings. Inside a task sub mode onModeActivated takes it and calls the
// task's onStartMode; otherwise it reaches onInitialized, which runs processStart and shows the
// result of an earlier update.
void CAutomaticUpdateController::start() { post(new evAUCStartMode()); }

void CAutomaticUpdateController::terminate() {}

// ---------------------------------------------------------------- callbacks

void CAutomaticUpdateController::getPreferredMode(AUCI::IAUCPreferredModeCB* callback) {
  // Only the pointer travels with the event, so the callback object must stay alive until the
  // chart has answered it.
  post(new evAUCGetPreferredMode(callback));
}

void CAutomaticUpdateController::taskFailed(std::int32_t reason) { post(new evAUCTaskFailed(reason)); }

// The save and restore runs end without a value, so a call here is a programming error.
void CAutomaticUpdateController::taskSucceededWithValue(float /*value*/) { TCSI::assertThat(false, kAutomaticUpdateControllerSource); }

void CAutomaticUpdateController::taskSucceeded() { post(new evAUCTaskSucceeded()); }

void CAutomaticUpdateController::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint32_t> count("NumberOfFailedRestores", &numberOfFailedRestores_, true);
  context.addSimple(count);
}

void CAutomaticUpdateController::onDataReceived(SERI::IComplexType* /*object*/) {
  TCSI::assertThat(false, kAutomaticUpdateControllerSource);
}

void CAutomaticUpdateController::onRequestDone(int status) {
  TCSI::assertThat(status == PLAI::eRequestDone, kAutomaticUpdateControllerSource);
  // One flag serves all stores, so the latest storeConfiguration call decides whether the box
  // follows.
  if (showInvalidFilesAfterStore_.load()) messageBox_.showInvalidFiles(0);
}

// ---------------------------------------------------------------- bus

bool CAutomaticUpdateController::isMsgTypeEnabled(std::int32_t typeId) const {
  if (typeId == MSBI::eMsgSrcCommand) return srcCommandEnabled_.load();
  if (typeId == MSBI::eMsgUIMessageBoxResult) return boxResultEnabled_.load();
  return false;
}

void CAutomaticUpdateController::enableMsgType(std::int32_t typeId, bool on) {
  if (typeId == MSBI::eMsgSrcCommand) {
    srcCommandEnabled_.store(on);
  } else if (typeId == MSBI::eMsgUIMessageBoxResult) {
    boxResultEnabled_.store(on);
  } else {
    TCSI::assertThat(false, kAutomaticUpdateControllerSource);
  }
}

void CAutomaticUpdateController::enableTaskMessages(bool on) {
  enableMsgType(MSBI::eMsgSrcCommand, on);
  enableMsgType(MSBI::eMsgUIMessageBoxResult, on);
}

void CAutomaticUpdateController::onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) {
  // Other commands are ignored. The start is posted, not run here, so the state decides: between
  // runs it starts the task, during a run it is dropped with a trace line.
  if (msg.getCommand() == MSBI::CMsgSrcCommand::eStart) post(new evAUCTaskStart());
}

void CAutomaticUpdateController::onMsgUIMessageBoxResult(MSBI::CMsgUIMessageBoxResult& msg) {
  // Answers to other clients' boxes arrive on the same bus and must not reach the task.
  if (msg.getMessageBoxId() != messageBox_.getId()) return;
  // A task waits for an answer only between its runs; an answer that comes
  // while it runs or restarts, or after its mode was left, finds nobody.
  if (!modeActivatedIdle_.isActive() || task_ == nullptr) {
    trace(TCSI::eTraceWarning, TCSI::eKindIn,
          "onMsgUIMessageBoxResult: box " + std::to_string(msg.getMessageBoxId()) +
              " answered while no task waits for it; dropped");
    return;
  }
  task_->onMessageBoxResult(msg);
}

// ---------------------------------------------------------------- EEPROM

CAutomaticUpdateController::EUpdateStatus CAutomaticUpdateController::getEEPROMUpdateStatus() {
  FSAI::IEepromDevice::CAcquire lock;
  if (!FSAI::IEepromDevice::isInstalled()) {
    trace(TCSI::eTraceError, TCSI::eKindDefault, "EEProm is NOT valid!");
    // Each failure to get a valid status ends as eUS_UpToDate, so that a start shows no update box
    // and asks for no restore on the strength of a bad word. A stored 7, one above the last
    // status, is traced and treated this way too.
    return eUS_UpToDate;
  }
  std::int32_t value = 0;
  if (!FSAI::IEepromDevice::getInstance()->readHeaderWord(kUpdateStatusWord, value)) {
    trace(TCSI::eTraceError, TCSI::eKindDefault, "Failed to read UpdateStatus from EEProm");
    return eUS_UpToDate;
  }
  if (value < eUS_UpToDate || value > eUS_RestoreUserdateFailed) {
    trace(TCSI::eTraceError, TCSI::eKindDefault,
          "Unknown UpdateStatus: " + std::to_string(value) + " read from EEProm!");
    return eUS_UpToDate;
  }
  return static_cast<EUpdateStatus>(value);
}

void CAutomaticUpdateController::setEEPROMUpdateStatus(EUpdateStatus status) {
  // Held until the method returns, so that the status word and the second word below are written
  // under one acquisition.
  FSAI::IEepromDevice::CAcquire lock;
  TCSI::assertThat(FSAI::IEepromDevice::isInstalled(), kAutomaticUpdateControllerSource);
  FSAI::IEepromDevice* const eeprom = FSAI::IEepromDevice::getInstance();
  // Checked before the trace line, which uses the status as an index into kStatusNames.
  TCSI::assertThat(status >= eUS_UpToDate && status <= eUS_RestoreUserdateFailed, kAutomaticUpdateControllerSource);
  trace(TCSI::eTraceInfo, TCSI::eKindOut,
        std::string("setEEPROMUpdateStatus( ") + kStatusNames[status] + ")");
  TCSI::assertThat(eeprom->writeHeaderWord(kUpdateStatusWord, status), kAutomaticUpdateControllerSource);
  // Done only once the user data is back. The result is dropped, so a failure here does not undo
  // the status already written.
  if (status == eUS_RestoreUserdataSucceeded) (void)eeprom->writeHeaderWord(kResumeStitchWord, -1);
}

// ---------------------------------------------------------------- operations

void CAutomaticUpdateController::respond(std::int32_t response) {
  MSBI::sendOnBus(new MSBI::CMsgSrcResponse(response), getTraceSource());
}

// Tasks call this from within a transition back to modeActivatedIdle_, the one state that takes
// the event. Queuing it lets that transition finish first; startTaskAgain depends on the same
// order.
void CAutomaticUpdateController::restartLater() { post(new evAUCRestartSystem()); }

void CAutomaticUpdateController::startTaskAgain() { post(new evAUCTaskStart()); }

void CAutomaticUpdateController::processStart() {
  // The data version a backup of this machine is written in, which the
  // setup's information and update pages show.
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender publisher;
  (void)publisher.send(PARI::TParameterConstPtr(new PARI::CParameter(
      PARI::VYX_DATA_VERSION_TEXT, new PARI::CVariant(std::to_string(CAUCVersion::kCurrentAUCVersion)))));
  // The three final statuses show their box once and go back to eUS_UpToDate, so the next start is
  // silent. The box comes before the write, so a machine switched off in between shows it again
  // instead of losing it. The remaining statuses are left as they are, since the update still
  // needs them.
  switch (getEEPROMUpdateStatus()) {
    case eUS_UpdateSoftwareFailed:
      messageBox_.showSoftwareUpdateFailed();
      setEEPROMUpdateStatus(eUS_UpToDate);
      break;
    case eUS_RestoreUserdataSucceeded:
      trace(TCSI::eTraceInfo, TCSI::eKindOut, "CAutomaticUpdateController::processStart: update completed!");
      messageBox_.showUpdateSucceeded();
      setEEPROMUpdateStatus(eUS_UpToDate);
      break;
    case eUS_RestoreUserdateFailed:
      messageBox_.showRestoreFailed();
      setEEPROMUpdateStatus(eUS_UpToDate);
      break;
    case eUS_UpdateSoftwareRequested:
      // The start-up asks for the preferred mode before the first mode,
      // which turns this state into 2; a start that took another way leaves
      // it for the next one.
      trace(TCSI::eTraceWarning, TCSI::eKindDefault,
            "CAutomaticUpdateController::processStart: software update requested but the preferred mode was not "
            "asked for");
      break;
    default:
      break;
  }
}

void CAutomaticUpdateController::rebootSystem() {
  trace(TCSI::eTraceInfo, TCSI::eKindManual, "rebootSystem()");
  restartMachine();
}

void CAutomaticUpdateController::answerPreferredMode(AUCI::IAUCPreferredModeCB* callback) {
  // The first question after an update moves the status on. With eUS_UpdateSoftwareRequested
  // stored, eUS_UpdateSoftwareSucceeded is written, read back below, and the callback hears true.
  // With eUS_UpToDate nothing is written and it hears false, with the same two modes. The status
  // stays until something else is written, so a restore that was cut short is asked for again at
  // the next start.
  if (getEEPROMUpdateStatus() == eUS_UpdateSoftwareRequested) setEEPROMUpdateStatus(eUS_UpdateSoftwareSucceeded);
  const bool wanted = getEEPROMUpdateStatus() == eUS_UpdateSoftwareSucceeded;
  if (callback != nullptr) callback->onPreferredMode(wanted, kPreferredSubMode, kPreferredRunMode);
}

void CAutomaticUpdateController::storeConfiguration(bool showInvalidFiles) {
  // Set before the store begins, because onRequestDone reads it and may be called at once. Without
  // a persistence manager nothing is stored and no box follows.
  showInvalidFilesAfterStore_.store(showInvalidFiles);
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence != nullptr) persistence->storeObject(this, this);
}

bool CAutomaticUpdateController::wasNoMemoryStickShown() noexcept { return CTaskShared::noMemoryStickShown(); }

const char* CAutomaticUpdateController::getActiveLeafName() const noexcept {
  // Only innermost states are listed. The enclosing modeActivated_ is active together with one of
  // them and would hide the more exact name.
  const oxf::OMState* const leaves[] = {&idle_, &modeActivatedIdle_, &running_, &savingConfiguration_,
                                        &reboot_, &stillAlive_};
  for (const oxf::OMState* leaf : leaves) {
    if (leaf->isActive()) return leaf->getName();
  }
  return "";
}

// ---------------------------------------------------------------- chart

oxf::TakeEventStatus CAutomaticUpdateController::onInitialized(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evAUCStartMode::kId:
      processStart();
      return oxf::eEventConsumed;
    case MSBI::evDispatchMsg_id:
      return onListening(ev);
    case evAUCGetPreferredMode::kId:
      answerPreferredMode(static_cast<evAUCGetPreferredMode&>(ev).getArgument());
      return oxf::eEventConsumed;
    case evAUCTaskStart::kId:
    case evAUCTaskSucceeded::kId:
    case evAUCTaskFailed::kId:
      // No state inside took the event: a start came with no task mode active, or a result came
      // with no run going on.
      TCSI::assertThat(false, kAutomaticUpdateControllerSource);
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CAutomaticUpdateController::onIdle(oxf::OMEvent& ev) {
  if (ev.getId() != evAUCEnterMode::kId) return oxf::eEventNotConsumed;
  // The token goes with the event once it is handled.
  return transition(modeActivated_);
}

oxf::TakeEventStatus CAutomaticUpdateController::onModeActivated(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evAUCStartMode::kId:
      TCSI::assertThat(task_ != nullptr, kAutomaticUpdateControllerSource);
      task_->onStartMode();
      return oxf::eEventConsumed;
    case evAUCPrepareModeChange::kId:
      TCSI::assertThat(task_ != nullptr, kAutomaticUpdateControllerSource);
      // While a run goes on, onRunning takes this event first, so the task is never destroyed here
      // under a run that still has to report to it.
      return transition(idle_, [this] { task_.reset(); });
    case evAUCTaskStart::kId:
      // A second start while a run goes on, or while the controller
      // restarts the machine, has nothing to start.
      trace(TCSI::eTraceWarning, TCSI::eKindIn,
            std::string("evAUCTaskStart in ") + getActiveLeafName() + "; dropped");
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CAutomaticUpdateController::onModeActivatedIdle(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evAUCTaskStart::kId:
      // The run is started during the transition. Its result is posted as an event, so even a run
      // that ends at once is handled only after running_ has been entered.
      return transition(running_, [this] { task_->startTask(); });
    case evAUCRestartSystem::kId:
      // A restart is accepted only between runs, so it cannot cut off a copy.
      return transition(savingConfiguration_);
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CAutomaticUpdateController::onRunning(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evAUCTaskSucceeded::kId:
      if (!pendingModeChange_.isNull()) return leaveAfterTheRun(true, "succeeded");
      // The task hears the outcome on the way back to modeActivatedIdle_. If it asks for another
      // run or a restart, that event waits in the queue until the state that accepts it is active.
      return transition(modeActivatedIdle_, [this] { task_->onTaskSucceeded(); });
    case evAUCTaskFailed::kId: {
      const std::int32_t reason = static_cast<evAUCTaskFailed&>(ev).getArgument();
      if (!pendingModeChange_.isNull()) return leaveAfterTheRun(false, "failed (" + std::to_string(reason) + ")");
      return transition(modeActivatedIdle_, [this, reason] { task_->onTaskFailed(reason); });
    }
    case evAUCPrepareModeChange::kId:
      // A mode asked for while the task runs (a script's or the host's
      // request): the run is not cut off in the middle of its copying, the
      // mode change waits for its end; a wait for the stick ends at its
      // next check.
      trace(TCSI::eTraceWarning, TCSI::eKindIn, "evAUCPrepareModeChange while the task runs; the mode is left at the "
                                                "run's end");
      // Keeping the token holds the mode change back, and its presence tells the result branches
      // above to leave the mode instead of showing the task's usual reaction.
      pendingModeChange_ = static_cast<evAUCPrepareModeChange&>(ev).getArgument();
      charts_->stopWaiting();
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

// Takes the place of the task's normal outcome when a mode change is waiting. A run that fails
// with reason 1 is traced as "failed (1)", the task gets onModeLeft(false), and the chart goes to
// idle_.
oxf::TakeEventStatus CAutomaticUpdateController::leaveAfterTheRun(bool succeeded, const std::string& outcome) {
  // The mode that asked for the task is being left: no box and no restart,
  // but whoever waits on the test (the page, a script, the host) still
  // hears how the run ended, before the mode change goes on.
  trace(TCSI::eTraceWarning, TCSI::eKindIn, "the task " + outcome + " after its mode was left; the mode change goes on");
  // The order matters: the task must still exist to give its answer, and the token is let go last
  // so that the answer goes out before the mode change continues.
  return transition(idle_, [this, succeeded] {
    task_->onModeLeft(succeeded);
    task_.reset();
    pendingModeChange_ = SYMI::TConfirmationTokenPtr();
  });
}

void CAutomaticUpdateController::enterSavingConfiguration() {
  // Writes the failed-restore count before the machine goes down, so that it is known after the
  // restart. No box is wanted at this point, hence false.
  storeConfiguration(false);
  savingConfiguration_.scheduleTimeout(kRestartWaitMs);
}

oxf::TakeEventStatus CAutomaticUpdateController::onSavingConfiguration(oxf::OMEvent& ev) {
  // The restart waits for a fixed time and not for the store's report, so a store that never
  // reports cannot block it.
  if (!savingConfiguration_.isTimeout(ev)) return oxf::eEventNotConsumed;
  return transition(reboot_);
}

void CAutomaticUpdateController::enterReboot() {
  rebootSystem();
  // Armed after the restart request, so it fires only if the machine is still running when the
  // wait is over; onReboot then moves on to stillAlive_.
  reboot_.scheduleTimeout(kRestartWaitMs);
}

oxf::TakeEventStatus CAutomaticUpdateController::onReboot(oxf::OMEvent& ev) {
  if (!reboot_.isTimeout(ev)) return oxf::eEventNotConsumed;
  return transition(stillAlive_);
}

}  // namespace AUC
