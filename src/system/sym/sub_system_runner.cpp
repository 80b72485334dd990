/*
 * Drives one subsystem manager through start-up, run mode changes and termination, as a statechart
 * on the manager's own thread. The send methods queue events, the state reactions turn them into
 * calls to the manager, and the answers go back to the system manager through its gate. Some
 * phases are answered as soon as the manager's call returns; others hand the manager a token,
 * whose answer arrives later through this runner's own gate. The start stamp and phase name set
 * before a call are what the answer is later timed with.
 */
#include "system/sym/sub_system_runner.h"

#include <string>

#include "platform/oxf/thread_word.h"
#include "system/sym/sym_trace.h"
#include "system/sym/system_events.h"
#include "system/tcsi/assertion.h"

namespace SYM {
namespace {

constexpr const char* kSource = "sym/defaultconfig/csubsystemrunner";

// The runner whose answer this thread is passing on, null outside such a call. confirmDone and
// confirmFatalError carry no argument, so this is how the receiving side can learn who answers.
thread_local const CSubSystemRunner* tForwarding = nullptr;
// The scope belongs to the framework thread that forwards.
const bool tForwardingFollowsThreads = oxf::followsFrameworkThreads([]() -> auto& { return tForwarding; });

// Drops only after a runner has deleted its manager, so zero means that those managers are gone
// too.
std::atomic<std::uint32_t> gAlive{0};

// Marks the calling thread as forwarding a runner's answer.
class CForwardingScope {
 public:
  // The previous value is kept so that a forward nested in another on the same thread gives the
  // outer runner back when it ends.
  explicit CForwardingScope(const CSubSystemRunner* runner) : previous_(tForwarding) {
    tForwarding = runner;
  }
  ~CForwardingScope() { tForwarding = previous_; }
  CForwardingScope(const CForwardingScope&) = delete;
  CForwardingScope& operator=(const CForwardingScope&) = delete;

 private:
  const CSubSystemRunner* previous_;
};

// Cuts towards zero: 999 us gives 0 ms and 1999 us gives 1 ms.
std::int32_t wholeMs(std::int32_t us) { return us / 1000; }

OSSI::TTimeStamp stampNow() {
  OSSI::TTimeStamp now = 0;
  OSSI::ossGetTimeStamp(now);
  return now;
}

}  // namespace

// The null test in the base initializer lets the assertion in the body report a missing manager
// before anything dereferences it. The gate refers to this runner, so it has to be shut before the
// runner goes.
CSubSystemRunner::CSubSystemRunner(SYMI::ISubSystemMGR* manager,
                                   SYMI::TManagerCBGatePtr systemManager)
    : OMReactive(manager != nullptr ? manager->getThread() : nullptr),
      manager_(manager),
      systemManager_(std::move(systemManager)),
      gate_(std::make_shared<SYMI::CManagerCBGate>(*this)) {
  TCSI::assertThat(manager != nullptr && systemManager_ != nullptr, kSource);
  gAlive.fetch_add(1);
  booster_.bind(manager->getThread());
  setDeleteAfterEnd(true);
  startBehavior();
}

CSubSystemRunner::~CSubSystemRunner() {
  // Tokens the manager still holds answer into the shut gate as it goes.
  gate_->shut();
  // The runner owns its manager, so nobody else may delete it.
  delete manager_;
  gAlive.fetch_sub(1);
}

std::uint32_t CSubSystemRunner::getAliveCount() noexcept { return gAlive.load(); }

const CSubSystemRunner* CSubSystemRunner::getForwardingRunner() noexcept { return tForwarding; }

// ---------------------------------------------------------------- sending

void CSubSystemRunner::post(oxf::OMEvent* ev, int line) {
  // An event that was not accepted still belongs to this method, which deletes it before asserting
  // with the line of the calling send method.
  if (!send(ev)) {
    delete ev;
    TCSI::assertionFailed(kSource, line);
  }
}

void CSubSystemRunner::sendNextStep() {
  // Stamped before the event is queued: the handler may start at once on its own thread, and
  // traceElapsed takes the wait as phase start minus this stamp.
  stepRequested_ = stampNow();
  post(new evSYMNextStep, __LINE__);
}

void CSubSystemRunner::sendEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) {
  stepRequested_ = stampNow();
  post(new evSYMEnterRunMode(runMode, subMode), __LINE__);
}

void CSubSystemRunner::sendPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) {
  stepRequested_ = stampNow();
  post(new evSYMPrepareModeChange(runMode, subMode), __LINE__);
}

void CSubSystemRunner::sendFatalError() {
  // Unlike post, a refused event is dropped without an assertion, so passing on a fatal error does
  // not raise a further failure here.
  auto* ev = new evSYMFatalError;
  if (!send(ev)) delete ev;
}

void CSubSystemRunner::sendSystemCalibrated() { post(new evSYMSystemCalibrated, __LINE__); }
void CSubSystemRunner::sendSystemInitialized() { post(new evSYMSystemInitialized, __LINE__); }
// Sent twice for a full shutdown: the first event makes the manager prepare, the second makes it
// terminate.
void CSubSystemRunner::sendTerminate() { post(new evSYMTerminate, __LINE__); }

// ---------------------------------------------------------------- answers

void CSubSystemRunner::confirmDone() {
  // Token phases end here through the gate. The name is the one openTokenPhase stored last, so the
  // time runs from handing out the token to its answer, not to the return of the manager's call.
  traceElapsed(phaseName_);
  forwardDone();
}

void CSubSystemRunner::confirmFatalError() {
  traceElapsed(phaseName_);
  forwardFatalError();
}

void CSubSystemRunner::forwardDone() {
  // The scope must span the call, as getForwardingRunner answers this runner only while it lives.
  CForwardingScope scope(this);
  systemManager_->confirmDone();
}

void CSubSystemRunner::forwardFatalError() {
  CForwardingScope scope(this);
  systemManager_->confirmFatalError();
}

void CSubSystemRunner::traceElapsed(const std::string& phaseName) {
  // An empty name means that no token phase is open, so there is nothing to time.
  if (phaseName.empty()) return;
  const OSSI::TTimeStamp now = stampNow();
  const std::int32_t elapsed = wholeMs(OSSI::ossGetTimeStampDiff(phaseStart_, now));
  // A step that waits 7500 us and then runs 2700 us is reported as "elapsed 2 ms (+7 ms)".
  const std::int32_t queued =
      wholeMs(OSSI::ossGetTimeStampDiff(stepRequested_.load(), phaseStart_));
  const std::string line = timingLineText(getName(), phaseName, elapsed, queued);
  if (!line.empty()) traceLine(TCSI::eTraceInfo, TCSI::eKindSlave, line);
}

std::string CSubSystemRunner::timingLineText(const std::string& name, const std::string& phaseName,
                                             std::int32_t elapsedMs, std::int32_t queuedMs) {
  // Quick phases leave no line: a wait of 4 ms with 0 ms elapsed gives an empty text, while a wait
  // of 5 ms gives "elapsed 0 ms (+5 ms)". With a wait of 3 ms and 2 ms elapsed the bracket is left
  // out.
  if (queuedMs <= 4 && elapsedMs < 1) return {};
  std::string line = name + "::" + phaseName + " elapsed " + std::to_string(elapsedMs) + " ms";
  if (queuedMs > 4) line += " (+" + std::to_string(queuedMs) + " ms)";
  return line;
}

// ---------------------------------------------------------------- phase calls

void CSubSystemRunner::writeArrow(const std::string& arrow) {
  if (TCSI::isTraceEnabled(symTrace(), TCSI::eTraceInfo)) {
    traceLine(TCSI::eTraceInfo, TCSI::eKindSlave, std::string(getName()) + arrow);
  }
}

void CSubSystemRunner::stampPhaseStart() { phaseStart_ = stampNow(); }

SYMI::TConfirmationTokenPtr CSubSystemRunner::openTokenPhase(const char* arrow,
                                                             const char* phaseName) {
  writeArrow(arrow);
  // Stamp and name are set before the token exists, because the manager may answer it while its
  // call is still running.
  stampPhaseStart();
  phaseName_ = phaseName;
  return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(gate_));
}

void CSubSystemRunner::callCreate() {
  writeArrow("->doCreateSubSystem()");
  stampPhaseStart();
  // The booster is raised for the manager's call alone; tracing and the answer follow after it is
  // restored.
  booster_.raise();
  manager_->doCreateSubSystem();
  booster_.restore();
  traceElapsed("CreatingSubSystem");
  forwardDone();
}

bool CSubSystemRunner::callResolveRelations() {
  writeArrow("->doResolveRelations()");
  stampPhaseStart();
  booster_.raise();
  // The result is returned rather than forwarded, since the calling reaction needs it to choose
  // the next state before it answers.
  const bool ok = manager_->doResolveRelations();
  booster_.restore();
  traceElapsed("ResolvingRelations");
  return ok;
}

bool CSubSystemRunner::callReadConfiguration() {
  writeArrow("->doReadConfiguration()");
  stampPhaseStart();
  booster_.raise();
  const bool ok = manager_->doReadConfiguration();
  booster_.restore();
  traceElapsed("ReadingConfiguration");
  return ok;
}

void CSubSystemRunner::callInitialize() {
  auto token = openTokenPhase("->doInitialize()", "Initializing");
  booster_.raise();
  // The token moves to the manager, which may answer after this call has returned; no answer is
  // forwarded here.
  manager_->doInitialize(std::move(token));
  booster_.restore();
}

void CSubSystemRunner::callCalibrate() {
  auto token = openTokenPhase("->doCalibrate()", "Calibrating");
  booster_.raise();
  manager_->doCalibrate(std::move(token));
  booster_.restore();
}

void CSubSystemRunner::callPostCalibrate() {
  auto token = openTokenPhase("->doPostCalibrate()", "PostCalibrating");
  booster_.raise();
  manager_->doPostCalibrate(std::move(token));
  booster_.restore();
}

void CSubSystemRunner::callEnterRunMode(std::int32_t runMode, std::int32_t subMode) {
  const std::string arrow = "->doEnterRunMode(" + SYMI::getRunModeName(runMode, subMode) + ")";
  auto token = openTokenPhase(arrow.c_str(), "EnteringRunMode");
  booster_.raise();
  manager_->doEnterRunMode(static_cast<SYMI::ERunModes>(runMode), subMode, std::move(token));
  booster_.restore();
}

void CSubSystemRunner::callStart() {
  writeArrow("->doStart()");
  stampPhaseStart();
  booster_.raise();
  manager_->doStart();
  booster_.restore();
  // Traced but not answered: doStart gets no token, and this method forwards nothing.
  traceElapsed("Starting");
}

void CSubSystemRunner::callPrepareModeChange(std::int32_t runMode, std::int32_t subMode) {
  auto token = openTokenPhase("->doPrepareModeChange()", "PreparingModeChange");
  booster_.raise();
  manager_->doPrepareModeChange(static_cast<SYMI::ERunModes>(runMode), subMode, std::move(token));
  booster_.restore();
}

void CSubSystemRunner::callPrepareTerminate() {
  writeArrow("->doPrepareTerminate()");
  // The answer goes straight to the system manager, untimed.
  manager_->doPrepareTerminate(
      SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(systemManager_)));
}

void CSubSystemRunner::callTerminate() {
  writeArrow("->doTerminate()");
  manager_->doTerminate();
}

void CSubSystemRunner::noticeSystemInitialized() {
  stampPhaseStart();
  manager_->onSystemInitialized();
  const std::int32_t ms = wholeMs(OSSI::ossGetTimeStampDiff(phaseStart_, stampNow()));
  // Whole milliseconds are compared, so 5900 us counts as 5 and stays silent, while 6000 us is
  // traced.
  if (ms > 5) {
    traceLine(
        TCSI::eTraceInfo, TCSI::eKindSlave,
        std::string(getName()) + "->onSystemInitialized() elapsed " + std::to_string(ms) + " ms");
  }
}

// ---------------------------------------------------------------- states

oxf::TakeEventStatus CSubSystemRunner::onRegistered(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSYMNextStep_id)) {
    return transition(subSystemCreated_, [this] { callCreate(); });
  }
  // Termination before the manager was created: answer without calling it,
  // straight to the system manager as a preparation does.
  if (ev.isTypeOf(evSYMTerminate_id)) {
    return transition(notStarted_, [this] { systemManager_->confirmDone(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSubSystemRunner::onNotStarted(oxf::OMEvent& ev) {
  // The manager was never asked to create anything, so this second request skips
  // doPrepareTerminate and doTerminate and goes straight to the final delay.
  if (ev.isTypeOf(evSYMTerminate_id)) return transition(terminating_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSubSystemRunner::onBooting(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSYMFatalError_id)) return transition(fatalErrorOccured_);
  // Termination while booting takes the path of a fatal error.
  if (ev.isTypeOf(evSYMTerminate_id)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSubSystemRunner::onSubSystemCreated(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMNextStep_id)) return oxf::eEventNotConsumed;
  // The manager is called before the transition because its result picks the target; the answer
  // then goes out as the transition's action.
  if (callResolveRelations()) return transition(relationsResolved_, [this] { forwardDone(); });
  // A failure re-enters the same state and reports the error. Moving to fatalErrorOccured_ takes a
  // separate evSYMFatalError event.
  return transition(subSystemCreated_, [this] { forwardFatalError(); });
}

oxf::TakeEventStatus CSubSystemRunner::onRelationsResolved(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMNextStep_id)) return oxf::eEventNotConsumed;
  if (callReadConfiguration()) return transition(configurationRead_, [this] { forwardDone(); });
  return transition(relationsResolved_, [this] { forwardFatalError(); });
}

oxf::TakeEventStatus CSubSystemRunner::onConfigurationRead(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMNextStep_id)) return oxf::eEventNotConsumed;
  return transition(initializing_, [this] { callInitialize(); });
}

oxf::TakeEventStatus CSubSystemRunner::onRunning(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSYMSystemCalibrated_id)) {
    manager_->onSystemCalibrated();
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evSYMSystemInitialized_id)) {
    noticeSystemInitialized();
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evSYMTerminate_id)) {
    // doStopRunning is the transition's action, so it comes before the entry of
    // terminationPrepared_, which asks the manager to prepare.
    return transition(terminationPrepared_, [this] { manager_->doStopRunning(); });
  }
  if (ev.isTypeOf(evSYMFatalError_id)) {
    return transition(fatalErrorOccured_, [this] { manager_->doStopRunning(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSubSystemRunner::onInitializing(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMNextStep_id)) return oxf::eEventNotConsumed;
  return transition(calibrating_, [this] { callCalibrate(); });
}

oxf::TakeEventStatus CSubSystemRunner::onCalibrating(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMNextStep_id)) return oxf::eEventNotConsumed;
  // Calibration shares its target state with a prepared mode change: both then wait for
  // evSYMEnterRunMode. From there the runner circles through enteringRunMode_ and runModeEntered_
  // and back.
  return transition(modeChangePrepared_, [this] { callPostCalibrate(); });
}

oxf::TakeEventStatus CSubSystemRunner::onModeChangePrepared(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMEnterRunMode_id)) return oxf::eEventNotConsumed;
  const auto& enter = static_cast<const evSYMEnterRunMode&>(ev);
  // The action captures the event by reference, so it must run before this reaction returns.
  return transition(enteringRunMode_,
                    [this, &enter] { callEnterRunMode(enter.runMode, enter.subMode); });
}

oxf::TakeEventStatus CSubSystemRunner::onEnteringRunMode(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMNextStep_id)) return oxf::eEventNotConsumed;
  return transition(runModeEntered_, [this] { callStart(); });
}

oxf::TakeEventStatus CSubSystemRunner::onRunModeEntered(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSYMPrepareModeChange_id)) return oxf::eEventNotConsumed;
  const auto& prepare = static_cast<const evSYMPrepareModeChange&>(ev);
  return transition(modeChangePrepared_,
                    [this, &prepare] { callPrepareModeChange(prepare.runMode, prepare.subMode); });
}

// Done on entry, so the manager is told whether the error struck while booting or while running.
void CSubSystemRunner::enterFatalErrorOccured() { manager_->onFatalError(); }

oxf::TakeEventStatus CSubSystemRunner::onFatalErrorOccured(oxf::OMEvent& ev) {
  // doStopRunning is not called here: onRunning has done so on the way in, and a manager that was
  // still booting never gets it.
  if (ev.isTypeOf(evSYMTerminate_id)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

// As an entry action this covers the ways in from booting, running and a fatal error alike.
void CSubSystemRunner::enterTerminationPrepared() { callPrepareTerminate(); }

oxf::TakeEventStatus CSubSystemRunner::onTerminationPrepared(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSYMTerminate_id)) {
    return transition(terminating_, [this] { callTerminate(); });
  }
  return oxf::eEventNotConsumed;
}

// Gives the manager kTerminateDelayMs after doTerminate before the runner answers and ends.
void CSubSystemRunner::enterTerminating() { terminating_.scheduleTimeout(kTerminateDelayMs); }

void CSubSystemRunner::exitTerminating() {
  // Leaving the state cancels its time-out.
  phaseName_.clear();
  // The last answer leaves only now, after the delay. With the name cleared, a late token answer
  // would write no timing line.
  forwardDone();
}

oxf::TakeEventStatus CSubSystemRunner::onTerminating(oxf::OMEvent& ev) {
  // The runner is set to be deleted after its end, and its destructor deletes the manager, so
  // neither may be used once ended_ is reached.
  if (terminating_.isTimeout(ev)) return transition(ended_);
  return oxf::eEventNotConsumed;
}

}  // namespace SYM
