#include "emulator/pfe/stepper_point.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "emulator/pfe/pfe_trace.h"
#include "io/iopi/io_point_kinds.h"
#include "system/tcsi/assertion.h"

namespace PFE {
namespace {

constexpr std::int32_t kPhases = 16;

std::int32_t wrapPhase(std::int32_t value) noexcept { return ((value % kPhases) + kPhases) % kPhases; }

void traceBadDivisor(const std::string& pointId, std::uint16_t divisor) {
  traceLine(TCSI::eTraceError, "Stepper " + pointId + ": step divisor " + std::to_string(divisor) +
                                   " is not one of 1, 2, 4; the move fails");
}

}  // namespace

// --- ramp listener ---

CStepperOutputPoint::CStepperRampStrategyListener::CStepperRampStrategyListener(CStepperOutputPoint& point)
    : point_(point), recorder_(std::make_unique<IOPI::CStepperRampSingleStep>()) {}

void CStepperOutputPoint::CStepperRampStrategyListener::endBlock() {
  repetitions_ = 0;
  pendingItemIndex_ = -1;
}

void CStepperOutputPoint::CStepperRampStrategyListener::resetRun() {
  pendingItemIndex_ = -1;
  stepDivisor_ = 0;
  repetitions_ = 0;
  tableSet_ = false;
  tableUsed_ = false;
  badDivisor_ = false;
}

std::int32_t CStepperOutputPoint::CStepperRampStrategyListener::stepChange() {
  const std::int32_t change = quarterSteps(stepDivisor_, forward_);
  if (change == 0 && !badDivisor_) {
    badDivisor_ = true;
    traceBadDivisor(point_.record().PointId, stepDivisor_);
  }
  return change;
}

void CStepperOutputPoint::CStepperRampStrategyListener::addStep(std::uint16_t /*us*/) {
  if (!applySteps_ || badDivisor_) return;
  if (pendingItemIndex_ >= 0) {
    // A forced table position: the coils jump there, the rotor follows
    // within its cycle, the axis does not move.
    point_.phase_ = wrapPhase(pendingItemIndex_);
    pendingItemIndex_ = -1;
    return;
  }
  for (std::int32_t i = 0; i < repetitions_; ++i) {
    const std::int32_t change = stepChange();
    if (change == 0) return;
    point_.moveLimited(change);
  }
}

// --- point ---

CStepperOutputPoint::CStepperOutputPoint() : listener_(*this) {}

CStepperOutputPoint::~CStepperOutputPoint() = default;

void CStepperOutputPoint::resolve() {
  record().readAttributes(*this);
  SynchStep = getAttribute("SynchStep").asUnsigned();
  Reduction = getAttribute("Reduction").asFloat();
  CInputExpression::resolve();
  MinValue = getAttribute("MinValue").asFloat();
  MaxValue = getAttribute("MaxValue").asFloat();
}

void CStepperOutputPoint::registerPoints() {
  record().registerPoint(this);
  CExpression::registerPoints();
}

std::int32_t CStepperOutputPoint::quarterSteps(std::uint16_t divisor, bool forward) noexcept {
  std::int32_t size = 0;
  switch (divisor) {
    case 1: size = 4; break;
    case 2: size = 2; break;
    case 4: size = 1; break;
    default: return 0;
  }
  return forward ? size : -size;
}

void CStepperOutputPoint::moveEnded() {
  if (IMoveEndListener* const listener = moveEndListener_.load()) listener->onMoveEnded(*this);
}

void CStepperOutputPoint::turnPhase(std::int32_t change) noexcept { phase_ = wrapPhase(phase_ + change); }

void CStepperOutputPoint::moveLimited(std::int32_t change) {
  turnPhase(change);
  publishLimited(change);
}

void CStepperOutputPoint::publishLimited(std::int32_t change) {
  double position = evaluate() + change / (Reduction * kPhases);
  if (MaxValue < position) position = MaxValue;
  if (MinValue > position) position = MinValue;
  setInputValue(position);
}

bool CStepperOutputPoint::doPrepareMotion(std::int32_t steps, std::int32_t timeUs) {
  if (strategy_.get() == nullptr) return false;
  listener_.strategy_ = strategy_;
  listener_.forward_ = steps > 0;
  listener_.steps_ = IOPI::absoluteSteps(steps);
  listener_.timeUs_ = timeUs;
  return true;
}

bool CStepperOutputPoint::doExecuteMotion(IOPI::IInterruptCB* cb) {
  if (listener_.strategy_.get() == nullptr) return false;
  listener_.resetRun();
  listener_.applySteps_ = true;
  const IOPI::TStepperRampStrategyPtr strategy = listener_.strategy_;
  strategy->run(listener_.steps_, listener_.timeUs_, &listener_);
  moveEnded();
  const bool done = !listener_.badDivisor_ && listener_.steps_ == 0 && listener_.tableSet_ && listener_.tableUsed_;
  if (done && cb != nullptr) cb->onInterrupt();
  return done;
}

bool CStepperOutputPoint::isEdge(std::int32_t mode, bool previous, bool current) noexcept {
  switch (mode) {
    case IOPI::IStepper::eEndConditionPositiveEdge: return !previous && current;
    case IOPI::IStepper::eEndConditionNegativeEdge: return previous && !current;
    case IOPI::IStepper::eEndConditionBothEdges: return previous != current;
    default: return false;
  }
}

bool CStepperOutputPoint::readSensor(std::int32_t mode, IOPI::IDigitalInput* sensor) {
  const bool watching = mode >= IOPI::IStepper::eEndConditionPositiveEdge &&
                        mode <= IOPI::IStepper::eEndConditionBothEdges;
  TCSI::assertThat(!watching || sensor != nullptr, "pfe/defaultconfig/cstepperoutputpoint");
  if (sensor == nullptr) return false;
  std::int32_t value = 0;
  (void)sensor->getValue(value);
  return value != 0;
}

bool CStepperOutputPoint::doExecuteMotion(std::int32_t endCondition, IOPI::IDigitalInput* sensor,
                                          IOPI::IStepper::IStepperMotionDoneCB* cb) {
  if (listener_.strategy_.get() == nullptr) return false;
  const IOPI::TStepperRampStrategyPtr strategy = listener_.strategy_;
  IOPI::CStepperRampSingleStep& recorder = *listener_.recorder_;
  const std::int32_t signedSteps = listener_.forward_ ? listener_.steps_ : -listener_.steps_;
  if (!recorder.start(strategy, signedSteps, listener_.timeUs_)) return false;

  // A pass that moves nothing: it only collects the divisor, the direction
  // and the table flags of the ramp.
  listener_.resetRun();
  listener_.applySteps_ = false;
  std::int32_t steps = listener_.steps_;
  std::int32_t timeUs = listener_.timeUs_;
  strategy->run(steps, timeUs, &listener_);
  listener_.applySteps_ = true;
  const std::int32_t change = quarterSteps(listener_.stepDivisor_, listener_.forward_);
  if (change == 0) {
    traceBadDivisor(record().PointId, listener_.stepDivisor_);
    return false;
  }

  bool previous = readSensor(endCondition, sensor);
  std::int32_t stepCount = 0;
  bool edgeSeen = false;
  std::int32_t itemIndex = phase_;
  std::int32_t value = 0;
  std::uint16_t stepUs = 0;
  while (recorder.nextStep(itemIndex, value, stepUs)) {
    if (edgeSeen) stepCount += listener_.forward_ ? -1 : 1;
    const std::int32_t phase = wrapPhase(itemIndex);
    if (phase != phase_) {
      phase_ = phase;
      publishLimited(change);
    }
    if (!edgeSeen) {
      const bool current = readSensor(endCondition, sensor);
      if (isEdge(endCondition, previous, current)) {
        recorder.jumpToDeceleration();
        edgeSeen = true;
      }
      previous = current;
    }
  }
  moveEnded();
  if (cb != nullptr) cb->onMotionDone(true, stepCount);
  return true;
}

void CStepperOutputPoint::setSensor(std::int32_t endCondition, IOPI::IDigitalInput* sensor) {
  edgeMode_ = endCondition;
  sensor_ = sensor;
  continue_ = true;
  if (sensor != nullptr) lastSensorValue_ = readSensor(eEndConditionNone, sensor);
}

// --- snapping moves ---

void CStepperOutputPoint::snapToPhase() {
  const auto q = static_cast<std::int64_t>(std::floor(evaluate() * Reduction * kPhases + 0.5));
  std::int64_t d = phase_ - (((q + SynchStep) % kPhases + kPhases) % kPhases);
  if (d > 8) d -= kPhases;
  if (d < -8) d += kPhases;
  const double scale = kPhases * Reduction;
  double chosen = static_cast<double>(q + d) / scale;
  if (chosen > MaxValue || chosen < MinValue) {
    const std::int64_t other = d <= 0 ? q + d + kPhases : q + d - kPhases;
    chosen = static_cast<double>(other) / scale;
    TCSI::assertThat(chosen <= MaxValue && chosen >= MinValue, "pfe/defaultconfig/cstepperoutputpoint");
  }
  setInputValue(chosen);
}

void CStepperOutputPoint::snappingStep(std::int32_t stepType, bool forward) {
  std::int32_t size = 4;
  if (stepType == eHalfStep) size = 2;
  if (stepType == eQuarterStep) size = 1;
  turnPhase(forward ? size : -size);
  snapToPhase();
}

bool CStepperOutputPoint::continueTest() {
  const bool current = readSensor(edgeMode_, sensor_);
  if (isEdge(edgeMode_, lastSensorValue_, current)) continue_ = false;
  lastSensorValue_ = current;
  return continue_;
}

std::uint32_t CStepperOutputPoint::prepareQuarterStepMove(std::uint16_t quarterSteps, std::int32_t mode,
                                                          bool forward, std::uint16_t overrunSteps) {
  remainingQuarterSteps_ = quarterSteps;
  quarterStepMode_ = mode;
  quarterStepForward_ = forward;
  overrunSteps_ = overrunSteps;
  return static_cast<std::uint32_t>(quarterSteps) * 16U;
}

void CStepperOutputPoint::executeQuarterStepMove() {
  while (remainingQuarterSteps_ > 0 && continueTest()) {
    if (phase_ % 2 != 0 || remainingQuarterSteps_ == 1 || quarterStepMode_ == 2) {
      snappingStep(eQuarterStep, quarterStepForward_);
      remainingQuarterSteps_ -= 1;
    } else {
      snappingStep(eHalfStep, quarterStepForward_);
      remainingQuarterSteps_ -= 2;
    }
  }
  for (std::int32_t i = 0; i < overrunSteps_ && continueTest(); ++i) snappingStep(eQuarterStep, quarterStepForward_);
  for (std::int32_t i = 0; i < overrunSteps_ && continueTest(); ++i) snappingStep(eQuarterStep, !quarterStepForward_);
  moveEnded();
  if (motionDoneCB_ != nullptr) motionDoneCB_->onInterrupt();
}

void CStepperOutputPoint::executeSteps(IOPI::IInterruptCB* cb, const IOPI::CStepTimeList& steps,
                                       std::int32_t stepType, bool forward, std::uint32_t repetitions, bool setPhase,
                                       std::int32_t phase) {
  if (setPhase) {
    phase_ = wrapPhase(phase);
    snapToPhase();
  }
  for (std::uint32_t r = 0; r < repetitions; ++r) {
    for (std::size_t i = 0; i < steps.getCount(); ++i) snappingStep(stepType, forward);
  }
  moveEnded();
  if (cb != nullptr) cb->onInterrupt();
}

bool CStepperOutputPoint::runStepTimes(const IOPI::CStepTimeList& stepTimes, std::uint32_t repeat,
                                       IOPI::IInterruptCB* cb) {
  executeSteps(cb, stepTimes, eFullStep, true, repeat, false, 0);
  return true;
}

// --- step-time profiles ---

void CStepperOutputPoint::setStepTimeProfile(const IOPI::CMotionProfile& profile) {
  auto record = std::make_unique<SProfile>();
  const auto take = [](const IOPI::CStepTimeList& times, std::vector<std::uint16_t>& ticks, std::uint32_t& sum) {
    for (const std::uint32_t time : times) {
      TCSI::assertThat(ticks.size() < kMaxProfileEntries, "pfe/defaultconfig/cstepperoutputpoint");
      ticks.push_back(static_cast<std::uint16_t>(static_cast<std::uint32_t>(time / kTimePerTick)));
      sum += time / 1000U;
    }
  };
  take(profile.first, record->accelerationTicks, record->accelerationSum);
  take(profile.second, record->decelerationTicks, record->decelerationSum);
  record->constantTicks = static_cast<std::uint16_t>(static_cast<std::uint32_t>(profile.timeUs / kTimePerTick));
  record->constantTime = profile.timeUs / 1000U;

  // Entry k of the table: a move of k half steps, the ramps and k - (n - 1)
  // steps at constant speed. A shorter move than the profile covers is
  // bounded by the profile's shortest one; what an earlier profile made
  // shorter stays.
  const std::size_t entries = record->accelerationTicks.size() + record->decelerationTicks.size() + 1;
  const std::uint32_t ramps = record->accelerationSum + record->decelerationSum;
  const std::size_t first = entries - 1;
  if (motionTimes_.size() < entries) motionTimes_.resize(entries, UINT32_MAX);
  for (std::size_t k = 0; k < motionTimes_.size(); ++k) {
    const std::size_t constantSteps = k > first ? k - first : 0;
    const auto time = static_cast<std::uint32_t>(ramps + constantSteps * record->constantTime);
    motionTimes_[k] = std::min(motionTimes_[k], time);
  }

  if (!record->accelerationTicks.empty()) {
    profiles_[entries] = std::move(record);
    return;
  }
  ticksPerStep_ = record->constantTicks;
  timePerStep_ = static_cast<std::uint32_t>(ticksPerStep_ * kTimePerTick / 1000.0);
  halfTicksPerStep_ = static_cast<std::uint16_t>(ticksPerStep_ / 2U);
  halfTimePerStep_ = timePerStep_ / 2U;
  constantProfile_ = std::move(record);
}

std::uint32_t CStepperOutputPoint::getMotionTime(std::uint32_t quarterSteps, std::int32_t kind,
                                                 std::uint32_t overrunSteps) {
  TCSI::assertThat(kind == 1, "pfe/defaultconfig/cstepperoutputpoint");
  const std::uint32_t halfSteps = quarterSteps / 2U;
  std::uint32_t base = 0;
  if (halfSteps < motionTimes_.size()) {
    base = motionTimes_[halfSteps];
  } else {
    const SProfile* longest = profiles_.empty() ? constantProfile_.get() : profiles_.rbegin()->second.get();
    TCSI::assertThat(longest != nullptr, "pfe/defaultconfig/cstepperoutputpoint");
    const std::uint32_t last = motionTimes_.empty() ? 0U : motionTimes_.back();
    base = last + static_cast<std::uint32_t>(halfSteps - motionTimes_.size() + 1U) * longest->constantTime;
  }
  const std::uint32_t result = base + halfTimePerStep_ * overrunSteps + 2U * halfTimePerStep_;
  traceLine(TCSI::eTraceInfo, "getMotionTime: aQuarterSteps=" + std::to_string(quarterSteps) +
                                  " aQuarterStepsOver=" + std::to_string(overrunSteps) +
                                  " calculatedTime=" + std::to_string(result));
  return result;
}

}  // namespace PFE
