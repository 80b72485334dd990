// The six repeat conditions: counted down, counted up, compared, observed,
// triggered and switched.
//
// Operands. The counted, triggered and switched conditions (and the
// compared condition for its current value) keep an operand only when it is
// a control link: their counters and triggers live in the link's parameter,
// read as TEMP with inheritance and written as TEMP. An operand of another
// kind is dropped, and the condition then never finishes and never
// advances. The observed condition and the compared condition's end and
// step take any operand.
//
// Failures. A missing operand or a parameter without a value (or with one
// that is no number) makes `isFulfilled` and `update` answer false; nothing
// is reported.
#pragma once

#include "stitchprogram/processor/rez/operand.h"
#include "stitchprogram/processor/rez/repeat_condition.h"

namespace REZ {

// Counts a remainder down from a start value: fulfilled while the remainder
// is 1 (and the start above 0); after the last pass it starts again.
class CRepeatConditionCountedDescending final : public IRepeatCondition {
 public:
  CRepeatConditionCountedDescending(const TOperandPtr& remainder, const TOperandPtr& count,
                                    const char* label);

  bool isFulfilled() const override;
  // The remainder := the start value (only with both operands).
  void reset() override;
  void trace() const override {}
  // Remainder above 1: one less. Else with a start above 0: `reset`. Else the
  // remainder := 0 and false.
  bool update() override;

 private:
  TOperandPtr remainder_;
  TOperandPtr count_;
};

// Counts up to a limit: fulfilled when the limit is above 0 and the counter
// has reached it; after that pass it starts at 0 again.
class CRepeatConditionCountedAscending final : public IRepeatCondition {
 public:
  CRepeatConditionCountedAscending(const TOperandPtr& counter, const TOperandPtr& limit,
                                   const char* label);

  bool isFulfilled() const override;
  // The counter := 0.
  void reset() override;
  void trace() const override {}
  // Fulfilled: `reset`; else the counter one up.
  bool update() override;

 private:
  TOperandPtr counter_;
  TOperandPtr limit_;
};

// Runs until a value reaches an end in the direction of a step: with a step
// of 0 or more fulfilled when end - current <= 0.01, with a negative step
// when end - current >= -0.01. Keeps a state flag of its own.
class CRepeatConditionCompared final : public IRepeatCondition {
 public:
  CRepeatConditionCompared(const TOperandPtr& current, const TOperandPtr& end,
                           const TOperandPtr& step, const char* label);

  bool getState() const override { return ownState_; }
  bool isFulfilled() const override;
  // As `isFulfilled` with the length added to end - current; false without a
  // length.
  bool isFulfilledAfter(const double* extraLength) const override;
  // Clears the own state flag.
  void reset() override { ownState_ = false; }
  void setState(bool state) override { ownState_ = state; }
  void trace() const override {}
  bool update() override { return false; }

 private:
  bool isFulfilledWith(double extraLength) const;

  TOperandPtr current_;
  TOperandPtr end_;
  TOperandPtr step_;
  bool ownState_ = false;
};

// Fulfilled while the observed operand has a value above 0.
class CRepeatConditionObserved final : public IRepeatCondition {
 public:
  CRepeatConditionObserved(const TOperandPtr& observed, const char* label);

  bool isFulfilled() const override;
  void reset() override {}
  void trace() const override;
  bool update() override { return false; }

 private:
  TOperandPtr observed_;
};

// Fulfilled when the trigger parameter (a key's parameter) is set.
class CRepeatConditionTriggered final : public IRepeatCondition {
 public:
  CRepeatConditionTriggered(const TOperandPtr& trigger, const char* label);

  bool isFulfilled() const override;
  // The trigger parameter := false.
  void reset() override;
  void trace() const override;
  bool update() override { return false; }

 private:
  TOperandPtr trigger_;
};

// A selector condition chooses which of two conditions is in charge: the
// first when the selector is fulfilled, else the second.
//
// Each branch has an update operand, kept only when its type code is 6, a
// code no operand class has: so no operand is kept, and none is ever
// updated.
class CRepeatConditionSwitched final : public IRepeatCondition {
 public:
  CRepeatConditionSwitched(const TRepeatConditionPtr& selector,
                           const TRepeatConditionPtr& whenTrue,
                           const TRepeatConditionPtr& whenFalse, const TOperandPtr& operandTrue,
                           const TOperandPtr& operandFalse, const char* label);

  // The chosen condition's answer; false when any of the three is missing.
  bool isFulfilled() const override;
  // All three, each that is there.
  void reset() override;
  void trace() const override {}
  // Updates the selector, then the chosen condition; false when any of the
  // three is missing.
  bool update() override;

 private:
  TRepeatConditionPtr selector_;
  TRepeatConditionPtr whenTrue_;
  TRepeatConditionPtr whenFalse_;
  TOperandPtr operandTrue_;
  TOperandPtr operandFalse_;
};

}  // namespace REZ
