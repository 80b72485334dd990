/*
 * Turns messages from the drive, the window and the timer into triggered events for a small
 * statechart, whose handlers read one counter and send the differences. After initialisation,
 * readings go through `readCounterDelta`, which moves the shared base `lastCount_`, so a count is
 * reported once and then used up. The manager must have set the configuration and the sensitivity
 * driver, and `resolveRelations` must have found the counter, before `doInitialize` runs.
 * Sensitivities and window registration follow their own messages, apart from the states.
 */
#include "sensors/lmsfum/length_measurement_system.h"

#include <array>
#include <string>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sensors/lmsfum/lms_fum_configuration.h"
#include "sensors/lmsfum/lmsfum_trace.h"
#include "sensors/lmsfum/sensitivity_adjust.h"
#include "system/tcsi/assertion.h"

namespace LMSFum {
namespace {

constexpr const char* kSource = "lmsfum/defaultconfig/clengthmeasurementsystem";

}  // namespace

CLengthMeasurementSystem::CLengthMeasurementSystem(oxf::OMThread* thread) : OMReactive(thread) {}

// waitEnd may have left a stop delay running; it must not expire into an object that is being
// destroyed.
CLengthMeasurementSystem::~CLengthMeasurementSystem() { CMsgTimerReceiver::stop(); }

void CLengthMeasurementSystem::setCounterBase(std::uint32_t lastCount, std::int32_t range) noexcept {
  lastCount_ = lastCount;
  counterRange_ = range;
  halfRange_ = static_cast<std::uint32_t>(range) >> 1U;
}

bool CLengthMeasurementSystem::resolveRelations() {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  if (points == nullptr) return false;
  const char* const name = points->isRegistered(kCounterName) ? kCounterName : kCounterOtherName;
  if (!points->isRegistered(name)) {
    traceLine(TCSI::eTraceError, std::string("neither ") + kCounterName + " nor " + kCounterOtherName +
                                     " is registered");
    return false;
  }
  counter_ = IOPI::castToDigitalInput(points->getIOPoint(name));
  if (counter_ == nullptr) traceLine(TCSI::eTraceError, std::string(name) + " is no digital input");
  return counter_ != nullptr;
}

void CLengthMeasurementSystem::doInitialize(const SYMI::TConfirmationTokenPtr& token) {
  traceLine(TCSI::eTraceInfo, "CLengthMeasurementSystem::doInitialize");
  if (!startBehavior()) {
    token->confirmFatalError();
    return;
  }
  TCSI::assertThat(counter_ != nullptr, kSource);
  (void)counter_->initialize();
  (void)counter_->activate();
  std::int32_t value = 0;
  (void)counter_->getValue(value);
  lastCount_ = static_cast<std::uint32_t>(value);
  // Computed in 64 bits, as a counter spanning all 32 bits has 4294967296 values. That narrows to
  // 0 in `counterRange_`, which turns the range corrections in `readCounterDelta` into no-ops and
  // leaves the wrap to its 32-bit subtraction.
  const std::int64_t range = static_cast<std::int64_t>(counter_->getRangeMax()) - counter_->getRangeMin() + 1;
  counterRange_ = static_cast<std::int32_t>(range);
  halfRange_ = static_cast<std::uint32_t>(counterRange_) >> 1U;
  // Votes begin only after base and range are set, since a start makes `enterOnControl` compute a
  // delta from them.
  CMsgUMSImmediatelyBeforeStartReceiver::subscribe();
  configureSensitivity(false);
  CMsgPARParameterChangedReceiver::setParamFilter(PARI::SEW_LENGTH_CONTROL_MODE, true);
}

// Takes previous minus current, folds it into [-half, half) and negates it, so a rising counter
// gives a positive result. With a range of 65536, going from 65530 to 4 gives 65526, then -10, and
// returns 10. The counter must move less than half its range between readings: a step from 0 to
// 40000 comes back as -25536. The base moves with the call, so a caller that drops the result
// loses those counts.
std::int32_t CLengthMeasurementSystem::readCounterDelta() {
  TCSI::assertThat(counter_ != nullptr, kSource);
  std::int32_t value = 0;
  TCSI::assertThat(counter_->getValue(value), kSource);
  // Subtracted unsigned, where overflow wraps by definition, then read as signed: from 4294967294
  // to 3 gives -5, a forward step of 5.
  auto d = static_cast<std::int64_t>(static_cast<std::int32_t>(lastCount_ - static_cast<std::uint32_t>(value)));
  if (d == 0) return 0;
  lastCount_ = static_cast<std::uint32_t>(value);
  if (d < 0) d += counterRange_;
  if (d >= static_cast<std::int64_t>(halfRange_)) d -= counterRange_;
  return static_cast<std::int32_t>(-d);
}

void CLengthMeasurementSystem::sendDelta(std::int32_t delta) { (void)CMsgLMSValueChangedSender::send(delta); }

// The sum is formed in 64 bits so that it cannot overflow before the check. With a maximum of 100,
// a value of 90 and an offset of 20 give 110, limited to 100; a value of 10 and an offset of -30
// give -20, limited to 0.
std::int32_t CLengthMeasurementSystem::shifted(std::int32_t value, const char* text) {
  const std::int32_t maximum = adjust_->getMaxSensitivity();
  const std::int32_t offset = configuration_->getOffset9mmCorrection();
  const std::int64_t wanted = static_cast<std::int64_t>(value) + offset;
  if (wanted >= 0 && wanted <= maximum) return static_cast<std::int32_t>(wanted);
  const std::int32_t limited = wanted > maximum ? maximum : 0;
  traceLine(TCSI::eTraceError, text + std::to_string(static_cast<std::int64_t>(limited) + offset) + ")");
  return limited;
}

// Starts from the calibrated values on each call, so repeated inactive calls do not add the offset
// twice.
void CLengthMeasurementSystem::configureSensitivity(bool active) {
  std::int32_t a = configuration_->getCalibratedSensitivityA();
  std::int32_t b = configuration_->getCalibratedSensitivityB();
  if (active) {
    (void)adjust_->setSensitivityA(a);
    (void)adjust_->setSensitivityB(b);
  } else {
    a = shifted(a, " sensitivitySignalA Range exceeded(");
    (void)adjust_->setSensitivityA(a);
    b = shifted(b, " sensitivitySignalB Range exceeded(");
    (void)adjust_->setSensitivityB(b);
  }
  traceLine(TCSI::eTraceInfo, "CLengthMeasurementSystem::configureSensitivity(A:" + std::to_string(a) +
                                  ", B:" + std::to_string(b) + ")");
  (void)CMsgPARParameterChangedSender::send(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_LMS_REQUIRED, new PARI::CVariant(active))));
}

// ---------------------------------------------------------------- handlers

void CLengthMeasurementSystem::onActivate(LMSI::CMsgLMSActivate& message) {
  configureSensitivity(message.getLenghtMeasurementSystemIsActive());
}

void CLengthMeasurementSystem::onParameterChanged(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != PARI::SEW_LENGTH_CONTROL_MODE) return;
  const bool hasValue = !parameter->isValueNull(PARI::TEMP, true);
  // `windowRegistered_` lets only a change between value and no value act, so further changes that
  // keep a value do not register the window again.
  if (hasValue && !windowRegistered_) {
    registerWindow(kWindowName, 0);
    windowRegistered_ = true;
    traceLine(TCSI::eTraceInfo, "registerWindow made because SEW_LENGTH_CONTROL_MODE is set.");
  } else if (!hasValue && windowRegistered_) {
    unregisterWindow(kWindowName);
    windowRegistered_ = false;
    traceLine(TCSI::eTraceInfo, "registerWindow made because SEW_LENGTH_CONTROL_MODE is NULL.");
  }
}

void CLengthMeasurementSystem::onImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& /*message*/) {
  // From Idle, this has already rebased the counter when the vote is given; confirming first could
  // let the drive move before the base is taken.
  toLmsDriveStarted();
  confirmStart();
}

void CLengthMeasurementSystem::onDriveState(UMSI::CMsgUMSDriveState& message) {
  if (message.getState() == 0) toLmsDriveStopped();
}

void CLengthMeasurementSystem::onWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  if (message.isInWindow()) toLMSOnReadPosition();
}

void CLengthMeasurementSystem::toLmsDriveStarted() {
  SYM::takeTriggered<toLmsDriveStarted_CLengthMeasurementSystem_Event>(*this);
}
void CLengthMeasurementSystem::toLmsDriveStopped() {
  SYM::takeTriggered<toLmsDriveStopped_CLengthMeasurementSystem_Event>(*this);
}
void CLengthMeasurementSystem::toLMSOnReadPosition() {
  SYM::takeTriggered<toLMSOnReadPosition_CLengthMeasurementSystem_Event>(*this);
}
void CLengthMeasurementSystem::toTimer() { SYM::takeTriggered<toTimer_CLengthMeasurementSystem_Event>(*this); }

// ---------------------------------------------------------------- states

const char* CLengthMeasurementSystem::getActiveLeafName() const noexcept {
  for (const oxf::OMState* state : std::array<const oxf::OMState*, 3>{&idle_, &measuring_, &waitEnd_}) {
    if (state->isActive()) return state->getName();
  }
  return "";
}

oxf::TakeEventStatus CLengthMeasurementSystem::onIdle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toLmsDriveStarted_CLengthMeasurementSystem_Event::kId)) return transition(onControl_);
  return oxf::eEventNotConsumed;
}

// Serves both substates, since neither leaf consumes the read-position event: a window entry
// during the stop delay is still measured, while one in Idle is not.
oxf::TakeEventStatus CLengthMeasurementSystem::onOnControl(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(toLMSOnReadPosition_CLengthMeasurementSystem_Event::kId)) return oxf::eEventNotConsumed;
  sendDelta(readCounterDelta());
  return oxf::eEventConsumed;
}

oxf::TakeEventStatus CLengthMeasurementSystem::onMeasuring(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toLmsDriveStopped_CLengthMeasurementSystem_Event::kId)) return transition(waitEnd_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CLengthMeasurementSystem::onWaitEnd(oxf::OMEvent& ev) {
  // A restart within the delay stays inside OnControl, so neither `exitOnControl` nor
  // `enterOnControl` runs and the counts since the last reading go into the next delta instead of
  // being dropped.
  if (ev.isTypeOf(toLmsDriveStarted_CLengthMeasurementSystem_Event::kId)) {
    return transition(measuring_, [this] { CMsgTimerReceiver::stop(); });
  }
  if (ev.isTypeOf(toTimer_CLengthMeasurementSystem_Event::kId)) return transition(idle_);
  return oxf::eEventNotConsumed;
}

void CLengthMeasurementSystem::exitWorking() { sendDelta(readCounterDelta()); }

// Rebases the counter: the counts from standstill are consumed and traced, so the first delta sent
// covers only movement from here on.
void CLengthMeasurementSystem::enterOnControl() {
  const std::int32_t d = readCounterDelta();
  if (d != 0) traceLine(TCSI::eTraceInfo, "ValueChange since last Stop " + std::to_string(d));
}

// Runs when the stop delay ends and sends the tail counted since the last window entry.
void CLengthMeasurementSystem::exitOnControl() { sendDelta(readCounterDelta()); }

void CLengthMeasurementSystem::enterWaitEnd() {
  CMsgTimerReceiver::startOnce(static_cast<std::uint32_t>(configuration_->getStopDelayMs()));
}

}  // namespace LMSFum
