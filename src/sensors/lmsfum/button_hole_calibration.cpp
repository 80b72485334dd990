#include "sensors/lmsfum/button_hole_calibration.h"

#include <array>
#include <cstdlib>
#include <string>

#include "core/msbi/msg.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sensors/lmsfum/length_measurement_system.h"
#include "sensors/lmsfum/lms_fum_configuration.h"
#include "sensors/lmsfum/lmsfum_events.h"
#include "sensors/lmsfum/lmsfum_trace.h"
#include "sensors/lmsfum/sensitivity_adjust.h"
#include "storage/plai/persistence_mgr.h"
#include "storage/plai/storage_handler.h"
#include "system/tcsi/assertion.h"

namespace LMSFum {
namespace {

constexpr const char* kSource = "lmsfum/defaultconfig/cbuttonholecalibration";
constexpr std::int32_t kSrcCommandType = 7;
constexpr std::int32_t kBusPriority = 1;
constexpr std::uint32_t kFeedInitializationMs = 1000;
constexpr std::uint32_t kStrokeMs = 5000;
constexpr std::uint32_t kSettleMs = 50;
constexpr std::uint32_t kFailurePauseMs = 1000;
constexpr std::int32_t kResponseRunning = 1;
constexpr std::int32_t kResponsePassed = 3;
constexpr std::int32_t kResponseFailed = 4;

}  // namespace

std::atomic<std::int32_t> CButtonHoleCalibration::liveCount_{0};

CButtonHoleCalibration::CButtonHoleCalibration(oxf::OMThread* thread)
    : oxf::OMReactive(thread), CObservableReactive("CButtonHoleCalibration") {
  ++liveCount_;
}

CButtonHoleCalibration::~CButtonHoleCalibration() {
  if (CMsgHandler::isSubscribed()) {
    MSBI::IMsgBusMGR* const bus = MSBI::IMsgBusMGR::instance();
    if (bus != nullptr && bus->getBus() != nullptr) CMsgHandler::unsubscribe();
  }
  --liveCount_;
}

void CButtonHoleCalibration::post(oxf::OMEvent* ev) { TCSI::assertThat(oxf::OMReactive::send(ev), kSource); }

void CButtonHoleCalibration::initialize(const SYMI::TConfirmationTokenPtr& token) {
  traceLine(TCSI::eTraceInfo, "CButtonHoleCalibration initialize");
  TCSI::assertThat(startBehavior(), kSource);
  enableMsgType(kSrcCommandType, true);
  CMsgHandler::subscribe(kBusPriority);
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr || !persistence->loadObject(*configuration_, CLMSFumConfiguration::kClassName)) {
    traceLine(TCSI::eTraceError, std::string(CLMSFumConfiguration::kClassName) + ": the configuration could not be read");
    token->confirmFatalError();
  }
  sensitivityA_ = configuration_->getCalibratedSensitivityA();
  sensitivityB_ = configuration_->getCalibratedSensitivityB();
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  TCSI::assertThat(points != nullptr, kSource);
  const char* const name = points->isRegistered(CLengthMeasurementSystem::kCounterName)
                               ? CLengthMeasurementSystem::kCounterName
                               : CLengthMeasurementSystem::kCounterOtherName;
  TCSI::assertThat(points->isRegistered(name), kSource);
  counter_ = IOPI::castToDigitalInput(points->getIOPoint(name));
  TCSI::assertThat(counter_ != nullptr, kSource);
  (void)counter_->initialize();
  (void)counter_->activate();
  maxSensitivityA_ = adjust_->getMaxSensitivity();
  parameterA_ = PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_LMS_CHANNEL_A_SENSITIVITY,
                                                         new PARI::CVariant(sensitivityA_), new PARI::CVariant(0),
                                                         new PARI::CVariant(maxSensitivityA_)));
  maxSensitivityB_ = adjust_->getMaxSensitivity();
  parameterB_ = PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_LMS_CHANNEL_B_SENSITIVITY,
                                                         new PARI::CVariant(sensitivityB_), new PARI::CVariant(0),
                                                         new PARI::CVariant(maxSensitivityB_)));
}

void CButtonHoleCalibration::terminate(const SYMI::TConfirmationTokenPtr& /*token*/) {
  post(new evTerminateCalibration());
}

// ---------------------------------------------------------------- bus and channels

void CButtonHoleCalibration::handleMsg(MSBI::IMsg& msg) { msg.dispatchTo(*this); }

void CButtonHoleCalibration::onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) {
  switch (msg.getCommand()) {
    case 0:
      post(new evLMSFumCheckPreconditions());
      break;
    case 2:
      post(new evLMSFumCalibrationCanceled());
      break;
    default:
      traceLine(TCSI::eTraceError, "does not know how to handle this command )");
      break;
  }
}

void CButtonHoleCalibration::onUnsubscribed(bool removed) {
  if (removed) post(new evLMSFumUnregistered());
}

void CButtonHoleCalibration::onConditionSetResult(CCVI::CMsgCCVConditionSetResult& message) {
  if (message.getConditionName() != kConditionSet) return;
  if (message.isOk()) {
    post(new evLMSFumConditionsValid());
  } else {
    post(new evLMSFumConditionNotValid());
  }
}

void CButtonHoleCalibration::onWorkFeedStateChanged(FFYI::CMsgFFYWorkFeedStateChanged& /*message*/) {
  post(new evLMSOnMoveDone());
}

void CButtonHoleCalibration::sendResponse(std::int32_t code) {
  MSBI::IMsgBusMGR* const manager = MSBI::IMsgBusMGR::instance();
  MSBI::IMsgBus* const bus = manager != nullptr ? manager->getBus() : nullptr;
  if (bus == nullptr) {
    traceLine(TCSI::eTraceError, "no bus for the response " + std::to_string(code));
    return;
  }
  (void)bus->send(new MSBI::CMsgSrcResponse(code));
}

// ---------------------------------------------------------------- the feed

void CButtonHoleCalibration::moveFeed(bool forward) {
  (void)FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender::send(forward ? halfRange_ : -halfRange_, 1);
}

void CButtonHoleCalibration::moveFeedToZero() { (void)FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender::send(0, 1); }

void CButtonHoleCalibration::calibrateFeed() { (void)FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateSender::send(0); }

void CButtonHoleCalibration::requestStepperRange() {
  const auto last = FFYI::CMsgFFYWorkFeedStateChanged::getLastMessage();
  TCSI::assertThat(!last.isNull(), kSource);
  post(new evLMSFumStepperRangeIs(last->WorkFeedMinSteps + last->WorkFeedMappingStepOrg,
                                  last->WorkFeedMaxSteps + last->WorkFeedMappingStepOrg));
}

// ---------------------------------------------------------------- the search

void CButtonHoleCalibration::setA(std::int32_t value) { (void)adjust_->setSensitivityA(value); }
void CButtonHoleCalibration::setB(std::int32_t value) { (void)adjust_->setSensitivityB(value); }

void CButtonHoleCalibration::initCalibration() {
  calibrationSucceeded_ = false;
  calibrationFailed_ = false;
  calibrationState_ = eCS_InitSensitivity;
  traceLine(TCSI::eTraceInfo, "calibrationState set to eCS_InitSensitivity");
  sensitivityA_ = 0;
  sensitivityB_ = 0;
  traceLine(TCSI::eTraceInfo, "Value for Signal A : " + std::to_string(sensitivityA_));
  traceLine(TCSI::eTraceInfo, "Value for Signal B : " + std::to_string(sensitivityB_));
  setA(0);
  setB(0);
  calibrateFeed();
  moveForward_ = false;
  noSignalPasses_ = 0;
}

bool CButtonHoleCalibration::isSignalDetected() {
  std::int32_t value = 0;
  TCSI::assertThat(counter_->getValue(value), kSource);
  const auto now = static_cast<std::uint32_t>(value);
  if (now == lastCount_) return false;
  const std::int64_t difference = static_cast<std::int64_t>(now) - static_cast<std::int64_t>(lastCount_);
  lastCount_ = now;
  return std::llabs(difference) >= kSignalCounts;
}

void CButtonHoleCalibration::adjustSensitivityStep() {
  switch (calibrationState_) {
    case eCS_InitSensitivity:
      sensitivityA_ += kSearchStep;
      setA(sensitivityA_);
      sensitivityB_ += kSearchStep;
      setB(sensitivityB_);
      break;
    case eCS_CoraseAdjustA:
      finalSensitivityA_ -= kCoarseStep;
      setA(finalSensitivityA_);
      break;
    case eCS_FineAdjustA:
      finalSensitivityA_ += 1;
      setA(finalSensitivityA_);
      break;
    case eCS_CoraseAdjustB:
      finalSensitivityB_ -= kCoarseStep;
      setB(finalSensitivityB_);
      break;
    case eCS_FineAdjustB:
      finalSensitivityB_ += 1;
      setB(finalSensitivityB_);
      break;
  }
  (void)isSignalDetected();
  moveFeed(moveForward_);
  moveForward_ = !moveForward_;
}

void CButtonHoleCalibration::fail(const char* text) {
  traceLine(TCSI::eTraceError, text);
  calibrationFailed_ = true;
}

bool CButtonHoleCalibration::checkCalibrationStep() {
  const bool d = isSignalDetected();
  switch (calibrationState_) {
    case eCS_InitSensitivity:
      if (d) {
        sensitivityA_ += kMargin;
        sensitivityB_ += kMargin;
        finalSensitivityA_ = sensitivityA_;
        setA(finalSensitivityA_);
        finalSensitivityB_ = sensitivityB_;
        setB(finalSensitivityB_);
        calibrationState_ = eCS_CoraseAdjustA;
        traceLine(TCSI::eTraceInfo, "calibrationState set to eCS_CoraseAdjustA");
      } else if (sensitivityA_ > kSearchEnd) {
        ++noSignalPasses_;
        sensitivityA_ = 0;
        sensitivityB_ = 0;
        if (noSignalPasses_ >= kMaxSearchPasses) fail("no LMS Signal detected");
      }
      return false;
    case eCS_CoraseAdjustA:
      if (!d) {
        calibrationState_ = eCS_FineAdjustA;
        traceLine(TCSI::eTraceInfo, "calibrationState set to eCS_FineAdjustA");
      } else if (finalSensitivityA_ < kLowest) {
        fail("Sensitivity of channel A is to low");
      }
      return false;
    case eCS_FineAdjustA:
      if (d) {
        setA(sensitivityA_);
        calibrationState_ = eCS_CoraseAdjustB;
        traceLine(TCSI::eTraceInfo, "calibrationState set to eCS_CoraseAdjustB");
      } else if (finalSensitivityA_ > kHighest) {
        fail("Sensitivity of channel A is to high");
      }
      return false;
    case eCS_CoraseAdjustB:
      if (!d) {
        calibrationState_ = eCS_FineAdjustB;
        traceLine(TCSI::eTraceInfo, "calibrationState set to eCS_FineAdjustB");
      } else if (finalSensitivityB_ < kLowest) {
        fail("Sensitivity of channel B is to low");
      }
      return false;
    case eCS_FineAdjustB:
      if (d) {
        setA(finalSensitivityA_);
        traceLine(TCSI::eTraceInfo, "calibration succeeded");
        return true;
      }
      if (finalSensitivityB_ > kHighest) fail("Sensitivity of channel B is to high");
      return false;
  }
  TCSI::assertionFailed(kSource, __LINE__);
}

bool CButtonHoleCalibration::isSensitivityInRange() const {
  const auto sum = static_cast<std::uint32_t>(finalSensitivityA_ + configuration_->getCalibrationCorrection());
  return sum <= static_cast<std::uint32_t>(kHighest);
}

std::int32_t CButtonHoleCalibration::corrected(std::int32_t value, const char* text) const {
  const std::int32_t c = configuration_->getCalibrationCorrection();
  if (static_cast<std::uint32_t>(value + c) >= static_cast<std::uint32_t>(kHighest)) return kHighest;
  traceLine(TCSI::eTraceInfo, text + std::to_string(c));
  return value + c;
}

void CButtonHoleCalibration::finishCalibration() {
  finalSensitivityA_ = corrected(finalSensitivityA_, "increase finalSensitivityA by Offset");
  setA(finalSensitivityA_);
  finalSensitivityB_ = corrected(finalSensitivityB_, "increase finalSensitivityB by Offset");
  setB(finalSensitivityB_);
  traceLine(TCSI::eTraceInfo, "calibration done: values (A, B)" + std::to_string(finalSensitivityA_) + ", " +
                                  std::to_string(finalSensitivityB_));
  configuration_->setCalibratedSensitivityA(finalSensitivityA_);
  configuration_->setCalibratedSensitivityB(finalSensitivityB_);
  configuration_->setCalibrationDone(true);
  bool stored = false;
  if (PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance(); persistence != nullptr) {
    PLAI::CAccessSynch synch;
    persistence->storeObject(configuration_, &synch);
    synch.wait();
    stored = synch.isSuccessful();
  }
  if (!stored) traceLine(TCSI::eTraceError, "LMS Adjustment-Values not stored");
  parameterA_->setDefault(new PARI::CVariant(finalSensitivityA_));
  parameterB_->setDefault(new PARI::CVariant(finalSensitivityB_));
  (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(parameterA_));
  (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(parameterB_));
  sendResponse(stored ? kResponsePassed : kResponseFailed);
}

// ---------------------------------------------------------------- states

const char* CButtonHoleCalibration::getActiveLeafName() const noexcept {
  for (const oxf::OMState* state : std::array<const oxf::OMState*, 10>{
           &idle_, &started_, &conditionsValid_, &waitForFFYInitialization_, &calibrating_, &delay_, &done_,
           &failed_, &rootCalibrating_, &waitForTerminate_}) {
    if (state->isActive()) return state->getName();
  }
  return "";
}

oxf::TakeEventStatus CButtonHoleCalibration::onAny(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evTerminateCalibration::kId)) return oxf::eEventNotConsumed;
  return transition(waitForTerminate_, [this] {
    MSBI::IMsgBusMGR* const bus = MSBI::IMsgBusMGR::instance();
    if (CMsgHandler::isSubscribed() && bus != nullptr && bus->getBus() != nullptr) {
      CMsgHandler::unsubscribe();
    } else {
      post(new evLMSFumUnregistered());
    }
  });
}

void CButtonHoleCalibration::enterIdle() {
  if (configuration_->getFilterCircuitEnable()) (void)adjust_->filterOff();
}

oxf::TakeEventStatus CButtonHoleCalibration::onIdle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLMSFumCheckPreconditions::kId)) {
    return transition(started_, [this] {
      if (configuration_->getFilterCircuitEnable()) (void)adjust_->filterOn();
    });
  }
  return onAny(ev);
}

void CButtonHoleCalibration::enterStarted() { (void)CMsgCCVCheckConditionSetSender::send(kConditionSet, false); }

oxf::TakeEventStatus CButtonHoleCalibration::onStarted(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLMSFumConditionsValid::kId)) return transition(conditionsValid_, [this] { requestStepperRange(); });
  if (ev.isTypeOf(evLMSFumCalibrationCanceled::kId)) {
    return transition(idle_, [this] { sendResponse(kResponseFailed); });
  }
  if (ev.isTypeOf(evLMSFumConditionNotValid::kId)) return transition(idle_);
  return onAny(ev);
}

oxf::TakeEventStatus CButtonHoleCalibration::onConditionsValid(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLMSFumStepperRangeIs::kId)) {
    const auto& range = static_cast<const evLMSFumStepperRangeIs&>(ev);
    return transition(running_, [this, &range] {
      stepperRange_ = range.getUpper() - range.getLower();
      halfRange_ = stepperRange_ / 2;
      sendResponse(kResponseRunning);
    });
  }
  if (ev.isTypeOf(evLMSFumCalibrationCanceled::kId)) {
    return transition(idle_, [this] { sendResponse(kResponseFailed); });
  }
  return onAny(ev);
}

oxf::TakeEventStatus CButtonHoleCalibration::onRunning(oxf::OMEvent& ev) { return onAny(ev); }

oxf::TakeEventStatus CButtonHoleCalibration::completeRunning() {
  if (calibrationSucceeded_) {
    return transition(idle_, [this] {
      calibrateFeed();
      finishCalibration();
    });
  }
  if (calibrationFailed_) return transition(rootCalibrating_);
  return oxf::eEventNotConsumed;
}

void CButtonHoleCalibration::enterWaitForFFYInitialization() {
  waitForFFYInitialization_.scheduleTimeout(kFeedInitializationMs);
}

oxf::TakeEventStatus CButtonHoleCalibration::onWaitForFFYInitialization(oxf::OMEvent& ev) {
  if (!waitForFFYInitialization_.isTimeout(ev)) return oxf::eEventNotConsumed;
  return transition(calibrating_, [this] { moveFeedToZero(); });
}

void CButtonHoleCalibration::enterCalibrating() {
  adjustSensitivityStep();
  calibrating_.scheduleTimeout(kStrokeMs);
}

oxf::TakeEventStatus CButtonHoleCalibration::onCalibrating(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLMSOnMoveDone::kId)) return transition(delay_);
  if (calibrating_.isTimeout(ev)) return transition(failed_, [] { traceLine(TCSI::eTraceError, "FFY motion failed"); });
  return oxf::eEventNotConsumed;
}

void CButtonHoleCalibration::enterDelay() { delay_.scheduleTimeout(kSettleMs); }

oxf::TakeEventStatus CButtonHoleCalibration::onDelay(oxf::OMEvent& ev) {
  if (!delay_.isTimeout(ev)) return oxf::eEventNotConsumed;
  if (checkCalibrationStep()) return transition(done_);
  return transition(calibrating_);
}

void CButtonHoleCalibration::enterDone() {
  if (isSensitivityInRange()) {
    calibrationSucceeded_ = true;
  } else {
    calibrationFailed_ = true;
  }
  moveFeedToZero();
}

void CButtonHoleCalibration::enterFailed() { calibrationFailed_ = true; }

void CButtonHoleCalibration::enterRootCalibrating() { rootCalibrating_.scheduleTimeout(kFailurePauseMs); }

oxf::TakeEventStatus CButtonHoleCalibration::onRootCalibrating(oxf::OMEvent& ev) {
  if (rootCalibrating_.isTimeout(ev)) return transition(idle_, [this] { sendResponse(kResponseFailed); });
  return onAny(ev);
}

oxf::TakeEventStatus CButtonHoleCalibration::onWaitForTerminate(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evLMSFumUnregistered::kId)) return oxf::eEventNotConsumed;
  endBehavior();
  return oxf::eEventConsumed;
}

}  // namespace LMSFum
