/*
 * Runs the start, run, soft stop and resume of the shaft as a statechart. Inputs from the base
 * become triggered events, and the handler of the active state answers each by a transition, by
 * consuming it, or by leaving it to an enclosing state. A normal start goes from stop through the
 * start script and the start conditions to run, and a stop from there goes through a positioning
 * move whose drive result ends in stop. A soft stop parks the shaft instead, until a resume script
 * leads back to run or a real stop sends a second move. The handlers share stopWindow_ and
 * currentSpeed_, which the later moves reuse.
 */
#include "shaftcontrol/usc/upper_shaft_control_emc.h"

#include <algorithm>

#include "parameters/pari/param_ids.h"
#include "platform/oxf/om_thread.h"
#include "shaftcontrol/usc/usc_trace.h"
#include "system/tcsi/assertion.h"

namespace USC {
namespace {

constexpr const char* kUpperShaftControlEmcSource = "usc/defaultconfig/cuppershaftcontrolemc";
// The variable that ends a running action script.
constexpr const char* kAbortVariable = "$abort";

void traceProcessing(std::int32_t level, const char* text) { traceLine(level, TCSI::eKindProcessing, text); }

}  // namespace

CUpperShaftControlEMC::CUpperShaftControlEMC(oxf::OMThread* thread) : OMReactive(thread) {
  // The control needs a thread of its own kind: neither null nor the main thread is accepted.
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kUpperShaftControlEmcSource);
  createCompanions(thread);
  // Both scripts are loaded before the statechart starts, because chooseWaitCondition and onSoft
  // take another path when theirs is not there.
  loadStartScript();
  loadResumeScript();
  (void)startBehavior();
}

CUpperShaftControlEMC::~CUpperShaftControlEMC() = default;

// The foot control hears that it is enabled before the first state is entered, so a report sent by
// a state comes after it.
bool CUpperShaftControlEMC::startBehavior() {
  // The initial transition's action: no request has come yet.
  sendReady();
  return OMReactive::startBehavior();
}

// ---------------------------------------------------------------- interface

void CUpperShaftControlEMC::stopTop(bool softStop) {
  // Set before the event is taken, since the soft move and the move of resumeToStop read it while
  // the transition runs. It stays set for later stops.
  stopWindow_ = kEmbroideryTop;
  if (softStop) {
    SYM::takeTriggered<toSoftStop_CUpperShaftControlEMC_Event>(*this);
  } else {
    onStop();
  }
}

// The start inhibit is lifted before the resume event, so the resume script does not begin under
// it. Only onSoft and onWaitCondSoft answer the event.
void CUpperShaftControlEMC::resume() {
  enableStart();
  SYM::takeTriggered<toResumeSoftStop_CUpperShaftControlEMC_Event>(*this);
}

// ---------------------------------------------------------------- events

void CUpperShaftControlEMC::onChangeMaxSpeed() {
  // Only onRun answers this. Nothing is lost in other states, because getMaxSpeed reads the
  // published limits anew on each call.
  SYM::takeTriggered<toChangeMaxSpeed_CUpperShaftControlEMC_Event>(*this);
}
void CUpperShaftControlEMC::onConditionsFailed() {
  SYM::takeTriggered<toConditionsFailed_CUpperShaftControlEMC_Event>(*this);
}
void CUpperShaftControlEMC::onConditionsOk() {
  SYM::takeTriggered<toConditionsOk_CUpperShaftControlEMC_Event>(*this);
}
void CUpperShaftControlEMC::onDisableStart() {
  SYM::takeTriggered<toDisableStart_CUpperShaftControlEMC_Event>(*this);
}
void CUpperShaftControlEMC::onEnableStart() {
  SYM::takeTriggered<toEnableStart_CUpperShaftControlEMC_Event>(*this);
}
void CUpperShaftControlEMC::onEnterSubmode() {
  SYM::takeTriggered<toEnterSubmode_CUpperShaftControlEMC_Event>(*this);
}
void CUpperShaftControlEMC::onLeaveSubmode() {
  SYM::takeTriggered<toLeaveSubmode_CUpperShaftControlEMC_Event>(*this);
}
void CUpperShaftControlEMC::onMSSAbort() { SYM::takeTriggered<toMSSAbort_CUpperShaftControlEMC_Event>(*this); }
void CUpperShaftControlEMC::onMSSChange() { SYM::takeTriggered<toMSSChange_CUpperShaftControlEMC_Event>(*this); }
void CUpperShaftControlEMC::onMSSStart() { SYM::takeTriggered<toMSSStart_CUpperShaftControlEMC_Event>(*this); }
void CUpperShaftControlEMC::onMSSStop() { SYM::takeTriggered<toMSSStop_CUpperShaftControlEMC_Event>(*this); }
// The start script and the resume script report through the same two callbacks; the active state
// decides which of them has ended.
void CUpperShaftControlEMC::onScriptFailed() {
  SYM::takeTriggered<toScriptFailed_CUpperShaftControlEMC_Event>(*this);
}
void CUpperShaftControlEMC::onScriptOk() { SYM::takeTriggered<toScriptOk_CUpperShaftControlEMC_Event>(*this); }
void CUpperShaftControlEMC::onStop() { SYM::takeTriggered<toStop_CUpperShaftControlEMC_Event>(*this); }
void CUpperShaftControlEMC::onUMSResultSoftStop() {
  SYM::takeTriggered<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(*this);
}
void CUpperShaftControlEMC::onUMSResultStart() {
  SYM::takeTriggered<toUMSResultStart_CUpperShaftControlEMC_Event>(*this);
}
void CUpperShaftControlEMC::onUMSResultStop() {
  SYM::takeTriggered<toUMSResultStop_CUpperShaftControlEMC_Event>(*this);
}

void CUpperShaftControlEMC::onKickbackPosition(bool) { traceIgnored("onKickbackPosition"); }
void CUpperShaftControlEMC::onMSSStopNozero() { traceIgnored("onMSSStopNozero"); }
void CUpperShaftControlEMC::onPresserFootIsDown() { traceIgnored("onPresserFootIsDown"); }
void CUpperShaftControlEMC::onPresserFootIsUp() { traceIgnored("onPresserFootIsUp"); }
void CUpperShaftControlEMC::onStartAccept() { traceIgnored("onStartAccept"); }
void CUpperShaftControlEMC::onTimerReceived() { traceIgnored("onTimerReceived"); }

// Only stop answers these two events. A change that arrives in another state is picked up by
// enterStop, which reads the last message.
void CUpperShaftControlEMC::onCMsgUMSDisableStart(UMSI::CMsgUMSDisableStart& message) {
  if (message.isSet()) {
    SYM::takeTriggered<toRecDisableStart_CUpperShaftControlEMC_Event>(*this);
  } else {
    SYM::takeTriggered<toRecEnableStart_CUpperShaftControlEMC_Event>(*this);
  }
}

// ---------------------------------------------------------------- speeds and moves

bool CUpperShaftControlEMC::hasMaxSpeed() const {
  // One published limit is enough. The test is for presence, so a published limit of 0 counts too.
  return lastPublishedSpeed(PARI::EBY_SPEED_LIMIT) || lastPublishedSpeed(PARI::VYX_SPEED_LIMIT) ||
         lastPublishedSpeed(PARI::VYX_PRESSER_FOOT_SPEED_MAX);
}

// Takes the lowest published limit and skips the missing ones: with 1000 and 800 published and the
// third absent, the answer is 800. With none published it is kNoSpeedLimit, which is no speed to
// run at, so runAtSpeed asks hasMaxSpeed first.
std::uint32_t CUpperShaftControlEMC::getMaxSpeed() {
  std::uint32_t most = kNoSpeedLimit;
  for (const std::int32_t id : {PARI::EBY_SPEED_LIMIT, PARI::VYX_SPEED_LIMIT, PARI::VYX_PRESSER_FOOT_SPEED_MAX}) {
    if (const std::optional<std::uint32_t> limit = lastPublishedSpeed(id)) most = std::min(most, *limit);
  }
  return most;
}

void CUpperShaftControlEMC::sendReady() { sendMSSResult(MSSI::eMSSResultEnabledWithStartKey); }

void CUpperShaftControlEMC::runAtSpeed(std::uint32_t rotations) {
  // A script can make the control before the owners published their limits.
  if (!hasMaxSpeed()) {
    // No move is sent and the state is kept; the next toMSSChange or toChangeMaxSpeed that onRun
    // takes tries again.
    traceLine(TCSI::eTraceError, kNoSpeedLimitText);
    return;
  }
  CUpperShaftControl::runAtSpeed(rotations);
}

void CUpperShaftControlEMC::moveToStopPositionSoft() {
  // Kept as the current speed because enterResumeToStop sends its move with it: after a soft stop
  // at the default PosSpeed, that move also runs at 25.
  currentSpeed_ = PosSpeed;
  (void)sendMove(stopWindow_, true, 1, 0, PosSpeed);
}

// Sends directly and not through sendMove, so lastMoveId_ keeps the number of the move before. The
// window is fixed, whatever stopWindow_ holds.
void CUpperShaftControlEMC::moveToEmbroideryTop(std::uint32_t rotations) {
  (void)CMsgUMSMoveToWindowSender::send(kEmbroideryTop, false, 1, rotations, currentSpeed_);
}

// ---------------------------------------------------------------- states

const char* CUpperShaftControlEMC::getActiveLeafName() const noexcept {
  // A leaf added to the statechart must be added here too, or the name is empty while that leaf is
  // active.
  return activeLeafName({&init_, &mssFailed_, &stop_, &runScript_, &checkStartConditions_, &run_, &posMSS_,
                         &posEMC_, &posSoft_, &softstop_, &submode_, &stoppedInSubmode_, &resumeToStop_,
                         &waitCondSoft_, &resumeScriptState_, &waitScriptSoft_, &waitStopScript_, &scriptStopped_});
}

oxf::OMState& CUpperShaftControlEMC::chooseActive() {
  // stopFromMoving goes to stop_ directly and therefore sends this report itself.
  sendMSSResult(MSSI::eMSSResultStopped);
  return stop_;
}

// The choice has a side effect: asking whether the script runs also starts it. When it is not
// loaded, the start conditions are checked at once.
oxf::OMState& CUpperShaftControlEMC::chooseWaitCondition() {
  if (runStartScript()) return runScript_;
  return checkStartConditions_;
}

void CUpperShaftControlEMC::enterStop() {
  showLeds(UMSI::CMsgUMSDisableStart::getLastSet() ? eLedsInhibit : eLedsLed5);
}

// A stop or soft stop can leave this state in mid-script. Without the abort the script would go
// on, and its late failure could end a later run through onMoving.
void CUpperShaftControlEMC::exitRunScript() {
  // Ends the script when it still runs.
  if (startScript_ != nullptr) startScript_->setSessionVariable(kAbortVariable, 1.0);
}

void CUpperShaftControlEMC::enterSubmode() { traceProcessing(TCSI::eTraceError, "Enter submode"); }
void CUpperShaftControlEMC::exitSubmode() { traceProcessing(TCSI::eTraceError, "Leave submode"); }

// The soft stop leaves the drive without a plain stop. This second move to the same window, now
// with softStop false, brings the toUMSResultStop that onMoving turns into stop.
void CUpperShaftControlEMC::enterResumeToStop() {
  (void)sendMove(stopWindow_, false, 1, 0, currentSpeed_);
  traceProcessing(TCSI::eTraceError, "resumeToStop");
}

void CUpperShaftControlEMC::enterResumeScript() {
  showLeds(eLedsRunning);
  // The soft stop in onRun ignored the run condition set, so it has to be asserted again before
  // the shaft turns. A failure during the script then leads to waitStopScript.
  checkAndAssertRunCondition();
}

// The common way back to stop. The run condition set is released here so that it does not stay
// asserted while the shaft stands.
oxf::TakeEventStatus CUpperShaftControlEMC::stopFromMoving() {
  return transition(stop_, [this] {
    sendMSSResult(MSSI::eMSSResultStopped);
    ignoreRunCondition();
  });
}

oxf::TakeEventStatus CUpperShaftControlEMC::onInit(oxf::OMEvent& ev) {
  // The first stop report of the foot control opens the statechart; a start request before it is
  // not consumed here.
  if (is<toMSSStop_CUpperShaftControlEMC_Event>(ev)) return transition(active_);
  if (is<toMSSAbort_CUpperShaftControlEMC_Event>(ev)) {
    return transition(mssFailed_, [] { traceProcessing(TCSI::eTraceWarning, "could not start MSS"); });
  }
  return oxf::eEventNotConsumed;
}

// Re-entering active_ abandons whatever state was active. A state that can still receive a soft
// stop result must therefore consume it itself, as onSoft, onSoftstop and onResumeToStop do.
oxf::TakeEventStatus CUpperShaftControlEMC::onActive(oxf::OMEvent& ev) {
  // A soft stop nobody waits for: start over in stop.
  if (is<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(ev)) {
    return transition(active_, [] { traceProcessing(TCSI::eTraceError, "Transition 11 Softstop at active"); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onStopState(oxf::OMEvent& ev) {
  if (is<toMSSStart_CUpperShaftControlEMC_Event>(ev)) {
    // The foot control is told of the start before the script and the conditions have been dealt
    // with, so the shaft is not turning yet.
    return transition(moving_, [this] { sendMSSResult(MSSI::eMSSResultStarted); });
  }
  if (is<toRecDisableStart_CUpperShaftControlEMC_Event>(ev)) {
    // Only the lamps change. Stop is not left, so no new stopped report goes out.
    showLeds(eLedsInhibit);
    return oxf::eEventConsumed;
  }
  if (is<toRecEnableStart_CUpperShaftControlEMC_Event>(ev)) {
    showLeds(eLedsLed5);
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

// The fallback for states that do not answer these events themselves. While start conditions are
// checked, toMSSStop leads straight to stop; in run, onRun catches it first and positions the
// shaft, and only the drive's stop result arrives here.
oxf::TakeEventStatus CUpperShaftControlEMC::onMoving(oxf::OMEvent& ev) {
  if (is<toConditionsFailed_CUpperShaftControlEMC_Event>(ev) || is<toMSSStop_CUpperShaftControlEMC_Event>(ev) ||
      is<toUMSResultStop_CUpperShaftControlEMC_Event>(ev) || is<toScriptFailed_CUpperShaftControlEMC_Event>(ev)) {
    return stopFromMoving();
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onWaitCondition(oxf::OMEvent& ev) {
  if (is<toConditionsOk_CUpperShaftControlEMC_Event>(ev)) {
    // The run condition set takes over from the start set at this moment, so failures count from
    // the start of the run.
    return transition(run_, [this] { checkAndAssertRunCondition(); });
  }
  if (is<toSoftStop_CUpperShaftControlEMC_Event>(ev)) return transition(waitCondSoft_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onRunScript(oxf::OMEvent& ev) {
  if (is<toScriptOk_CUpperShaftControlEMC_Event>(ev)) return transition(checkStartConditions_);
  // Condition results while the script runs are none of its business.
  if (is<toConditionsOk_CUpperShaftControlEMC_Event>(ev) || is<toConditionsFailed_CUpperShaftControlEMC_Event>(ev)) {
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onRun(oxf::OMEvent& ev) {
  if (is<toMSSChange_CUpperShaftControlEMC_Event>(ev) || is<toChangeMaxSpeed_CUpperShaftControlEMC_Event>(ev)) {
    // The new speed goes out without leaving run, so the run conditions are not asserted a second
    // time.
    runAtSpeed(1);
    return oxf::eEventConsumed;
  }
  if (is<toMSSStop_CUpperShaftControlEMC_Event>(ev)) {
    return transition(posMSS_, [this] { moveToStopPosition(false); });
  }
  // Caught here because onMoving would go to stop while the shaft still turns.
  if (is<toStop_CUpperShaftControlEMC_Event>(ev) || is<toConditionsFailed_CUpperShaftControlEMC_Event>(ev)) {
    return transition(posEMC_);
  }
  if (is<toSoftStop_CUpperShaftControlEMC_Event>(ev)) {
    return transition(soft_, [this] {
      // The move is sent first, then the run conditions are dropped, so a failure during the soft
      // stop does not end it. enterResumeScript asserts them again.
      moveToStopPositionSoft();
      ignoreRunCondition();
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onPosMSS(oxf::OMEvent& ev) {
  // Pedal input before the stop is reached returns to run without repeating the start script or
  // the start conditions.
  if (is<toMSSChange_CUpperShaftControlEMC_Event>(ev)) return transition(run_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onSoft(oxf::OMEvent& ev) {
  // The guard starts the resume script; without one the resume is dropped.
  if (is<toResumeSoftStop_CUpperShaftControlEMC_Event>(ev) && runResumeScript()) {
    return transition(resumeScriptState_);
  }
  if (is<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(ev)) return oxf::eEventConsumed;
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onPosSoft(oxf::OMEvent& ev) {
  if (is<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(ev)) return transition(softstop_);
  // The soft move is still under way, so the stop goes through resumeToStop and not straight to
  // stop.
  if (is<toMSSStop_CUpperShaftControlEMC_Event>(ev) || is<toStop_CUpperShaftControlEMC_Event>(ev)) {
    return transition(resumeToStop_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onSoftstop(oxf::OMEvent& ev) {
  if (is<toEnterSubmode_CUpperShaftControlEMC_Event>(ev)) return transition(submode_);
  if (is<toMSSStop_CUpperShaftControlEMC_Event>(ev) || is<toStop_CUpperShaftControlEMC_Event>(ev)) {
    return transition(resumeToStop_);
  }
  if (is<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(ev)) return oxf::eEventConsumed;
  return oxf::eEventNotConsumed;
}

// A stop during the submode moves nothing yet. It is remembered as stoppedInSubmode, and
// toLeaveSubmode then leads to resumeToStop; without a stop, leaving returns to softstop.
oxf::TakeEventStatus CUpperShaftControlEMC::onSubmode(oxf::OMEvent& ev) {
  if (is<toLeaveSubmode_CUpperShaftControlEMC_Event>(ev)) return transition(softstop_);
  if (is<toMSSStop_CUpperShaftControlEMC_Event>(ev) || is<toStop_CUpperShaftControlEMC_Event>(ev)) {
    return transition(stoppedInSubmode_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onStoppedInSubmode(oxf::OMEvent& ev) {
  if (is<toLeaveSubmode_CUpperShaftControlEMC_Event>(ev)) return transition(resumeToStop_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onResumeToStop(oxf::OMEvent& ev) {
  // A late result of the earlier soft move may still come in; it must not restart active_ before
  // the second move has ended.
  if (is<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(ev)) return oxf::eEventConsumed;
  return oxf::eEventNotConsumed;
}

// The soft stop came before the shaft ran. Passed conditions now lead to the soft move and not to
// run, while a resume that comes first returns to the normal wait.
oxf::TakeEventStatus CUpperShaftControlEMC::onWaitCondSoft(oxf::OMEvent& ev) {
  if (is<toConditionsOk_CUpperShaftControlEMC_Event>(ev)) {
    return transition(soft_, [this] { moveToStopPositionSoft(); });
  }
  if (is<toResumeSoftStop_CUpperShaftControlEMC_Event>(ev)) return transition(waitCondition_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onResumeScript(oxf::OMEvent& ev) {
  // A failing resume script does not stop: the shaft runs on.
  if (is<toScriptOk_CUpperShaftControlEMC_Event>(ev) || is<toScriptFailed_CUpperShaftControlEMC_Event>(ev)) {
    return transition(run_);
  }
  if (is<toConditionsOk_CUpperShaftControlEMC_Event>(ev)) return oxf::eEventConsumed;
  if (is<toSoftStop_CUpperShaftControlEMC_Event>(ev)) return transition(waitScriptSoft_);
  if (is<toMSSStop_CUpperShaftControlEMC_Event>(ev) || is<toStop_CUpperShaftControlEMC_Event>(ev) ||
      is<toConditionsFailed_CUpperShaftControlEMC_Event>(ev) ||
      is<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(ev)) {
    // The script is not aborted here: the stop waits until it reports its end.
    return transition(waitStopScript_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onWaitScriptSoft(oxf::OMEvent& ev) {
  if (is<toScriptOk_CUpperShaftControlEMC_Event>(ev) || is<toScriptFailed_CUpperShaftControlEMC_Event>(ev)) {
    // Success and failure count alike, as only the end of the script matters. The transition sends
    // no move, and back in soft_ a new resume can run the script again.
    return transition(soft_);
  }
  if (is<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(ev)) return transition(scriptStopped_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlEMC::onWaitStopScript(oxf::OMEvent& ev) {
  if (is<toScriptOk_CUpperShaftControlEMC_Event>(ev) || is<toScriptFailed_CUpperShaftControlEMC_Event>(ev)) {
    return transition(scriptStopped_);
  }
  return oxf::eEventNotConsumed;
}

}  // namespace USC
