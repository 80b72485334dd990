// The strategies that shape a stepper motion in time: fixed step-time lists,
// a computed trapezoidal ramp, pauses, and the composites that choose,
// repeat, delay or redirect other strategies. Each keeps the `run` contract
// of io/iopi/stepper_ramp_strategy.h; the strategies that set step divisor
// and coil-current tables are in io/iopi/current_table_strategies.h.
//
// Every class is read by its name from strategy files; its attributes follow
// "StrategyName" (and, for composites, "Strategies") in the order given with
// the class, all mandatory. The value constructors serve trees built in
// code, which then resolve their references with
// `root->resolveReferences(root)`.
//
// Pauses are emitted in pieces of at most 10000 µs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/iopi/stepper_ramp_strategy.h"

namespace IOPI {

// Runs the strategy of another name in the tree. "RealStrategyName".
class CStepperRampStrategyProxy final : public IStepperRampStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyProxy";
  CStepperRampStrategyProxy() = default;
  CStepperRampStrategyProxy(std::string name, std::string realStrategyName);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  // Both pass to the real strategy, which must have been found (assertion).
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override;
  void resolveReferences(IStepperRampStrategy* root) override;
  void collectParts(std::vector<IStepperRampStrategy*>& parts) override;
  std::string findUnresolvedReference() const override;
  void dropReferences() override;

 private:
  std::string realStrategyName_;
  TStepperRampStrategyPtr real_;
};

// A fixed list of step times, one step each, in one block. "Ramp": the step
// times in µs, none of them 0. Reserves its length.
class CStepperRampStrategySimpleRamp : public IStepperRampStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategySimpleRamp";
  CStepperRampStrategySimpleRamp() = default;
  CStepperRampStrategySimpleRamp(std::string name, std::vector<std::uint16_t> ramp);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override;
  // At the end of its own reading: sums the ramp.
  void resolveReferences(IStepperRampStrategy* root) override;

 protected:
  std::int32_t getCount() const noexcept { return static_cast<std::int32_t>(ramp_.size()); }
  // The sum of the step times, kept once known (a sum of 0 is summed again).
  std::int32_t getTotalTimeUs();
  void emitSteps(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB& cb, std::int32_t stepSign);

 private:
  std::vector<std::uint16_t> ramp_;
  std::int32_t totalTimeUs_ = 0;
};

// The same list run backwards: the motor turns round for it, so the steps
// left grow by its length. Reserves minus its length.
class CStepperRampStrategySimpleRampInvertedDirection final : public CStepperRampStrategySimpleRamp {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategySimpleRampInvertedDirection";
  using CStepperRampStrategySimpleRamp::CStepperRampStrategySimpleRamp;

  const char* getClassName() const override { return kClassName; }
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override;
};

// A trapezoidal ramp (triangular for short moves) after the
// constant-acceleration recurrence t(k) = t(k-1) - 2 t(k-1) / (4k + 1), in
// 1/256 µs, from MaxStepUs down to MinStepUs and back, taking every step
// given. Hooks, named by "StrategyNameAfterAcceleration" and
// "StrategyNameBeforeDecceleration" (empty: none), run at the two corners,
// only with a callback. Attributes "MinStepUs" (at least 1), "MaxStepUs"
// (at least MinStepUs), then the two names. Reserves 1.
class CStepperRampStrategyCalculatedRamp final : public IStepperRampStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyCalculatedRamp";
  CStepperRampStrategyCalculatedRamp() = default;
  CStepperRampStrategyCalculatedRamp(std::string name, std::uint16_t maxStepUs,
                                     std::uint16_t minStepUs, std::string afterAcceleration = {},
                                     std::string beforeDeceleration = {});

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override { return 1; }
  void resolveReferences(IStepperRampStrategy* root) override;
  void collectParts(std::vector<IStepperRampStrategy*>& parts) override;
  std::string findUnresolvedReference() const override;
  void dropReferences() override;

 private:
  // One step of the given time.
  static void step(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb, std::uint32_t us);
  // The block before the corner closes, the hook runs, a new block opens.
  static void corner(IStepperRampCB* cb, const TStepperRampStrategyPtr& hook, bool reopen);

  std::uint16_t maxStepUs_ = 1;
  std::uint16_t minStepUs_ = 1;
  std::string strategyNameAfterAcceleration_;
  std::string strategyNameBeforeDecceleration_;
  TStepperRampStrategyPtr afterAcceleration_;
  TStepperRampStrategyPtr beforeDeceleration_;
};

// Repeats its children, run as a composite, as often as whole passes fit in
// the steps; the rest is left to the strategies after it. A pass that takes
// no step is not repeated at all. Reserves 0.
class CStepperRampStrategyRepeatableRamp final : public CStepperRampStrategyWithChildren {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyRepeatableRamp";
  using CStepperRampStrategyWithChildren::CStepperRampStrategyWithChildren;

  const char* getClassName() const override { return kClassName; }
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override { return 0; }
};

// One of two strategies by the length of the move: "StepRange", then the
// whole strategies "StrategyLowerEqualStepRange" (for at most StepRange
// steps) and "StrategyUpperStepRange" (for more), both required. Reserves
// the smaller of the two branches' reserved steps.
class CStepperRampStrategyStepRange final : public IStepperRampStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyStepRange";
  CStepperRampStrategyStepRange() = default;
  CStepperRampStrategyStepRange(std::string name, std::int32_t stepRange,
                                const TStepperRampStrategyPtr& lowerEqual,
                                const TStepperRampStrategyPtr& upper);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  // Both need both branches (assertion).
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override;
  void resolveReferences(IStepperRampStrategy* root) override;
  void collectParts(std::vector<IStepperRampStrategy*>& parts) override;

 private:
  std::int32_t stepRange_ = 0;
  TStepperRampStrategyPtr lowerEqual_;
  TStepperRampStrategyPtr upper_;
};

// Runs the one child that takes exactly the steps and suits the budget best:
// "Fastest" true, the one leaving the most time; false, the slowest that
// still ends in time (or, when none does, the least late). Nothing when no
// child fits. Reserves the smallest of the children's reserved steps.
class CStepperRampStrategyBestSpeed final : public CStepperRampStrategyWithChildren {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyBestSpeed";
  CStepperRampStrategyBestSpeed() = default;
  CStepperRampStrategyBestSpeed(std::string name, bool fastest);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override;

 private:
  bool fastest_ = true;
};

// Starts its children, run as a composite, so late that they end when the
// budget is used up: when they take exactly all steps and time is left, a
// pause of that time comes first.
class CStepperRampStrategyAsLateAsPossible final : public CStepperRampStrategyWithChildren {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyAsLateAsPossible";
  using CStepperRampStrategyWithChildren::CStepperRampStrategyWithChildren;

  const char* getClassName() const override { return kClassName; }
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
};

// A pause of "DelayUs" µs in a block of its own (an empty block for 0 or
// less; a negative delay gives its time back to the budget). Reserves 0.
class CStepperRampStrategyDelay final : public IStepperRampStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyDelay";
  CStepperRampStrategyDelay() = default;
  CStepperRampStrategyDelay(std::string name, std::int32_t delayUs);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override { return 0; }

 private:
  std::int32_t delayUs_ = 0;
};

}  // namespace IOPI
