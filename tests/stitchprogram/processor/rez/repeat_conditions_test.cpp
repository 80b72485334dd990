// Repeat conditions: the cycle of each of the six kinds over the parameters
// behind their control links, operands of the wrong kind, the switched
// condition's choice, the info lines, and the base: the state flag, no look
// ahead, and the count.
#include "stitchprogram/processor/rez/repeat_conditions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "probe_operand.h"
#include "rez_test_support.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace repeat_conditions_test {
namespace {

using REZ::TOperandPtr;
using REZ::TRepeatConditionPtr;
using reztest::constant;
using reztest::link;

// Reads the `TEMP` layer. A parameter made here and not yet set there reads as its `DEFAULT`
// value: the switched condition's test expects 0 from a counter it has not touched.
std::int32_t longOf(const PARI::TParameterPtr& parameter) {
  return parameter->getValue(PARI::TEMP, true)->getLong();
}

// A remainder and a count as a pattern has them.
struct CountedDown {
  // The two parameters must stay declared ahead of `condition`: members are built in this order,
  // and the condition's initializer already links to both.
  PARI::TParameterPtr remainder =
      reztest::longParameter(PARI::SEW_PATTERN_REPEAT_REMAINDER, 0, 0, 9999);
  PARI::TParameterPtr count = reztest::longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 0, 0, 9999);
  // The condition works on the parameters through links, so a test sets a parameter directly and
  // reads the condition's moves back from it with `longOf`.
  TRepeatConditionPtr condition{new REZ::CRepeatConditionCountedDescending(
      link(remainder), link(count), "PARI::SEW_PATTERN_REPEAT_REMAINDER")};
};

// A counter and its limit as a segment's stitch counter has them.
struct CountedUp {
  PARI::TParameterPtr counter =
      reztest::longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, 0, 0, 9999);
  PARI::TParameterPtr limit = reztest::longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 0, 0, 9999);
  // The counter comes first and the limit second, as the remainder precedes the count in
  // `CountedDown`. Both pairs start at 0, so a test that sets no limit runs with a limit of 0.
  TRepeatConditionPtr condition{new REZ::CRepeatConditionCountedAscending(
      link(counter), link(limit), "PARI::SEW_STITCH_COUNTER_AMOUNT")};
};

// ---- counted down ----

TEST(RepeatConditionCountedDescending, CountsTheRemainderDownToOneAndStartsAgain) {
  CountedDown down;
  // Set before the reset, because the reset loads the remainder from the count: the first
  // remainder read is 3, not the 0 it was made with.
  down.count->setTempLong(3);
  down.condition->reset();
  std::vector<std::int32_t> remainders;
  std::vector<bool> fulfilled;
  // Each pass records the state before its update. With a count of 3 the passes see 3, 2 and 1;
  // the remainder 1 is the fulfilled one, and the update made there loads 3 again instead of going
  // to 0. The fourth pass proves the restart.
  for (int pass = 0; pass < 4; ++pass) {
    remainders.push_back(longOf(down.remainder));
    fulfilled.push_back(down.condition->isFulfilled());
    EXPECT_TRUE(down.condition->update()) << pass;
  }
  EXPECT_EQ(remainders, (std::vector<std::int32_t>{3, 2, 1, 3}));
  EXPECT_EQ(fulfilled, (std::vector<bool>{false, false, true, false}));
}

TEST(RepeatConditionCountedDescending, WithAStartOfZeroIsNeverFulfilledAndEndsTheCount) {
  CountedDown down;
  // Set by hand and without a reset, since the count stays at 0 here. The remainder then runs 2,
  // 1, 0, and the update that reaches 0 already returns false.
  down.remainder->setTempLong(2);
  EXPECT_FALSE(down.condition->isFulfilled());
  EXPECT_TRUE(down.condition->update()) << "a remainder above 1 still counts down";
  EXPECT_EQ(longOf(down.remainder), 1);
  EXPECT_FALSE(down.condition->isFulfilled()) << "a start of 0 is never fulfilled";
  EXPECT_FALSE(down.condition->update());
  EXPECT_EQ(longOf(down.remainder), 0);
  // A further update at 0 must neither go below 0 nor load anything.
  EXPECT_FALSE(down.condition->update());
  EXPECT_EQ(longOf(down.remainder), 0);
}

// ---- counted up ----

TEST(RepeatConditionCountedAscending, CountsUpToTheLimitAndStartsAgainAtZero) {
  CountedUp up;
  up.limit->setTempLong(2);
  // A leftover value above the limit, so that the 0 read in the first pass can only come from the
  // reset.
  up.counter->setTempLong(7);
  up.condition->reset();
  std::vector<std::int32_t> counters;
  std::vector<bool> fulfilled;
  // A limit of 2 gives three passes, 0, 1 and 2, because the counter is fulfilled on reaching the
  // limit and only the next update returns it to 0. Counting down needs a count of 3 for the same
  // three passes.
  for (int pass = 0; pass < 4; ++pass) {
    counters.push_back(longOf(up.counter));
    fulfilled.push_back(up.condition->isFulfilled());
    EXPECT_TRUE(up.condition->update()) << pass;
  }
  EXPECT_EQ(counters, (std::vector<std::int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(fulfilled, (std::vector<bool>{false, false, true, false}));
}

// The limit keeps its 0. A counter of 5 is past it, yet the condition is not fulfilled, and the
// update counts on to 6 instead of starting again.
TEST(RepeatConditionCountedAscending, WithoutALimitAboveZeroIsNeverFulfilled) {
  CountedUp up;
  up.counter->setTempLong(5);
  EXPECT_FALSE(up.condition->isFulfilled());
  EXPECT_TRUE(up.condition->update());
  EXPECT_EQ(longOf(up.counter), 6);
}

// ---- operands of the wrong kind ----

TEST(RepeatConditionCounted, DropOperandsThatAreNoControlLinksAndThenNeverMove) {
  const PARI::TParameterPtr limit = reztest::longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 1);
  // The probe carries a parameter with the counter's id and a value equal to the limit, 1 and 1.
  // Were it accepted, the condition would be fulfilled at once, so the false below shows that the
  // operand's kind decides and not its parameter.
  auto* probe = new reztest::CProbeOperand("PropertyOperation", REZ::eProperty);
  probe->parameter = reztest::longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, 1);
  const TOperandPtr property(probe);
  // The other two would be fulfilled as well if a constant were taken: a remainder of 1 with a
  // count of 1, and a trigger that is set.
  const TRepeatConditionPtr conditions[] = {
      TRepeatConditionPtr(new REZ::CRepeatConditionCountedAscending(property, link(limit), "up")),
      TRepeatConditionPtr(
          new REZ::CRepeatConditionCountedDescending(constant(1), link(limit), "down")),
      TRepeatConditionPtr(new REZ::CRepeatConditionTriggered(constant(1), "trigger")),
  };
  for (const TRepeatConditionPtr& condition : conditions) {
    EXPECT_FALSE(condition->isFulfilled()) << condition->getLabel();
    EXPECT_FALSE(condition->update()) << condition->getLabel();
    // Has no result to check; it must simply get by without the dropped operand.
    condition->reset();
  }
  // The conditions are still alive at this point, so a count of 1 means that none of them holds a
  // reference.
  EXPECT_EQ(property->getRefCount(), 1u) << "held by the test alone: the condition dropped it";
}

// ---- compared ----

struct SComparedCase {
  double current;
  double end;
  double step;
  // `extra` is the length handed to `isFulfilledAfter`. It works against the current value: with
  // an end of 10.02, a length of -0.015 acts like a current value of 10.015.
  double extra;
  bool fulfilled;
  bool fulfilledAfter;
};

TEST(RepeatConditionCompared, IsFulfilledWhenTheValueReachesTheEndInTheStepsDirection) {
  // The rows bracket the tolerance: a gap of 0.005 to the end is close enough and 0.02 is not. A
  // step of 0 compares upwards like a positive one: 10.0 with -0.011 gives 10.011, which is 0.009
  // short of 10.02 and counts. A negative step mirrors this: 10.0 with 0.015 gives 9.985 against
  // 9.98.
  constexpr auto kCases = std::to_array<SComparedCase>({
      {10.0, 10.005, 1.0, 0.0, true, true},
      {10.0, 10.02, 1.0, 0.0, false, false},
      {10.0, 10.02, 1.0, -0.015, false, true},
      {10.0, 10.02, 0.0, -0.011, false, true},
      {10.0, 9.995, -1.0, 0.0, true, true},
      {10.0, 9.98, -1.0, 0.0, false, false},
      {10.0, 9.98, -1.0, 0.015, false, true},
      {10.0, 12.0, 1.0, 0.5, false, false},
  });
  for (const SComparedCase& c : kCases) {
    const PARI::TParameterPtr current =
        reztest::floatParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP, 0.0F, -1000.0F, 1000.0F);
    current->setTempFloat(static_cast<float>(c.current));
    REZ::CRepeatConditionCompared condition(link(current), constant(c.end), constant(c.step),
                                            "COMPARE REPEAT CONDITION");
    EXPECT_EQ(condition.isFulfilled(), c.fulfilled) << c.end << " " << c.step;
    EXPECT_EQ(condition.isFulfilledAfter(&c.extra), c.fulfilledAfter)
        << c.end << " " << c.step << " " << c.extra;
    // Without a length the answer is false even in the rows that are fulfilled now.
    EXPECT_FALSE(condition.isFulfilledAfter(nullptr));
    EXPECT_FALSE(condition.update());
  }
}

// Current 5, end 5 and step 1 would be fulfilled, so in each case the false comes from the one
// operand that is of the wrong kind, missing or without a value.
TEST(RepeatConditionCompared, WithoutAnOperandOrAValueIsNeverFulfilled) {
  const PARI::TParameterPtr current = reztest::longParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP, 5);
  auto* silent = new reztest::CProbeOperand;
  silent->hasValue = false;
  const TRepeatConditionPtr conditions[] = {
      TRepeatConditionPtr(new REZ::CRepeatConditionCompared(constant(5), constant(5),
                                                            constant(1), "current no link")),
      TRepeatConditionPtr(new REZ::CRepeatConditionCompared(link(current), TOperandPtr(),
                                                            constant(1), "no end")),
      TRepeatConditionPtr(new REZ::CRepeatConditionCompared(link(current), TOperandPtr(silent),
                                                            constant(1), "end without value")),
  };
  // A real length of 0, because a null pointer would give false by itself and hide what is tested.
  const double none = 0.0;
  for (const TRepeatConditionPtr& condition : conditions) {
    EXPECT_FALSE(condition->isFulfilled()) << condition->getLabel();
    EXPECT_FALSE(condition->isFulfilledAfter(&none)) << condition->getLabel();
  }
}

TEST(RepeatConditionCompared, KeepsAStateFlagOfItsOwnWhichResetClears) {
  // All three operands are null, so the reset must also cope with having nothing to work on.
  REZ::CRepeatConditionCompared condition(TOperandPtr(), TOperandPtr(), TOperandPtr(), "flag");
  EXPECT_FALSE(condition.getState());
  condition.setState(true);
  EXPECT_TRUE(condition.getState());
  condition.reset();
  EXPECT_FALSE(condition.getState());
}

// ---- observed ----

TEST(RepeatConditionObserved, IsFulfilledWhileTheValueIsAboveZero) {
  // The raw pointer stays usable because the condition holds the operand. The test changes the
  // probe between calls, which shows that the condition reads the value afresh.
  auto* observed = new reztest::CProbeOperand;
  REZ::CRepeatConditionObserved condition(TOperandPtr(observed), "PARI::SEW_LMS_CURRENT_LENGTH");
  // 1e-9 is fulfilled: the bound is exactly 0, with no tolerance as the compared condition has.
  for (const double value : {0.0, -0.5, 0.5, 1e-9}) {
    observed->valueToGive = value;
    EXPECT_EQ(condition.isFulfilled(), value > 0.0) << value;
  }
  // The probe still carries 1e-9 from the loop, so the false is due to the absent value.
  observed->hasValue = false;
  EXPECT_FALSE(condition.isFulfilled());
  condition.reset();
  EXPECT_FALSE(condition.update());
  EXPECT_FALSE(REZ::CRepeatConditionObserved(TOperandPtr(), "none").isFulfilled());
}

// ---- triggered ----

TEST(RepeatConditionTriggered, IsFulfilledOnceTheTriggerIsSetAndResetClearsIt) {
  const PARI::TParameterPtr change = reztest::boolParameter(PARI::SEW_SEGMENT_CHANGE, false);
  REZ::CRepeatConditionTriggered condition(link(change), "PARI::SEW_SEGMENT_CHANGE");
  EXPECT_FALSE(condition.isFulfilled());
  change->setTempBool(true);
  EXPECT_TRUE(condition.isFulfilled());
  EXPECT_FALSE(condition.update());
  EXPECT_TRUE(condition.isFulfilled()) << "an update leaves the trigger alone";
  condition.reset();
  // The `DEFAULT` value is false too, so this line alone could not tell a written false from a
  // removed `TEMP` value; the next line does.
  EXPECT_FALSE(change->getValue(PARI::TEMP, true)->getBool());
  EXPECT_TRUE(change->hasLayerValue(PARI::TEMP));
  EXPECT_FALSE(condition.isFulfilled());
}

// ---- info lines ----

TEST(RepeatConditionTrace, TheTriggeredAndTheObservedConditionTellTheirStateAtInfoLevel) {
  const PARI::TParameterPtr change = reztest::boolParameter(PARI::SEW_SEGMENT_CHANGE, true);
  REZ::CRepeatConditionTriggered triggered(link(change), "PARI::SEW_SEGMENT_CHANGE");
  REZ::CRepeatConditionObserved observed(constant(0), "MANUAL MODE");
  REZ::CRepeatConditionObserved unobserved(TOperandPtr(), "MANUAL MODE");
  CountedDown down;
  {
    // The block ends this capture before the second one begins.
    vyxtest::CTraceCapture trace;
    triggered.trace();
    observed.trace();
    EXPECT_TRUE(trace.lines.empty()) << "not at the default level";
  }
  vyxtest::CTraceCapture trace;
  const reztest::CRezTraceLevel info(TCSI::eTraceInfo);
  triggered.trace();
  observed.trace();
  // A condition without an operand and a counted one write nothing, so four calls leave two lines.
  unobserved.trace();
  down.condition->trace();
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{
                "REZ/Info/Default> \r\n  CRepeatConditionTriggered(  true )\r\n\r\n",
                "REZ/Info/Default> \r\n  CRepeatConditionObserved(  false )\r\n\r\n"}));
}

// ---- switched ----

TEST(RepeatConditionSwitched, LetsTheSelectorChooseTheConditionInCharge) {
  const PARI::TParameterPtr selectorParameter =
      reztest::boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, false);
  auto* selector = new REZ::CRepeatConditionTriggered(link(selectorParameter), "selector");
  CountedUp up;
  // The two counts start apart, 0 of 1 going up and 2 of 2 going down, so each check tells which
  // of them moved.
  up.limit->setTempLong(1);
  CountedDown down;
  down.count->setTempLong(2);
  down.remainder->setTempLong(2);
  // Links as update operands are dropped: updating one would be a
  // programming error.
  const TOperandPtr updateOperand = link(selectorParameter);
  REZ::CRepeatConditionSwitched condition(TRepeatConditionPtr(selector), up.condition,
                                          down.condition, updateOperand, updateOperand,
                                          "MASTER REPEAT CONDITION");
  EXPECT_EQ(updateOperand->getRefCount(), 1u);

  // A clear selector picks the third argument, a set one the second. Counting down, 2 is not
  // fulfilled and 1 is.
  EXPECT_FALSE(condition.isFulfilled()) << "the counted-down condition is in charge";
  EXPECT_TRUE(condition.update());
  EXPECT_EQ(longOf(down.remainder), 1);
  EXPECT_EQ(longOf(up.counter), 0) << "the other condition stands still";
  EXPECT_TRUE(condition.isFulfilled());

  selectorParameter->setTempBool(true);
  EXPECT_FALSE(condition.isFulfilled()) << "now the counted-up condition is in charge";
  EXPECT_TRUE(condition.update());
  EXPECT_EQ(longOf(up.counter), 1);
  EXPECT_EQ(longOf(down.remainder), 1);
  EXPECT_TRUE(condition.isFulfilled());

  // Each of the three is away from its start here: counter 1, remainder 1 and selector true.
  condition.reset();
  EXPECT_EQ(longOf(up.counter), 0);
  EXPECT_EQ(longOf(down.remainder), 2);
  EXPECT_FALSE(selectorParameter->getValue(PARI::TEMP, true)->getBool()) << "the selector too";
}

TEST(RepeatConditionSwitched, WithoutAllThreeConditionsIsNeverFulfilledAndNeverMoves) {
  CountedUp up;
  up.limit->setTempLong(1);
  up.counter->setTempLong(1);
  // Fulfilled as it stands, 1 of 1. A forwarded update would return the counter to 0, which the
  // check in the loop would notice.
  const TRepeatConditionPtr always = up.condition;
  const TRepeatConditionPtr cases[][3] = {
      {TRepeatConditionPtr(), always, always},
      {always, TRepeatConditionPtr(), always},
      {always, always, TRepeatConditionPtr()},
  };
  // In the last case the selector is fulfilled and the condition it picks is present, yet the
  // answer is still false: all three must be there, not just the chosen one.
  for (const auto& c : cases) {
    REZ::CRepeatConditionSwitched condition(c[0], c[1], c[2], TOperandPtr(), TOperandPtr(), "x");
    EXPECT_FALSE(condition.isFulfilled());
    EXPECT_FALSE(condition.update());
    EXPECT_EQ(longOf(up.counter), 1);
  }
}

// ---- base ----

TEST(RepeatConditionBase, StartsWithTheStateFlagClearAndLooksNoLengthAhead) {
  // A constant 1 makes this condition fulfilled now, so the false for each length comes from not
  // looking ahead.
  REZ::CRepeatConditionObserved condition(constant(1), "PARI::SEW_MM_COUNTER_AMOUNT");
  EXPECT_FALSE(condition.getState());
  condition.setState(true);
  EXPECT_TRUE(condition.getState());
  EXPECT_STREQ(condition.getLabel(), "PARI::SEW_MM_COUNTER_AMOUNT");
  for (const double length : {-100.0, 0.0, 0.01, 1e9}) {
    EXPECT_FALSE(condition.isFulfilledAfter(&length)) << length;
  }
  // No counted pointer ever took this object, so the count is still the 0 it starts with.
  EXPECT_EQ(condition.getRefCount(), 0u);
}

TEST(RepeatConditionBase, The65536thReferenceAndAReleaseAtZeroAreAssertionFailures) {
  constexpr const char* kSource = "rez/defaultconfig/irepeatcondition";
  auto* condition = new REZ::CRepeatConditionObserved(TOperandPtr(), "count");
  // The failed release must leave the count at 0, or the 65535 references that follow would not
  // end at exactly 65535.
  EXPECT_EQ(vyxtest::assertionSourceOf([condition] { condition->release(); }), kSource);
  for (std::uint32_t i = 0; i < 65535; ++i) condition->addRef();
  EXPECT_EQ(vyxtest::assertionSourceOf([condition] { condition->addRef(); }), kSource);
  // The refused reference is not counted: the value stays at the largest a 16-bit count can hold.
  EXPECT_EQ(condition->getRefCount(), 65535u);
  for (std::uint32_t i = 0; i < 65535; ++i) condition->release();
}

}  // namespace
}  // namespace repeat_conditions_test
