/*
 * Runs the application from registration to shutdown as a statechart that steps a list of runners
 * through one phase after another. Requests, registrations and answers are posted as events, so
 * that the list cursor, the run mode and the mode master are worked on in the reactions. A step
 * normally goes to the runner under the cursor, whose done event moves the cursor on or ends the
 * phase; start-up and mode entry walk forwards, mode-change preparation and termination backwards.
 * create() comes first, then the registrations, then runUntilTerminated(), which blocks until
 * finish() signals the shared flag.
 */
#include "system/sym/system_mgr.h"

#include <optional>
#include <mutex>
#include <string>

#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_thread.h"
#include "system/sym/sub_system_runner.h"
#include "system/sym/sym_trace.h"
#include "system/sym/system_events.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_control_mgr.h"
#include "system/tcsi/trace_controller.h"
#include "system/tcsi/trace_source.h"
#include "system/thm/thread_mgr.h"

namespace SYM {
namespace {

constexpr const char* kSource = "sym/defaultconfig/csystemmgr";

std::atomic<CSystemMGR*> gInstance{nullptr};
// Allocated by create(), signalled by finish() and deleted by runUntilTerminated() once its wait
// is over.
std::atomic<oxf::OMOSEventFlag*> gTerminationFlag{nullptr};
// Set while a fatal error waits in the queue; process-wide, since the event
// may outlive the manager that it was sent to.
std::atomic<bool> gFatalErrorQueued{false};
// Keeps the instance alive for a termination request from outside while the
// system manager forgets itself at the end.
std::mutex gRequestLock;
// The stop request of the run. Set before the instance is looked at and read
// after the instance was made, so a request is either posted or seen here.
std::atomic<bool> gTerminationRequested{false};

OSSI::TTimeStamp stampNow() {
  OSSI::TTimeStamp now = 0;
  OSSI::ossGetTimeStamp(now);
  return now;
}

// Integer division drops the remainder: a difference of 4999 gives 4, so the "more than 4" test in
// sendNextStep() first holds at 5000.
std::int32_t msSince(OSSI::TTimeStamp from) {
  return OSSI::ossGetTimeStampDiff(from, stampNow()) / 1000;
}

void info(const std::string& text) { traceLine(TCSI::eTraceInfo, TCSI::eKindMaster, text); }
void warning(const std::string& text) { traceLine(TCSI::eTraceWarning, TCSI::eKindDefault, text); }

}  // namespace

// ---------------------------------------------------------------- life

void CSystemMGR::create() {
  TCSI::assertThat(gInstance.load() == nullptr, kSource);
  // The flag exists before the behaviour starts, so finish() has something to signal however early
  // the run ends.
  gTerminationFlag.store(new oxf::OMOSEventFlag);
  auto* mgr = new CSystemMGR();
  // Published before startBehavior(), so that code reached from the reactions can already use
  // instance().
  gInstance.store(mgr);
  // The framework deletes the object after its behaviour ends; nobody here deletes it by hand.
  mgr->setDeleteAfterEnd(true);
  mgr->startBehavior();
}

CSystemMGR& CSystemMGR::instance() {
  CSystemMGR* const mgr = gInstance.load();
  TCSI::assertThat(mgr != nullptr, kSource);
  return *mgr;
}

// Unlike instance(), this does not assert: it gives null before create() and after finish().
CSystemMGR* CSystemMGR::peekInstance() noexcept { return gInstance.load(); }

void CSystemMGR::runUntilTerminated() {
  if (CSystemMGR* mgr = gInstance.load()) {
    // This event closes the registration. Managers have to be registered before this call, so that
    // their events are queued ahead of it; the later states have no reaction for a registration.
    auto* ev = new evSYMSubSystemsRegistered;
    // A refused event still belongs to the sender. There is no assertion here, unlike in post().
    if (!mgr->send(ev)) delete ev;
  }
  oxf::OMOSEventFlag* const flag = gTerminationFlag.load();
  TCSI::assertThat(flag != nullptr, kSource);
  flag->wait();
  gInstance.store(nullptr);
  gTerminationFlag.store(nullptr);
  delete flag;
  // Cleared last, so that a stop request of this run does not end a later run in the same process
  // at its start.
  gTerminationRequested.store(false);
}

// The gate is shared with the runners, so it can outlive this object and still be asked after the
// manager has gone.
CSystemMGR::CSystemMGR()
    : OMReactive(nullptr), gate_(std::make_shared<SYMI::CManagerCBGate>(*this)) {}

CSystemMGR::~CSystemMGR() {
  gate_->shut();
  CSystemMGR* self = this;
  // Clears the pointer only if it still names this object; an instance created since then stays in
  // place.
  gInstance.compare_exchange_strong(self, nullptr);
}

// ---------------------------------------------------------------- public operations

void CSystemMGR::post(oxf::OMEvent* ev, int line) {
  if (!send(ev)) {
    delete ev;
    TCSI::assertionFailed(kSource, line);
  }
}

void CSystemMGR::registerSubSystem(SYMI::ISubSystemMGR* manager) {
  {
    oxf::OMOSMutexGuard guard(lock_);
    TCSI::assertThat(manager != nullptr, kSource);
    // The name is noted on the caller's thread, not in the reaction, so isSubSystemRegistered() is
    // true as soon as this call returns, even while the event still waits in the queue.
    registeredNames_[manager->getName()] = true;
  }
  post(new evSYMRegisterSubSystem(manager), __LINE__);
}

bool CSystemMGR::isSubSystemRegistered(const std::string& name) {
  oxf::OMOSMutexGuard guard(lock_);
  return registeredNames_.count(name) != 0;
}

// Accepts a relation only from the thread of the manager whose relations are being resolved at
// this moment. Calls from another thread, outside the phase or after it are dropped silently. Both
// members are atomic because the caller is not on the system manager's thread.
void CSystemMGR::resolveRelation(THMI::IThreadOwner* manager) {
  if (relationsClosed_.load()) return;
  oxf::OMThread* const resolving = resolvingThread_.load();
  if (resolving == nullptr || resolving != oxf::OMThread::getCurrentThread()) return;
  post(new evSYMResolveRelation(manager), __LINE__);
}

void CSystemMGR::registerModeMaster(SYMI::IChangeRunModeCB* callback) {
  post(new evSYMRegisterModeMaster(callback), __LINE__);
}

void CSystemMGR::receiveEvChangeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                        SYMI::IChangeRunModeCB* callback) {
  post(new evSYMChangeRunMode(runMode, subMode, callback), __LINE__);
}

void CSystemMGR::changeRunModeDeprecated(SYMI::ERunModes runMode,
                                         SYMI::IChangeRunModeCB* callback) {
  traceLine(TCSI::eTraceError, TCSI::eKindDefault,
            "Deprecated: Use receiveEvChangeRunMode(ERunModes, ESYMISubModes, IChangeRunModeCB*)");
  // The old form has no sub mode, so it passes 0 and then takes the same path as the current
  // operation.
  post(new evSYMChangeRunMode(runMode, 0, callback), __LINE__);
}

void CSystemMGR::terminate() { post(new evSYMTerminate, __LINE__); }

void CSystemMGR::noteStopRequest() {
  // Before the wait is stopped: a start that has not begun to wait yet sees
  // the request and does not begin.
  gTerminationRequested.store(true);
  // The start may be waiting for the trace control to settle (up to two
  // seconds); a stop does not wait for that.
  TCSI::stopWaitingToSettle();
}

void CSystemMGR::requestTermination() {
  noteStopRequest();
  std::lock_guard lk(gRequestLock);
  if (CSystemMGR* mgr = gInstance.load()) {
    // With no instance yet, the flag set above carries the request alone, and the end of the
    // registration reads it through isTerminationRequested().
    auto* ev = new evSYMTerminate;
    if (!mgr->send(ev)) delete ev;
  }
}

// Stamped before the post, so that the time sendNextStep() reports includes the wait in the queue.
// The forwarding runner goes along because the termination reactions must tell a runner's answer
// from a token that answered directly, which gives null.
void CSystemMGR::confirmDone() {
  lastDone_ = stampNow();
  post(new evSYMDone(CSubSystemRunner::getForwardingRunner()), __LINE__);
}

void CSystemMGR::confirmFatalError() {
  // exchange() returns the old value: the first report finds false and posts, and further ones
  // return here until that event is destroyed. Its destructor clears the flag, also when post()
  // deletes a refused event.
  if (gFatalErrorQueued.exchange(true)) return;
  post(new evSYMFatalError(&gFatalErrorQueued), __LINE__);
}

// ---------------------------------------------------------------- helpers

void CSystemMGR::addRunner(THMI::IThreadOwner* manager) {
  // The downcast holds because registerSubSystem(), which posts this pointer, takes an
  // ISubSystemMGR. From here the runner owns the manager.
  list_.add(new CSubSystemRunner(static_cast<SYMI::ISubSystemMGR*>(manager), gate_));
}

// The cursor must stand on a runner, since current() is used unchecked; callers place it with
// first(), next() or firstUnresolved() beforehand.
void CSystemMGR::sendNextStep() {
  const std::int32_t waited = msSince(lastDone_);
  if (waited > 4) info("Sending next step after " + std::to_string(waited) + " ms");
  list_.current()->sendNextStep();
}

void CSystemMGR::stampPhaseStart() { phaseStart_ = stampNow(); }

void CSystemMGR::traceElapsed(const char* phaseName) {
  info(std::string(phaseName) + " elapsed " + std::to_string(msSince(phaseStart_)) + " ms");
}

// Used for the first run mode and for later ones after their preparation. runMode_ and subMode_
// must already hold the new mode, because the log line and the runners both read them.
void CSystemMGR::enterRunModeStep() {
  info("******** Entering " + SYMI::getRunModeName(runMode_, subMode_) + " *********");
  stampPhaseStart();
  list_.first();
  list_.current()->sendEnterRunMode(runMode_, subMode_);
}

void CSystemMGR::registerModeMasterStep(SYMI::IChangeRunModeCB* callback) {
  // The event carries no name. While a phase walks the list, the runner under the cursor is the
  // one at work, so the registration is put down to it.
  const CSubSystemRunner* const runner = list_.current();
  const std::string name = runner != nullptr ? runner->getName() : "";
  if (modeMaster_ == nullptr) {
    info("Modemaster in this session is: " + name);
    // The first registration wins for the run; a later one leads to a warning and leaves this
    // pointer alone.
    modeMaster_ = callback;
  } else {
    warning("Multiple modemasters! The modemaster '" + name + "' will be ignored");
  }
}

void CSystemMGR::announceFatalError() {
  for (CSubSystemRunner* runner : list_.getRunners()) runner->sendFatalError();
  traceLine(TCSI::eTraceFatalError, TCSI::eKindDefault,
            "******* Fatal Error ******** in " + SYMI::getRunModeName(runMode_, subMode_));
}

void CSystemMGR::enterFatalErrorOccured() {
  // The trace control may not run yet (it starts at the end of
  // initialisation): brought up now, it writes what was traced so far to the
  // log, and it is drained so that the log holds the fatal error before
  // anything else can go wrong.
  (void)TCSI::ITraceControlMgr::instance();
  if (TCSI::ITraceController* controller = TCSI::getCurrentTraceController()) controller->drain();
}

void CSystemMGR::announceStart() {
  // Asking for the trace control brings it to life; its controller, once it
  // exists, is given time to settle before the banner, unless the run is
  // being stopped (a stop request made from now on ends the wait).
  if (TCSI::ITraceControlMgr* trace = TCSI::ITraceControlMgr::instance()) {
    if (TCSI::ITraceController* controller = trace->getTraceController()) {
      // This blocks the system manager's thread, so a stop request made earlier skips it.
      if (!isTerminationRequested()) controller->waitUntilSettled();
    }
  }
  // Written unconditionally, so the banner appears in the log even when the source's level hides
  // information lines.
  traceLineUnconditionally(TCSI::eTraceInfo, TCSI::eKindMaster, std::string(78, '+'));
  traceLineUnconditionally(TCSI::eTraceInfo, TCSI::eKindMaster,
                           "+++++++ Starting Application +++++++");
  traceLineUnconditionally(TCSI::eTraceInfo, TCSI::eKindMaster,
                           "+++++++ " + version_.toLongString() + " +++++++");
}

void CSystemMGR::notifyReadyForRunMode() {
  if (modeMaster_ != nullptr) {
    modeMaster_->onReadyForRunMode();
  } else {
    // No run mode is entered then, because onStarted() accepts a change only from the mode master.
    warning("!!!!! No Modemaster set !!!!!");
  }
}

// The event must be an evSYMChangeRunMode, as the cast is unchecked. The sender is known by its
// callback pointer; without a mode master the answer is false, even for a null callback.
bool CSystemMGR::isFromModeMaster(const oxf::OMEvent& ev) const {
  return modeMaster_ != nullptr &&
         static_cast<const evSYMChangeRunMode&>(ev).callback == modeMaster_;
}

// The thread is stored before the step is sent, since the manager may call resolveRelation() as
// soon as the step runs. The runner is marked when its step goes out, not when it is done, so that
// firstUnresolved() passes on to another one at the next done event.
void CSystemMGR::startRelationStep() {
  resolvingThread_.store(list_.current()->getManager().getThread());
  sendNextStep();
  list_.markCurrentResolved();
}

void CSystemMGR::postTerminateToCurrent() { list_.current()->sendTerminate(); }

// Two sources count: a terminate event taken during registration, and the process-wide flag, which
// may have been set before this object existed.
bool CSystemMGR::isTerminationRequested() const noexcept {
  return terminateRequested_ || gTerminationRequested.load();
}

// ---------------------------------------------------------------- registration

oxf::TakeEventStatus CSystemMGR::onWaitOnFirstSubSystemRegister(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSYMRegisterSubSystem_id)) {
    THMI::IThreadOwner* const manager = static_cast<evSYMRegisterSubSystem&>(ev).manager;
    return transition(waitOnSubSystemRegister_, [this, manager] {
      // Done in a reaction because getCurrentThread() must give the thread that runs this
      // statechart, not that of the caller of create().
      THM::CThreadMgr::instance().registerThread(oxf::OMThread::getCurrentThread(), "SYM");
      addRunner(manager);
    });
  }
  if (ev.isTypeOf(evSYMSubSystemsRegistered_id)) {
    // With nothing to run, a stop request already made ends the run at once.
    return transition(isTerminationRequested() ? static_cast<oxf::OMState&>(terminate_)
                                               : fatalErrorOccured_,
                      [] {
                        traceLine(TCSI::eTraceFatalError, TCSI::eKindDefault,
                                  "the current build has no Subsystem...");
                      });
  }
  if (ev.isTypeOf(evSYMTerminate_id)) {
    // Only noted for now: further managers may still be registering, and the request is looked at
    // when the registration is closed.
    terminateRequested_ = true;
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSystemMGR::onWaitOnSubSystemRegister(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSYMRegisterSubSystem_id)) {
    addRunner(static_cast<evSYMRegisterSubSystem&>(ev).manager);
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evSYMSubSystemsRegistered_id)) {
    // A request to end that came while the managers were registering, or
    // before the system manager existed.
    if (isTerminationRequested()) return transition(terminate_);
    return transition(bootingSubSystems_);
  }
  if (ev.isTypeOf(evSYMTerminate_id)) {
    terminateRequested_ = true;
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

// ---------------------------------------------------------------- booting

void CSystemMGR::enterBootingSubSystems() {
  info("***** Create SubSystem *****");
  // The list holds at least one runner here, since this state is reached only after a registration
  // has added one.
  list_.first();
  sendNextStep();
}

// Start-up may be left while a runner still works on its step. That runner's done can then arrive
// during termination, which is why onPrepareTermination() sorts out forwarded answers.
oxf::TakeEventStatus CSystemMGR::onBootingSubSystems(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSYMTerminate_id)) return transition(terminate_);
  if (ev.isTypeOf(evSYMFatalError_id)) {
    return transition(fatalErrorOccured_, [this] { announceFatalError(); });
  }
  return oxf::eEventNotConsumed;
}

// With two runners, the first done moves the cursor to the second and sends its step; on the
// second done next() returns false and the phase changes.
oxf::TakeEventStatus CSystemMGR::onCreatingSubSystems(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMDone_id)) return oxf::eEventNotConsumed;
  if (list_.next()) {
    sendNextStep();
    return oxf::eEventConsumed;
  }
  return transition(resolvingRelations_, [this] {
    info("**** Resolve Relations *****");
    // The result needs no check: there is a runner, and none has been marked resolved yet.
    list_.firstUnresolved();
    startRelationStep();
  });
}

oxf::TakeEventStatus CSystemMGR::onResolvingRelations(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSYMResolveRelation_id)) {
    // A request posted before the manager's done is handled before it, so the list is up to date
    // when firstUnresolved() chooses the next runner.
    list_.resolveRelation(static_cast<evSYMResolveRelation&>(ev).manager);
    return oxf::eEventConsumed;
  }
  if (!ev.isTypeOf(evSYMDone_id)) return oxf::eEventNotConsumed;
  // Searches the whole list instead of moving on with next(). The phase ends when no unmarked
  // runner is left.
  if (list_.firstUnresolved()) {
    startRelationStep();
    return oxf::eEventConsumed;
  }
  return transition(readingConfiguration_, [this] {
    // Closed before the next step goes out, so that late calls of resolveRelation() return without
    // posting.
    relationsClosed_.store(true);
    resolvingThread_.store(nullptr);
    info("**** Read Configuration ****");
    list_.first();
    sendNextStep();
  });
}

// The walk of a start-up phase over the runners: mode-master registrations
// (in the phases that take them) and each runner's "done", which sends the
// step to the next runner. Answers nothing once the last runner is done: the
// caller then leaves the phase.
std::optional<oxf::TakeEventStatus> CSystemMGR::takePhaseStep(oxf::OMEvent& ev,
                                                              bool takesModeMaster) {
  if (takesModeMaster && ev.isTypeOf(evSYMRegisterModeMaster_id)) {
    registerModeMasterStep(static_cast<evSYMRegisterModeMaster&>(ev).callback);
    return oxf::eEventConsumed;
  }
  // This still fills the optional, with "not consumed", so the caller returns it; only the empty
  // optional below ends the phase.
  if (!ev.isTypeOf(evSYMDone_id)) return oxf::eEventNotConsumed;
  if (list_.next()) {
    sendNextStep();
    return oxf::eEventConsumed;
  }
  return std::nullopt;
}

oxf::TakeEventStatus CSystemMGR::onReadingConfiguration(oxf::OMEvent& ev) {
  // Mode masters cannot register in this phase; they can from initialisation to post-calibration.
  if (const auto taken = takePhaseStep(ev, false)) return *taken;
  return transition(initializing_, [this] {
    info("******** Initialize ********");
    list_.first();
    sendNextStep();
  });
}

oxf::TakeEventStatus CSystemMGR::onInitializing(oxf::OMEvent& ev) {
  if (const auto taken = takePhaseStep(ev, true)) return *taken;
  return transition(calibrating_, [this] {
    announceStart();
    // Sent before the calibration steps, so the notice is queued at each runner ahead of its own
    // calibrate step.
    list_.sendSystemInitializedToAll();
    info("******** Calibrate *********");
    list_.first();
    sendNextStep();
  });
}

oxf::TakeEventStatus CSystemMGR::onCalibrating(oxf::OMEvent& ev) {
  if (const auto taken = takePhaseStep(ev, true)) return *taken;
  return transition(postcalibrating_, [this] {
    list_.sendSystemCalibratedToAll();
    info("**** PostCalibrate ***");
    list_.first();
    sendNextStep();
  });
}

oxf::TakeEventStatus CSystemMGR::onPostcalibrating(oxf::OMEvent& ev) {
  if (const auto taken = takePhaseStep(ev, true)) return *taken;
  return transition(started_, [this] {
    list_.sendSystemCalibratedToAll();
    info("**** Initialization done ***");
    // The mode master may ask for a run mode from within this call: the request is only posted, so
    // it is handled after this transition.
    notifyReadyForRunMode();
  });
}

// ---------------------------------------------------------------- run modes

oxf::TakeEventStatus CSystemMGR::onStarted(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMChangeRunMode_id)) return oxf::eEventNotConsumed;
  if (!isFromModeMaster(ev)) {
    warning("a unregistered modemaster will be ignored...");
    return oxf::eEventConsumed;
  }
  const auto& change = static_cast<const evSYMChangeRunMode&>(ev);
  // The reference points into the event being handled, so the action must run before the reaction
  // returns.
  return transition(settingRunMode_, [this, &change] {
    runMode_ = static_cast<SYMI::ERunModes>(change.runMode);
    subMode_ = change.subMode;
    enterRunModeStep();
  });
}

oxf::TakeEventStatus CSystemMGR::onSettingRunMode(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSYMChangeRunMode_id)) {
    // The assertion also covers the next line: it holds only when modeMaster_ is not null.
    TCSI::assertThat(isFromModeMaster(ev), kSource);
    // The request is not kept; the mode master has to ask again once the mode is set.
    modeMaster_->onChangeRunModeBusy();
    return oxf::eEventConsumed;
  }
  if (!ev.isTypeOf(evSYMDone_id)) return oxf::eEventNotConsumed;
  if (list_.next()) {
    list_.current()->sendEnterRunMode(runMode_, subMode_);
    return oxf::eEventConsumed;
  }
  return transition(runModeSet_, [this] {
    info("********** Start ***********");
    // Entering went one runner at a time, but the start goes to all of them at once. No done is
    // awaited: onRunModeSet() reacts only to a mode change.
    for (CSubSystemRunner* runner : list_.getRunners()) runner->sendNextStep();
  });
}

void CSystemMGR::enterRunModeSet() {
  if (modeMaster_ != nullptr) modeMaster_->onRunModeSet(runMode_, subMode_);
}

oxf::TakeEventStatus CSystemMGR::onRunModeSet(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMChangeRunMode_id)) return oxf::eEventNotConsumed;
  if (!isFromModeMaster(ev)) {
    warning("a unregistered modemaster will be ignored...");
    return oxf::eEventConsumed;
  }
  const auto& change = static_cast<const evSYMChangeRunMode&>(ev);
  return transition(prepareModeChange_, [this, &change] {
    info("*** Preparing Mode Change **");
    // The new mode is stored before the preparation, so the runners are told the mode to come, and
    // enterRunModeStep() later enters with the same values.
    runMode_ = static_cast<SYMI::ERunModes>(change.runMode);
    subMode_ = change.subMode;
    // With runners A, B and C, preparation goes C, B, A, and the entry that follows goes A, B, C.
    list_.last();
    list_.current()->sendPrepareModeChange(runMode_, subMode_);
  });
}

oxf::TakeEventStatus CSystemMGR::onPrepareModeChange(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSYMChangeRunMode_id)) {
    TCSI::assertThat(isFromModeMaster(ev), kSource);
    modeMaster_->onChangeRunModeBusy();
    return oxf::eEventConsumed;
  }
  if (!ev.isTypeOf(evSYMDone_id)) return oxf::eEventNotConsumed;
  if (list_.previous()) {
    list_.current()->sendPrepareModeChange(runMode_, subMode_);
    return oxf::eEventConsumed;
  }
  return transition(settingRunMode_, [this] { enterRunModeStep(); });
}

// ---------------------------------------------------------------- fatal error

oxf::TakeEventStatus CSystemMGR::onFatalErrorOccured(oxf::OMEvent& ev) {
  // Only a terminate request leads on from here; a done still on its way from an interrupted step
  // is not taken, so no further start-up step goes out.
  if (ev.isTypeOf(evSYMTerminate_id)) return transition(terminate_);
  return oxf::eEventNotConsumed;
}

// ---------------------------------------------------------------- termination

void CSystemMGR::enterTerminate() {
  // Termination can begin before the relation phase has finished, so its closing is repeated here.
  relationsClosed_.store(true);
  resolvingThread_.store(nullptr);
  info("**** Prepare Terminate *****");
  list_.last();
  // No runner means no answer to wait for; onPrepareTermination() then moves on by its timeout and
  // goes to the pause.
  if (list_.isEmpty()) return;
  postTerminateToCurrent();
}

// A direct done, a fatal error and a timeout all count as the current runner's answer, so that a
// manager that fails or hangs cannot hold up the others.
oxf::TakeEventStatus CSystemMGR::onPrepareTermination(oxf::OMEvent& ev) {
  bool answered = false;
  if (ev.isTypeOf(evSYMDone_id)) {
    // A preparation answers through its token, straight to this manager; a
    // done that a runner forwards belongs to an earlier phase.
    answered = static_cast<const evSYMDone&>(ev).answeredBy == nullptr;
    // Swallowed without moving the cursor; counted as an answer, it would pass over a runner that
    // is still preparing.
    if (!answered) return oxf::eEventConsumed;
  } else if (ev.isTypeOf(evSYMFatalError_id)) {
    warning("Fatal error while preparing termination");
    answered = true;
  } else if (prepareTermination_.isTimeout(ev)) {
    const CSubSystemRunner* runner = list_.current();
    warning(std::string(runner != nullptr ? runner->getName() : "?") +
            " did not prepare termination in time");
    answered = true;
  }
  if (!answered) return oxf::eEventNotConsumed;
  if (list_.isEmpty()) return transition(pause_);
  if (list_.previous()) {
    // Entered anew rather than just consumed, so that the next runner gets a timeout of its own.
    return transition(prepareTermination_, [this] { postTerminateToCurrent(); });
  }
  return transition(terminating_, [this] {
    info("******** Terminate *********");
    // The second walk starts again at the last runner and sends the same event; a runner takes
    // this second request as the order to terminate.
    list_.last();
    postTerminateToCurrent();
  });
}

oxf::TakeEventStatus CSystemMGR::onTerminating(oxf::OMEvent& ev) {
  bool answered = false;
  if (ev.isTypeOf(evSYMDone_id)) {
    // Only the runner under the cursor answers this step.
    answered = static_cast<const evSYMDone&>(ev).answeredBy == list_.current();
    if (!answered) return oxf::eEventConsumed;
  } else if (terminating_.isTimeout(ev)) {
    const CSubSystemRunner* runner = list_.current();
    warning(std::string(runner != nullptr ? runner->getName() : "?") +
            " did not terminate in time");
    answered = true;
  }
  if (!answered) return oxf::eEventNotConsumed;
  if (list_.previous()) {
    return transition(terminating_, [this] { postTerminateToCurrent(); });
  }
  return transition(pause_, [] { info("*********** Bye ************"); });
}

// The last runner answers before the framework deletes it, so the count may still be above zero on
// entry; the pause gives it time to go.
void CSystemMGR::enterPause() { pause_.scheduleTimeout(kPauseBeforeEndMs); }

oxf::TakeEventStatus CSystemMGR::onPause(oxf::OMEvent& ev) {
  if (!pause_.isTimeout(ev)) return oxf::eEventNotConsumed;
  if (CSubSystemRunner::getAliveCount() == 0) return transition(ended_, [this] { finish(); });
  // A manager whose step was given up may still be terminating: nothing of
  // the run may go before it has.
  return transition(waitOnSubSystemsEnd_, [] {
    warning("Waiting for " + std::to_string(CSubSystemRunner::getAliveCount()) +
            " subsystem(s) to end");
  });
}

oxf::TakeEventStatus CSystemMGR::onWaitOnSubSystemsEnd(oxf::OMEvent& ev) {
  if (!waitOnSubSystemsEnd_.isTimeout(ev)) return oxf::eEventNotConsumed;
  if (CSubSystemRunner::getAliveCount() == 0) return transition(ended_, [this] { finish(); });
  // Entering the state again starts its timeout again, so the count is polled until it reaches
  // zero, with no upper limit.
  return transition(waitOnSubSystemsEnd_);
}

void CSystemMGR::finish() {
  // Forget the instance before the entry wakes up: the framework deletes this
  // object once its behaviour has ended.
  {
    std::lock_guard lk(gRequestLock);
    // compare_exchange_strong() needs a variable for the expected value and overwrites it on
    // failure, so it cannot take "this" directly.
    CSystemMGR* self = this;
    gInstance.compare_exchange_strong(self, nullptr);
  }
  // Signalled last: the woken thread deletes the flag, so nothing may use it after this.
  if (oxf::OMOSEventFlag* flag = gTerminationFlag.load()) flag->signal();
}

}  // namespace SYM
