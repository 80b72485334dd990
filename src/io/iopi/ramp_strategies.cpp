#include "io/iopi/ramp_strategies.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {

constexpr std::int32_t kMaxPausePieceUs = 10000;
constexpr std::int32_t kMaxRepeat = 255;

// A pause in pieces of at most 10000 µs; nothing for none.
void emitPause(IStepperRampStrategy::IStepperRampCB& cb, std::int32_t us) {
  for (; us > kMaxPausePieceUs; us -= kMaxPausePieceUs) cb.addDelay(kMaxPausePieceUs);
  if (us > 0) cb.addDelay(us);
}

// Looks a reference up while it is still empty.
void resolve(TStepperRampStrategyPtr& reference, const std::string& name, IStepperRampStrategy* root) {
  if (reference.isNull() && !name.empty() && root != nullptr) reference = root->findStrategy(name);
}

std::string unresolved(const TStepperRampStrategyPtr& reference, const std::string& name,
                       const char* attributeName) {
  if (name.empty() || !reference.isNull()) return {};
  return std::string("no strategy is named '") + name + "' (\"" + attributeName + "\")";
}

}  // namespace

// --- proxy ---

CStepperRampStrategyProxy::CStepperRampStrategyProxy(std::string name, std::string realStrategyName)
    : IStepperRampStrategy(std::move(name)), realStrategyName_(std::move(realStrategyName)) {}

void CStepperRampStrategyProxy::describe(SERI::ISerContext& context) {
  IStepperRampStrategy::describe(context);
  SERI::CSimpleAttribute<std::string> real("RealStrategyName", &realStrategyName_);
  context.addSimple(real);
}

void CStepperRampStrategyProxy::run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) {
  real_->run(steps, timeUs, cb);
}

std::int32_t CStepperRampStrategyProxy::getReservedSteps() { return real_->getReservedSteps(); }

void CStepperRampStrategyProxy::resolveReferences(IStepperRampStrategy* root) {
  resolve(real_, realStrategyName_, root);
}

void CStepperRampStrategyProxy::collectParts(std::vector<IStepperRampStrategy*>& parts) {
  if (!real_.isNull()) parts.push_back(real_.get());
}

std::string CStepperRampStrategyProxy::findUnresolvedReference() const {
  if (!real_.isNull()) return {};
  return "no strategy is named '" + realStrategyName_ + "' (\"RealStrategyName\")";
}

void CStepperRampStrategyProxy::dropReferences() { real_.release(); }

// --- simple ramps ---

CStepperRampStrategySimpleRamp::CStepperRampStrategySimpleRamp(std::string name,
                                                               std::vector<std::uint16_t> ramp)
    : IStepperRampStrategy(std::move(name)), ramp_(std::move(ramp)) {}

void CStepperRampStrategySimpleRamp::describe(SERI::ISerContext& context) {
  IStepperRampStrategy::describe(context);
  SERI::CSimpleCollection<std::vector<std::uint16_t>> ramp("Ramp", &ramp_);
  context.addCollection(ramp);
  if (!isReading() || !isReadGood()) return;
  totalTimeUs_ = 0;
  const auto zero = std::find(ramp_.begin(), ramp_.end(), std::uint16_t{0});
  if (zero != ramp_.end()) {
    refuseRead("\"Ramp\" holds a step time of 0 µs at entry " +
               std::to_string(zero - ramp_.begin()));
  }
}

std::int32_t CStepperRampStrategySimpleRamp::getTotalTimeUs() {
  if (totalTimeUs_ == 0) {
    for (std::uint16_t us : ramp_) totalTimeUs_ += us;
  }
  return totalTimeUs_;
}

void CStepperRampStrategySimpleRamp::emitSteps(std::int32_t& steps, std::int32_t& timeUs,
                                               IStepperRampCB& cb, std::int32_t stepSign) {
  cb.enterBlock(1);
  for (std::uint16_t us : ramp_) {
    steps -= stepSign;
    timeUs -= us;
    cb.addStep(us);
  }
  cb.leaveBlock();
}

void CStepperRampStrategySimpleRamp::run(std::int32_t& steps, std::int32_t& timeUs,
                                         IStepperRampCB* cb) {
  if (cb != nullptr) return emitSteps(steps, timeUs, *cb, 1);
  steps -= getCount();
  timeUs -= getTotalTimeUs();
}

std::int32_t CStepperRampStrategySimpleRamp::getReservedSteps() { return getCount(); }

void CStepperRampStrategySimpleRamp::resolveReferences(IStepperRampStrategy* root) {
  if (root == this) (void)getTotalTimeUs();
}

void CStepperRampStrategySimpleRampInvertedDirection::run(std::int32_t& steps, std::int32_t& timeUs,
                                                          IStepperRampCB* cb) {
  if (cb == nullptr) {
    steps += getCount();
    timeUs -= getTotalTimeUs();
    return;
  }
  cb->invertDirection();
  emitSteps(steps, timeUs, *cb, -1);
  cb->invertDirection();
}

std::int32_t CStepperRampStrategySimpleRampInvertedDirection::getReservedSteps() {
  return -getCount();
}

// --- calculated ramp ---

CStepperRampStrategyCalculatedRamp::CStepperRampStrategyCalculatedRamp(
    std::string name, std::uint16_t maxStepUs, std::uint16_t minStepUs,
    std::string afterAcceleration, std::string beforeDeceleration)
    : IStepperRampStrategy(std::move(name)),
      maxStepUs_(maxStepUs),
      minStepUs_(minStepUs),
      strategyNameAfterAcceleration_(std::move(afterAcceleration)),
      strategyNameBeforeDecceleration_(std::move(beforeDeceleration)) {}

void CStepperRampStrategyCalculatedRamp::describe(SERI::ISerContext& context) {
  IStepperRampStrategy::describe(context);
  SERI::CSimpleAttribute<std::uint16_t> minStep("MinStepUs", &minStepUs_);
  SERI::CSimpleAttribute<std::uint16_t> maxStep("MaxStepUs", &maxStepUs_);
  SERI::CSimpleAttribute<std::string> after("StrategyNameAfterAcceleration",
                                            &strategyNameAfterAcceleration_);
  SERI::CSimpleAttribute<std::string> before("StrategyNameBeforeDecceleration",
                                             &strategyNameBeforeDecceleration_);
  context.addSimple(minStep);
  context.addSimple(maxStep);
  context.addSimple(after);
  context.addSimple(before);
  if (!isReading() || !isReadGood()) return;
  if (minStepUs_ == 0) {
    refuseRead("\"MinStepUs\" is 0: no step takes no time");
  } else if (maxStepUs_ < minStepUs_) {
    refuseRead("\"MaxStepUs\" " + std::to_string(maxStepUs_) + " is below \"MinStepUs\" " +
               std::to_string(minStepUs_));
  }
}

void CStepperRampStrategyCalculatedRamp::step(std::int32_t& steps, std::int32_t& timeUs,
                                              IStepperRampCB* cb, std::uint32_t us) {
  // A step time is never wrapped.
  const auto held = static_cast<std::uint16_t>(std::min<std::uint32_t>(us, 0xFFFF));
  --steps;
  timeUs -= held;
  if (cb != nullptr) cb->addStep(held);
}

void CStepperRampStrategyCalculatedRamp::corner(IStepperRampCB* cb, const TStepperRampStrategyPtr& hook,
                                                bool reopen) {
  if (cb == nullptr) return;
  cb->leaveBlock();
  if (!hook.isNull()) {
    std::int32_t hookSteps = 0;
    std::int32_t hookTimeUs = 0;
    hook->run(hookSteps, hookTimeUs, cb);
  }
  if (reopen) cb->enterBlock(1);
}

void CStepperRampStrategyCalculatedRamp::run(std::int32_t& steps, std::int32_t& timeUs,
                                             IStepperRampCB* cb) {
  const std::int32_t n = steps;
  if (n <= 0) return;
  if (cb != nullptr) cb->enterBlock(1);
  enum class EPhase { eAccelerating, eCruising, eDecelerating, eFinished };
  const std::int32_t mid = (n - 1) / 2;
  std::uint32_t t = maxStepUs_;                      // the step time, µs
  std::int64_t c = std::int64_t{maxStepUs_} * 256;  // the step time, 1/256 µs
  std::int64_t k = 1;                                // 4 × index + 1, negative when decelerating
  EPhase phase = EPhase::eAccelerating;
  std::int32_t cruiseEnd = 0;
  for (std::int32_t i = 0; i != n; ++i) {
    if (phase == EPhase::eAccelerating || phase == EPhase::eDecelerating) step(steps, timeUs, cb, t);
    if (phase == EPhase::eAccelerating && i == mid) {
      // The middle of a move too short for top speed: the way back mirrors
      // the way up; an even move holds the middle time for two steps.
      phase = EPhase::eDecelerating;
      k = 4 * std::int64_t{i - n} + 1;
      if (n % 2 == 0) {
        k += 4;
        continue;
      }
    } else if (phase == EPhase::eCruising) {
      if (i == cruiseEnd) {
        phase = EPhase::eDecelerating;
        corner(cb, beforeDeceleration_, true);
        k = 4 * std::int64_t{i - n} + 5;
      }
      continue;
    } else if (phase == EPhase::eFinished) {
      continue;
    }
    if (i == n - 1) {
      phase = EPhase::eFinished;
      continue;
    }
    k += 4;
    c -= 2 * c / k;
    t = static_cast<std::uint32_t>((c + 128) / 256);
    if (t > minStepUs_ || phase != EPhase::eAccelerating) continue;
    // Top speed at index i. The way down is two steps shorter than the way
    // up; when the very first step already reaches top speed there is no way
    // down at all, and the cruise takes every step after the first.
    phase = EPhase::eCruising;
    cruiseEnd = n - std::max(i, 1);
    t = minStepUs_;
    std::int32_t left = cruiseEnd - i;
    steps -= left;
    timeUs -= left * static_cast<std::int32_t>(minStepUs_);
    corner(cb, afterAcceleration_, false);
    while (left > 0) {
      const std::int32_t repeat = std::min(left, kMaxRepeat);
      left -= repeat;
      if (cb == nullptr) continue;
      cb->enterBlock(repeat);
      cb->addStep(minStepUs_);
      if (left > 0) cb->leaveBlock();
    }
    i = cruiseEnd - 1;
  }
  if (cb != nullptr) cb->leaveBlock();
}

void CStepperRampStrategyCalculatedRamp::resolveReferences(IStepperRampStrategy* root) {
  resolve(afterAcceleration_, strategyNameAfterAcceleration_, root);
  resolve(beforeDeceleration_, strategyNameBeforeDecceleration_, root);
}

void CStepperRampStrategyCalculatedRamp::collectParts(std::vector<IStepperRampStrategy*>& parts) {
  if (!afterAcceleration_.isNull()) parts.push_back(afterAcceleration_.get());
  if (!beforeDeceleration_.isNull()) parts.push_back(beforeDeceleration_.get());
}

std::string CStepperRampStrategyCalculatedRamp::findUnresolvedReference() const {
  std::string problem = unresolved(afterAcceleration_, strategyNameAfterAcceleration_,
                                   "StrategyNameAfterAcceleration");
  if (problem.empty()) {
    problem = unresolved(beforeDeceleration_, strategyNameBeforeDecceleration_,
                         "StrategyNameBeforeDecceleration");
  }
  return problem;
}

void CStepperRampStrategyCalculatedRamp::dropReferences() {
  afterAcceleration_.release();
  beforeDeceleration_.release();
}

// --- repeatable ramp ---

void CStepperRampStrategyRepeatableRamp::run(std::int32_t& steps, std::int32_t& timeUs,
                                             IStepperRampCB* cb) {
  std::int32_t passSteps = steps;
  std::int32_t passTimeUs = timeUs;
  runChildren(passSteps, passTimeUs, nullptr);
  passSteps = steps - passSteps;
  passTimeUs = timeUs - passTimeUs;
  if (passSteps <= 0) return;
  const std::int32_t passes = steps / passSteps;
  if (passes <= 0) return;
  if (cb != nullptr) {
    for (std::int32_t left = passes; left > 0;) {
      const std::int32_t repeat = std::min(left, kMaxRepeat);
      left -= repeat;
      std::int32_t onePassSteps = steps;
      std::int32_t onePassTimeUs = timeUs;
      cb->enterBlock(repeat);
      runChildren(onePassSteps, onePassTimeUs, cb);
      cb->leaveBlock();
    }
  }
  steps -= passes * passSteps;
  timeUs -= passes * passTimeUs;
}

// --- step range ---

CStepperRampStrategyStepRange::CStepperRampStrategyStepRange(std::string name, std::int32_t stepRange,
                                                             const TStepperRampStrategyPtr& lowerEqual,
                                                             const TStepperRampStrategyPtr& upper)
    : IStepperRampStrategy(std::move(name)), stepRange_(stepRange), lowerEqual_(lowerEqual), upper_(upper) {}

void CStepperRampStrategyStepRange::describe(SERI::ISerContext& context) {
  IStepperRampStrategy::describe(context);
  SERI::CSimpleAttribute<std::int32_t> range("StepRange", &stepRange_);
  context.addSimple(range);
  const std::pair<const char*, TStepperRampStrategyPtr*> branches[] = {
      {"StrategyLowerEqualStepRange", &lowerEqual_}, {"StrategyUpperStepRange", &upper_}};
  for (const auto& [name, branch] : branches) {
    SERI::IComplexType* slot = isReading() ? nullptr : branch->get();
    SERI::CComplexAttribute attribute(name, &slot, &SERI::CGlobalFactory::getInstance());
    context.addComplex(attribute);
    if (!isReading()) continue;
    *branch = adoptRead(slot, name);
    if (branch->isNull()) refuseRead(std::string("the branch \"") + name + "\" is missing");
  }
}

void CStepperRampStrategyStepRange::run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) {
  TCSI::assertThat(!lowerEqual_.isNull() && !upper_.isNull(), "iopi/defaultconfig/cstepperrampstrategysteprange");
  (stepRange_ < steps ? upper_ : lowerEqual_)->run(steps, timeUs, cb);
}

std::int32_t CStepperRampStrategyStepRange::getReservedSteps() {
  TCSI::assertThat(!lowerEqual_.isNull() && !upper_.isNull(), "iopi/defaultconfig/cstepperrampstrategysteprange");
  return std::min(lowerEqual_->getReservedSteps(), upper_->getReservedSteps());
}

void CStepperRampStrategyStepRange::resolveReferences(IStepperRampStrategy* root) {
  if (!lowerEqual_.isNull()) lowerEqual_->resolveReferences(root);
  if (!upper_.isNull()) upper_->resolveReferences(root);
}

void CStepperRampStrategyStepRange::collectParts(std::vector<IStepperRampStrategy*>& parts) {
  if (!lowerEqual_.isNull()) parts.push_back(lowerEqual_.get());
  if (!upper_.isNull()) parts.push_back(upper_.get());
}

// --- best speed ---

CStepperRampStrategyBestSpeed::CStepperRampStrategyBestSpeed(std::string name, bool fastest)
    : CStepperRampStrategyWithChildren(std::move(name)), fastest_(fastest) {}

void CStepperRampStrategyBestSpeed::describe(SERI::ISerContext& context) {
  CStepperRampStrategyWithChildren::describe(context);
  SERI::CSimpleAttribute<bool> fastest("Fastest", &fastest_);
  context.addSimple(fastest);
}

void CStepperRampStrategyBestSpeed::run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) {
  IStepperRampStrategy* chosen = nullptr;
  std::int32_t chosenLeftUs = 0;
  for (const TStepperRampStrategyPtr& child : getChildren()) {
    if (child->getReservedSteps() > steps) continue;
    std::int32_t childSteps = steps;
    std::int32_t leftUs = timeUs;
    child->run(childSteps, leftUs, nullptr);
    if (childSteps != 0) continue;
    bool better = chosen == nullptr;
    if (!better && fastest_) {
      better = leftUs > chosenLeftUs;
    } else if (!better && leftUs >= 0) {
      // The slowest child that still ends in time.
      better = chosenLeftUs <= 0 || chosenLeftUs > leftUs;
    } else if (!better) {
      // None in time so far: the least late one.
      better = chosenLeftUs < 0 && chosenLeftUs < leftUs;
    }
    if (better) {
      chosen = child.get();
      chosenLeftUs = leftUs;
    }
  }
  if (chosen != nullptr) chosen->run(steps, timeUs, cb);
}

std::int32_t CStepperRampStrategyBestSpeed::getReservedSteps() {
  const auto& children = getChildren();
  if (children.empty()) return 0;
  std::int32_t least = std::numeric_limits<std::int32_t>::max();
  for (const TStepperRampStrategyPtr& child : children) least = std::min(least, child->getReservedSteps());
  return least;
}

// --- as late as possible ---

void CStepperRampStrategyAsLateAsPossible::run(std::int32_t& steps, std::int32_t& timeUs,
                                               IStepperRampCB* cb) {
  std::int32_t childSteps = steps;
  std::int32_t leftUs = timeUs;
  runChildren(childSteps, leftUs, nullptr);
  const bool pause = childSteps == 0 && leftUs > 0;
  if (cb == nullptr) {
    steps = childSteps;
    timeUs = pause ? 0 : leftUs;
    return;
  }
  if (pause) {
    cb->enterBlock(1);
    emitPause(*cb, leftUs);
    cb->leaveBlock();
    timeUs -= leftUs;
  }
  runChildren(steps, timeUs, cb);
}

// --- delay ---

CStepperRampStrategyDelay::CStepperRampStrategyDelay(std::string name, std::int32_t delayUs)
    : IStepperRampStrategy(std::move(name)), delayUs_(delayUs) {}

void CStepperRampStrategyDelay::describe(SERI::ISerContext& context) {
  IStepperRampStrategy::describe(context);
  SERI::CSimpleAttribute<std::int32_t> delay("DelayUs", &delayUs_);
  context.addSimple(delay);
}

void CStepperRampStrategyDelay::run(std::int32_t&, std::int32_t& timeUs, IStepperRampCB* cb) {
  if (cb != nullptr) {
    cb->enterBlock(1);
    emitPause(*cb, delayUs_);
    cb->leaveBlock();
  }
  timeUs -= delayUs_;
}

}  // namespace IOPI
