/*
 * Carries out stepper commands in two steps, prepare and execute, and answers through the callback
 * given with each step. The move executor programs a stepper point, starts the motion and brings
 * its end from the stepper's thread back to the executing thread by an event. The script executor
 * loads a script into an executer object and gives that object away when it runs it. In both,
 * execute stores the callback as pending before anything is started, and the end of the work is
 * reported to that pending callback.
 */
#include "io/uhd/stepper_cmd_executors.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "io/uhd/stepper_cmds.h"
#include "io/uhd/uhd_trace.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"

namespace UHD {
namespace {

constexpr const char* kMoveSource = "uhd/defaultconfig/csteppercmdexecutormove";

// What a motion keeps back of the time its trigger gives it.
constexpr std::int64_t kBudgetReserveUs = 8000;

// The reserve is subtracted in 64 bits, so a very small available time cannot wrap round to a
// large budget. An available time of 20000 µs leaves 12000; 5000 leaves -3000, which is passed on
// as it is.
std::int32_t budgetOf(IStepperCmd& cmd) {
  const std::int64_t budget = static_cast<std::int64_t>(cmd.getAvailableTimeUs()) - kBudgetReserveUs;
  return static_cast<std::int32_t>(std::max<std::int64_t>(budget, std::numeric_limits<std::int32_t>::min()));
}

void traceError(const char* text) {
  if (isTraceEnabled(TCSI::eTraceError)) openLine(TCSI::eTraceError)->writeCString(text);
}

}  // namespace

// --- move ---

void CStepperCmdExecutorMove::CMotionEnd::bindToCurrentThread() {
  // The first execute settles the thread for good; later calls change nothing, whichever thread
  // they come from. The thread must be set before the behaviour starts, and a caller that is no
  // framework thread is an assertion failure.
  if (isBehaviorStarted()) return;
  oxf::OMThread* const thread = oxf::OMThread::getCurrentThread();
  TCSI::assertThat(thread != nullptr, kMoveSource);
  setReactiveThread(thread);
  startBehavior();
}

void CStepperCmdExecutorMove::CMotionEnd::post() {
  // A full queue would lose the end of the motion.
  TCSI::assertThat(send(ended_.get()), kMoveSource);
}

oxf::TakeEventStatus CStepperCmdExecutorMove::CMotionEnd::handleEvent(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evStepperCmdDone_id)) return oxf::eEventNotConsumed;
  executor_.onMotionEnded();
  return oxf::eEventConsumed;
}

CStepperCmdExecutorMove::CStepperCmdExecutorMove(const std::string& stepperName, bool withDiagnostics)
    : stepperName_(stepperName) {
  IOPI::IIOPointMGR* const manager = IOPI::getIOPointMGR();
  TCSI::assertThat(manager != nullptr, kMoveSource);
  IOPI::IIOPoint* const point = manager->getIOPoint(stepperName);
  stepper_ = IOPI::castToStepper(point);
  if (stepper_ != nullptr) {
    (void)point->initialize();
    (void)point->activate();
  }
  if (withDiagnostics) diagnostic_ = std::make_unique<IOPI::CIOPDiagnosticStepper>(stepperName);
  TCSI::assertThat(stepper_ != nullptr, kMoveSource);
}

CStepperCmdExecutorMove::~CStepperCmdExecutorMove() = default;

void CStepperCmdExecutorMove::prepare(IStepperCmd* cmd, IStepperCmdExecutorCB* cb) {
  TCSI::assertThat(cmd != nullptr && cb != nullptr, kMoveSource);
  const IOPI::TStepperRampStrategyPtr strategy = cmd->getStrategy();
  const std::int32_t steps = cmd->getSteps();
  const std::int32_t budgetUs = budgetOf(*cmd);
  // The strategy goes in first, as the stepper prepares the motion with the strategy it holds at
  // that moment.
  stepper_->setMotionStrategy(strategy);
  if (!stepper_->doPrepareMotion(steps, budgetUs)) {
    traceError("DoPrepareMotion failed!!!!");
    cb->onFailed();
    return;
  }
  // Reached only for a motion the stepper has accepted, so a refused one is not simulated.
  if (diagnostic_ != nullptr) {
    diagnostic_->setStrategy(strategy);
    diagnostic_->simulateMotion(steps, budgetUs);
  }
  cb->onPrepared();
}

void CStepperCmdExecutorMove::execute(IStepperCmdTriggerCB*, IStepperCmdExecutorCB* cb) {
  TCSI::assertThat(cb != nullptr, kMoveSource);
  motionEnd_.bindToCurrentThread();
  // Set before the motion starts, because the stepper may report the end on its own thread before
  // doExecuteMotion has returned.
  setPendingCallback(cb);
  if (!stepper_->doExecuteMotion(this)) {
    traceError("DoExecuteMotion failed!!!!");
    // Taken back so that a late end of motion finds no callback and the command does not hear
    // onExecuted after onFailed.
    setPendingCallback(nullptr);
    cb->onFailed();
  }
}

void CStepperCmdExecutorMove::setStrategy(const IOPI::TStepperRampStrategyPtr& strategy) {
  stepper_->setMotionStrategy(strategy);
  if (diagnostic_ != nullptr) diagnostic_->setStrategy(strategy);
}

void CStepperCmdExecutorMove::onInterrupt() { motionEnd_.post(); }

void CStepperCmdExecutorMove::onMotionEnded() {
  IStepperCmdExecutorCB* const cb = getPendingCallback();
  if (cb == nullptr) return;
  // Cleared before the call, so that a callback which starts the next motion from onExecuted does
  // not have its new registration wiped out. A second report of the same end then finds null and
  // is ignored.
  setPendingCallback(nullptr);
  cb->onExecuted();
}

// --- script ---

CStepperCmdExecutorScript::~CStepperCmdExecutorScript() { dropLoaded(); }

void CStepperCmdExecutorScript::dropLoaded() {
  // The member is already null when terminate runs, so the same executer cannot be terminated
  // twice.
  if (executer_ != nullptr) std::exchange(executer_, nullptr)->terminate();
}

void CStepperCmdExecutorScript::prepare(IStepperCmd* cmd, IStepperCmdExecutorCB* cb) {
  bool loaded = false;
  // The cast gives null for a null command or one of another kind; loaded then stays false and the
  // answer is onFailed.
  if (auto* script = dynamic_cast<CStepperCmdScript*>(cmd)) {
    dropLoaded();
    executer_ = new CMDI::CCmdExecuter();
    loaded = executer_->loadScript(script->getScriptName());
    if (!loaded) dropLoaded();
  }
  if (cb == nullptr) return;
  if (loaded) {
    cb->onPrepared();
  } else {
    cb->onFailed();
  }
}

void CStepperCmdExecutorScript::execute(IStepperCmdTriggerCB*, IStepperCmdExecutorCB* cb) {
  // A load serves one run only: the pointer is given away below, so a second execute without a new
  // prepare ends here. This also keeps dropLoaded from terminating a script that is already
  // running.
  if (executer_ == nullptr) {
    if (cb != nullptr) cb->onFailed();
    return;
  }
  setPendingCallback(cb);
  // The executer deletes itself when the script has ended.
  std::exchange(executer_, nullptr)->execute(this, true);
}

void CStepperCmdExecutorScript::onCmdExecuterFailed() {
  // execute accepts a null callback, and the end of such a script goes unreported.
  if (IStepperCmdExecutorCB* cb = getPendingCallback()) cb->onFailed();
}

void CStepperCmdExecutorScript::onCmdExecuterSuccessful() {
  if (IStepperCmdExecutorCB* cb = getPendingCallback()) cb->onExecuted();
}

}  // namespace UHD
