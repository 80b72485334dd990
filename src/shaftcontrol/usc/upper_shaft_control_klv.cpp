/*
 * Turns requests of the foot control and answers of scripts, condition sets, drive and regulator
 * into triggered events, and holds the state handlers that react to them. The handlers return
 * eEventNotConsumed for what they don't know, which leaves it to the enclosing state; onMoving and
 * onKickback therefore hold the exits their inner states share. Commands, results and condition
 * changes are mostly sent as actions of a transition. Two remembered Ids, that of the last
 * regulator command and that of the last move, decide which answers may change the state.
 */
#include "shaftcontrol/usc/upper_shaft_control_klv.h"

#include "parameters/pari/param_ids.h"
#include "platform/oxf/om_thread.h"
#include "shaftcontrol/usc/check_kickback_position.h"
#include "shaftcontrol/usc/usc_trace.h"
#include "system/tcsi/assertion.h"

namespace USC {
namespace {

constexpr const char* kUpperShaftControlKlvSource = "usc/defaultconfig/cuppershaftcontrolklv";

// The regulator's answer that sewing has stopped.
constexpr std::int32_t kSewStopped = 1;

}  // namespace

// The thread is checked before the companions are made on it, and the scripts are loaded before
// the state machine starts, because chooseWaitCondition and chooseKickback try to run them.
CUpperShaftControlKLV::CUpperShaftControlKLV(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kUpperShaftControlKlvSource);
  createCompanions(thread);
  loadStartScript();
  loadStopScript();
  loadKickbackScript();
  (void)startBehavior();
}

// Leaving the states takes a pending time-out of waitEnd with them.
CUpperShaftControlKLV::~CUpperShaftControlKLV() = default;

bool CUpperShaftControlKLV::startBehavior() {
  // The initial transition's action: no request has come yet.
  sendReady();
  return OMReactive::startBehavior();
}

// ---------------------------------------------------------------- interface

void CUpperShaftControlKLV::stopBottom(bool) { onStop(); }
void CUpperShaftControlKLV::stopPreselected(bool) { onStop(); }
// The three stops differ in nothing here: the soft stop flag is dropped and each raises the same
// event.
void CUpperShaftControlKLV::stopTop(bool) { onStop(); }

// ---------------------------------------------------------------- events

void CUpperShaftControlKLV::onKickbackPosition(bool inWindow) {
  // Inside the window the Down event leads to a condition check first; outside it the Up event
  // starts the move directly, see onWaitPos.
  if (inWindow) {
    SYM::takeTriggered<toKickBackNeedleDown_CUpperShaftControlKLV_Event>(*this);
  } else {
    SYM::takeTriggered<toKickBackNeedleUp_CUpperShaftControlKLV_Event>(*this);
  }
}

void CUpperShaftControlKLV::onConditionsFailed() {
  SYM::takeTriggered<toConditionsFailed_CUpperShaftControlKLV_Event>(*this);
}
void CUpperShaftControlKLV::onConditionsOk() {
  SYM::takeTriggered<toConditionsOk_CUpperShaftControlKLV_Event>(*this);
}
void CUpperShaftControlKLV::onMSSAbort() { SYM::takeTriggered<toMSSAbort_CUpperShaftControlKLV_Event>(*this); }
void CUpperShaftControlKLV::onMSSKickback() {
  SYM::takeTriggered<toMSSKickback_CUpperShaftControlKLV_Event>(*this);
}
void CUpperShaftControlKLV::onMSSKickbackEnd() {
  SYM::takeTriggered<toMSSKickbackEnd_CUpperShaftControlKLV_Event>(*this);
}
void CUpperShaftControlKLV::onMSSStart() { SYM::takeTriggered<toMSSStart_CUpperShaftControlKLV_Event>(*this); }
// Kept apart from onStop: a stop by the foot control while sewing leads to posMSS, where a new
// start is accepted, whereas onStop leads to posSWC, where it is not.
void CUpperShaftControlKLV::onMSSStop() { SYM::takeTriggered<toMSSStop_CUpperShaftControlKLV_Event>(*this); }
void CUpperShaftControlKLV::onScriptFailed() {
  SYM::takeTriggered<toScriptFailed_CUpperShaftControlKLV_Event>(*this);
}
void CUpperShaftControlKLV::onScriptOk() { SYM::takeTriggered<toScriptOk_CUpperShaftControlKLV_Event>(*this); }
void CUpperShaftControlKLV::onStop() { SYM::takeTriggered<toStop_CUpperShaftControlKLV_Event>(*this); }
void CUpperShaftControlKLV::onUMSResultStop() {
  SYM::takeTriggered<toUMSResultStop_CUpperShaftControlKLV_Event>(*this);
}

void CUpperShaftControlKLV::sendReady() { sendMSSResult(MSSI::eMSSResultEnabledWithStartKey); }

// ---------------------------------------------------------------- the regulator

void CUpperShaftControlKLV::sendSew(std::int32_t command) {
  // Each command overwrites the Id of the one before, so only the answer to the newest command can
  // count.
  aslSewId_ = static_cast<std::int32_t>(CMsgASLSewSender::send(command));
}

void CUpperShaftControlKLV::sendSewStart() { sendSew(firstSpeedStep_ ? kSewStart : kSewStartFlagged); }
void CUpperShaftControlKLV::sendSewStop() { sendSew(kSewStop); }
void CUpperShaftControlKLV::sendSewStopFootUp() { sendSew(kSewStopFootUp); }

void CUpperShaftControlKLV::onCMsgASLSewResult(ASLI::CMsgASLSewResult& message) {
  // Both must fit. If a start went out with Id 41 and a stop with Id 42, a late result for 41 is
  // dropped even if it reports a stop.
  if (message.getId() == aslSewId_ && message.getResult() == kSewStopped) {
    SYM::takeTriggered<toASLStop_CUpperShaftControlKLV_Event>(*this);
  }
}

// ---------------------------------------------------------------- receivers

void CUpperShaftControlKLV::onCMsgMSSSet(MSSI::CMsgMSSSet& message) {
  switch (message.getState()) {
    case MSSI::eMSSChange:
    case MSSI::eMSSStopNoZero:
      // Speed changes and stops without the zero position mean nothing
      // here: the regulator runs the shaft. The request is kept all the same.
      mssRequestId_ = static_cast<std::int32_t>(message.getSequenceNumber());
      // State and value are stored here because this branch returns without calling the base
      // class.
      mssState_ = message.getState();
      mssValue_ = message.getValue();
      return;
    case MSSI::eMSSStart:
      // Set before the base class handles the message, so that a start resulting from it already
      // finds the right step. The value stays until the next start request, since sendSewStart
      // reads it only after script and condition check.
      firstSpeedStep_ = true;
      break;
    case MSSI::eMSSStartByButton:
      firstSpeedStep_ = false;
      break;
    default:
      break;
  }
  CUpperShaftControl::onCMsgMSSSet(message);
}

void CUpperShaftControlKLV::onCMsgUMSResult(UMSI::CMsgUMSResult& message) {
  const std::int32_t state = message.getState();
  const std::int32_t reason = message.getReason();
  // The notices follow the shaft, whoever moves it.
  if (state == kDriveRunning) {
    // No Id is compared for the notices, unlike for the event below.
    observe(&CMachineStateObserver::toRun);
  } else if (state == kDriveFailed || (state == kDriveStopped && reason != kReasonSoftStop)) {
    observe(&CMachineStateObserver::toStop);
  }
  // Only the control's own last move may end a kickback, and a soft stop is not taken as its end.
  if (message.getId() == lastMoveId_ && state == kDriveStopped && reason != kReasonSoftStop) onUMSResultStop();
}

void CUpperShaftControlKLV::onCMsgMSSToggleStopPosition(MSSI::CMsgMSSToggleStopPosition&) {
  requestOtherNeedleStop(PARI::KLV_NEEDLE_STOP_POSITION_IS_UP);
}

// ---------------------------------------------------------------- states

const char* CUpperShaftControlKLV::getActiveLeafName() const noexcept {
  // Lists each leaf state; a new leaf has to be added here as well to be reported by name.
  return activeLeafName({&init_, &mssFailed_, &stop_, &runScript_, &checkStartConditions_, &speed_, &posSWC_,
                         &posMSS_, &waitPos_, &waitEnd_, &kickbackRunScript_, &runKickback_, &kbCondition_});
}

// Reached when a transition names active itself, as onInit does. Transitions that name stop_
// directly send the stopped result in their own action.
oxf::OMState& CUpperShaftControlKLV::chooseActive() {
  sendMSSResult(MSSI::eMSSResultStopped);
  return stop_;
}

// The choice has a side effect: asking for the start script also runs it. Without a running script
// the condition check follows at once.
oxf::OMState& CUpperShaftControlKLV::chooseWaitCondition() {
  if (runStartScript()) return runScript_;
  return checkStartConditions_;
}

oxf::OMState& CUpperShaftControlKLV::chooseKickback() {
  if (runKickbackScript()) return kickbackRunScript_;
  return waitPos_;
}

void CUpperShaftControlKLV::enterWaitPos() {
  if (kickbackPosition_ != nullptr) kickbackPosition_->watch(this);
}

// Counterpart of enterWaitPos: the window is watched only while the position decides how the
// kickback goes on.
void CUpperShaftControlKLV::exitWaitPos() {
  if (kickbackPosition_ != nullptr) kickbackPosition_->stopWatching();
}

oxf::TakeEventStatus CUpperShaftControlKLV::stopWithResult() {
  return transition(stop_, [this] { sendMSSResult(MSSI::eMSSResultStopped); });
}

oxf::TakeEventStatus CUpperShaftControlKLV::onInit(oxf::OMEvent& ev) {
  // The foot control has to report a stop before anything can run; a start request in this state
  // is not consumed.
  if (is<toMSSStop_CUpperShaftControlKLV_Event>(ev)) return transition(active_);
  if (is<toMSSAbort_CUpperShaftControlKLV_Event>(ev)) {
    return transition(mssFailed_,
                      [] { traceLine(TCSI::eTraceWarning, TCSI::eKindProcessing, "could not start MSS"); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onStopState(oxf::OMEvent& ev) {
  if (is<toMSSStart_CUpperShaftControlKLV_Event>(ev)) {
    return transition(moving_, [this] { sendMSSResult(MSSI::eMSSResultStarted); });
  }
  if (is<toMSSKickback_CUpperShaftControlKLV_Event>(ev)) return transition(kickback_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onMoving(oxf::OMEvent& ev) {
  // In speed a failed condition is caught by onSpeed first, because the regulator must still be
  // stopped. In the other inner states it ends the movement here, as does the regulator's stop
  // answer. The run condition set asserted on the way to speed is released on this path.
  if (is<toConditionsFailed_CUpperShaftControlKLV_Event>(ev) || is<toASLStop_CUpperShaftControlKLV_Event>(ev)) {
    return transition(stop_, [this] {
      sendMSSResult(MSSI::eMSSResultStopped);
      ignoreRunCondition();
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onWaitCondition(oxf::OMEvent& ev) {
  if (is<toConditionsOk_CUpperShaftControlKLV_Event>(ev)) {
    return transition(speed_, [this] {
      checkAndAssertRunCondition();
      sendSewStart();
    });
  }
  // No regulator command is needed here, as none has been sent for this start, and the run
  // condition set is not yet asserted.
  if (is<toMSSStop_CUpperShaftControlKLV_Event>(ev) || is<toStop_CUpperShaftControlKLV_Event>(ev)) {
    return stopWithResult();
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onRunScript(oxf::OMEvent& ev) {
  // A failing script counts as a passed one.
  if (is<toScriptOk_CUpperShaftControlKLV_Event>(ev) || is<toScriptFailed_CUpperShaftControlKLV_Event>(ev)) {
    return transition(checkStartConditions_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onSpeed(oxf::OMEvent& ev) {
  if (is<toMSSStop_CUpperShaftControlKLV_Event>(ev)) {
    // The foot control gets its stopped result right away, before the regulator has answered. The
    // run condition set stays asserted until onMoving leaves for stop.
    return transition(posMSS_, [this] {
      sendSewStop();
      sendMSSResult(MSSI::eMSSResultStopped);
    });
  }
  if (is<toStop_CUpperShaftControlKLV_Event>(ev)) return transition(posSWC_, [this] { sendSewStop(); });
  // The foot control is told nothing yet; posSWC has no handler of its own, so the result follows
  // from onMoving.
  if (is<toConditionsFailed_CUpperShaftControlKLV_Event>(ev)) {
    return transition(posSWC_, [this] { sendSewStopFootUp(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onPosMSS(oxf::OMEvent& ev) {
  // Sewing is handed back at once, without script or condition check.
  if (is<toMSSStart_CUpperShaftControlKLV_Event>(ev)) {
    // The run condition set is still asserted from the first start. The new command also replaces
    // the remembered Id: if the stop had Id 8 and this start gets 9, the answer to 8 no longer
    // ends sewing.
    return transition(speed_, [this] {
      sendMSSResult(MSSI::eMSSResultStarted);
      sendSewStart();
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onKickback(oxf::OMEvent& ev) {
  // Applies in each inner state of kickback, so a failed check in kbCondition and the end of the
  // move in runKickback or waitEnd both lead back to stop.
  if (is<toConditionsFailed_CUpperShaftControlKLV_Event>(ev) || is<toUMSResultStop_CUpperShaftControlKLV_Event>(ev)) {
    return stopWithResult();
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onKbRunScript(oxf::OMEvent& ev) {
  if (is<toScriptOk_CUpperShaftControlKLV_Event>(ev) || is<toScriptFailed_CUpperShaftControlKLV_Event>(ev)) {
    return transition(waitPos_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onWaitPos(oxf::OMEvent& ev) {
  if (is<toKickBackNeedleUp_CUpperShaftControlKLV_Event>(ev)) {
    return transition(runKickback_, [this] { moveToKickbackPosition(); });
  }
  if (is<toKickBackNeedleDown_CUpperShaftControlKLV_Event>(ev)) {
    return transition(kbCondition_, [this] { checkKickbackCondition(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onKbCondition(oxf::OMEvent& ev) {
  if (is<toConditionsOk_CUpperShaftControlKLV_Event>(ev)) {
    return transition(runKickback_, [this] { moveToKickbackPosition(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onRunKickback(oxf::OMEvent& ev) {
  // The end of the kick does not end the movement: waitEnd still gives the drive time to report
  // its stop.
  if (is<toMSSKickbackEnd_CUpperShaftControlKLV_Event>(ev)) return transition(waitEnd_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlKLV::onWaitEnd(oxf::OMEvent& ev) {
  // Fallback for a missing stop report. If the drive stops 120 ms after the kick has ended,
  // onKickback leaves first; with no report after 500 ms the control returns to stop by itself.
  if (waitEnd_.isTimeout(ev)) {
    return transition(stop_, [this] {
      sendMSSResult(MSSI::eMSSResultStopped);
      showLeds(eLedsReady);
    });
  }
  return oxf::eEventNotConsumed;
}

}  // namespace USC
