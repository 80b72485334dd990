/*
 * Runs stepper commands one after another: the current one is prepared, armed, triggered, executed
 * and finished, while the others wait in a queue. The command's reports may come from any thread
 * and only post events; the state handlers act on them. A new command may be merged into a waiting
 * one, or into the current one as long as that has not been triggered. The runner owns the
 * commands it is given and deletes each when it is done, failed, merged or dropped. A timer
 * started with each execution traces motions that take too long.
 */
#include "io/uhd/stepper_cmd_runner.h"

#include <algorithm>
#include <string>

#include "io/uhd/uhd_trace.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace UHD {
namespace {

constexpr const char* kRunnerSource = "uhd/defaultconfig/csteppercmdrunner";

// A motion that takes this much longer than expected is worth a warning.
constexpr std::int64_t kLateMarginUs = 8000;

// The watchdog for a motion expected to take the given µs: 3000 ms more than
// the expected time for short motions, 200 ms more for the others, at most
// what a message timer can count.
std::uint32_t watchdogMs(std::int32_t calculatedUs) {
  // Whole milliseconds, rounded down: 9999 µs counts as 9 ms and gets the flat 3200 ms, 10000 µs
  // counts as 10 ms and gets 210 ms.
  const std::int32_t expectedMs = calculatedUs / 1000;
  const std::uint32_t wanted = expectedMs < 10 ? 3200u : static_cast<std::uint32_t>(expectedMs) + 200u;
  const std::uint32_t longest = 65535u * MSGI::CTimerCBMgr::instance().getTickPeriod();
  return std::min(wanted, longest);
}

// "<name of the constructing thread>-Pos".
std::string positionName() {
  const std::string thread =
      THM::CThreadMgr::exists()
          ? THM::CThreadMgr::instance().getThreadName(oxf::OMThread::getCurrentOsThreadId())
          : "???";
  return thread + "-Pos";
}

}  // namespace

CStepperCmdRunner::CStepperCmdRunner(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr, kRunnerSource);
  position_ = std::make_unique<TCSI::CObservableLong>(positionName().c_str(), getStepperPosTraceSource(), 0);
  startBehavior();
}

CStepperCmdRunner::~CStepperCmdRunner() {
  stop();
  // Waiting commands have not been prepared, so they are simply deleted; the current one has been,
  // and is finished first.
  for (IStepperCmd* cmd : queue_) delete cmd;
  queue_.clear();
  if (current_ != nullptr) {
    current_->finish();
    delete current_;
    current_ = nullptr;
  }
}

void CStepperCmdRunner::enqueueCommand(IStepperCmd* cmd) {
  // The runner owns the command from here on and may delete it before returning, so the caller
  // must not touch it afterwards.
  TCSI::assertThat(cmd != nullptr, kRunnerSource);
  for (IStepperCmd* waiting : queue_) {
    if (waiting != current_ && waiting->isMergeable() && waiting->merge(cmd)) {
      delete cmd;
      return;
    }
  }
  // With nothing current the command skips the queue and is prepared at once; its report is only
  // posted, so it is handled after this call.
  if (current_ == nullptr) {
    current_ = cmd;
    cmd->setCmdCB(this);
    cmd->prepare();
    return;
  }
  queue_.push_back(cmd);
  // Lets a current command that is prepared but not yet triggered absorb the new one; in other
  // states the event goes unconsumed and the command just waits.
  post(*evCheckPendingCmd_);
}

void CStepperCmdRunner::deleteAllCommands() {
  for (IStepperCmd* cmd : queue_) delete cmd;
  queue_.clear();
  // The current command is left to the statechart: a prepared one is dropped, one being prepared
  // again is dropped once that is over, and one that is executing runs to its end.
  post(*evAbort_);
}

std::int32_t CStepperCmdRunner::getCommandCount() const noexcept {
  return static_cast<std::int32_t>(queue_.size()) + (current_ != nullptr ? 1 : 0);
}

// --- reports of the current command (any thread) ---

void CStepperCmdRunner::onCmdDone() {
  // Taken at the report itself, before the event waits in the queue. The trace in onCurrentDone
  // shows it beside the time of handling, and the gap between the two is the delay of the queue.
  interruptTimeUs_ = sinceStartUs();
  awaitingDone_ = false;
  post(*evDone_);
}

void CStepperCmdRunner::onCmdFailed() {
  interruptTimeUs_ = sinceStartUs();
  post(*evFailed_);
}

void CStepperCmdRunner::onCmdPrepared() { post(*evPrepared_); }

void CStepperCmdRunner::onCmdTriggered() { post(*evTriggered_); }

void CStepperCmdRunner::post(oxf::OMEvent& ev) {
  // A full queue would lose a step of a command's life.
  TCSI::assertThat(send(&ev), kRunnerSource);
}

std::int32_t CStepperCmdRunner::sinceStartUs() const {
  OSSI::TTimeStamp now = 0;
  OSSI::ossGetTimeStamp(now);
  return OSSI::ossGetTimeStampDiff(startTimeStamp_, now);
}

// --- watchdog ---

void CStepperCmdRunner::onTimeout(MSGI::CMsgTimer&) {
  if (!isTraceEnabled(TCSI::eTraceError)) return;
  openLine(TCSI::eTraceError)->writeCString("Stepper Timeout! - Stepper still Moving");
  // Without this line in the trace, the command has reported its end but the Done event has not
  // been handled yet.
  if (awaitingDone_) openLine(TCSI::eTraceError)->writeCString("...Interrupt Pending!");
  openLine(TCSI::eTraceError)
      ->writeCString("Stepper is moving since ")
      .writeLong(sinceStartUs())
      .writeCString(" us! (Calculated: ")
      .writeLong(calculatedTimeUs_)
      .writeCString(" us)");
  openLine(TCSI::eTraceError)->writeCString("Try to abort stepper!");
}

// --- actions ---

bool CStepperCmdRunner::absorbQueued() {
  // Offers every waiting command to the current one, not just the first. If B, C and D wait and
  // only C is refused, B and D are deleted, C stays queued and the answer is true, which means the
  // current command has changed and must be prepared again.
  if (current_ == nullptr || !current_->isMergeable()) return false;
  bool absorbed = false;
  for (auto it = queue_.begin(); it != queue_.end();) {
    TCSI::assertThat(*it != current_, kRunnerSource);
    if (current_->merge(*it)) {
      delete *it;
      it = queue_.erase(it);
      absorbed = true;
    } else {
      ++it;
    }
  }
  return absorbed;
}

void CStepperCmdRunner::startExecution() {
  // Flag, expected time, time stamp and watchdog are all set before execute, since the end may be
  // reported on another thread before that call returns. Setting the flag afterwards could
  // overwrite the false written by onCmdDone.
  awaitingDone_ = true;
  calculatedTimeUs_ = current_->calculateTimeUs();
  OSSI::ossGetTimeStamp(startTimeStamp_);
  startOnce(watchdogMs(calculatedTimeUs_));
  current_->execute();
}

void CStepperCmdRunner::onCurrentDone() {
  const std::int32_t neededUs = sinceStartUs();
  stop();
  // Added in 64 bits so that a long calculated time cannot overflow. With 20000 µs calculated,
  // 28000 is still information and 28001 a warning.
  const std::int32_t level = neededUs > static_cast<std::int64_t>(calculatedTimeUs_) + kLateMarginUs
                                 ? TCSI::eTraceWarning
                                 : TCSI::eTraceInfo;
  if (isTraceEnabled(level)) {
    openLine(level)
        ->writeCString("Stepper needed ")
        .writeLong(neededUs)
        .writeCString(" us (Calculated: ")
        .writeLong(calculatedTimeUs_)
        .writeCString(" us, Interrupt: ")
        .writeLong(interruptTimeUs_)
        .writeCString(" us)");
  }
  TCSI::assertThat(current_ != nullptr, kRunnerSource);
  current_->finish();
  position_->value = current_->getTargetPosition();
  // The command is valid only during this callback. As it is still current, a command enqueued
  // from here goes to the queue and can be picked up by takeNextCommand below.
  if (runnerCB_ != nullptr) runnerCB_->onCmdDone(current_);
  delete current_;
  current_ = nullptr;
  takeNextCommand();
}

void CStepperCmdRunner::onCurrentFailed() {
  const std::int32_t sinceUs = sinceStartUs();
  stop();
  if (isTraceEnabled(TCSI::eTraceWarning)) {
    openLine(TCSI::eTraceWarning)->writeCString("Stepper failed at ").writeLong(sinceUs).writeCString(" us!");
  }
  // With no current command the failure is only traced and the next one is taken.
  if (current_ != nullptr) {
    current_->finish();
    if (runnerCB_ != nullptr) runnerCB_->onCmdFailed(current_);
    delete current_;
    current_ = nullptr;
  }
  takeNextCommand();
}

void CStepperCmdRunner::startNextCommand() {
  // The way out for an aborted command: it is finished and deleted without a call to runnerCB_.
  if (current_ != nullptr) {
    current_->finish();
    delete current_;
    current_ = nullptr;
  }
  takeNextCommand();
}

void CStepperCmdRunner::takeNextCommand() {
  // With nothing waiting, current_ stays null, which tells enqueueCommand to prepare the next
  // arrival directly.
  if (queue_.empty()) return;
  current_ = queue_.front();
  queue_.pop_front();
  current_->setCmdCB(this);
  current_->prepare();
}

void CStepperCmdRunner::enterPrepared() {
  // Repeats the check for commands that arrived during preparation, as idle and pendingPrepares
  // leave CheckPendingCmd unconsumed. This cannot go round for ever: a check that absorbs nothing
  // ends there, and one that does shortens the queue.
  if (!queue_.empty()) post(*evCheckPendingCmd_);
}

// --- states ---

// idle | Prepared | arm the current command's trigger | prepared
// idle | Failed   | onCurrentFailed                   | (stays)
oxf::TakeEventStatus CStepperCmdRunner::inIdle(oxf::OMEvent& ev) {
  // Idle also covers the first preparation of the current command, so Prepared is expected here;
  // without a current command it is left unconsumed.
  if (ev.isTypeOf(evStepperCmdPrepared_id) && current_ != nullptr) {
    return transition(prepared_, [this] { current_->activateTrigger(true); });
  }
  if (ev.isTypeOf(evStepperCmdFailed_id)) {
    onCurrentFailed();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

// running | Failed | onCurrentFailed | idle
oxf::TakeEventStatus CStepperCmdRunner::inRunning(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evStepperCmdFailed_id)) return oxf::eEventNotConsumed;
  return transition(idle_, [this] { onCurrentFailed(); });
}

// prepared | CheckPendingCmd [absorbQueued] | disarm, prepare again | pendingPrepares
// prepared | Triggered                      | startExecution        | executing
// prepared | Abort                          | startNextCommand      | idle
oxf::TakeEventStatus CStepperCmdRunner::inPrepared(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evStepperCmdCheckPendingCmd_id)) {
    if (!absorbQueued()) return oxf::eEventNotConsumed;
    return transition(pendingPrepares_, [this] {
      // Disarmed first, so the old trigger cannot start a motion that is being changed. A
      // Triggered event already queued is not consumed in pendingPrepares and starts nothing.
      current_->activateTrigger(false);
      current_->prepare();
    });
  }
  if (ev.isTypeOf(evStepperCmdTriggered_id)) return transition(executing_, [this] { startExecution(); });
  if (ev.isTypeOf(evStepperCmdAbort_id)) return transition(idle_, [this] { startNextCommand(); });
  return oxf::eEventNotConsumed;
}

// pendingPrepares | Prepared | arm again | prepared
// pendingPrepares | Abort    |           | abortPending
oxf::TakeEventStatus CStepperCmdRunner::inPendingPrepares(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evStepperCmdPrepared_id)) {
    return transition(prepared_, [this] { current_->activateTrigger(true); });
  }
  // The command cannot be dropped yet because its Prepared is still to come; if the next one
  // became current now, that report would be mistaken for its own.
  if (ev.isTypeOf(evStepperCmdAbort_id)) return transition(abortPending_);
  return oxf::eEventNotConsumed;
}

// executing | Done | onCurrentDone | idle
oxf::TakeEventStatus CStepperCmdRunner::inExecuting(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evStepperCmdDone_id)) return oxf::eEventNotConsumed;
  return transition(idle_, [this] { onCurrentDone(); });
}

// abortPending | Prepared | startNextCommand | idle
oxf::TakeEventStatus CStepperCmdRunner::inAbortPending(oxf::OMEvent& ev) {
  // The awaited report has arrived, so the command can go and the next one start with no old
  // Prepared outstanding.
  if (!ev.isTypeOf(evStepperCmdPrepared_id)) return oxf::eEventNotConsumed;
  return transition(idle_, [this] { startNextCommand(); });
}

}  // namespace UHD
