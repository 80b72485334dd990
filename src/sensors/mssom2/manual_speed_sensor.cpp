/*
 * Implements the reactions of a statechart that turns pedal, slider and button reports into drive
 * requests. A report first updates the stored pedal or slider value, then raises an event that the
 * active state takes at once; the reaction may compute a speed, send a request and change state.
 * The serial of the last request is kept, so that results coming back can be matched against it
 * before they raise events of their own. createObservers has to run first, then readConfiguration,
 * then initialize, because the later steps dereference the observers.
 */
#include "sensors/mssom2/manual_speed_sensor.h"

#include <array>
#include <utility>

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "platform/oxf/om_thread.h"
#include "sensors/mssom2/foot_control_observers.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace MSSOM2 {
namespace {

constexpr const char* kSource = "mssom2/defaultconfig/cmanualspeedsensor";

// The level is tested before a line is opened, so a disabled level writes nothing; the caller has
// built the text by then in either case.
void traceLine(std::int32_t level, const std::string& text) {
  if (!TCSI::isTraceEnabled(getTraceSource(), level)) return;
  TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeString(text);
}

// Binds a stored name to the address of the member, so the context works on the member itself. The
// attribute is a local and exists only during the addSimple call.
template <class T>
void describeValue(SERI::ISerContext& context, const char* name, T& member) {
  SERI::CSimpleAttribute<T> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

TCSI::CTraceSource& getTraceSource() {
  // A function-local static is constructed once, even if several threads make the first call
  // together.
  static TCSI::CTraceSource source("MSSOM2", TCSI::eTraceWarning);
  return source;
}

// ---------------------------------------------------------------- stored values

void SManualSpeedSensorValues::describeValues(SERI::ISerContext& context) {
  // These strings are the keys of the stored configuration. Renaming one here cuts it off from
  // values stored under the old key, whatever the member is called.
  describeValue(context, "IOPointFCConnect", IOPointFCConnect);
  describeValue(context, "IOPointFootControl", IOPointFootControl);
  describeValue(context, "WaitButtonStartMs", WaitButtonStartMs);
  describeValue(context, "WaitButtonStartEmbMs", WaitButtonStartEmbMs);
  describeValue(context, "WaitInactiveMs", WaitInactiveMs);
  describeValue(context, "PollingRateMs", PollingRateMs);
  describeValue(context, "WaitToggleStopMs", WaitToggleStopMs);
  describeValue(context, "KickBackKeyCode", KickBackKeyCode);
}

// Only the polling rate is checked; the other values are taken as they were read. With
// PollingRateMs 0 the result is false and the member holds 200 again, so the caller can go on with
// a usable rate and still report the problem.
bool SManualSpeedSensorValues::acceptValues() {
  if (PollingRateMs != 0) return true;
  // A fresh instance carries the in-class initialisers, which keeps the default in one place.
  const SManualSpeedSensorValues defaults;
  traceLine(TCSI::eTraceError, std::string(CManualSpeedSensor::kClassName) +
                                   ": PollingRateMs 0 cannot be used, it must be at least 1; the default " +
                                   std::to_string(defaults.PollingRateMs) + " is kept");
  PollingRateMs = defaults.PollingRateMs;
  return false;
}

// ---------------------------------------------------------------- helpers

class CManualSpeedSensor::CResultReceiver final : public MSSI::CMsgMSSResult::CMsgMSSResultReceiver {
 public:
  explicit CResultReceiver(CManualSpeedSensor& sensor) : sensor_(sensor) {}
  // Forwards the drive's answer to the sensor, which filters it by serial.
  void onCMsgMSSResult(MSSI::CMsgMSSResult& message) override { sensor_.onMSSResult(message); }

 private:
  CManualSpeedSensor& sensor_;
};

// Turns the expiry of the one-shot timer into the toTimeOut event. waitKickback_ and
// runConnectButtonPressed_ are the states that react to it.
class CManualSpeedSensor::CSensorTimer final : public MSGI::CMsgTimerReceiver {
 public:
  explicit CSensorTimer(CManualSpeedSensor& sensor) : sensor_(sensor) {}
  void onTimeout(MSGI::CMsgTimer& /*message*/) override { sensor_.toTimeOut(); }

 private:
  CManualSpeedSensor& sensor_;
};

// ---------------------------------------------------------------- sensor

CManualSpeedSensor::CManualSpeedSensor(oxf::OMThread* thread)
    : OMReactive(thread),
      results_(std::make_unique<CResultReceiver>(*this)),
      timer_(std::make_unique<CSensorTimer>(*this)) {}

// The timer goes first: its receiver refers to this sensor, and the states it would drive are
// declared after it and so destroyed before it.
CManualSpeedSensor::~CManualSpeedSensor() { timer_->stop(); }

void CManualSpeedSensor::createObservers() {
  oxf::OMThread* const thread = getReactiveThread();
  connect_ = std::make_unique<CFootControlConnectObserver>(this, thread);
  pedal_ = std::make_unique<CFootControlSensorObserver>(this, thread);
  // The two codes are the press and release codes that onVirtualFunction switches on; 30 and 31
  // below belong to the kickback button in the same way. Both places have to change together.
  startStopButton_ = std::make_unique<CVFMObserver>(32, 33, this, thread);
  slider_ = std::make_unique<CStartStopSensorObserver>(this, thread);
  kickbackButton_ = std::make_unique<CVFMObserver>(30, 31, this, thread);
  needleStop_ = std::make_unique<CChangeNeedleStopPosition>(this, thread);
}

bool CManualSpeedSensor::readConfiguration() {
  // Each load result is kept in its own variable and combined only at the end, so a failed load
  // does not keep the later ones from running.
  const bool calibration = calibration_.load();
  const bool pedal = pedal_->loadConfiguration();
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  const bool own = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!own) traceLine(TCSI::eTraceError, std::string(kClassName) + ": the configuration could not be read");
  // Has to come before the polling rate is handed on below, since it replaces a rate of 0 that the
  // observers would otherwise receive.
  const bool usable = acceptValues();
  connect_->resolveInput(IOPointFCConnect);
  pedal_->resolveInput(IOPointFootControl);
  connect_->setPollingRate(PollingRateMs);
  pedal_->setPollingRate(PollingRateMs);
  slider_->setPollingRate(PollingRateMs);
  needleStop_->setToggleDelay(WaitToggleStopMs);
  return calibration && pedal && own && usable;
}

void CManualSpeedSensor::initialize(SYMI::TConfirmationTokenPtr token) {
  connect_->initialize(token);
  pedal_->initialize(token);
  slider_->initialize(token);
  TCSI::assertThat(startBehavior(), kSource);
  TCSI::assertThat(needleStop_->startBehavior(), kSource);
  slider_->setCalibrationSet(&calibration_);
}

bool CManualSpeedSensor::startBehavior() {
  // Checked before the base class starts the statechart, so the start is not attempted before the
  // thread has been examined.
  TCSI::assertThat(getReactiveThread() != nullptr && getReactiveThread() != &oxf::OMThread::getMainThread(), kSource);
  return OMReactive::startBehavior();
}

// Walks the leaf states and returns the name of the first active one. A new leaf has to be added
// here and the array size raised with it; a size larger than the list would leave null pointers
// that the loop dereferences.
const char* CManualSpeedSensor::getActiveLeafName() const noexcept {
  for (const oxf::OMState* state : std::array<const oxf::OMState*, 22>{
           &inactive_, &start_, &waitStopConnect_, &disconnectedWaitStop_, &stop_, &buttonPressed_, &run_,
           &waitStop_, &kickback_, &waitNullpass_, &waitConnect_, &in_, &waitInactive_, &idle_, &waitKickback_,
           &sendKICKKeyCode_, &movingRun_, &movingWaitStop_, &waitStopFC_, &runConnectKickback_,
           &buttonPressedNoFunction_, &runConnectButtonPressed_}) {
    if (state->isActive()) return state->getName();
  }
  return "";
}

bool CManualSpeedSensor::isTimerArmed() const noexcept { return timer_->isArmed(); }

// --- calls of the observers ---

void CManualSpeedSensor::onFootControlConnected(bool connected) {
  if (connected) {
    // The event is taken inside this call, so the reaction runs before the stored pedal value is
    // replaced.
    toMSS_FC_Connect();
    footControlValue_ = pedalMinimum();
  } else {
    toMSS_FC_Disconnect();
    footControlValue_ = pedalMaximum();
  }
}

void CManualSpeedSensor::onFootControlSensor(std::uint32_t value, std::int32_t range) {
  // Value and range are stored before the event is raised, because the reactions read them:
  // computeSpeed uses the value and completeIn the range. They are also kept when the active state
  // ignores the event.
  footControlValue_ = value;
  footControlRange_ = range;
  switch (range) {
    case kRangeInactive:
      traceLine(TCSI::eTraceInfo, "FootControlSensor Inactive");
      toMSS_FC_Inactive();
      break;
    case kRangeBackward:
      traceLine(TCSI::eTraceInfo, "FootControlSensor Kickback");
      toMSS_FC_Kickback();
      break;
    case kRangeForward:
      traceLine(TCSI::eTraceInfo, "FootControlSensor Forward");
      toMSS_FC_Forward();
      break;
    case kRangeUndefined:
      traceLine(TCSI::eTraceInfo, "FootControlSensor Undefined");
      toMSS_FC_Undefined();
      break;
    default:
      break;
  }
}

void CManualSpeedSensor::onSliderChanged(std::uint32_t value) {
  // Stored even when the current state does not react, so the next start request uses the latest
  // slider position.
  sliderValue_ = value;
  toMSSSliderChange();
}

void CManualSpeedSensor::onVirtualFunction(std::int32_t code) {
  switch (code) {
    case 32:
      toMSSButtonPress();
      break;
    case 33:
      toMSSButtonRelease();
      break;
    case 30:
      // A press of the kickback button is a whole press and release here.
      toMSSKickbackButton();
      // The sensor has already taken its press here, and its release follows below within the same
      // call.
      needleStop_->toButtonPressed();
      toMSSKickbackButtonRelease();
      break;
    case 31:
      // The sensor took its own release with code 30, so code 31 concerns only the needle stop.
      needleStop_->toButtonReleased();
      break;
    default:
      break;
  }
}

void CManualSpeedSensor::onMSSResult(MSSI::CMsgMSSResult& result) {
  const std::int32_t state = result.getState();
  // Movement results count only up to the last kept serial. With 10 kept, results for 9 and 10 are
  // taken and one for 11 is passed over.
  if (lastRequestSerial_ >= result.getId()) {
    // Set before the events are raised; chooseDisconnectedDefault later reads it to decide whether
    // the drive still has to come to a stop.
    lastResultState_ = state;
    switch (state) {
      case MSSI::eMSSResultAborted:
        toMSSResultAbort();
        break;
      case MSSI::eMSSResultStopped:
        toMSSResultStop();
        break;
      case MSSI::eMSSResultStarted:
      case MSSI::eMSSResultStartedByButton:
        toMSSResultStart();
        break;
      case MSSI::eMSSResultStoppedNoZero:
        toMSSResultStopNozero();
        break;
      default:
        break;
    }
  }
  // Enabling and disabling stand outside the serial test, so they work whatever id the result
  // carries. A plain enable leaves startKeyEnabled_ as it was, while the other two set it before
  // raising their event.
  if (state == MSSI::eMSSResultEnabled) {
    toMSSStart();
  } else if (state == MSSI::eMSSResultEnabledWithStartKey) {
    startKeyEnabled_ = true;
    toMSSStart();
  } else if (state == MSSI::eMSSResultDisabled) {
    startKeyEnabled_ = false;
    toMSSStop();
  }
}

// --- triggered operations ---

void CManualSpeedSensor::toMSSButtonPress() { SYM::takeTriggered<toMSSButtonPress_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSSButtonRelease() { SYM::takeTriggered<toMSSButtonRelease_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSSKickbackButton() { SYM::takeTriggered<toMSSKickbackButton_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSSKickbackButtonRelease() {
  SYM::takeTriggered<toMSSKickbackButtonRelease_CManualSpeedSensor_Event>(*this);
}
void CManualSpeedSensor::toMSSResultAbort() { SYM::takeTriggered<toMSSResultAbort_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSSResultStart() { SYM::takeTriggered<toMSSResultStart_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSSResultStop() { SYM::takeTriggered<toMSSResultStop_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSSResultStopNozero() { SYM::takeTriggered<toMSSResultStopNozero_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSSSliderChange() { SYM::takeTriggered<toMSSSliderChange_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSSStart() { SYM::takeTriggered<toMSSStart_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSSStop() { SYM::takeTriggered<toMSSStop_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSS_FC_Connect() { SYM::takeTriggered<toMSS_FC_Connect_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSS_FC_Disconnect() { SYM::takeTriggered<toMSS_FC_Disconnect_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSS_FC_Forward() { SYM::takeTriggered<toMSS_FC_Forward_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSS_FC_Inactive() { SYM::takeTriggered<toMSS_FC_Inactive_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSS_FC_Kickback() { SYM::takeTriggered<toMSS_FC_Kickback_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toMSS_FC_Undefined() { SYM::takeTriggered<toMSS_FC_Undefined_CManualSpeedSensor_Event>(*this); }
void CManualSpeedSensor::toTimeOut() { SYM::takeTriggered<toTimeOut_CManualSpeedSensor_Event>(*this); }

// --- requests ---

std::uint32_t CManualSpeedSensor::pedalMaximum() const { return pedal_->getRangeMax(); }
std::uint32_t CManualSpeedSensor::pedalMinimum() const { return pedal_->getRangeMin(); }

// Scales slider times pedal to a percentage of the full range, dropping the fraction. With pedal 0
// to 1000 and slider 0 to 200, a pedal at 500 and a slider at 100 give 100 * 500 * 100 / 200000 =
// 25. The products are formed in 64 bits, since two 32-bit factors can exceed 32 bits.
void CManualSpeedSensor::computeSpeed() {
  const std::uint64_t divisor =
      std::uint64_t{pedalMaximum()} * slider_->getRangeMax() - std::uint64_t{pedalMinimum()} * slider_->getRangeMin();
  if (divisor == 0) {
    traceLine(TCSI::eTraceWarning, "computeSpeed: the ranges of pedal and slider give no speed; speed 0");
    speed_ = 0;
    return;
  }
  speed_ = static_cast<std::uint32_t>(std::uint64_t{sliderValue_} * footControlValue_ * 100 / divisor);
}

// Sets the limit that onMSSResult compares against. 0 is the value before the first request, so a
// serial of 0 is caught by the assertion.
void CManualSpeedSensor::keepSerial(std::uint32_t serial) {
  lastRequestSerial_ = static_cast<std::int32_t>(serial);
  TCSI::assertThat(lastRequestSerial_ != 0, kSource);
}

void CManualSpeedSensor::sendStop() {
  // Clearing the speed also matters for a later sendSpeedChange: a pedal pressed again then
  // differs from 0 and leads to a request.
  speed_ = 0;
  keepSerial(requests_.send(MSSI::eMSSStop, 0));
}

void CManualSpeedSensor::sendStart(bool byButton) {
  computeSpeed();
  keepSerial(requests_.send(byButton ? MSSI::eMSSStartByButton : MSSI::eMSSStart, speed_));
}

// Sends a request only when the computed speed really changed, so reports that round to the same
// speed cause no traffic to the drive.
void CManualSpeedSensor::sendSpeedChange() {
  const std::uint32_t before = speed_;
  computeSpeed();
  if (speed_ != before) {
    keepSerial(requests_.send(MSSI::eMSSChange, speed_));
  } else {
    // Nothing was sent, so the old serial stays; this only repeats the check that it is not 0.
    keepSerial(static_cast<std::uint32_t>(lastRequestSerial_));
  }
}

void CManualSpeedSensor::sendKickbackStart() {
  speed_ = 1;
  keepSerial(requests_.send(MSSI::eMSSKickback, 1));
}

void CManualSpeedSensor::sendKickbackEnd() {
  speed_ = 0;
  keepSerial(requests_.send(MSSI::eMSSKickback, 0));
}

// The serial is not kept, so results are still compared with the request before the abort.
void CManualSpeedSensor::sendAbort() { (void)requests_.send(MSSI::eMSSAbort, speed_); }

void CManualSpeedSensor::pressKickBackKey() {
  (void)keys_.send(static_cast<std::int32_t>(KickBackKeyCode), true);
}

void CManualSpeedSensor::releaseKickBackKey() {
  (void)keys_.send(static_cast<std::int32_t>(KickBackKeyCode), false);
}

// The mode is looked up at each press, so a mode change takes effect with the next one. With the
// defaults the button has to be held for 200 ms in embroidery and 2000 ms otherwise.
std::uint32_t CManualSpeedSensor::buttonStartDelay() const {
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
  return runMode == MACI::CMsgMACSystemModeChanged::kEmbroidery ? WaitButtonStartEmbMs : WaitButtonStartMs;
}

void CManualSpeedSensor::armTimer(std::uint32_t ms) { timer_->startOnce(ms); }
void CManualSpeedSensor::stopTimer() { timer_->stop(); }

// --- observers started and stopped by the states ---

void CManualSpeedSensor::startObservers() {
  // Runs on entry to start_. The pedal observer is missing on purpose from this list: it runs only
  // while footControlConnected_ is active, through startPedal and stopPedal.
  startStopButton_->start();
  slider_->start();
  connect_->start();
  kickbackButton_->start();
}

void CManualSpeedSensor::stopObservers() {
  // Exit action of active_, so these four stop whichever inner state was active at the time.
  startStopButton_->stop();
  slider_->stop();
  connect_->stop();
  kickbackButton_->stop();
}

void CManualSpeedSensor::startPedal() { pedal_->start(); }
void CManualSpeedSensor::stopPedal() { pedal_->stop(); }

// --- states ---

oxf::TakeEventStatus CManualSpeedSensor::onInactive(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSSStart_CManualSpeedSensor_Event::kId)) return transition(active_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onActive(oxf::OMEvent& ev) {
  // An event that an inner state does not consume is offered to its parent, so this ends the
  // activity from each inner state that leaves it alone.
  if (ev.isTypeOf(toMSSStop_CManualSpeedSensor_Event::kId)) return transition(inactive_);
  // A second enable while already active does not restart the chart; it sends an abort with the
  // current speed and stays in the same state.
  if (ev.isTypeOf(toMSSStart_CManualSpeedSensor_Event::kId)) {
    sendAbort();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

// Nothing can be started until the plug observer has reported. Either answer first sends a stop,
// so both branches begin by bringing the drive to rest.
oxf::TakeEventStatus CManualSpeedSensor::onStart(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSS_FC_Disconnect_CManualSpeedSensor_Event::kId)) {
    return transition(footControlDisconnected_, [this] { sendStop(); });
  }
  if (ev.isTypeOf(toMSS_FC_Connect_CManualSpeedSensor_Event::kId)) {
    return transition(waitStopConnect_, [this] { sendStop(); });
  }
  return oxf::eEventNotConsumed;
}

// A completion, not an event reaction: the chart moves on without waiting for the drive to confirm
// the stop.
oxf::TakeEventStatus CManualSpeedSensor::completeWaitStopConnect() { return transition(footControlConnected_); }

oxf::TakeEventStatus CManualSpeedSensor::onFootControlDisconnected(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSS_FC_Connect_CManualSpeedSensor_Event::kId)) {
    return transition(waitStopConnect_, [this] { sendStop(); });
  }
  return oxf::eEventNotConsumed;
}

// Goes straight to operation if the last result already shows a standing drive, otherwise waits
// for a stop result. Before any result the stored state is 0, which counts as stopped.
oxf::OMState& CManualSpeedSensor::chooseDisconnectedDefault() {
  if (isDriveStopped()) return runDisconnect_;
  return disconnectedWaitStop_;
}

oxf::OMState& CManualSpeedSensor::chooseRunDisconnectDefault() {
  // With no pedal its value is pinned to the maximum, so the slider alone determines the speed in
  // computeSpeed.
  footControlValue_ = pedalMaximum();
  return stop_;
}

oxf::TakeEventStatus CManualSpeedSensor::onDisconnectedWaitStop(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSSResultStop_CManualSpeedSensor_Event::kId) ||
      ev.isTypeOf(toMSSResultStopNozero_CManualSpeedSensor_Event::kId)) {
    return transition(runDisconnect_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onStop(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSSButtonPress_CManualSpeedSensor_Event::kId)) return transition(buttonPressed_);
  if (ev.isTypeOf(toMSSKickbackButton_CManualSpeedSensor_Event::kId)) {
    return transition(kickback_, [this] { sendKickbackStart(); });
  }
  return oxf::eEventNotConsumed;
}

// Uses the state's own timeout, not timer_, so it does not depend on armTimer and stopTimer.
void CManualSpeedSensor::enterButtonPressed() { buttonPressed_.scheduleTimeout(buttonStartDelay()); }

oxf::TakeEventStatus CManualSpeedSensor::onButtonPressed(oxf::OMEvent& ev) {
  // Letting go before the delay has passed sends nothing to the drive.
  if (ev.isTypeOf(toMSSButtonRelease_CManualSpeedSensor_Event::kId)) return transition(stop_);
  if (buttonPressed_.isTimeout(ev)) return transition(moving_, [this] { sendStart(true); });
  return oxf::eEventNotConsumed;
}

// Shared by run_ and waitStop_. The latter has no reaction of its own and relies on this to leave
// once the drive has stopped.
oxf::TakeEventStatus CManualSpeedSensor::onMoving(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSSResultStop_CManualSpeedSensor_Event::kId) ||
      ev.isTypeOf(toMSSResultStopNozero_CManualSpeedSensor_Event::kId)) {
    return transition(stop_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onRun(oxf::OMEvent& ev) {
  // The release that follows a long starting press is not handled while running; it takes a new
  // press to stop.
  if (ev.isTypeOf(toMSSButtonPress_CManualSpeedSensor_Event::kId)) {
    return transition(waitStop_, [this] { sendStop(); });
  }
  if (ev.isTypeOf(toMSSSliderChange_CManualSpeedSensor_Event::kId)) {
    return transition(run_, [this] { sendSpeedChange(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onKickback(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSSKickbackButtonRelease_CManualSpeedSensor_Event::kId)) {
    // The end request does not leave the state; it waits here for the drive to report that it has
    // stopped.
    return transition(kickback_, [this] { sendKickbackEnd(); });
  }
  if (ev.isTypeOf(toMSSResultStop_CManualSpeedSensor_Event::kId)) return transition(stop_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onFootControlConnected(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSS_FC_Disconnect_CManualSpeedSensor_Event::kId)) {
    return transition(footControlDisconnected_, [this] { sendStop(); });
  }
  return oxf::eEventNotConsumed;
}

// After plugging in, the pedal has to be seen at rest first, so a pedal already held down cannot
// start the drive.
oxf::TakeEventStatus CManualSpeedSensor::onWaitNullpass(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSS_FC_Inactive_CManualSpeedSensor_Event::kId)) return transition(waitConnect_);
  return oxf::eEventNotConsumed;
}

// The pedal has to stay at rest for this time. With 500 ms, rest at 0, movement at 300 and rest
// again at 400 lead to operation at 900, because the wait starts over.
void CManualSpeedSensor::enterWaitConnect() { waitConnect_.scheduleTimeout(WaitInactiveMs); }

namespace {
// An undefined range counts as movement too; only the inactive range is rest.
bool isPedalMovement(const oxf::OMEvent& ev) {
  return ev.isTypeOf(toMSS_FC_Undefined_CManualSpeedSensor_Event::kId) ||
         ev.isTypeOf(toMSS_FC_Forward_CManualSpeedSensor_Event::kId) ||
         ev.isTypeOf(toMSS_FC_Kickback_CManualSpeedSensor_Event::kId);
}
}  // namespace

oxf::TakeEventStatus CManualSpeedSensor::onWaitConnect(oxf::OMEvent& ev) {
  if (waitConnect_.isTimeout(ev)) return transition(runConnect_);
  if (isPedalMovement(ev)) return transition(waitNullpass_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onTestInactive(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSS_FC_Inactive_CManualSpeedSensor_Event::kId)) return transition(runConnectStop_);
  if (ev.isTypeOf(toMSSKickbackButton_CManualSpeedSensor_Event::kId)) {
    return transition(runConnectKickback_, [this] { sendKickbackStart(); });
  }
  return oxf::eEventNotConsumed;
}

// Uses the stored range, so a pedal that is already released needs no further report. If the drive
// stopped while the pedal was still forward, the range is 3 and the chart waits in waitInactive_,
// which prevents an immediate restart.
oxf::TakeEventStatus CManualSpeedSensor::completeIn() {
  if (isPedalReleased()) return transition(runConnectStop_);
  return transition(waitInactive_);
}

oxf::TakeEventStatus CManualSpeedSensor::onWaitInactive(oxf::OMEvent& ev) {
  if (isPedalMovement(ev)) return transition(waitInactive_);
  return oxf::eEventNotConsumed;
}

// Common to idle_, waitKickback_ and sendKICKKeyCode_, so a forward pedal or a button press takes
// effect in each of them.
oxf::TakeEventStatus CManualSpeedSensor::onRunConnectStop(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSSButtonPress_CManualSpeedSensor_Event::kId)) {
    if (startKeyEnabled_) {
      // Armed in the transition, after the exit of the old state. Coming from waitKickback_, that
      // exit stops the timer first, so the new delay is not cancelled.
      return transition(runConnectButtonPressed_, [this] { armTimer(buttonStartDelay()); });
    }
    return transition(buttonPressedNoFunction_);
  }
  if (ev.isTypeOf(toMSS_FC_Forward_CManualSpeedSensor_Event::kId)) {
    return transition(runConnectMoving_, [this] { sendStart(false); });
  }
  if (ev.isTypeOf(toMSSKickbackButton_CManualSpeedSensor_Event::kId)) {
    return transition(runConnectKickback_, [this] { sendKickbackStart(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onIdle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSS_FC_Kickback_CManualSpeedSensor_Event::kId)) {
    return transition(waitKickback_, [this] { armTimer(kKickbackWaitMs); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onWaitKickback(oxf::OMEvent& ev) {
  // Other events go on to onRunConnectStop; if it leaves this state, the exit action stops the
  // pending timer.
  if (!ev.isTypeOf(toTimeOut_CManualSpeedSensor_Event::kId)) return oxf::eEventNotConsumed;
  // A configured key code replaces the kickback request by a simulated key press; 0 means no key,
  // and the drive gets the request.
  if (hasKeyCode()) return transition(sendKICKKeyCode_);
  return transition(runConnectKickback_, [this] { sendKickbackStart(); });
}

void CManualSpeedSensor::enterSendKICKKeyCode() { pressKickBackKey(); }
// As the exit action, this releases the key on whichever way the state is left, including
// unplugging the pedal or disabling the sensor.
void CManualSpeedSensor::exitSendKICKKeyCode() { releaseKickBackKey(); }

oxf::TakeEventStatus CManualSpeedSensor::onSendKICKKeyCode(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSS_FC_Inactive_CManualSpeedSensor_Event::kId)) return transition(idle_);
  return oxf::eEventNotConsumed;
}

// After a plain stop the pedal has to be released before the next start; after a stop of the other
// kind, the next forward report may start at once.
oxf::TakeEventStatus CManualSpeedSensor::onRunConnectMoving(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSSResultStop_CManualSpeedSensor_Event::kId)) return transition(testInactive_);
  if (ev.isTypeOf(toMSSResultStopNozero_CManualSpeedSensor_Event::kId)) return transition(runConnectStop_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onMovingRun(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSSButtonPress_CManualSpeedSensor_Event::kId)) {
    return transition(movingWaitStop_, [this] { sendStop(); });
  }
  if (ev.isTypeOf(toMSS_FC_Forward_CManualSpeedSensor_Event::kId) ||
      ev.isTypeOf(toMSSSliderChange_CManualSpeedSensor_Event::kId)) {
    return transition(movingRun_, [this] { sendSpeedChange(); });
  }
  // Each range other than forward means the pedal no longer asks for sewing speed. The stop
  // request itself is sent by the entry action of waitStopFC_.
  if (ev.isTypeOf(toMSS_FC_Inactive_CManualSpeedSensor_Event::kId) ||
      ev.isTypeOf(toMSS_FC_Kickback_CManualSpeedSensor_Event::kId) ||
      ev.isTypeOf(toMSS_FC_Undefined_CManualSpeedSensor_Event::kId)) {
    return transition(waitStopFC_);
  }
  return oxf::eEventNotConsumed;
}

void CManualSpeedSensor::enterWaitStopFC() { sendStop(); }

oxf::TakeEventStatus CManualSpeedSensor::onWaitStopFC(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSS_FC_Forward_CManualSpeedSensor_Event::kId)) {
    // The pedal came forward again before the drive reported its stop, so a speed change is sent
    // instead of a new start.
    return transition(movingRun_, [this] { sendSpeedChange(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onMovingWaitStop(oxf::OMEvent& ev) {
  // Overrides the parent, which would go to runConnectStop_. The button stopped the drive while
  // the pedal may still be down, so the pedal has to be released first.
  if (ev.isTypeOf(toMSSResultStopNozero_CManualSpeedSensor_Event::kId)) return transition(testInactive_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onRunConnectKickback(oxf::OMEvent& ev) {
  // A kickback can come from the button or from the pedal, so either one's release ends it. The
  // state is left when the stop result arrives.
  if (ev.isTypeOf(toMSSKickbackButtonRelease_CManualSpeedSensor_Event::kId) ||
      ev.isTypeOf(toMSS_FC_Inactive_CManualSpeedSensor_Event::kId)) {
    return transition(runConnectKickback_, [this] { sendKickbackEnd(); });
  }
  if (ev.isTypeOf(toMSSResultStop_CManualSpeedSensor_Event::kId)) return transition(runConnectStop_);
  return oxf::eEventNotConsumed;
}

void CManualSpeedSensor::enterButtonPressedNoFunction() {
  // The returned id is kept because the exit action needs it to close this same box.
  messageBoxId_ = static_cast<std::int32_t>(boxShow_.sendMsgUICMessageBoxShow(0, "Footcontrol connected"));
}

void CManualSpeedSensor::exitButtonPressedNoFunction() { (void)boxClose_.sendMsgUICMessageBoxClose(messageBoxId_); }

oxf::TakeEventStatus CManualSpeedSensor::onButtonPressedNoFunction(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSSButtonRelease_CManualSpeedSensor_Event::kId)) return transition(runConnectStop_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::onRunConnectButtonPressed(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMSSButtonRelease_CManualSpeedSensor_Event::kId)) {
    // The exit action of this state stops the timer as well, which covers ways out other than this
    // release.
    return transition(runConnectStop_, [this] { stopTimer(); });
  }
  if (ev.isTypeOf(toTimeOut_CManualSpeedSensor_Event::kId)) {
    return transition(runConnectMoving_, [this] {
      // Must precede sendStart, which reads it in computeSpeed. The pedal is at rest here, and its
      // own value would pull the speed down; the maximum leaves the choice to the slider.
      footControlValue_ = pedalMaximum();
      sendStart(true);
    });
  }
  return oxf::eEventNotConsumed;
}

}  // namespace MSSOM2
