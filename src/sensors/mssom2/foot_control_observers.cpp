/*
 * Turns polled inputs, key events and a hold timer into calls on the manual speed sensor and into
 * parameter and toggle messages. Pollers call onInputChanged(), which classifies or scales the
 * reading, stores the result and drops repeats or small movements where the observer needs that.
 * Pedal and key observers then run a small chart with an idle and a waiting state, so that a press
 * can outlast an inactive safety circuit while a release passes in either state. For the polled
 * inputs the order is: set the rate, resolve the input, load any configuration, initialize(), then
 * start(); the asserts catch a missing input or poller.
 */
#include "sensors/mssom2/foot_control_observers.h"

#include <algorithm>
#include <string>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace MSSOM2 {
namespace {

constexpr const char* kSource = "mssom2/defaultconfig/cfootcontrolobservers";

void traceLine(std::int32_t level, const std::string& text) {
  // Tested before a line is opened, so a disabled level writes nothing. The caller has built the
  // text by then, so the test saves only the output.
  if (!TCSI::isTraceEnabled(getTraceSource(), level)) return;
  TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeString(text);
}

template <class T>
void describeValue(SERI::ISerContext& context, const char* name, T& member) {
  // The attribute holds the member's address, not a copy, so loading through the context changes
  // the member itself.
  SERI::CSimpleAttribute<T> attribute(name, &member);
  context.addSimple(attribute);
}

// The registered point of the name (asserts that the registry exists and
// the name is registered).
IOPI::IIOPoint* registeredPoint(const std::string& name) {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  TCSI::assertThat(points != nullptr, kSource);
  TCSI::assertThat(points->isRegistered(name), kSource);
  return points->getIOPoint(name);
}

// Builds a new parameter for each call, with 0 and 100 as its further two variants. The result of
// the send is dropped, so a caller does not learn whether the message went out.
void publish(PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender& sender, std::int32_t id,
             std::int32_t value) {
  const PARI::TParameterConstPtr parameter(
      new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(0), new PARI::CVariant(100)));
  (void)sender.send(parameter);
}

}  // namespace

// ---------------------------------------------------------------- plug

CManualSpeedSensor::CFootControlConnectObserver::CFootControlConnectObserver(CManualSpeedSensor* sensor,
                                                                             oxf::OMThread* thread)
    : thread_(thread), sensor_(sensor) {}

CManualSpeedSensor::CFootControlConnectObserver::~CFootControlConnectObserver() {
  // The poller was given this object as its callback, so it is taken out of service before the
  // members go. It is null if initialize() never ran.
  if (poller_ != nullptr) poller_->deinitializeHere();
}

void CManualSpeedSensor::CFootControlConnectObserver::resolveInput(const std::string& name) {
  input_ = IOPI::castToDigitalInput(registeredPoint(name));
  TCSI::assertThat(input_ != nullptr, kSource);
  (void)input_->activate();
}

void CManualSpeedSensor::CFootControlConnectObserver::initialize(SYMI::TConfirmationTokenPtr token) {
  TCSI::assertThat(input_ != nullptr && thread_ != nullptr, kSource);
  // The poller gets the rate and the input as they stand now, so setPollingRate() and
  // resolveInput() must come first.
  poller_ = std::make_unique<UHD::CDigitalInputPoller>(pollingRate_, this, input_, thread_);
  poller_->doInitialize(std::move(token));
  std::int32_t level = 0;
  // If the read fails, connected_ keeps its former value, which is false on a new object. The
  // sensor is not called here and has to ask isConnected() for this first state.
  if (input_->getValue(level)) connected_ = level != 0;
}

void CManualSpeedSensor::CFootControlConnectObserver::start() {
  TCSI::assertThat(poller_ != nullptr, kSource);
  poller_->start();
}

void CManualSpeedSensor::CFootControlConnectObserver::stop() {
  TCSI::assertThat(poller_ != nullptr, kSource);
  poller_->stop();
}

void CManualSpeedSensor::CFootControlConnectObserver::onInputChanged(std::int32_t level) {
  // Stored before the sensor is called, so isConnected() already agrees if the sensor asks back
  // during the call.
  connected_ = level != 0;
  sensor_->onFootControlConnected(connected_);
}

// ---------------------------------------------------------------- pedal

void SFootControlSensorValues::describeValues(SERI::ISerContext& context) {
  describeValue(context, "Range0Inactive", Range0Inactive);
  describeValue(context, "Range1Undefined", Range1Undefined);
  describeValue(context, "Range2Backward", Range2Backward);
  describeValue(context, "Range3Undefined", Range3Undefined);
  describeValue(context, "Range4ForwardMin", Range4ForwardMin);
  describeValue(context, "Range5ForwardPercentage", Range5ForwardPercentage);
  describeValue(context, "FilterCount", FilterCount);
}

bool SFootControlSensorValues::acceptValues() {
  // A freshly built object carries the in-class initial values, so the defaults are written down
  // only in the struct.
  const SFootControlSensorValues defaults;
  const std::string head = std::string(CManualSpeedSensor::CFootControlSensorObserver::kClassName) + ": ";
  bool accepted = true;
  if (FilterCount < 1 || FilterCount > UHD::CAnalogInputPoller::kMaxFilterCount) {
    traceLine(TCSI::eTraceError, head + "FilterCount " + std::to_string(FilterCount) +
                                     " cannot be used, it must lie in 1 to 10; the default " +
                                     std::to_string(defaults.FilterCount) + " is kept");
    FilterCount = defaults.FilterCount;
    accepted = false;
  }
  // forwardPosition() divides by the difference of these two, so equal values would divide by zero
  // and a smaller upper value would wrap around.
  if (Range5ForwardPercentage <= Range4ForwardMin) {
    traceLine(TCSI::eTraceError, head + "Range5ForwardPercentage " + std::to_string(Range5ForwardPercentage) +
                                     " cannot be used, it must be above Range4ForwardMin " +
                                     std::to_string(Range4ForwardMin) + "; the defaults " +
                                     std::to_string(defaults.Range4ForwardMin) + " and " +
                                     std::to_string(defaults.Range5ForwardPercentage) + " are kept");
    // Both go back together, because one alone might still not fit. With 200 and 180 loaded,
    // resetting only the upper one to 175 would leave it below 200; the pair 105 and 175 is in
    // order.
    Range4ForwardMin = defaults.Range4ForwardMin;
    Range5ForwardPercentage = defaults.Range5ForwardPercentage;
    accepted = false;
  }
  return accepted;
}

CManualSpeedSensor::CFootControlSensorObserver::CFootControlSensorObserver(CManualSpeedSensor* sensor,
                                                                           oxf::OMThread* thread)
    : OMReactive(thread), thread_(thread), sensor_(sensor) {}

CManualSpeedSensor::CFootControlSensorObserver::~CFootControlSensorObserver() {
  if (poller_ != nullptr) poller_->deinitializeHere();
}

void CManualSpeedSensor::CFootControlSensorObserver::resolveInput(const std::string& name) {
  input_ = IOPI::castToAnalogInput(registeredPoint(name));
  TCSI::assertThat(input_ != nullptr, kSource);
}

bool CManualSpeedSensor::CFootControlSensorObserver::loadConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  const bool loaded = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!loaded) traceLine(TCSI::eTraceError, std::string(kClassName) + ": the configuration could not be read");
  // acceptValues() stands first so that it runs even after a failed load; the other way round, the
  // short circuit would skip it and leave unusable values in place.
  return acceptValues() && loaded;
}

void CManualSpeedSensor::CFootControlSensorObserver::initialize(SYMI::TConfirmationTokenPtr token) {
  TCSI::assertThat(input_ != nullptr && thread_ != nullptr, kSource);
  (void)input_->activate();
  // FilterCount is handed over here, so loadConfiguration() must have run before for a stored
  // count to reach the poller.
  poller_ = std::make_unique<UHD::CAnalogInputPoller>(pollingRate_, FilterCount, 0, this, input_, thread_);
  poller_->doInitialize(std::move(token));
  // The chart has to run before readings arrive, since onInputChanged() passes nothing to the
  // sensor itself but hands press and release events to the chart.
  TCSI::assertThat(startBehavior(), kSource);
}

void CManualSpeedSensor::CFootControlSensorObserver::start() {
  TCSI::assertThat(poller_ != nullptr, kSource);
  poller_->start();
}

void CManualSpeedSensor::CFootControlSensorObserver::stop() {
  TCSI::assertThat(poller_ != nullptr, kSource);
  // No reading is ever classified as this range, so the first one after a restart differs from the
  // stored state and gets past the repeat test, even if the pedal has not moved. The sensor is not
  // told of the stop here.
  range_ = kRangeStopped;
  poller_->stop();
}

std::uint32_t CManualSpeedSensor::CFootControlSensorObserver::getRangeMax() const {
  TCSI::assertThat(input_ != nullptr, kSource);
  return static_cast<std::uint32_t>(input_->getRangeMax());
}

std::uint32_t CManualSpeedSensor::CFootControlSensorObserver::getRangeMin() const {
  TCSI::assertThat(input_ != nullptr, kSource);
  return static_cast<std::uint32_t>(input_->getRangeMin());
}

// Maps the span from Range4ForwardMin to Range5ForwardPercentage onto the full input range. With
// the defaults 105 and 175 and an input range of 0 to 255, a raw 140 gives 35 * 255 / 70 = 127,
// and 175 gives 255.
std::uint32_t CManualSpeedSensor::CFootControlSensorObserver::forwardPosition(std::uint32_t raw) const {
  const std::uint32_t minimum = getRangeMin();
  const std::uint32_t maximum = getRangeMax();
  // Forward begins at Range3Undefined, below the minimum: by default, raw 80 to 104 is lifted to
  // 105 and yields position 0. Without this the subtraction below would wrap around.
  const std::uint32_t r = std::max(raw, Range4ForwardMin);
  // Widened to 64 bits before the multiplication so that the product cannot overflow; the division
  // comes last to keep the precision.
  const std::uint64_t position = std::uint64_t{r - minimum - Range4ForwardMin} * (maximum - minimum) /
                                 (Range5ForwardPercentage - Range4ForwardMin);
  // Readings above Range5ForwardPercentage would scale past the end, so the position is capped at
  // the maximum.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(position, maximum));
}

void CManualSpeedSensor::CFootControlSensorObserver::publishPosition(std::int32_t percent) {
  publish(parameters_, PARI::SRC_FOOT_CONTROL_POSITION, percent);
}

// With the default thresholds, raw 0 to 4 is inactive, 5 to 39 undefined, 40 to 54 backward, 55 to
// 79 undefined, and 80 upwards forward. Positions are published before the repeat test, so an
// unchanged reading still publishes, while the undefined zones publish nothing.
void CManualSpeedSensor::CFootControlSensorObserver::onInputChanged(std::int32_t reading) {
  const auto raw = static_cast<std::uint32_t>(reading);
  std::int32_t range = CManualSpeedSensor::kRangeUndefined;
  std::uint32_t value = 0;
  if (raw >= Range3Undefined) {
    range = CManualSpeedSensor::kRangeForward;
    value = forwardPosition(raw);
    const std::uint32_t maximum = getRangeMax();
    // A position of 127 out of 255 is published as 49 percent. A maximum of 0 gives 0 instead of a
    // division by zero.
    publishPosition(maximum == 0 ? 0 : static_cast<std::int32_t>(std::uint64_t{value} * 100 / maximum));
  } else if (raw < Range0Inactive) {
    range = CManualSpeedSensor::kRangeInactive;
    publishPosition(0);
  } else if (raw < Range1Undefined) {
    // The lower undefined zone keeps the raw reading: every change is new.
    value = raw;
  } else if (raw < Range2Backward) {
    range = CManualSpeedSensor::kRangeBackward;
    publishPosition(-1);
  }
  // Both parts must match to count as a repeat. Moving from 60 to 70 stays undefined with value 0
  // and ends here, while 10 to 11 goes on because the lower zone keeps the raw reading.
  if (range == range_ && value == value_) return;
  // Stored before the event is raised, because forward() takes no arguments and sends whatever
  // these two members hold.
  range_ = range;
  value_ = value;
  traceLine(TCSI::eTraceInfo, "FCS value: " + std::to_string(value_) + " range: " + std::to_string(range_) + "(" +
                                  std::to_string(raw) + ")");
  if (range_ == CManualSpeedSensor::kRangeInactive) {
    toReleaseFC();
  } else if (range_ != kRangeStopped) {
    // Undefined readings count as a press too, so the sensor receives them with their range and
    // must tell them apart by it.
    toPressFC();
  }
}

void CManualSpeedSensor::CFootControlSensorObserver::onCMsgUSSState(USSI::CMsgUSSState& message) {
  if (message.isActive()) toUSSActive();
}

void CManualSpeedSensor::CFootControlSensorObserver::forward() { sensor_->onFootControlSensor(value_, range_); }

bool CManualSpeedSensor::CFootControlSensorObserver::forwardIfUSSActive() {
  // Asks for the last reported state instead of relying on the event, so a press and an activation
  // go through the same test.
  if (!USSI::CMsgUSSState::getLastActive()) return false;
  forward();
  return true;
}

void CManualSpeedSensor::CFootControlSensorObserver::toPressFC() {
  // The charts in this file reuse the same three event ids; they do not mix because each event is
  // given to one object.
  SYM::takeTriggered<toPressFC_CFootControlSensorObserver_Event>(*this);
}
void CManualSpeedSensor::CFootControlSensorObserver::toReleaseFC() {
  SYM::takeTriggered<toReleaseFC_CFootControlSensorObserver_Event>(*this);
}
void CManualSpeedSensor::CFootControlSensorObserver::toUSSActive() {
  SYM::takeTriggered<toUSSActive_CFootControlSensorObserver_Event>(*this);
}

oxf::TakeEventStatus CManualSpeedSensor::CFootControlSensorObserver::onIdle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toPressFC_CFootControlSensorObserver_Event::kId)) {
    // A guard that passes the pedal on leaves the event not handled.
    if (forwardIfUSSActive()) return oxf::eEventNotConsumed;
    // Later presses are not handled while waiting, but onInputChanged() goes on storing readings.
    // When the circuit becomes active, the latest position is sent, not the one that began the
    // wait.
    return transition(waitUSS_);
  }
  if (ev.isTypeOf(toReleaseFC_CFootControlSensorObserver_Event::kId)) {
    // A release goes to the sensor without asking the safety circuit, so a stop request is never
    // held back by this chart.
    return transition(idle_, [this] { forward(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::CFootControlSensorObserver::onWaitUSS(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toUSSActive_CFootControlSensorObserver_Event::kId)) {
    if (forwardIfUSSActive()) return transition(idle_);
    return oxf::eEventNotConsumed;
  }
  if (ev.isTypeOf(toReleaseFC_CFootControlSensorObserver_Event::kId)) {
    return transition(idle_, [this] { forward(); });
  }
  return oxf::eEventNotConsumed;
}

// ---------------------------------------------------------------- slider

CManualSpeedSensor::CStartStopSensorObserver::CStartStopSensorObserver(CManualSpeedSensor* sensor,
                                                                       oxf::OMThread* thread)
    : thread_(thread), sensor_(sensor) {}

CManualSpeedSensor::CStartStopSensorObserver::~CStartStopSensorObserver() {
  if (poller_ != nullptr) poller_->deinitializeHere();
}

void CManualSpeedSensor::CStartStopSensorObserver::initialize(SYMI::TConfirmationTokenPtr token) {
  input_ = IOPI::castToAnalogInput(registeredPoint(kInputName));
  TCSI::assertThat(input_ != nullptr && thread_ != nullptr, kSource);
  (void)input_->activate();
  poller_ = std::make_unique<UHD::CAnalogInputPoller>(pollingRate_, kFilterCount, 0, this, input_, thread_);
  poller_->doInitialize(std::move(token));
}

void CManualSpeedSensor::CStartStopSensorObserver::start() {
  TCSI::assertThat(poller_ != nullptr, kSource);
  poller_->start();
}

// lastPassed_ is kept over a stop, so a slider that has not moved is not reported again after a
// restart.
void CManualSpeedSensor::CStartStopSensorObserver::stop() {
  TCSI::assertThat(poller_ != nullptr, kSource);
  poller_->stop();
}

std::uint32_t CManualSpeedSensor::CStartStopSensorObserver::getRangeMax() const {
  TCSI::assertThat(input_ != nullptr, kSource);
  return static_cast<std::uint32_t>(input_->getRangeMax());
}

std::uint32_t CManualSpeedSensor::CStartStopSensorObserver::getRangeMin() const {
  TCSI::assertThat(input_ != nullptr, kSource);
  return static_cast<std::uint32_t>(input_->getRangeMin());
}

std::uint32_t CManualSpeedSensor::CStartStopSensorObserver::correction(std::int32_t id) const {
  // A missing set, parameter or value counts as no correction, which leaves that end of the slider
  // at the input's own bound.
  if (calibration_ == nullptr) return 0;
  const PARI::TParameterConstPtr parameter = calibration_->getParameter(id);
  if (parameter.isNull()) return 0;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  return value == nullptr ? 0 : static_cast<std::uint32_t>(value->getLong());
}

// Cuts the corrections off both ends and stretches the rest over the full range. With an input
// range of 0 to 255 and corrections of 10 and 5, the bounds are 10 and 250: raw 130 gives 120 *
// 255 / 240 = 127, raw 7 gives 0, and raw 252 is capped at 255.
std::uint32_t CManualSpeedSensor::CStartStopSensorObserver::calibrate(std::uint32_t raw) {
  const std::uint32_t m = getRangeMin();
  const std::uint32_t M = getRangeMax();
  // Both bounds are worked out anew for each reading, so a changed correction takes effect with
  // the next one.
  lower_ = m + correction(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION);
  upper_ = M - correction(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION);
  if (raw < lower_) return m;
  std::uint64_t result = std::uint64_t{raw - m - lower_} * (M - m);
  // If the corrections leave no span between the bounds, the division is skipped and the cap below
  // limits the bare product.
  if (upper_ != lower_) result /= (upper_ - lower_);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(result, M));
}

void CManualSpeedSensor::CStartStopSensorObserver::onInputChanged(std::int32_t reading) {
  const std::uint32_t result = calibrate(static_cast<std::uint32_t>(reading));
  const std::uint32_t M = getRangeMax();
  const std::uint32_t percent = M == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{result} * 100 / M);
  // The smaller value is taken from the larger, since an unsigned difference the other way would
  // wrap around and look like a huge movement.
  const std::uint32_t moved = result > lastPassed_ ? result - lastPassed_ : lastPassed_ - result;
  // Measured from the last value passed on, not the last reading, so slow movement adds up: after
  // 100, a result of 102 is dropped, but 104 is passed. As lastPassed_ starts at 0, a slider first
  // read at 0 to 3 reports nothing.
  if (moved <= kDeadBand) return;
  sensor_->onSliderChanged(result);
  publish(parameters_, PARI::VYX_SSU_SLIDER_POS, static_cast<std::int32_t>(percent));
  lastPassed_ = result;
}

// ---------------------------------------------------------------- keys

CManualSpeedSensor::CVFMObserver::CVFMObserver(std::int32_t pressedCode, std::int32_t releasedCode,
                                               CManualSpeedSensor* sensor, oxf::OMThread* thread)
    : OMReactive(thread),
      pressedCode_(pressedCode),
      releasedCode_(releasedCode),
      handler_(thread),
      sensor_(sensor) {}

// The handler was given this object as its observer, so it is unregistered before the object goes.
CManualSpeedSensor::CVFMObserver::~CVFMObserver() { stop(); }

void CManualSpeedSensor::CVFMObserver::start() {
  if (handler_.startBehavior()) {
    (void)handler_.addStateObserver(pressedCode_, releasedCode_, this);
  }
  // stop() does not end the chart, so it may still be running when start() is called again.
  if (!isBehaviorStarted()) (void)startBehavior();
}

void CManualSpeedSensor::CVFMObserver::stop() {
  (void)handler_.removeStateObserver(pressedCode_, releasedCode_, this);
}

void CManualSpeedSensor::CVFMObserver::onCMsgUSSState(USSI::CMsgUSSState& message) {
  if (message.isActive()) toUSSActivated();
}

bool CManualSpeedSensor::CVFMObserver::forwardPressIfUSSActive() {
  if (!USSI::CMsgUSSState::getLastActive()) return false;
  // The press is passed on inside the guard itself, so a caller that gets true must not send it
  // again.
  sensor_->onVirtualFunction(pressedCode_);
  return true;
}

void CManualSpeedSensor::CVFMObserver::passRelease() { sensor_->onVirtualFunction(releasedCode_); }

void CManualSpeedSensor::CVFMObserver::toButtonPressed() { SYM::takeTriggered<toButtonPressed_CVFMObserver_Event>(*this); }
void CManualSpeedSensor::CVFMObserver::toButtonReleased() { SYM::takeTriggered<toButtonReleased_CVFMObserver_Event>(*this); }
void CManualSpeedSensor::CVFMObserver::toUSSActivated() { SYM::takeTriggered<toUSSActivated_CVFMObserver_Event>(*this); }

oxf::TakeEventStatus CManualSpeedSensor::CVFMObserver::onIdle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toButtonPressed_CVFMObserver_Event::kId)) {
    if (forwardPressIfUSSActive()) return oxf::eEventNotConsumed;
    // For the pair 32 and 33: a press during an inactive circuit waits here, and 32 is sent once
    // the circuit is active. If the release comes first, the sensor gets 33 without a 32 before
    // it.
    return transition(waitUss_);
  }
  if (ev.isTypeOf(toButtonReleased_CVFMObserver_Event::kId)) return transition(idle_, [this] { passRelease(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::CVFMObserver::onWaitUss(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toUSSActivated_CVFMObserver_Event::kId)) {
    // The chart goes back to idle once the held press is sent, so a further activation message
    // does not send it twice.
    if (forwardPressIfUSSActive()) return transition(idle_);
    return oxf::eEventNotConsumed;
  }
  if (ev.isTypeOf(toButtonReleased_CVFMObserver_Event::kId)) return transition(idle_, [this] { passRelease(); });
  return oxf::eEventNotConsumed;
}

// ---------------------------------------------------------------- needle stop position

class CManualSpeedSensor::CChangeNeedleStopPosition::CToggleTimer final : public MSGI::CMsgTimerReceiver {
 public:
  // The reference stays valid because the owner holds the timer and stops it in its destructor.
  explicit CToggleTimer(CChangeNeedleStopPosition& owner) : owner_(owner) {}
  void onTimeout(MSGI::CMsgTimer& /*message*/) override { owner_.toToggleStopPosition(); }

 private:
  CChangeNeedleStopPosition& owner_;
};

CManualSpeedSensor::CChangeNeedleStopPosition::CChangeNeedleStopPosition(CManualSpeedSensor* /*sensor*/,
                                                                         oxf::OMThread* thread)
    : OMReactive(thread), timer_(std::make_unique<CToggleTimer>(*this)) {}

// The chart's states are declared after timer_ and are destroyed before it, so the timer is
// stopped here while a timeout could still find them alive.
CManualSpeedSensor::CChangeNeedleStopPosition::~CChangeNeedleStopPosition() { timer_->stop(); }

bool CManualSpeedSensor::CChangeNeedleStopPosition::startBehavior() {
  TCSI::assertThat(getReactiveThread() != nullptr && getReactiveThread() != &oxf::OMThread::getMainThread(),
                   kSource);
  return OMReactive::startBehavior();
}

void CManualSpeedSensor::CChangeNeedleStopPosition::toButtonPressed() {
  SYM::takeTriggered<toButtonPressed_CChangeNeedleStopPosition_Event>(*this);
}
void CManualSpeedSensor::CChangeNeedleStopPosition::toButtonReleased() {
  SYM::takeTriggered<toButtonReleased_CChangeNeedleStopPosition_Event>(*this);
}
void CManualSpeedSensor::CChangeNeedleStopPosition::toToggleStopPosition() {
  SYM::takeTriggered<toToggleStopPosition_CChangeNeedleStopPosition_Event>(*this);
}

oxf::TakeEventStatus CManualSpeedSensor::CChangeNeedleStopPosition::onIdle(oxf::OMEvent& ev) {
  // Only idle reacts to a press; a repeated one while already pressed is ignored and does not
  // restart the delay.
  if (ev.isTypeOf(toButtonPressed_CChangeNeedleStopPosition_Event::kId)) return transition(pressed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CManualSpeedSensor::CChangeNeedleStopPosition::onPressed(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toButtonReleased_CChangeNeedleStopPosition_Event::kId)) return transition(idle_);
  if (ev.isTypeOf(toToggleStopPosition_CChangeNeedleStopPosition_Event::kId)) {
    // Returning to idle gives one toggle for each press, however long the button is held. With the
    // default delay of 2000 ms, a hold of 5 seconds sends one message and a release after 1.5
    // seconds sends none.
    return transition(idle_, [this] { (void)toggles_.send(); });
  }
  return oxf::eEventNotConsumed;
}

void CManualSpeedSensor::CChangeNeedleStopPosition::enterPressed() {
  // A delay of 0 starts no timer, which turns the toggle off: the state then ends only with the
  // release.
  if (toggleDelay_ > 0) timer_->startOnce(toggleDelay_);
}

// Runs on both ways out of the state. An early release therefore cancels the pending timeout, and
// one that still arrived would find the chart in idle, which does not handle it.
void CManualSpeedSensor::CChangeNeedleStopPosition::exitPressed() { timer_->stop(); }

}  // namespace MSSOM2
