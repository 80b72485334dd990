/*
 * Turns sewing requests for start, stop, speed and kickback into moves of the main drive and
 * reports how they end. An MSS request is stored first and then handed to one input method; the
 * helpers for speeds, moves, scripts, condition sets and LEDs are the steps such inputs can use.
 * `sendMove` records the id of the move, and `onCMsgUMSResult` compares drive results with it.
 * Those results also feed the nested state machine, which reports changes between running, soft
 * stop and stop. `createCompanions` has to run first, since without it results reach no observer
 * and the kickback window counts as left.
 */
#include "shaftcontrol/usc/upper_shaft_control.h"

#include <algorithm>
#include <array>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "shaftcontrol/usc/check_kickback_position.h"
#include "shaftcontrol/usc/usc_trace.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace USC {
namespace {

constexpr const char* kUpperShaftControlSource = "usc/defaultconfig/cuppershaftcontrol";

// The speed-limit parameters whose changes the control follows, in the order
// it subscribes them.
constexpr std::array<std::int32_t, 5> kSpeedLimitIds = {PARI::SEW_MAX_SPEED, PARI::SEW_SPEED_LIMIT,
                                                        PARI::VYX_SPEED_LIMIT, PARI::EBY_SPEED_LIMIT,
                                                        PARI::VYX_PRESSER_FOOT_SPEED_MAX};

// One slot shared by all controls, created on first use. It is empty until a constructor fills it,
// and after `releaseParameterSet` the next constructor loads the set anew.
std::unique_ptr<PARI::CPublicParamSetPacker>& parameterSet() {
  static std::unique_ptr<PARI::CPublicParamSetPacker> set;
  return set;
}

template <class T>
void describeValue(SERI::ISerContext& context, const char* name, T& member) {
  // The attribute gets the member's address, so the context works on the member itself and not on
  // a copy.
  SERI::CSimpleAttribute<T> attribute(name, &member);
  context.addSimple(attribute);
}

// Loads the script into a new executer on the calling thread; null (the
// executer ended) when it does not load.
CMDI::CCmdExecuter* loadScript(const char* name) {
  auto* executer = new CMDI::CCmdExecuter();
  if (executer->loadScript(name)) return executer;
  executer->terminate();
  return nullptr;
}

// True means the script was handed to the executer, whatever `execute` returned. False means there
// was no executer, for instance because the script did not load, and then no callback will follow.
bool runScript(CMDI::CCmdExecuter* executer, CMDI::CCmdExecuter::ICmdExecuterCB* callback) {
  if (executer == nullptr) return false;
  (void)executer->execute(callback, false);
  return true;
}

// Takes the pointer by reference and clears it, so ending a script twice, or one that never
// loaded, does nothing.
void endScript(CMDI::CCmdExecuter*& executer) {
  if (executer != nullptr) executer->terminate();
  executer = nullptr;
}

}  // namespace

// An empty result keeps "nothing published yet" apart from a published speed of 0.
std::optional<std::uint32_t> lastPublishedSpeed(std::int32_t id) {
  const std::optional<std::int32_t> speed = PARI::getLastPublishedLong(id);
  if (!speed) return std::nullopt;
  return static_cast<std::uint32_t>(*speed);
}

// Null until a control has been constructed, and again after `releaseParameterSet`. The slot keeps
// ownership, so callers must not delete the set or keep the pointer past its release.
PARI::CPublicParamSetPacker* getParameterSet() noexcept { return parameterSet().get(); }

namespace detail {
void releaseParameterSet() { parameterSet().reset(); }
}  // namespace detail

void SUpperShaftControlValues::describeValues(SERI::ISerContext& context) {
  describeValue(context, "MinMSSSpeed", MinMSSSpeed);
  describeValue(context, "PosSpeed", PosSpeed);
  describeValue(context, "FadingSpeed", FadingSpeed);
  describeValue(context, "WaitStartMs", WaitStartMs);
  describeValue(context, "StopImmediateAtConditionFailed", StopImmediateAtConditionFailed);
}

// ---------------------------------------------------------------- life

CUpperShaftControl::CUpperShaftControl() {
  // The first control loads the set and later ones find it in place. The result of the load is
  // dropped; if the set lacks the needle-stop parameter, `isNeedleStopUp` falls back to the last
  // published one.
  if (parameterSet() == nullptr) {
    parameterSet() = std::make_unique<PARI::CPublicParamSetPacker>(kParameterSetName);
    (void)parameterSet()->load();
  }
  // Missing configuration leaves the defaults.
  if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance(); persistence != nullptr) {
    (void)persistence->loadObject(*this, kClassName);
  }
  // `onMessage` tests against this same list, so an id added to `kSpeedLimitIds` is both
  // subscribed and acted on.
  for (const std::int32_t id : kSpeedLimitIds) setParamFilter(id, true);
  showLeds(eLedsInhibit);
  (void)CMsgCCVConditionItemStateChangedSender::send(kConditionItemFalse, false, false);
}

CUpperShaftControl::~CUpperShaftControl() {
  // Lifts the drive's start lock only if this control set it; otherwise the drive would stay
  // locked after the control is gone.
  if (startDisabled_) (void)CMsgUMSDisableStartSender::send(false);
  showLeds(eLedsInhibit);
  sendMSSResult(MSSI::eMSSResultDisabled);
  ignoreRunCondition();
  // Both companions hold a plain pointer to this control, so they go while its members still
  // exist.
  kickbackPosition_.reset();
  machineStateObserver_.reset();
  // The scripts were started with this control as their callback, so they must end before it
  // disappears.
  endScript(stopScript_);
  endScript(startScript_);
  endScript(kickbackScript_);
  endScript(resumeScript_);
}

void CUpperShaftControl::createCompanions(oxf::OMThread* thread) {
  kickbackPosition_ = std::make_unique<CCheckKickbackPosition>();
  machineStateObserver_ = std::make_unique<CMachineStateObserver>(this, thread);
}

// The input stubs below pass their own `__LINE__`, so the reported line tells which input arrived
// without being handled.
void CUpperShaftControl::notTaken(int line) { TCSI::assertionFailed(kUpperShaftControlSource, line); }

void CUpperShaftControl::traceIgnored(const char* operation) {
  if (!TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceInfo)) return;
  TCSI::openTraceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString(operation)
      .writeCString(" ignored");
}

// The first match in list order wins. Active composite states are passed over because a state
// inside them is the one worth naming; the result is an empty string, never null, when nothing
// matches.
const char* CUpperShaftControl::activeLeafName(std::initializer_list<const oxf::OMState*> states) noexcept {
  for (const oxf::OMState* state : states) {
    if (state->isActive() && !state->isComposite()) return state->getName();
  }
  return "";
}

// ---------------------------------------------------------------- interface

void CUpperShaftControl::disableStart() {
  // The drive is told only when the lock changes, so repeated calls send one message. The LEDs are
  // set each time, since another step may have changed them in between.
  if (!startDisabled_) (void)CMsgUMSDisableStartSender::send(true);
  startDisabled_ = true;
  showLeds(eLedsInhibit);
}

// Counterpart of `disableStart`: the lock is a flag and not a count, so one call lifts it however
// often it was set.
void CUpperShaftControl::enableStart() {
  if (startDisabled_) (void)CMsgUMSDisableStartSender::send(false);
  startDisabled_ = false;
  showLeds(eLedsReady);
}

void CUpperShaftControl::unregisterStartedCB(USCI::IUpperShaftControlCB* callback) {
  // Clears the slot only for the callback that holds it, so a late call from an earlier holder
  // does not remove its successor.
  if (startedCB_ == callback) startedCB_ = nullptr;
}

void CUpperShaftControl::unregisterStoppedCB(USCI::IUpperShaftControlCB* callback) {
  if (stoppedCB_ == callback) stoppedCB_ = nullptr;
}

void CUpperShaftControl::setMaxSpeed(std::uint32_t rpm) {
  maxSpeed_ = rpm;
  setSpeedLimit(rpm);
}

// ---------------------------------------------------------------- the variants' inputs

void CUpperShaftControl::onKickbackPosition(bool) { notTaken(__LINE__); }
void CUpperShaftControl::onChangeMaxSpeed() { notTaken(__LINE__); }
void CUpperShaftControl::onConditionsFailed() { notTaken(__LINE__); }
void CUpperShaftControl::onConditionsOk() { notTaken(__LINE__); }
void CUpperShaftControl::onDisableStart() { notTaken(__LINE__); }
void CUpperShaftControl::onEnableStart() { notTaken(__LINE__); }
void CUpperShaftControl::onMSSAbort() { notTaken(__LINE__); }
void CUpperShaftControl::onMSSChange() { notTaken(__LINE__); }
// Unlike the neighbouring stubs this one answers the request, with the state "stopped", so the
// sender of a kickback request gets a result.
void CUpperShaftControl::onMSSKickback() { sendMSSResult(MSSI::eMSSResultStopped); }
void CUpperShaftControl::onMSSStart() { notTaken(__LINE__); }
void CUpperShaftControl::onMSSStop() { notTaken(__LINE__); }
void CUpperShaftControl::onMSSStopNozero() { notTaken(__LINE__); }
void CUpperShaftControl::onPresserFootIsDown() { notTaken(__LINE__); }
void CUpperShaftControl::onPresserFootIsUp() { notTaken(__LINE__); }
void CUpperShaftControl::onStartAccept() { notTaken(__LINE__); }
void CUpperShaftControl::onStop() { notTaken(__LINE__); }
void CUpperShaftControl::onTimerReceived() { notTaken(__LINE__); }
void CUpperShaftControl::onUMSResultSoftStop() { notTaken(__LINE__); }
void CUpperShaftControl::onUMSResultStart() { notTaken(__LINE__); }
void CUpperShaftControl::onUMSResultStop() { notTaken(__LINE__); }

// ---------------------------------------------------------------- speeds

std::uint32_t CUpperShaftControl::getMSSSpeed() {
  // Maps the request value linearly onto the range from `MinMSSSpeed` to the maximum. With a
  // minimum of 100, a maximum of 1000 and a value of 50 this gives 900 * 50 / 100 + 100 = 550.
  // Multiplying before dividing matters, because 50 / 100 alone would be 0 in integers.
  return (getMaxSpeed() - MinMSSSpeed) * mssValue_ / 100U + MinMSSSpeed;
}

void CUpperShaftControl::setSpeedLimit(std::uint32_t rpm) {
  // Kept before the limit is overwritten, because the test at the end compares against it.
  const std::uint32_t oldLimit = speedLimit_;
  std::uint32_t speed = getMSSSpeed();
  const std::uint32_t most = getMaxSpeed();
  speedLimit_ = std::min(rpm, most);
  speed = std::min(speed, speedLimit_);
  // A change is announced when the shaft now runs too fast, or when the wish was held back by the
  // old limit and may rise. With a wish of 900 and a limit and current speed of 600, a new limit
  // of 500 reports because 600 > 500, and one of 800 because 800 > 600. With a wish and current
  // speed of 500, going from 600 to 800 reports nothing.
  if (currentSpeed_ > speedLimit_ || speed > oldLimit) onChangeMaxSpeed();
}

// ---------------------------------------------------------------- moves

std::uint32_t CUpperShaftControl::sendMove(const std::string& window, bool softStop, std::int32_t direction,
                                           std::uint32_t rotations, std::uint32_t speed) {
  const std::uint32_t id = CMsgUMSMoveToWindowSender::send(window, softStop, direction, rotations, speed);
  // `onCMsgUMSResult` recognises the control's own move by this id, so a move sent without this
  // method would not be matched as its own.
  lastMoveId_ = static_cast<std::int32_t>(id);
  return id;
}

void CUpperShaftControl::runAtSpeed(std::uint32_t rotations) {
  // Remembered as well as sent, because `setSpeedLimit` compares it with a new limit to decide
  // whether the running move is too fast.
  currentSpeed_ = std::min(getMSSSpeed(), speedLimit_);
  (void)sendMove(kNoWindow, false, 1, rotations, currentSpeed_);
}

void CUpperShaftControl::moveToStopPosition(bool fromParameter) {
  // Without `fromParameter` the window chosen earlier is used again, for example the top one left
  // by `moveToBigWindow`.
  if (fromParameter) stopWindow_ = isNeedleStopUp() ? kNeedleStopTop : kNeedleStopBottom;
  currentSpeed_ = PosSpeed;
  (void)sendMove(stopWindow_, false, 1, 1, currentSpeed_);
}

void CUpperShaftControl::moveToKickbackPosition() {
  // Inside the kickback window the move goes on to the top stop, otherwise to the bottom one.
  // Without the companion the shaft counts as outside.
  const bool inside = kickbackPosition_ != nullptr && kickbackPosition_->isInWindow();
  (void)sendMove(inside ? kNeedleStopTop : kNeedleStopBottom, false, 1, 0, PosSpeed);
}

void CUpperShaftControl::moveToTopSlow() {
  currentSpeed_ = PosSpeed;
  (void)sendMove(kNeedleStopTop, false, 0, 0, kSlowTopSpeed);
}

void CUpperShaftControl::moveToBigWindow(bool) {
  // Only prepares the stop position: this move goes to the big window, and a later
  // `moveToStopPosition(false)` then ends at the top.
  stopWindow_ = kNeedleStopTop;
  currentSpeed_ = PosSpeed;
  (void)sendMove(kBigWindow, false, 0, 0, PosSpeed);
}

void CUpperShaftControl::sendReady() { sendMSSResult(MSSI::eMSSResultEnabled); }

// ---------------------------------------------------------------- shared steps

void CUpperShaftControl::sendMSSResult(std::int32_t state) { (void)CMsgMSSResultSender::send(mssRequestId_, state); }

void CUpperShaftControl::showLeds(ELedPattern pattern) {
  struct SPattern {
    std::array<std::pair<std::int32_t, bool>, 3> leds;
  };
  // The pattern's value is the row index, so the rows must stay in the order of `ELedPattern`.
  // Each row sets all three LEDs, so nothing from the previous pattern stays lit.
  static constexpr std::array<SPattern, 4> kPatterns = {{
      {{{{kLed3, true}, {kLed4, false}, {kLed5, false}}}},   // inhibit
      {{{{kLed3, false}, {kLed5, false}, {kLed4, true}}}},   // ready
      {{{{kLed3, false}, {kLed4, false}, {kLed5, false}}}},  // running
      {{{{kLed3, false}, {kLed4, false}, {kLed5, true}}}},   // LED 5
  }};
  for (const auto& [led, on] : kPatterns[static_cast<std::size_t>(pattern)].leds) {
    (void)CMsgKICActivateLEDSender::send(led, on);
  }
}

// The answer comes through `onCMsgCCVConditionSetResult`, where the start set's name leads to
// `onConditionsOk` or `onConditionsFailed`.
void CUpperShaftControl::checkStartCondition() { (void)CMsgCCVCheckConditionSetSender::send(startCondition_, false); }
void CUpperShaftControl::checkAndAssertRunCondition() {
  (void)CMsgCCVCheckAndAssertConditionSetSender::send(runCondition_, false);
}
// Also called by the destructor, so that no run condition stays under watch for a control that no
// longer exists.
void CUpperShaftControl::ignoreRunCondition() { (void)CMsgCCVIgnoreConditionSetSender::send(runCondition_); }
void CUpperShaftControl::checkKickbackCondition() {
  (void)CMsgCCVCheckConditionSetSender::send(kickbackCondition_, false);
}
void CUpperShaftControl::checkAndAssertKickbackCondition() {
  (void)CMsgCCVCheckAndAssertConditionSetSender::send(kickbackCondition_, false);
}
void CUpperShaftControl::ignoreKickbackCondition() {
  (void)CMsgCCVIgnoreConditionSetSender::send(kickbackCondition_);
}

void CUpperShaftControl::loadStartScript() { startScript_ = loadScript(kStartScript); }
void CUpperShaftControl::loadStopScript() { stopScript_ = loadScript(kStopScript); }
void CUpperShaftControl::loadKickbackScript() { kickbackScript_ = loadScript(kKickbackScript); }
void CUpperShaftControl::loadResumeScript() { resumeScript_ = loadScript(kResumeScript); }
// Passes the control as the callback. The script must have been loaded before, otherwise the
// result is false and nothing runs; the three methods below work the same way.
bool CUpperShaftControl::runStartScript() { return runScript(startScript_, this); }
bool CUpperShaftControl::runStopScript() { return runScript(stopScript_, this); }
bool CUpperShaftControl::runKickbackScript() { return runScript(kickbackScript_, this); }
bool CUpperShaftControl::runResumeScript() { return runScript(resumeScript_, this); }

void CUpperShaftControl::notifyStarted() {
  // The registered callback hears of the change before the state message goes out; `notifyStopped`
  // keeps the same order.
  if (startedCB_ != nullptr) startedCB_->onMachineStarted();
  (void)CMsgUSCStateSender::send(true, false);
}

void CUpperShaftControl::notifyStopped(bool softStop) {
  if (stoppedCB_ != nullptr) stoppedCB_->onMachineStopped(softStop);
  (void)CMsgUSCStateSender::send(false, softStop);
}

void CUpperShaftControl::detachConditionResults() {
  // From here on `onCMsgCCVConditionSetResult` gets no more results, so neither condition input is
  // called from there. The qualified name picks this one among the control's receivers.
  CMsgCCVConditionSetResultReceiver::detachFromChannel();
}

void CUpperShaftControl::requestOtherNeedleStop(std::int32_t id) {
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(id);
  // An unpublished parameter or one without a value counts as "down", so the first request then
  // asks for "up".
  const bool up = !published.isNull() && !published->isValueNull(PARI::TEMP, true) &&
                  published->getValue(PARI::TEMP, true)->getBool();
  (void)CMsgPARChangeParameterSender::sendBool(id, !up);
}

bool CUpperShaftControl::isNeedleStopUp() const {
  PARI::TParameterConstPtr parameter;
  // The shared set takes precedence and the last published parameter is only the substitute.
  // Without a value in either the answer is false, which makes `moveToStopPosition` choose the
  // bottom stop.
  if (parameterSet() != nullptr) parameter = parameterSet()->getParameter(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP);
  if (parameter.isNull()) parameter = PARI::getLastParameterChanged(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP);
  if (parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)) return false;
  return parameter->getValue(PARI::TEMP, true)->getBool();
}

// ---------------------------------------------------------------- receivers

void CUpperShaftControl::onCMsgMSSSet(MSSI::CMsgMSSSet& message) {
  // All three fields are stored before the dispatch, because the inputs rely on them:
  // `sendMSSResult` answers with this id, and `getMSSSpeed` computes from the value.
  mssRequestId_ = static_cast<std::int32_t>(message.getSequenceNumber());
  mssState_ = message.getState();
  mssValue_ = message.getValue();
  switch (mssState_) {
    case MSSI::eMSSAbort:
      onMSSAbort();
      break;
    case MSSI::eMSSStop:
      onMSSStop();
      break;
    case MSSI::eMSSStart:
    case MSSI::eMSSStartByButton:
      onMSSStart();
      break;
    case MSSI::eMSSChange:
      onMSSChange();
      break;
    case MSSI::eMSSKickback:
      // One request state covers both ends of a kickback: a value other than 0 begins it, 0 ends
      // it.
      if (mssValue_ != 0) {
        onMSSKickback();
      } else {
        onMSSKickbackEnd();
      }
      break;
    case MSSI::eMSSStopNoZero:
      onMSSStopNozero();
      break;
    default:
      // No request: noted for whoever follows the control, nothing more.
      if (TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceInfo)) {
        TCSI::openTraceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
            ->writeCString("MSS State ignored: ")
            .writeLong(mssState_);
      }
      break;
  }
}

void CUpperShaftControl::observe(void (CMachineStateObserver::*event)()) {
  // Results that arrive before `createCompanions` are dropped here, so they cause no started or
  // stopped report.
  if (machineStateObserver_ != nullptr) (machineStateObserver_.get()->*event)();
}

void CUpperShaftControl::onCMsgUMSResult(UMSI::CMsgUMSResult& message) {
  const std::int32_t id = message.getId();
  const std::int32_t state = message.getState();
  const std::int32_t reason = message.getReason();
  // Soft stop and lost control are tested before the general case, which would otherwise take them
  // as plain stops. For both kinds of stop the control's own input runs before the observer, so
  // listeners hear of it after the control has reacted.
  if (id == lastMoveId_) {
    if (state == kDriveRunning) {
      observe(&CMachineStateObserver::toRun);
    } else if (state == kDriveStopped && reason == kReasonSoftStop) {
      onUMSResultSoftStop();
      observe(&CMachineStateObserver::toSoftStop);
    } else if (state == kDriveFailed && reason == kReasonControlLost) {
      onUMSControlLost();
    } else if (state == kDriveStopped || state == kDriveFailed) {
      onUMSResultStop();
      observe(&CMachineStateObserver::toStop);
    }
  }
  // A later move of somebody else ended with the shaft at rest.
  if (id > lastMoveId_ && state == kDriveStopped && reason != kReasonSoftStop) {
    // With 41 as the last own move, a stopped result for move 42 gets here and one for 40 does
    // not. A soft stop of a later move is left out too.
    onUMSResultStop();
    observe(&CMachineStateObserver::toStop);
  }
}

void CUpperShaftControl::onCMsgCCVConditionSetResult(CCVI::CMsgCCVConditionSetResult& message) {
  const std::string& name = message.getConditionName();
  // In this order: with equal start and run names a result is a start result.
  if (name == startCondition_ || name == kickbackCondition_ || name == kPaintToolCondition) {
    if (message.isOk()) {
      onConditionsOk();
    } else {
      onConditionsFailed();
    }
  } else if (name == runCondition_ && !message.isOk()) {
    // A run set that holds needs no reaction, so only its failure is passed on. Results under
    // other names are ignored.
    onConditionsFailed();
  }
}

void CUpperShaftControl::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull()) return;
  const std::int32_t id = parameter->getId();
  // The new value is not read here; the message only triggers a fresh look at the speed.
  // Subscribed ids outside the list have no effect.
  if (std::find(kSpeedLimitIds.begin(), kSpeedLimitIds.end(), id) != kSpeedLimitIds.end()) onChangeMaxSpeed();
}

void CUpperShaftControl::onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged& message) {
  // Any value other than 0 counts as a submode, so a change from one submode straight to another
  // calls `onEnterSubmode` again without a leave in between.
  if (message.getSubMode() != 0) {
    onEnterSubmode();
  } else {
    onLeaveSubmode();
  }
}

// ---------------------------------------------------------------- machine-state observer

CUpperShaftControl::CMachineStateObserver::CMachineStateObserver(CUpperShaftControl* control,
                                                                oxf::OMThread* thread)
    : OMReactive(thread), control_(control) {
  (void)startBehavior();
}

void CUpperShaftControl::CMachineStateObserver::toRun() {
  SYM::takeTriggered<toRun_CMachineStateObserver_Event>(*this);
}
void CUpperShaftControl::CMachineStateObserver::toSoftStop() {
  SYM::takeTriggered<toSoftStop_CMachineStateObserver_Event>(*this);
}
void CUpperShaftControl::CMachineStateObserver::toStop() {
  SYM::takeTriggered<toStop_CMachineStateObserver_Event>(*this);
}

oxf::TakeEventStatus CUpperShaftControl::CMachineStateObserver::onStop(oxf::OMEvent& ev) {
  // Only a run event leads out of this state. A stop result for a shaft already known to be at
  // rest is not consumed, so listeners do not get a second stopped report.
  if (ev.isTypeOf(toRun_CMachineStateObserver_Event::kId)) {
    return transition(run_, [this] { control_->notifyStarted(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControl::CMachineStateObserver::onRun(oxf::OMEvent& ev) {
  // A repeated run event is not consumed here, so a new move that follows while the shaft is
  // turning, such as a change of speed, does not report a second start.
  if (ev.isTypeOf(toSoftStop_CMachineStateObserver_Event::kId)) {
    return transition(softStop_, [this] { control_->notifyStopped(true); });
  }
  if (ev.isTypeOf(toStop_CMachineStateObserver_Event::kId)) {
    return transition(stop_, [this] { control_->notifyStopped(false); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftControl::CMachineStateObserver::onSoftStop(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toRun_CMachineStateObserver_Event::kId)) {
    return transition(run_, [this] { control_->notifyStarted(); });
  }
  // A soft stop can still turn into a full one. Listeners then get two reports, first with
  // `softStop` true and then with false.
  if (ev.isTypeOf(toStop_CMachineStateObserver_Event::kId)) {
    return transition(stop_, [this] { control_->notifyStopped(false); });
  }
  return oxf::eEventNotConsumed;
}

}  // namespace USC
