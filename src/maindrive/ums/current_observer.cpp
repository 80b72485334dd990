/*
 * Each timer tick reads the input and hands the raw value to onCurrentSample, which uses it in two
 * ways. The single converted sample raises the events of the over-current statechart, while the
 * mean over the ring decides what is published and what the power evaluator accumulates. The
 * evaluator averages those values on its own slower tick and combines them with the last known
 * speed. resolveRelations has to come before initialize, which uses the evaluator without a null
 * check.
 */
#include "maindrive/ums/current_observer.h"

#include <cmath>
#include <numeric>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "maindrive/ums/blocked_report.h"
#include "maindrive/ums/drive.h"
#include "maindrive/ums/ums_trace.h"
#include "maindrive/ums/wrapping.h"
#include "parameters/pari/param_cmd.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/plai/persistence_mgr.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace UMS {
namespace {

// Sent along with the published current; the current itself is not clamped to it.
constexpr std::int32_t kCurrentMax = 10000;
constexpr double kPowerStep = 0.1;
constexpr std::uint16_t kAnalogFilter = 5;

}  // namespace

// ---- CCurrentObserver ----

CCurrentObserver::CCurrentObserver(CDrive* drive, oxf::OMThread* thread)
    : OMReactive(thread),
      drive_(drive),
      adc_("Current (ADC)", getTraceSource(), 0),
      adcMv_("Current (ADC mV)", getTraceSource(), 0),
      milliAmperes_("Current (mA)", getTraceSource(), 0) {}

CCurrentObserver::~CCurrentObserver() {
  MSGI::CMsgTimerReceiver::stop();
  // The evaluator is missing when resolveRelations never ran.
  if (evaluator_ != nullptr) evaluator_->stop();
}

bool CCurrentObserver::resolveRelations() {
  evaluator_ = std::make_unique<CPowerEvaluator>();
  // The configuration gets a plain pointer; evaluator_ stays the owner.
  config_.setNested(evaluator_.get());
  return true;
}

bool CCurrentObserver::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  const bool loaded = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!loaded) trace(getTraceSource(), TCSI::eTraceError, "readConfiguration: \"", kClassName, "\" could not be read");
  // The check stands first so that it runs, and can trace a bad key, even when loading failed.
  return config_.check(getTraceSource()) && loaded;
}

void CCurrentObserver::initialize(SYMI::TConfirmationTokenPtr token) {
  input_ = IOPI::castToAnalogInput(IOPI::findRegisteredIOPoint("aiMainMotorCurrent"));
  if (input_ != nullptr) {
    (void)input_->initialize();
    (void)input_->activate();
  }
  // A statechart that does not start is reported through the token, if there is one; the steps
  // below run regardless.
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
  // The zeros count in the mean until ten samples have replaced them: after one sample of 1000 the
  // raw mean is 100.
  ring_.fill(0);
  writeIndex_ = 0;
  evaluator_->start(0);
  startCyclic(kSamplingMs);
}

void CCurrentObserver::raise(oxf::OMEventId id) {
  oxf::OMEvent event(id);
  (void)takeTrigger(event);
}

void CCurrentObserver::restartSampling(std::uint32_t periodMs) {
  // The running tick is ended first, so that sampling goes on with the new period alone.
  MSGI::CMsgTimerReceiver::stop();
  startCyclic(periodMs);
}

void CCurrentObserver::onTimeout(MSGI::CMsgTimer&) {
  // Without the input nothing is sampled.
  if (input_ == nullptr) return;
  std::uint32_t raw = 0;
  TCSI::assertThat(input_->getValue(raw, kAnalogFilter), kSourceFile);
  onCurrentSample(raw);
}

void CCurrentObserver::onCurrentSample(std::uint32_t raw) {
  // Picks offset and limit together, so a sample is always judged by the pair of one speed range.
  const bool slow = drive_ != nullptr && drive_->isLowSpeedLowCurrentActive();
  const std::int32_t offset = slow ? config_.values.OffsetSlowMA : config_.values.OffsetFastMA;
  const std::int32_t limit = slow ? config_.values.OverCurrentSlowMA : config_.values.OverCurrentFastMA;
  ring_[static_cast<std::size_t>(writeIndex_)] = static_cast<std::int32_t>(raw);
  writeIndex_ = (writeIndex_ + 1) % kRingSize;
  // Summed in 64 bits, because ten large raw values could overflow 32.
  const std::int64_t sum = std::accumulate(ring_.begin(), ring_.end(), std::int64_t{0});
  const std::int32_t meanRaw = wrap32(sum / kRingSize);
  const std::int32_t maximum = input_ != nullptr ? input_->getRangeMax() : 0;
  // The raw mean is converted as a whole with the present offset, even if some of its samples were
  // taken in the other speed range.
  const std::int32_t meanMilliAmperes =
      toMilliAmperes(toMilliVolts(meanRaw, config_.values.ReferenceVoltageMV, maximum), config_.values.FactorM, offset);
  const std::int32_t sampleMv = toMilliVolts(static_cast<std::int32_t>(raw), config_.values.ReferenceVoltageMV, maximum);
  current_ = toMilliAmperes(sampleMv, config_.values.FactorM, offset);
  adc_.value = static_cast<std::int32_t>(raw);
  adcMv_.value = sampleMv;
  milliAmperes_.value = current_;
  // One of the two events is raised for every sample. States that do not handle it ignore it, so
  // further high samples during warmUp do not restart its timeout.
  if (current_ > limit) {
    toOverCurrent();
  } else {
    toCurrentOk();
  }
  // Measured against the last published value, not the previous mean, so slow drift still gets
  // out: with 200 published, means of 230 and 250 stay silent and 251 is sent. The 64-bit
  // difference cannot overflow.
  const std::int64_t change = static_cast<std::int64_t>(meanMilliAmperes) - published_;
  if (change > kPublishStepMA || change < -kPublishStepMA) {
    published_ = meanMilliAmperes;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::makeParameter(PARI::VYX_CURRENT, new PARI::CVariant(published_), new PARI::CVariant(std::int32_t{0}),
                            new PARI::CVariant(kCurrentMax)));
  }
  // Adds the published value, not the fresh mean: with 200 published and a mean of 240, the
  // evaluator gets 200.
  evaluator_->addSample(published_);
}

void CCurrentObserver::onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) {
  if (message.getState() == 1) toStartDrive();
}

void CCurrentObserver::onCMsgUMSOverCurrentControl(UMSI::CMsgUMSOverCurrentControl& message) {
  restartSampling(message.isStart() ? kFastSamplingMs : kSamplingMs);
}

void CCurrentObserver::reportOverCurrent() {
  reportMainDriveBlocked(*this, getTraceSource(), "Current overflow or Overheat");
}

oxf::TakeEventStatus CCurrentObserver::onIdle(oxf::OMEvent& ev) {
  return ev.getId() == toOverCurrent_CCurrentObserver_Event ? transition(warmUp_) : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CCurrentObserver::onWarmUp(oxf::OMEvent& ev) {
  // One normal sample is enough to abandon the warm-up; the next high one starts it from the
  // beginning.
  if (ev.getId() == toCurrentOk_CCurrentObserver_Event) return transition(idle_);
  if (warmUp_.isTimeout(ev)) return transition(overCurrentException_, [this] { reportOverCurrent(); });
  return oxf::eEventNotConsumed;
}

// Serves both child states, since neither overCurrent nor coolDown consumes the start event. The
// report leaves the active child unchanged, so a cool-down in progress carries on.
oxf::TakeEventStatus CCurrentObserver::onOverCurrentException(oxf::OMEvent& ev) {
  if (ev.getId() != toStartDrive_CCurrentObserver_Event) return oxf::eEventNotConsumed;
  reportOverCurrent();
  return oxf::eEventConsumed;
}

oxf::TakeEventStatus CCurrentObserver::onOverCurrent(oxf::OMEvent& ev) {
  return ev.getId() == toCurrentOk_CCurrentObserver_Event ? transition(coolDown_) : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CCurrentObserver::onCoolDown(oxf::OMEvent& ev) {
  // A single high sample ends the cool-down, and the next entry schedules the full time again.
  if (ev.getId() == toOverCurrent_CCurrentObserver_Event) return transition(overCurrent_);
  if (coolDown_.isTimeout(ev)) return transition(idle_);
  return oxf::eEventNotConsumed;
}

void CCurrentObserver::enterWarmUp() { warmUp_.scheduleTimeout(static_cast<std::uint32_t>(config_.values.WarmUpTimeMs)); }

void CCurrentObserver::enterCoolDown() {
  coolDown_.scheduleTimeout(static_cast<std::uint32_t>(config_.values.CoolDownTimeMs));
}

// ---- CPowerEvaluator ----

CCurrentObserver::CPowerEvaluator::CPowerEvaluator() : powerObservable_("Power", getTraceSource(), 0.0F) {}

CCurrentObserver::CPowerEvaluator::~CPowerEvaluator() { stop(); }

void CCurrentObserver::CPowerEvaluator::start(std::int32_t value) {
  currentSum_ = value;
  // The start value counts as one sample. After start(0), three samples of 700 give 2100 / 4 =
  // 525; later windows begin at a count of 0 and average only added samples.
  sampleCount_ = 1;
  startCyclic(kEvaluationMs);
}

void CCurrentObserver::CPowerEvaluator::addSample(std::int32_t milliAmperes) {
  currentSum_ = wrappingAdd(currentSum_, milliAmperes);
  sampleCount_ = wrappingAdd(sampleCount_, 1);
}

void CCurrentObserver::CPowerEvaluator::stop() { MSGI::CMsgTimerReceiver::stop(); }

void CCurrentObserver::CPowerEvaluator::onTimeout(MSGI::CMsgTimer&) { evaluate(); }

void CCurrentObserver::CPowerEvaluator::evaluate() {
  // Guards the division. A window without samples leaves the last power standing.
  if (sampleCount_ != 0) {
    // Stays 0 when no speed was published yet or its value is not numeric, which makes the power 0
    // as well.
    std::int32_t speed = 0;
    const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(PARI::VYX_CURRENT_SPEED);
    if (!last.isNull()) {
      const PARI::CVariant* value = last->getValue(PARI::TEMP, true);
      if (value != nullptr && value->isNumeric()) speed = value->getLong();
    }
    const double amperes = static_cast<double>(wrappingDivide(currentSum_, sampleCount_)) / 1000.0;
    // Avoids a division by zero below; 1 leaves the result unscaled. The replacement stays in the
    // configuration for later evaluations.
    if (config_.ConstantTorque == 0) config_.ConstantTorque = 1;
    // Angular speed times the current above idle, scaled by the two factors. A speed of 600 gives
    // 2 * 3.142 * 600 / 60 = 62.84; with 1.5 A, an idle current of 0.5 and both factors 1, the
    // power is 62.84 W. A current below idle at positive speed and factors turns it negative.
    const double power = 2 * 3.142 * speed / 60 * config_.GearRatio * (amperes - config_.IdleCurrent) * (1 / config_.ConstantTorque);
    powerObservable_.value = static_cast<float>(power);
    // power_ holds the last value sent, so small changes add up until they pass the step.
    if (power > power_ + kPowerStep || power < power_ - kPowerStep) {
      power_ = power;
      traceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindProcessing, "Actual Power ", power_, "W");
      send(PARI::makeParameter(PARI::SRC_MAIN_MOTOR_POWER, new PARI::CVariant(static_cast<float>(power_))));
    }
  }
  // Cleared whether or not a power was sent, so each window averages its own samples.
  currentSum_ = 0;
  sampleCount_ = 0;
}

}  // namespace UMS
