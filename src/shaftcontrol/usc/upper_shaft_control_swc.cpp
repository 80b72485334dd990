/*
 * Runs the sewing control as a state machine that follows the foot control's speed, positions the
 * needle when it stops and has a separate branch for the kickback. Inputs are forwarded as
 * triggered events, and the handlers answer them with transitions whose actions send moves,
 * results and condition requests. Stop requests and speed limits pass through stopWindow_ and
 * speedLimit_, which must be written before the event that makes the machine react. The speed
 * limits come from parameters published elsewhere, so the shaft gets no speed until one is there.
 */
#include "shaftcontrol/usc/upper_shaft_control_swc.h"

#include <algorithm>
#include <array>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "shaftcontrol/usc/check_kickback_position.h"
#include "shaftcontrol/usc/usc_trace.h"
#include "system/tcsi/assertion.h"

namespace USC {
namespace {

constexpr const char* kUpperShaftControlSwcSource = "usc/defaultconfig/cuppershaftcontrolswc";

}  // namespace

CUpperShaftControlSWC::CUpperShaftControlSWC(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kUpperShaftControlSwcSource);
  // The three scripts are loaded before the machine starts, because its states run them on the way
  // to stop, start and kickback.
  loadStartScript();
  loadStopScript();
  loadKickbackScript();
  createCompanions(thread);
  (void)startBehavior();
}

CUpperShaftControlSWC::~CUpperShaftControlSWC() = default;

bool CUpperShaftControlSWC::startBehavior() {
  // The initial transition's action: no request has come yet.
  sendReady();
  return OMReactive::startBehavior();
}

// ---------------------------------------------------------------- interface

void CUpperShaftControlSWC::cancelFading() {
  // What endFading returns becomes the limit, not maxSpeed_ itself. It is stored before the event,
  // since onSpeed answers the event with a new runAtSpeed call.
  speedLimit_ = static_cast<std::uint32_t>(fadingLimit_.endFading(static_cast<std::int32_t>(maxSpeed_)));
  onChangeMaxSpeed();
}

// Starts a shaft that stands still: the event is taken only by onStopState, which goes to moving_
// without a press of the pedal.
void CUpperShaftControlSWC::startFading() {
  speedLimit_ = static_cast<std::uint32_t>(fadingLimit_.startFading(static_cast<std::int32_t>(FadingSpeed)));
  SYM::takeTriggered<toStartFading_CUpperShaftControlSWC_Event>(*this);
}

// Sets the same limit as startFading, but for a shaft already running: onSpeed answers the event,
// while at a standstill just the limit changes.
void CUpperShaftControlSWC::activateFading() {
  speedLimit_ = static_cast<std::uint32_t>(fadingLimit_.startFading(static_cast<std::int32_t>(FadingSpeed)));
  onChangeMaxSpeed();
}

// A soft stop is a plain one here.
void CUpperShaftControlSWC::stopBottom(bool) {
  // Stored first, so that the window is already chosen when the event takes the machine to
  // posSWC_.
  stopWindow_ = kNeedleStopBottom;
  onStop();
}

void CUpperShaftControlSWC::stopPreselected(bool) {
  // The preselection is read at the moment of the request; a later change of the setting does not
  // alter this stop.
  stopWindow_ = isNeedleStopUp() ? kNeedleStopTop : kNeedleStopBottom;
  onStop();
}

void CUpperShaftControlSWC::stopTop(bool) {
  stopWindow_ = kNeedleStopTop;
  onStop();
}

// ---------------------------------------------------------------- events

void CUpperShaftControlSWC::onKickbackPosition(bool inWindow) {
  if (inWindow) {
    SYM::takeTriggered<toKickBackNeedleUp_CUpperShaftControlSWC_Event>(*this);
  } else {
    SYM::takeTriggered<toKickBackNeedleDown_CUpperShaftControlSWC_Event>(*this);
  }
}

void CUpperShaftControlSWC::onChangeMaxSpeed() {
  SYM::takeTriggered<toChangeMaxSpeed_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onConditionsFailed() {
  SYM::takeTriggered<toConditionsFailed_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onConditionsOk() {
  SYM::takeTriggered<toConditionsOk_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onDisableStart() {
  SYM::takeTriggered<toDisableStart_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onEnableStart() {
  SYM::takeTriggered<toEnableStart_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onMSSAbort() { SYM::takeTriggered<toMSSAbort_CUpperShaftControlSWC_Event>(*this); }
void CUpperShaftControlSWC::onMSSChange() { SYM::takeTriggered<toMSSChange_CUpperShaftControlSWC_Event>(*this); }
void CUpperShaftControlSWC::onMSSKickback() {
  SYM::takeTriggered<toMSSKickback_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onMSSKickbackEnd() {
  SYM::takeTriggered<toMSSKickbackEnd_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onMSSStart() { SYM::takeTriggered<toMSSStart_CUpperShaftControlSWC_Event>(*this); }
void CUpperShaftControlSWC::onMSSStop() { SYM::takeTriggered<toMSSStop_CUpperShaftControlSWC_Event>(*this); }
void CUpperShaftControlSWC::onMSSStopNozero() {
  SYM::takeTriggered<toMSSStopNozero_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onPresserFootIsDown() {
  SYM::takeTriggered<toPresserFootIsDown_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onPresserFootIsUp() {
  SYM::takeTriggered<toPresserFootIsUp_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onScriptFailed() {
  SYM::takeTriggered<toScriptFailed_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onScriptOk() { SYM::takeTriggered<toScriptOk_CUpperShaftControlSWC_Event>(*this); }
void CUpperShaftControlSWC::onStartAccept() {
  SYM::takeTriggered<toStartAccept_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onStop() { SYM::takeTriggered<toStop_CUpperShaftControlSWC_Event>(*this); }
void CUpperShaftControlSWC::onUMSControlLost() {
  SYM::takeTriggered<toUMSControlLost_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onUMSResultSoftStop() {
  SYM::takeTriggered<toUMSResultSoftStop_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onUMSResultStart() {
  SYM::takeTriggered<toUMSResultStart_CUpperShaftControlSWC_Event>(*this);
}
void CUpperShaftControlSWC::onUMSResultStop() {
  SYM::takeTriggered<toUMSResultStop_CUpperShaftControlSWC_Event>(*this);
}

// ---------------------------------------------------------------- speeds

bool CUpperShaftControlSWC::hasMaxSpeed() const {
  // Tests whether a value was published, not its size, so a published limit of 0 counts as
  // present.
  return lastPublishedSpeed(PARI::SEW_SPEED_LIMIT) || lastPublishedSpeed(PARI::VYX_SPEED_LIMIT);
}

// Gives the lowest of the published limits: 900 and 600 give 600, 900 alone gives 900. With none
// published the result is 0, which looks like a real limit, so callers need hasMaxSpeed to tell
// the two apart.
std::uint32_t CUpperShaftControlSWC::getMaxSpeed() {
  bool found = false;
  std::uint32_t most = 0;
  for (const std::int32_t id : {PARI::SEW_SPEED_LIMIT, PARI::VYX_SPEED_LIMIT}) {
    const std::optional<std::uint32_t> limit = lastPublishedSpeed(id);
    if (!limit) continue;
    // The first limit is taken as it is, because a minimum with the starting 0 would stay 0.
    most = found ? std::min(most, *limit) : *limit;
    found = true;
  }
  return most;
}

// Starts from the base's speed and only ever lowers it: 800 with published limits of 1000 and 650
// gives 650. A limit that has not been published is skipped.
std::uint32_t CUpperShaftControlSWC::getMSSSpeed() {
  std::uint32_t speed = CUpperShaftControl::getMSSSpeed();
  for (const std::int32_t id : {PARI::SEW_MAX_SPEED, PARI::VYX_PRESSER_FOOT_SPEED_MAX}) {
    if (const std::optional<std::uint32_t> limit = lastPublishedSpeed(id)) speed = std::min(speed, *limit);
  }
  return speed;
}

void CUpperShaftControlSWC::setSpeedLimit(std::uint32_t rpm) {
  // fadingLimit_ has the last word: speedLimit_ gets what setLimit returns, which need not be rpm.
  speedLimit_ = static_cast<std::uint32_t>(fadingLimit_.setLimit(static_cast<std::int32_t>(rpm)));
  onChangeMaxSpeed();
}

void CUpperShaftControlSWC::sendReady() { sendMSSResult(MSSI::eMSSResultEnabledWithStartKey); }

void CUpperShaftControlSWC::runAtSpeed(std::uint32_t rotations) {
  // A script can make the control before the owners published their limits.
  if (!hasMaxSpeed()) {
    // The request is dropped, not kept. The next toMSSChange or toChangeMaxSpeed in speed_ tries
    // again.
    traceLine(TCSI::eTraceError, kNoSpeedLimitText);
    return;
  }
  CUpperShaftControl::runAtSpeed(rotations);
}

void CUpperShaftControlSWC::onCMsgMSSToggleStopPosition(MSSI::CMsgMSSToggleStopPosition&) {
  requestOtherNeedleStop(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP);
}

// ---------------------------------------------------------------- states

const char* CUpperShaftControlSWC::getActiveLeafName() const noexcept {
  return activeLeafName({&init_, &mssFailed_, &stopZero_, &stopNoZero_, &runScript_, &checkStartConditions_,
                         &speed_, &posSWC_, &posMSS_, &posCondFailed_, &waitCond_, &posCond_, &waitPos_, &waitEnd_,
                         &runkickback_, &kbConditionsRunScript_, &checkKickbackConditions_, &controlLost_});
}

void CUpperShaftControlSWC::enterInit() {
  showLeds(eLedsInhibit);
  traceLine(TCSI::eTraceInfo, "Start USC");
}

// The script's result is dropped and onStopState takes no script event, so a new start need not
// wait for the stop script to end.
void CUpperShaftControlSWC::enterStop() {
  showLeds(eLedsReady);
  (void)runStopScript();
}

// The choice has a side effect: asking already starts the script. If it does not start, no script
// event would come to end runScript_, so the conditions are checked directly.
oxf::OMState& CUpperShaftControlSWC::chooseCheckCondition() {
  if (runStartScript()) return runScript_;
  return checkStartConditions_;
}

oxf::OMState& CUpperShaftControlSWC::chooseKbConditions() {
  if (runKickbackScript()) return kbConditionsRunScript_;
  return checkKickbackConditions_;
}

void CUpperShaftControlSWC::enterWaitCond() { waitCond_.scheduleTimeout(kWaitMs); }
void CUpperShaftControlSWC::enterWaitEnd() { waitEnd_.scheduleTimeout(kWaitMs); }

// The position is watched only while waitPos_ is active, as no other handler takes the kickback
// events. Without a kickbackPosition_ nothing is watched and exitWaitPos has nothing to undo.
void CUpperShaftControlSWC::enterWaitPos() {
  if (kickbackPosition_ != nullptr) kickbackPosition_->watch(this);
}

void CUpperShaftControlSWC::exitWaitPos() {
  if (kickbackPosition_ != nullptr) kickbackPosition_->stopWatching();
}

// As long as no stop request has come from the foot control, active_ is not entered and a start
// request finds no handler.
oxf::TakeEventStatus CUpperShaftControlSWC::onInit(oxf::OMEvent& ev) {
  if (is<toMSSAbort_CUpperShaftControlSWC_Event>(ev)) {
    return transition(mssFailed_, [] { traceLine(TCSI::eTraceWarning, "could not start MSS"); });
  }
  if (is<toMSSStop_CUpperShaftControlSWC_Event>(ev)) return transition(active_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onStopState(oxf::OMEvent& ev) {
  if (is<toMSSStart_CUpperShaftControlSWC_Event>(ev)) {
    // A start by pedal is reported to the foot control, one by fading is not. Both give up the run
    // condition set first; it is asserted again when the start conditions have passed.
    return transition(moving_, [this] {
      sendMSSResult(MSSI::eMSSResultStarted);
      ignoreRunCondition();
    });
  }
  if (is<toStartFading_CUpperShaftControlSWC_Event>(ev)) {
    return transition(moving_, [this] { ignoreRunCondition(); });
  }
  if (is<toMSSKickback_CUpperShaftControlSWC_Event>(ev)) return transition(kickback_);
  return oxf::eEventNotConsumed;
}

// Catches what the inner states leave over. A stop result, for example, is taken by onPosMSS for
// its own target and otherwise leads from here to stop_.
oxf::TakeEventStatus CUpperShaftControlSWC::onMoving(oxf::OMEvent& ev) {
  if (is<toUMSControlLost_CUpperShaftControlSWC_Event>(ev)) return transition(controlLost_);
  if (is<toConditionsFailed_CUpperShaftControlSWC_Event>(ev)) return transition(stop_);
  if (is<toUMSResultStop_CUpperShaftControlSWC_Event>(ev)) return transition(stop_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onCheckCondition(oxf::OMEvent& ev) {
  // The shaft has not been given a speed yet, so either stop goes directly to stop_ without
  // positioning the needle.
  if (is<toMSSStop_CUpperShaftControlSWC_Event>(ev) || is<toStop_CUpperShaftControlSWC_Event>(ev)) {
    return transition(stop_);
  }
  if (is<toConditionsOk_CUpperShaftControlSWC_Event>(ev)) {
    return transition(speed_, [this] { checkAndAssertRunCondition(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onRunScript(oxf::OMEvent& ev) {
  // A failing script counts as a passed one.
  if (is<toScriptFailed_CUpperShaftControlSWC_Event>(ev) || is<toScriptOk_CUpperShaftControlSWC_Event>(ev)) {
    return transition(checkStartConditions_);
  }
  return oxf::eEventNotConsumed;
}

// With the flag off the event stays unconsumed, and the enclosing states decide on it.
oxf::TakeEventStatus CUpperShaftControlSWC::onRunConditionFailed() {
  if (StopImmediateAtConditionFailed) return transition(posCondFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onSpeed(oxf::OMEvent& ev) {
  // Both speed events are consumed without a transition, so speed_ is not left and entered again
  // at every change of the pedal; they differ in the argument to runAtSpeed.
  if (is<toMSSChange_CUpperShaftControlSWC_Event>(ev)) {
    runAtSpeed(1);
    return oxf::eEventConsumed;
  }
  if (is<toChangeMaxSpeed_CUpperShaftControlSWC_Event>(ev)) {
    runAtSpeed(0);
    return oxf::eEventConsumed;
  }
  if (is<toConditionsFailed_CUpperShaftControlSWC_Event>(ev)) {
    // Without the immediate stop, a failed condition is handled like a requested stop and still
    // positions the needle.
    return StopImmediateAtConditionFailed ? transition(posCondFailed_) : transition(posSWC_);
  }
  // The two stops need different states: posMSS_ returns to speed_ when the pedal changes again,
  // while posSWC_ does not take that event.
  if (is<toMSSStop_CUpperShaftControlSWC_Event>(ev)) return transition(posMSS_);
  if (is<toStop_CUpperShaftControlSWC_Event>(ev)) return transition(posSWC_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onPosSWC(oxf::OMEvent& ev) {
  if (is<toConditionsFailed_CUpperShaftControlSWC_Event>(ev)) return onRunConditionFailed();
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onPosMSS(oxf::OMEvent& ev) {
  if (is<toMSSChange_CUpperShaftControlSWC_Event>(ev)) return transition(speed_);
  if (is<toConditionsFailed_CUpperShaftControlSWC_Event>(ev)) return onRunConditionFailed();
  if (is<toUMSResultStop_CUpperShaftControlSWC_Event>(ev)) {
    // The foot control's own stop ends in stopNoZero_ with a result of its own, in place of the
    // plain move to stop_ in onMoving.
    return transition(stopNoZero_, [this] { sendMSSResult(MSSI::eMSSResultStoppedNoZero); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onPosCondFailed(oxf::OMEvent& ev) {
  // Already on the way out: taken and dropped.
  if (is<toConditionsFailed_CUpperShaftControlSWC_Event>(ev)) return oxf::eEventConsumed;
  // The failed condition stops the shaft in two steps: first the soft stop, then, after kWaitMs in
  // waitCond_, the positioning in posCond_.
  if (is<toUMSResultSoftStop_CUpperShaftControlSWC_Event>(ev)) return transition(waitCond_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onWaitCond(oxf::OMEvent& ev) {
  if (waitCond_.isTimeout(ev)) return transition(posCond_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onKickback(oxf::OMEvent& ev) {
  if (is<toConditionsFailed_CUpperShaftControlSWC_Event>(ev)) {
    return transition(stop_, [this] { moveToBigWindow(false); });
  }
  if (is<toUMSResultStop_CUpperShaftControlSWC_Event>(ev)) {
    // The foot control's request as its channel last delivered it.
    const bool stillKicking =
        MSSI::CMsgMSSSet::getLastState() == MSSI::eMSSKickback && MSSI::CMsgMSSSet::getLastValue() == 1;
    // With the last state eMSSKickback and value 1 the kickback stays active and the stop result
    // is left unconsumed. Value 0, or another state, ends it.
    if (!stillKicking) return transition(stop_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onWaitPos(oxf::OMEvent& ev) {
  if (is<toKickBackNeedleUp_CUpperShaftControlSWC_Event>(ev)) {
    // This way sends the move without the condition check or the assertion that onKbConditions
    // makes.
    return transition(runkickback_, [this] { moveToKickbackPosition(); });
  }
  if (is<toKickBackNeedleDown_CUpperShaftControlSWC_Event>(ev)) return transition(kbConditions_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onKbConditions(oxf::OMEvent& ev) {
  if (is<toConditionsOk_CUpperShaftControlSWC_Event>(ev)) {
    return transition(runkickback_, [this] {
      // The set is asserted before the move, so it is already in force when the shaft starts.
      checkAndAssertKickbackCondition();
      moveToKickbackPosition();
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControlSWC::onKbRunScript(oxf::OMEvent& ev) {
  // As with the start script, a failure does not hold up the sequence; the conditions are checked
  // either way.
  if (is<toScriptFailed_CUpperShaftControlSWC_Event>(ev) || is<toScriptOk_CUpperShaftControlSWC_Event>(ev)) {
    return transition(checkKickbackConditions_);
  }
  return oxf::eEventNotConsumed;
}

// Waits for no event, because the transitions into runkickback_ have already sent the move.
oxf::TakeEventStatus CUpperShaftControlSWC::completeRunKickback() { return transition(waitEnd_); }

oxf::TakeEventStatus CUpperShaftControlSWC::onWaitEnd(oxf::OMEvent& ev) {
  // The foot control learns of the end of the kickback only after the wait of kWaitMs.
  if (waitEnd_.isTimeout(ev)) {
    return transition(stop_, [this] {
      sendMSSResult(MSSI::eMSSResultStopped);
      showLeds(eLedsReady);
    });
  }
  return oxf::eEventNotConsumed;
}

// Takes the drive's stop result but no start request, so a new run has to go through stop_.
oxf::TakeEventStatus CUpperShaftControlSWC::onControlLost(oxf::OMEvent& ev) {
  if (is<toUMSResultStop_CUpperShaftControlSWC_Event>(ev)) return transition(stop_);
  return oxf::eEventNotConsumed;
}

}  // namespace USC
