#include "maindrive/ums/current_observer.h"

#include <cmath>
#include <numeric>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "maindrive/ums/drive.h"
#include "maindrive/ums/ums_config.h"
#include "maindrive/ums/wrapping.h"
#include "parameters/pari/param_cmd.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/complex_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace UMS {
namespace {

constexpr std::int32_t kCurrentMax = 10000;
constexpr double kPowerStep = 0.1;
constexpr std::uint16_t kAnalogFilter = 5;

// The mV of a raw value, the input's maximum standing for the reference
// voltage. An input without a range reads as 0 mV.
std::int32_t toMilliVolts(std::int64_t raw, std::int32_t referenceMv, std::int32_t maximum) {
  if (maximum == 0) return 0;
  return wrap32(wrap32(raw * referenceMv) / static_cast<std::int64_t>(maximum));
}

std::int32_t toMilliAmperes(std::int32_t milliVolts, std::int32_t factor, std::int32_t offset) {
  return wrappingAdd(wrap32(static_cast<std::int64_t>(factor) * milliVolts / 1000), offset);
}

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
  if (evaluator_ != nullptr) evaluator_->stop();
}

bool CCurrentObserver::resolveRelations() {
  evaluator_ = std::make_unique<CPowerEvaluator>();
  return true;
}

void CCurrentObserver::describe(SERI::ISerContext& context) {
  addMandatory(context, "OverCurrentFastMA", &config_.OverCurrentFastMA);
  addMandatory(context, "OverCurrentSlowMA", &config_.OverCurrentSlowMA);
  addMandatory(context, "WarmUpTimeMs", &config_.WarmUpTimeMs);
  addMandatory(context, "FactorM", &config_.FactorM);
  addMandatory(context, "OffsetFastMA", &config_.OffsetFastMA);
  addMandatory(context, "OffsetSlowMA", &config_.OffsetSlowMA);
  addMandatory(context, "ReferenceVoltageMV", &config_.ReferenceVoltageMV);
  addMandatory(context, "CoolDownTimeMs", &config_.CoolDownTimeMs);
  // The evaluator exists before the configuration is read.
  TCSI::assertThat(evaluator_ != nullptr, kSourceFile);
  SERI::CComplexAttribute evaluator("PowerEvaluator", evaluator_.get());
  context.addComplex(evaluator);
}

bool CCurrentObserver::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  bool usable = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!usable) trace(getTraceSource(), TCSI::eTraceError, "readConfiguration: \"", kClassName, "\" could not be read");
  // The times are those of the statechart's time-outs.
  if (config_.WarmUpTimeMs < 0) {
    traceUnusable(getTraceSource(), kClassName, "WarmUpTimeMs", config_.WarmUpTimeMs);
    usable = false;
  }
  if (config_.CoolDownTimeMs < 0) {
    traceUnusable(getTraceSource(), kClassName, "CoolDownTimeMs", config_.CoolDownTimeMs);
    usable = false;
  }
  return usable;
}

void CCurrentObserver::initialize(SYMI::TConfirmationTokenPtr token) {
  input_ = IOPI::castToAnalogInput(IOPI::findRegisteredIOPoint("aiMainMotorCurrent"));
  if (input_ != nullptr) {
    (void)input_->initialize();
    (void)input_->activate();
  }
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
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
  const bool slow = drive_ != nullptr && drive_->isLowSpeedLowCurrentActive();
  const std::int32_t offset = slow ? config_.OffsetSlowMA : config_.OffsetFastMA;
  const std::int32_t limit = slow ? config_.OverCurrentSlowMA : config_.OverCurrentFastMA;
  ring_[static_cast<std::size_t>(writeIndex_)] = static_cast<std::int32_t>(raw);
  writeIndex_ = (writeIndex_ + 1) % kRingSize;
  const std::int64_t sum = std::accumulate(ring_.begin(), ring_.end(), std::int64_t{0});
  const std::int32_t meanRaw = wrap32(sum / kRingSize);
  const std::int32_t maximum = input_ != nullptr ? input_->getRangeMax() : 0;
  const std::int32_t meanMilliAmperes =
      toMilliAmperes(toMilliVolts(meanRaw, config_.ReferenceVoltageMV, maximum), config_.FactorM, offset);
  const std::int32_t sampleMv = toMilliVolts(static_cast<std::int32_t>(raw), config_.ReferenceVoltageMV, maximum);
  current_ = toMilliAmperes(sampleMv, config_.FactorM, offset);
  adc_.value = static_cast<std::int32_t>(raw);
  adcMv_.value = sampleMv;
  milliAmperes_.value = current_;
  if (current_ > limit) {
    toOverCurrent();
  } else {
    toCurrentOk();
  }
  const std::int64_t change = static_cast<std::int64_t>(meanMilliAmperes) - published_;
  if (change > kPublishStepMA || change < -kPublishStepMA) {
    published_ = meanMilliAmperes;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::makeParameter(PARI::VYX_CURRENT, new PARI::CVariant(published_), new PARI::CVariant(std::int32_t{0}),
                            new PARI::CVariant(kCurrentMax)));
  }
  evaluator_->addSample(published_);
}

void CCurrentObserver::onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) {
  if (message.getState() == 1) toStartDrive();
}

void CCurrentObserver::onCMsgUMSOverCurrentControl(UMSI::CMsgUMSOverCurrentControl& message) {
  restartSampling(message.isStart() ? kFastSamplingMs : kSamplingMs);
}

void CCurrentObserver::reportOverCurrent() {
  EXMI::raise(new EXMI::CVYX_MainDriveBlocked("Current overflow or Overheat"));
  CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(kMainDriveUnblockedItem,
                                                                                       false, false);
  trace(getTraceSource(), TCSI::eTraceError, "Main Motor Blocked: Current overflow or Overheat");
}

oxf::TakeEventStatus CCurrentObserver::onIdle(oxf::OMEvent& ev) {
  return ev.getId() == toOverCurrent_CCurrentObserver_Event ? transition(warmUp_) : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CCurrentObserver::onWarmUp(oxf::OMEvent& ev) {
  if (ev.getId() == toCurrentOk_CCurrentObserver_Event) return transition(idle_);
  if (warmUp_.isTimeout(ev)) return transition(overCurrentException_, [this] { reportOverCurrent(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CCurrentObserver::onOverCurrentException(oxf::OMEvent& ev) {
  if (ev.getId() != toStartDrive_CCurrentObserver_Event) return oxf::eEventNotConsumed;
  reportOverCurrent();
  return oxf::eEventConsumed;
}

oxf::TakeEventStatus CCurrentObserver::onOverCurrent(oxf::OMEvent& ev) {
  return ev.getId() == toCurrentOk_CCurrentObserver_Event ? transition(coolDown_) : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CCurrentObserver::onCoolDown(oxf::OMEvent& ev) {
  if (ev.getId() == toOverCurrent_CCurrentObserver_Event) return transition(overCurrent_);
  if (coolDown_.isTimeout(ev)) return transition(idle_);
  return oxf::eEventNotConsumed;
}

void CCurrentObserver::enterWarmUp() { warmUp_.scheduleTimeout(static_cast<std::uint32_t>(config_.WarmUpTimeMs)); }

void CCurrentObserver::enterCoolDown() {
  coolDown_.scheduleTimeout(static_cast<std::uint32_t>(config_.CoolDownTimeMs));
}

// ---- CPowerEvaluator ----

CCurrentObserver::CPowerEvaluator::CPowerEvaluator() : powerObservable_("Power", getTraceSource(), 0.0F) {}

CCurrentObserver::CPowerEvaluator::~CPowerEvaluator() { stop(); }

void CCurrentObserver::CPowerEvaluator::describe(SERI::ISerContext& context) {
  addMandatory(context, "IdleCurrent", &idleCurrent_);
  addMandatory(context, "ConstantTorque", &constantTorque_);
  addMandatory(context, "GearRatio", &gearRatio_);
}

void CCurrentObserver::CPowerEvaluator::start(std::int32_t value) {
  currentSum_ = value;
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
  if (sampleCount_ != 0) {
    std::int32_t speed = 0;
    const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(PARI::VYX_CURRENT_SPEED);
    if (!last.isNull()) {
      const PARI::CVariant* value = last->getValue(PARI::TEMP, true);
      if (value != nullptr && value->isNumeric()) speed = value->getLong();
    }
    const double amperes = static_cast<double>(wrappingDivide(currentSum_, sampleCount_)) / 1000.0;
    if (constantTorque_ == 0) constantTorque_ = 1;
    const double power = 2 * 3.142 * speed / 60 * gearRatio_ * (amperes - idleCurrent_) * (1 / constantTorque_);
    powerObservable_.value = static_cast<float>(power);
    if (power > power_ + kPowerStep || power < power_ - kPowerStep) {
      power_ = power;
      traceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindProcessing, "Actual Power ", power_, "W");
      send(PARI::makeParameter(PARI::SRC_MAIN_MOTOR_POWER, new PARI::CVariant(static_cast<float>(power_))));
    }
  }
  currentSum_ = 0;
  sampleCount_ = 0;
}

}  // namespace UMS
