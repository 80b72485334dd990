/*
 * Turns callbacks, stop and resume requests and window messages into triggered events for one
 * state machine, whose entry actions send the moves, LEDs and results. A handler either takes an
 * event or returns eEventNotConsumed, which leaves it to the enclosing state. A use goes from
 * state_Stop through the two condition checks to state_Run, may alternate between state_Run and
 * state_SoftStop, and ends in state_Stop again. Progress in the positioning states comes from the
 * window edges, so the two window registrations must last as long as the object.
 */
#include "shaftcontrol/usc/upper_shaft_control_pigmo.h"

#include "platform/oxf/om_thread.h"
#include "shaftcontrol/usc/usc_trace.h"
#include "system/tcsi/assertion.h"

namespace USC {
namespace {

constexpr const char* kUpperShaftControlPigmoSource = "usc/defaultconfig/cuppershaftcontrolpigmo";

// The state lines, written before the state's other entry actions.
void traceEnter(const char* text) { traceLine(TCSI::eTraceWarning, TCSI::eKindProcessing, text); }

}  // namespace

CUpperShaftControlPigmo::CUpperShaftControlPigmo(oxf::OMThread* thread) : OMReactive(thread) {
  // Registered before the machine starts and unregistered one by one in the destructor; a window
  // added here needs its counterpart there.
  registerWindow(needleDownWindow_, 0);
  registerWindow(needleUpWindow_, 0);
  // Comes before startBehavior, which enters state_Init and so already sends the ready result.
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kUpperShaftControlPigmoSource);
  (void)startBehavior();
}

CUpperShaftControlPigmo::~CUpperShaftControlPigmo() {
  unregisterWindow(needleDownWindow_);
  unregisterWindow(needleUpWindow_);
}

// ---------------------------------------------------------------- interface

void CUpperShaftControlPigmo::resume() { SYM::takeTriggered<toResumeSoftStop_CUpperShaftControlPigmo_Event>(*this); }

// The soft request is taken in state_CheckConditions, where it waits for the conditions, and in
// state_Run. The hard one is taken in state_Run and state_NeedleUp, and both lead to
// state_PosStop. The other states have no handler for either.
void CUpperShaftControlPigmo::stopTop(bool softStop) {
  if (softStop) {
    SYM::takeTriggered<toSoftStop_CUpperShaftControlPigmo_Event>(*this);
  } else {
    onStop();
  }
}

// ---------------------------------------------------------------- events

void CUpperShaftControlPigmo::onChangeMaxSpeed() {
  SYM::takeTriggered<toChangeMaxSpeed_CUpperShaftControlPigmo_Event>(*this);
}
void CUpperShaftControlPigmo::onConditionsFailed() {
  SYM::takeTriggered<toConditionsFailed_CUpperShaftControlPigmo_Event>(*this);
}
void CUpperShaftControlPigmo::onConditionsOk() {
  SYM::takeTriggered<toConditionsOk_CUpperShaftControlPigmo_Event>(*this);
}
void CUpperShaftControlPigmo::onDisableStart() {
  SYM::takeTriggered<toDisableStart_CUpperShaftControlPigmo_Event>(*this);
}
void CUpperShaftControlPigmo::onEnableStart() {
  SYM::takeTriggered<toEnableStart_CUpperShaftControlPigmo_Event>(*this);
}
void CUpperShaftControlPigmo::onEnterSubmode() {
  SYM::takeTriggered<toEnterSubmode_CUpperShaftControlPigmo_Event>(*this);
}
void CUpperShaftControlPigmo::onLeaveSubmode() {
  SYM::takeTriggered<toLeaveSubmode_CUpperShaftControlPigmo_Event>(*this);
}
void CUpperShaftControlPigmo::onMSSAbort() { SYM::takeTriggered<toMSSAbort_CUpperShaftControlPigmo_Event>(*this); }
void CUpperShaftControlPigmo::onMSSChange() {
  SYM::takeTriggered<toMSSChange_CUpperShaftControlPigmo_Event>(*this);
}
void CUpperShaftControlPigmo::onMSSStart() { SYM::takeTriggered<toMSSStart_CUpperShaftControlPigmo_Event>(*this); }
void CUpperShaftControlPigmo::onMSSStop() { SYM::takeTriggered<toMSSStop_CUpperShaftControlPigmo_Event>(*this); }
void CUpperShaftControlPigmo::onScriptFailed() {
  SYM::takeTriggered<toScriptFailed_CUpperShaftControlPigmo_Event>(*this);
}
void CUpperShaftControlPigmo::onScriptOk() { SYM::takeTriggered<toScriptOk_CUpperShaftControlPigmo_Event>(*this); }
void CUpperShaftControlPigmo::onStop() { SYM::takeTriggered<toStop_CUpperShaftControlPigmo_Event>(*this); }
void CUpperShaftControlPigmo::onTimerReceived() {
  SYM::takeTriggered<toTimerReceived_CUpperShaftControlPigmo_Event>(*this);
}

void CUpperShaftControlPigmo::onKickbackPosition(bool) { traceIgnored("onKickbackPosition"); }
void CUpperShaftControlPigmo::onMSSStopNozero() { traceIgnored("onMSSStopNozero"); }
void CUpperShaftControlPigmo::onPresserFootIsDown() { traceIgnored("onPresserFootIsDown"); }
void CUpperShaftControlPigmo::onPresserFootIsUp() { traceIgnored("onPresserFootIsUp"); }
void CUpperShaftControlPigmo::onStartAccept() { traceIgnored("onStartAccept"); }

void CUpperShaftControlPigmo::sendReady() { sendMSSResult(MSSI::eMSSResultEnabledWithStartKey); }

// Name and direction pick one of four events. For example, "PG_NeedleDown" with isInWindow() true
// gives toEnterNeedleDownWindow, which takes state_PosNeedleDown to state_NeedleDown and so
// reports the start.
void CUpperShaftControlPigmo::onWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  // Subscribed to the two windows only: any other name is the needle-up one.
  if (message.getWindowName() == needleDownWindow_) {
    if (message.isInWindow()) {
      SYM::takeTriggered<toEnterNeedleDownWindow_CUpperShaftControlPigmo_Event>(*this);
    } else {
      SYM::takeTriggered<toLeaveNeedleDownWindow_CUpperShaftControlPigmo_Event>(*this);
    }
  } else if (message.isInWindow()) {
    SYM::takeTriggered<toEnterNeedleUpWindow_CUpperShaftControlPigmo_Event>(*this);
  } else {
    SYM::takeTriggered<toLeaveNeedleUpWindow_CUpperShaftControlPigmo_Event>(*this);
  }
}

// Only state_Stop answers these two events, by switching the LEDs. A change that comes in another
// state is picked up by enterStop, which reads the last set value.
void CUpperShaftControlPigmo::onUMSDisableStart(UMSI::CMsgUMSDisableStart& message) {
  if (message.isSet()) {
    SYM::takeTriggered<toRecDisableStart_CUpperShaftControlPigmo_Event>(*this);
  } else {
    SYM::takeTriggered<toRecEnableStart_CUpperShaftControlPigmo_Event>(*this);
  }
}

// ---------------------------------------------------------------- moves

void CUpperShaftControlPigmo::moveToNeedleDown() { (void)sendMove(needleDownWindow_, true, 1, 0, kToolSpeed); }

void CUpperShaftControlPigmo::moveToNeedleUp(bool softStop) {
  (void)sendMove(needleUpWindow_, softStop, 1, 0, kToolSpeed);
}

// Differs from moveToNeedleUp(false) only in the third argument, 0 instead of 1. onMoving sends it
// once the shaft has entered the needle-up window.
void CUpperShaftControlPigmo::stopAtNeedleUp() { (void)sendMove(needleUpWindow_, false, 0, 0, kToolSpeed); }

// ---------------------------------------------------------------- states

const char* CUpperShaftControlPigmo::getActiveLeafName() const noexcept {
  // Holds the leaf states alone, without the composites; a new leaf must be added here as well to
  // be found.
  return activeLeafName({&init_, &mmsFailed_, &stop_, &initialConditions_, &startConditions_, &waitCondSoft_,
                         &posNeedleDown_, &needleDown_, &posNeedleUp_, &needleUp_, &posStop_});
}

void CUpperShaftControlPigmo::enterStop() {
  traceEnter("enter state_Stop");
  notifyStopped(false);
  sendMSSResult(MSSI::eMSSResultStopped);
  // Reads the last inhibit value because changes during state_Moving have switched no LEDs.
  showLeds(UMSI::CMsgUMSDisableStart::getLastSet() ? eLedsInhibit : eLedsLed5);
}

void CUpperShaftControlPigmo::enterMoving() {
  traceEnter("enter state_Moving");
  showLeds(eLedsRunning);
}

// Bound to leaving state_Moving rather than to single transitions, so the run condition set
// asserted in enterRun is given up whichever way the use ends.
void CUpperShaftControlPigmo::exitMoving() {
  sendMSSResult(MSSI::eMSSResultStopped);
  ignoreRunCondition();
}

void CUpperShaftControlPigmo::enterCheckConditions() {
  (void)CMsgCCVCheckConditionSetSender::send(kPaintToolCondition, false);
}

void CUpperShaftControlPigmo::enterInitialConditions() { traceEnter("enter state_InitialConditions"); }

void CUpperShaftControlPigmo::enterStartConditions() {
  traceEnter("enter state_StartConditions");
  (void)CMsgCCVCheckAndAssertConditionSetSender::send(getStartCondition(), false);
  startCyclic(kStartConditionMs);
}

// Reached when the conditions pass, when a soft stop comes and when the time is up. The timer is a
// cyclic one, so without the stop it would go on firing in the later states.
void CUpperShaftControlPigmo::exitStartConditions() {
  CMsgTimerReceiver::stop();
  (void)CMsgCCVIgnoreConditionSetSender::send(getStartCondition());
}

// Runs on the first lowering and again on every resume, because state_SoftStop lies beside
// state_Run and not inside it. The run condition set is therefore asserted anew before each move
// down.
void CUpperShaftControlPigmo::enterRun() {
  checkAndAssertRunCondition();
  moveToNeedleDown();
}

// Sends no move, since enterRun has done so. A return from state_NeedleDown, when the shaft leaves
// the window, only waits for the window again.
void CUpperShaftControlPigmo::enterPosNeedleDown() { traceEnter("enter state_PosNeedleDown"); }

void CUpperShaftControlPigmo::enterNeedleDown() {
  traceEnter("enter state_NeedleDown");
  // Repeated each time the shaft comes back into the window, not just once per use.
  notifyStarted();
}

// Unlike the way down, the move is sent by the inner state itself, so a shaft that drifts out of
// the needle-up window is sent back there.
void CUpperShaftControlPigmo::enterPosNeedleUp() {
  traceEnter("enter state_PosNeedleUp");
  moveToNeedleUp(true);
}

void CUpperShaftControlPigmo::enterNeedleUp() {
  traceEnter("enter state_NeedleUp");
  notifyStopped(true);
}

// This state has no handler of its own: it ends when the shaft enters the needle-up window and
// onMoving takes that edge to state_Stop.
void CUpperShaftControlPigmo::enterPosStop() {
  traceEnter("enter state_PosStop");
  moveToNeedleUp(false);
}

// Goes to state_Stop at once, with the upward move only sent; state_PosStop, by contrast, waits
// for the window before it stops.
oxf::TakeEventStatus CUpperShaftControlPigmo::stopRaising() {
  return transition(stop_, [this] { moveToNeedleUp(false); });
}

// The first stop request from the foot control opens state_Active; a start that comes before it
// finds no handler. An abort ends in state_MMSFailed, which no event leaves.
oxf::TakeEventStatus CUpperShaftControlPigmo::onInit(oxf::OMEvent& ev) {
  if (is<toMSSStop_CUpperShaftControlPigmo_Event>(ev)) return transition(active_);
  if (is<toMSSAbort_CUpperShaftControlPigmo_Event>(ev)) return transition(mmsFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onStopState(oxf::OMEvent& ev) {
  if (is<toMSSStart_CUpperShaftControlPigmo_Event>(ev)) {
    // The foot control is told of the start here, before any condition has been checked;
    // notifyStarted follows only when the tool is down.
    return transition(moving_, [this] { sendMSSResult(MSSI::eMSSResultStarted); });
  }
  if (is<toRecDisableStart_CUpperShaftControlPigmo_Event>(ev)) {
    showLeds(eLedsInhibit);
    return oxf::eEventConsumed;
  }
  if (is<toRecEnableStart_CUpperShaftControlPigmo_Event>(ev)) {
    showLeds(eLedsLed5);
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onMoving(oxf::OMEvent& ev) {
  // Serves the inner states that do not take the failure themselves. state_StartConditions
  // swallows it, so a failure during that wait does not end the use.
  if (is<toConditionsFailed_CUpperShaftControlPigmo_Event>(ev)) {
    return transition(stop_, [this] {
      ignoreRunCondition();
      moveToNeedleUp(false);
    });
  }
  // state_PosNeedleUp takes this edge first, as the expected end of a soft lift. In the other
  // inner states, state_PosStop among them, it ends the use.
  if (is<toEnterNeedleUpWindow_CUpperShaftControlPigmo_Event>(ev)) {
    return transition(stop_, [this] { stopAtNeedleUp(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onCheckConditions(oxf::OMEvent& ev) {
  // Only the second OK gets here. The first is taken by onInitialConditions and leads to
  // state_StartConditions, which leaves its own OK to this handler.
  if (is<toConditionsOk_CUpperShaftControlPigmo_Event>(ev)) return transition(run_);
  if (is<toSoftStop_CUpperShaftControlPigmo_Event>(ev)) return transition(waitCondSoft_);
  if (is<toTimerReceived_CUpperShaftControlPigmo_Event>(ev)) return transition(stop_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onInitialConditions(oxf::OMEvent& ev) {
  if (is<toConditionsOk_CUpperShaftControlPigmo_Event>(ev)) return transition(startConditions_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onStartConditions(oxf::OMEvent& ev) {
  // Failures meanwhile are dropped: only the time limit ends the wait.
  if (is<toConditionsFailed_CUpperShaftControlPigmo_Event>(ev)) return oxf::eEventConsumed;
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onWaitCondSoft(oxf::OMEvent& ev) {
  // Goes straight to raising the tool, past state_Run, so the run condition set is first asserted
  // when resume lowers the tool.
  if (is<toConditionsOk_CUpperShaftControlPigmo_Event>(ev)) return transition(softStop_);
  return oxf::eEventNotConsumed;
}

// The three stops differ in what follows: the foot control's goes to state_Stop at once, the soft
// one keeps the use open for a resume, and the plain one waits in state_PosStop for the window.
oxf::TakeEventStatus CUpperShaftControlPigmo::onRun(oxf::OMEvent& ev) {
  if (is<toMSSStop_CUpperShaftControlPigmo_Event>(ev)) return stopRaising();
  if (is<toSoftStop_CUpperShaftControlPigmo_Event>(ev)) return transition(softStop_);
  if (is<toStop_CUpperShaftControlPigmo_Event>(ev)) return transition(posStop_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onPosNeedleDown(oxf::OMEvent& ev) {
  if (is<toEnterNeedleDownWindow_CUpperShaftControlPigmo_Event>(ev)) return transition(needleDown_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onNeedleDown(oxf::OMEvent& ev) {
  if (is<toLeaveNeedleDownWindow_CUpperShaftControlPigmo_Event>(ev)) return transition(posNeedleDown_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onSoftStopState(oxf::OMEvent& ev) {
  if (is<toResumeSoftStop_CUpperShaftControlPigmo_Event>(ev)) return transition(run_);
  if (is<toMSSStop_CUpperShaftControlPigmo_Event>(ev)) return stopRaising();
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onPosNeedleUp(oxf::OMEvent& ev) {
  if (is<toEnterNeedleUpWindow_CUpperShaftControlPigmo_Event>(ev)) return transition(needleUp_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlPigmo::onNeedleUp(oxf::OMEvent& ev) {
  if (is<toLeaveNeedleUpWindow_CUpperShaftControlPigmo_Event>(ev)) return transition(posNeedleUp_);
  if (is<toStop_CUpperShaftControlPigmo_Event>(ev)) return transition(posStop_);
  return oxf::eEventNotConsumed;
}

}  // namespace USC
