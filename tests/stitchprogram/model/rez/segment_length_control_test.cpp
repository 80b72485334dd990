// The segment's length control and repeat: the condition that ends it, the
// remainder after a changed repeat count, the stitch counter while
// recording, the estimates and snapshot counts, and the reactions while it
// is sewn.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "segment_test_support.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/repeat_conditions.h"
#include "stitchprogram/processor/rez/rez_test_support.h"

namespace segment_length_control_test {
namespace {

using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::boolParameter;
using reztest::CProcessingTree;
using reztest::floatParameter;
using reztest::longParameter;
using reztest::segmentOf;
using reztest::valueOf;

// Makes the two-action segment that the length control tests share. Processing needs more than one
// action, so two keep isValid from failing at its first step. The y values 1.0 and 1.5 add up to a
// Y extent of 2.5, which the feed range test divides by, so changing them here changes the scaler
// expected there.
TElementPtr addSegment(CProcessingTree& tree) {
  return tree.add({{1.0F, 1.0F}, {-1.0F, 1.5F}});
}

// ---- the choice of the condition ----

TEST(SegmentLengthControl, TheFirstCaseThatHoldsChoosesTheCondition) {
  // One row of the table. A row holds just the settings that should lead to its condition,
  // together with the class and the label that tell the result from its neighbours. The class
  // alone would not do: several rows share CRepeatConditionSwitched or CRepeatConditionCompared
  // and differ only in the label.
  struct SCase {
    const char* name;
    // Gets the tree as well as the segment, because the flags that switch a function on are set on
    // the pattern while the amounts are set on the segment.
    std::function<void(CProcessingTree&, REZ::AElement&)> setUp;
    // A plain pointer is enough, since the object that typeid refers to lives until the program
    // ends.
    const std::type_info* kind;
    const char* label;
  };
  // Manual sewing takes both the mode and the pattern's flag. The rows below capture this lambda
  // and the next one by reference, so both have to be declared before the table and stay in scope
  // while it is run.
  const auto manual = [](CProcessingTree& tree) {
    tree.mode(4);
    tree.pattern->setProperty(boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, true));
  };
  const auto tapering = [](CProcessingTree& tree, REZ::AElement& segment) {
    tree.pattern->setProperty(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
    segment.setProperty(floatParameter(PARI::SEW_SEGMENT_LENGTH, 10.0F, 0.0F, 100.0F));
  };
  // Where settings overlap, the rows show which one wins. The measured length row also sets a
  // segment change, yet it expects the master condition and not the plain trigger that the change
  // gives alone. Manual with tapering expects the combined condition, although manual and tapering
  // each have one of their own.
  const std::vector<SCase> cases{
      {"measured length",
       [](CProcessingTree& tree, REZ::AElement& segment) {
         tree.pattern->setProperty(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
         segment.setProperty(floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F, 0.0F, 99.0F));
         segment.setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
       },
       &typeid(REZ::CRepeatConditionSwitched), "MASTER REPEAT CONDITION"},
      {"stitch counter",
       [](CProcessingTree& tree, REZ::AElement& segment) {
         tree.pattern->setProperty(boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
         segment.setProperty(longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 3, 0, 99));
       },
       &typeid(REZ::CRepeatConditionCountedAscending), "PARI::SEW_STITCH_COUNTER_AMOUNT"},
      {"millimetre counter",
       [](CProcessingTree& tree, REZ::AElement& segment) {
         tree.pattern->setProperty(boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, true));
         segment.setProperty(floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 20.0F, 0.0F, 99.0F));
       },
       &typeid(REZ::CRepeatConditionCompared),
       "PARI::SEW_MM_COUNTER_AMOUNT_TEMP -> source  PARI::SEW_MM_COUNTER_AMOUNT -> target"},
      {"manual with tapering",
       [&](CProcessingTree& tree, REZ::AElement& segment) {
         manual(tree);
         tapering(tree, segment);
         segment.setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
       },
       &typeid(REZ::CRepeatConditionSwitched),
       "EITHER SEGMENT REPEAT CONDITION OR SEGMENT CHANGE"},
      {"manual",
       [&](CProcessingTree& tree, REZ::AElement& segment) {
         manual(tree);
         segment.setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
       },
       &typeid(REZ::CRepeatConditionTriggered), "PARI::SEW_SEGMENT_CHANGE"},
      {"tapering", [&](CProcessingTree& tree, REZ::AElement& segment) { tapering(tree, segment); },
       &typeid(REZ::CRepeatConditionCompared), "COMPARE REPEAT CONDITION"},
      {"segment change",
       [](CProcessingTree&, REZ::AElement& segment) {
         segment.setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
       },
       &typeid(REZ::CRepeatConditionTriggered), "PARI::SEW_SEGMENT_CHANGE"},
      {"repeat count",
       [](CProcessingTree&, REZ::AElement& segment) {
         segment.setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3, 0, 99));
       },
       &typeid(REZ::CRepeatConditionCountedDescending), "PARI::SEW_SEGMENT_REPEAT_REMAINDER"},
      {"repeat count or change",
       [](CProcessingTree&, REZ::AElement& segment) {
         segment.setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3, 0, 99));
         segment.setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
       },
       &typeid(REZ::CRepeatConditionSwitched),
       "EITHER SEGMENT REPEAT CONDITION OR SEGMENT CHANGE"},
  };
  for (const SCase& row : cases) {
    // Each row gets a new tree, as a flag left on the pattern by an earlier row could make an
    // earlier case hold and hide the one under test.
    CProcessingTree tree;
    const TElementPtr segment = addSegment(tree);
    row.setUp(tree, *segment);
    // The repeat condition is made while the segment is processed, so isValid(true) has to succeed
    // before the condition is fetched.
    ASSERT_TRUE(segment->isValid(true)) << row.name;
    const REZ::TRepeatConditionPtr condition = segment->getMyRepeatCondition();
    ASSERT_FALSE(condition.isNull()) << row.name;
    // typeid gives the class of the object itself only when it is handed an object of a
    // polymorphic type; handed the pointer, it would name the pointer's class for each row. The
    // named reference also keeps the call of the pointer's operator out of the typeid expression.
    const REZ::IRepeatCondition& made = *condition;
    // The comparison is for the exact class, so a condition derived from the expected one would
    // fail as well.
    EXPECT_EQ(typeid(made), *row.kind) << row.name;
    EXPECT_STREQ(condition->getLabel(), row.label) << row.name;
    // Compares addresses: the condition the element hands out has to be the very object the
    // segment keeps for its length control, not an equal copy.
    EXPECT_EQ(condition.get(), segmentOf(segment).getLengthControlRepeatCondition().get())
        << row.name;
  }
}

// A segment sewn once has no condition object, rather than one that is fulfilled from the start.
// Code that asks for the condition therefore has to test it for null before using it.
TEST(SegmentLengthControl, WithoutACaseTheSegmentIsSewnOnce) {
  CProcessingTree tree;
  const TElementPtr segment = addSegment(tree);
  ASSERT_TRUE(segment->isValid(true));
  EXPECT_TRUE(segment->getMyRepeatCondition().isNull());
  EXPECT_FALSE(segment->isRepeatPending());
}

// With both a count and a change set, either of them alone has to be enough. The test fulfils
// first the one, then the other.
TEST(SegmentLengthControl, ARepeatCountOrTheOperatorsChangeEndsTheSegment) {
  CProcessingTree tree;
  const TElementPtr segment = addSegment(tree);
  segment->setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 2, 0, 99));
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
  ASSERT_TRUE(segment->isValid(true));
  const REZ::TRepeatConditionPtr condition = segment->getMyRepeatCondition();
  EXPECT_FALSE(condition->isFulfilled()) << "two passes to go";
  // The remainder includes the pass being sewn, so the count is used up at 1 and not at 0. With a
  // count of 2 the condition is open at 2 and fulfilled at 1.
  segment->getStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER)->getParameter()->setTempLong(1);
  EXPECT_TRUE(condition->isFulfilled()) << "the last pass";
  // Puts the remainder back to 2, where the count alone does not fulfil the condition, so that the
  // next result can come only from the change.
  segment->getStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER)->getParameter()->setTempLong(2);
  // The change is set on the segment's property and not on a link, and no notify follows; the
  // condition has to see it there when it is asked.
  segment->getProperty(PARI::SEW_SEGMENT_CHANGE)->setTempBool(true);
  EXPECT_TRUE(condition->isFulfilled()) << "the operator's change";
}

// With a break at the end, manual mode gets a condition of its own that keeps the segment
// repeating. A repeat count of exactly 1 is the exception and leaves the segment without a
// condition.
TEST(SegmentLengthControl, ManualModeWithABreakAtTheEndRepeatsUnlessCountedOnce) {
  for (const std::int32_t count : {1, 3}) {
    CProcessingTree tree;
    tree.mode(4);
    tree.pattern->setProperty(boolParameter(PARI::SEW_MANUAL_IS_ACTIVE, true));
    const TElementPtr segment = addSegment(tree);
    segment->setProperty(longParameter(PARI::SEW_BREAK_AT_END, 1, 0, 1));
    // Only the count differs between the two rounds, so it alone decides whether a condition is
    // made. For 3 the condition does not count passes: it is a MANUAL MODE condition and not the
    // descending counter that a count gives outside manual mode.
    segment->setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, count, 0, 99));
    ASSERT_TRUE(segment->isValid(true));
    const REZ::TRepeatConditionPtr condition = segment->getMyRepeatCondition();
    if (count == 1) {
      EXPECT_TRUE(condition.isNull()) << "sewn once";
    } else {
      ASSERT_FALSE(condition.isNull());
      EXPECT_STREQ(condition->getLabel(), "MANUAL MODE");
      EXPECT_FALSE(condition->isFulfilled()) << "never met";
    }
  }
}

// One condition object serves both modes. It is fetched once and asked again after the mode has
// changed, so the choice between the change and the amount has to be made when it is asked, not
// when it is built.
TEST(SegmentLengthControl, AMillimetreCounterEndsOnTheChangeWhileRecordingAndOnTheAmountInReplay) {
  CProcessingTree tree;
  const TOperandPtr mode = tree.mode(6);
  tree.pattern->setProperty(boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, true));
  const TElementPtr segment = addSegment(tree);
  segment->setProperty(floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 20.0F, 0.0F, 99.0F));
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
  ASSERT_TRUE(segment->isValid(true));
  const REZ::TRepeatConditionPtr condition = segment->getMyRepeatCondition();
  const PARI::TParameterPtr counted =
      segment->getStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP)->getParameter();
  // 19.995 is 0.005 short of the amount 20 and so inside the tolerance of 0.01. It would already
  // end the segment in replay, which makes the mode the only reason for the open condition here.
  counted->setTempFloat(19.995F);
  EXPECT_FALSE(condition->isFulfilled()) << "recording: only the change ends it";
  // Only the mode's value changes, without a notify and without processing the segment again.
  mode->getParameter()->setTempLong(7);
  EXPECT_TRUE(condition->isFulfilled()) << "replay: within 0.01 of the amount";
  // 10 is well outside the tolerance. This shows that replay really compares the lengths and does
  // not simply count as fulfilled.
  counted->setTempFloat(10.0F);
  EXPECT_FALSE(condition->isFulfilled());
}

// ---- reactions to a changed count ----

TEST(SegmentLengthControl, AChangedRepeatCountMovesTheRemainderWithIt) {
  struct SCase {
    std::int32_t count;
    std::int32_t remainder;
  };
  // Each row starts with a count of 5 and a remainder of 3, so two passes are done. A new count of
  // 7 leaves 7 - 2 = 5. A new count of 2 would leave 0 but is held at 1, so the pass being sewn
  // still ends the segment. A new count of 0 gives 0, without that lower limit.
  for (const SCase row : {SCase{7, 5}, SCase{2, 1}, SCase{0, 0}}) {
    CProcessingTree tree;
    const TElementPtr segment = addSegment(tree);
    segment->setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 5, 0, 99));
    ASSERT_TRUE(segment->isValid(true));
    // Stands for two finished passes. It has to be set before the count changes, because the
    // reaction works from the remainder it finds.
    segment->getStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER)->getParameter()->setTempLong(3);
    const TOperandPtr count = segment->getControlInputLink(PARI::SEW_SEGMENT_REPEAT_COUNT);
    count->getParameter()->setTempLong(row.count);
    // setTempLong only stores the value here; the segment reacts to the count when the link
    // notifies its observers.
    count->notify();
    // The new remainder is read from the recorded call to the processor, so the test covers what
    // the segment publishes and not just what it holds.
    const auto* published =
        tree.notifier.last("updateStateOutput", PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    ASSERT_NE(published, nullptr) << row.count;
    EXPECT_EQ(published->value, row.remainder) << row.count;
    // Besides the new value, the segment has to tell that the parameter has changed.
    EXPECT_NE(tree.notifier.last("notifyParameterChanged", PARI::SEW_SEGMENT_REPEAT_REMAINDER),
              nullptr);
  }
}

// ---- the stitch counter ----

TEST(SegmentLengthControl, ARecordingStitchCounterCountsThePassesAndStartsAgainAtOne) {
  CProcessingTree tree;
  tree.mode(2);
  tree.pattern->setProperty(boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
  const TElementPtr segment = addSegment(tree);
  // An amount of 0 is still a value, and that is enough for the counter to be started. The test
  // with a parameter that has no value shows the difference.
  segment->setProperty(longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 0, 0, 99));
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
  ASSERT_TRUE(segment->isValid(true));
  // Has to be set before the first resetState, since the counter is published from there on and
  // its state output is read back from the segment further down.
  tree.notifier.applyStateOutputsOn = segment.get();
  EXPECT_TRUE(segment->resetState(false));
  // The restart flag is static and so shared by all segments. resetState only raises it; the next
  // pass is the one that begins again at 1.
  EXPECT_TRUE(REZ::CSegment::getStitchCounterRestart());
  ASSERT_NE(tree.notifier.last("updateStateOutput", PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP),
            nullptr);
  // Sews one pass as far as the counter is concerned and returns the amount published for it. The
  // recorded calls are not cleared in between, so a pass that published nothing would return the
  // previous amount; the changing expected values 1, 2, 3 and 1 would show that. -1 stands for no
  // call so far and cannot be mistaken for a count.
  const auto pass = [&] {
    segment->resetRepeatRemainder();
    const auto* amount =
        tree.notifier.last("setControlLinkValue", PARI::SEW_STITCH_COUNTER_AMOUNT);
    return amount != nullptr ? amount->value : -1.0;
  };
  EXPECT_EQ(pass(), 1.0);
  EXPECT_EQ(pass(), 2.0);
  EXPECT_EQ(pass(), 3.0);
  EXPECT_EQ(valueOf(segment->getStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP)), 3.0);
  // Without this reset the next pass would count on to 4.
  EXPECT_TRUE(segment->resetState(false));
  EXPECT_EQ(pass(), 1.0) << "a new recording";
}

TEST(SegmentLengthControl, AStitchCounterWithoutAValueIsNotStarted) {
  CProcessingTree tree;
  tree.mode(2);
  tree.pattern->setProperty(boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
  const TElementPtr segment = addSegment(tree);
  // A parameter made from its id alone has no value, unlike the amount of 0 in the test before.
  // The property exists, so the check that stops the start has to look at the value and not just
  // at the property.
  segment->setProperty(PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_STITCH_COUNTER_AMOUNT)));
  ASSERT_TRUE(segment->isValid(true));
  // The static flag may still be raised from an earlier test. Lowering it first makes sure that
  // the expectation below tells something about this resetState.
  REZ::CSegment::setStitchCounterRestart(false);
  // Not starting the counter is no failure: the reset still reports success.
  EXPECT_TRUE(segment->resetState(false));
  EXPECT_FALSE(REZ::CSegment::getStitchCounterRestart());
  EXPECT_EQ(tree.notifier.last("updateStateOutput", PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP),
            nullptr);
}

TEST(SegmentLengthControl, TheOperatorsChangeWhileCountingStitchesStartsTheCountAgain) {
  CProcessingTree tree;
  tree.mode(2);
  tree.pattern->setProperty(boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
  // The reaction runs with the recording still marked as unfinished and with sequences left to
  // program.
  tree.output(boolParameter(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, false));
  const TOperandPtr sequences =
      tree.input(longParameter(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, 3, 0, 9));
  const TElementPtr segment = addSegment(tree);
  segment->setProperty(longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 0, 0, 99));
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
  ASSERT_TRUE(segment->isValid(true));
  // A count other than 0 is needed here, or the return to 0 could not be told from a counter that
  // was left alone.
  segment->getStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP)->getParameter()->setTempLong(4);
  const TOperandPtr change = segment->getControlInputLink(PARI::SEW_SEGMENT_CHANGE);
  change->getParameter()->setTempBool(true);
  change->notify();
  // The change uses up one of the three sequences, 3 - 1 = 2, and the counter goes back to 0 for
  // the next one.
  EXPECT_EQ(valueOf(sequences), 2.0);
  EXPECT_EQ(valueOf(segment->getStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP)), 0.0);
  EXPECT_NE(tree.notifier.last("notifyParameterChanged", PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP),
            nullptr);
}

TEST(SegmentLengthControl, ARepeatStepTellsTheRemainderToTheProcessor) {
  CProcessingTree tree;
  const TElementPtr segment = addSegment(tree);
  segment->setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3, 0, 99));
  ASSERT_TRUE(segment->isValid(true));
  // Starts the condition before the step. The calls recorded up to here are then dropped, so the
  // summary below holds only what updateRepeatState itself causes.
  ASSERT_TRUE(segment->resetRepeatCondition());
  tree.notifier.calls.clear();
  EXPECT_TRUE(segment->updateRepeatState());
  // Compares the whole list of calls, so an extra one would fail too. The step reports that the
  // remainder has changed but sends no updateStateOutput, unlike the reaction to a changed count.
  EXPECT_EQ(tree.notifier.summary(),
            std::vector<std::string>{"notifyParameterChanged " +
                                     std::to_string(PARI::SEW_SEGMENT_REPEAT_REMAINDER)});
}

// ---- estimates and snapshot counts ----

TEST(SegmentRepeatCounts, EstimatesFollowTheCountTheChangeOrTheCounter) {
  // count is the estimate for the whole segment and remaining the part still to sew. They differ
  // only in the last row, where the change has been asked for and nothing remains.
  struct SCase {
    const char* name;
    std::function<void(REZ::AElement&)> setUp;
    std::int32_t count;
    std::int32_t remaining;
  };
  // 9999 is the estimate for an end that is not known beforehand. A count of 0 belongs there too:
  // it means an open end and not zero passes. A segment without settings gives 0 here, while the
  // snapshot count of the same segment is 1.
  const std::vector<SCase> cases{
      {"nothing", [](REZ::AElement&) {}, 0, 0},
      {"count 4",
       [](REZ::AElement& s) {
         s.setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 4, 0, 99));
       },
       4, 4},
      {"count 0",
       [](REZ::AElement& s) {
         s.setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 0, 0, 99));
       },
       9999, 9999},
      {"change not asked",
       [](REZ::AElement& s) { s.setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false)); },
       9999, 9999},
      {"change asked",
       [](REZ::AElement& s) { s.setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, true)); },
       9999, 0},
  };
  for (const SCase& row : cases) {
    CProcessingTree tree;
    const TElementPtr segment = addSegment(tree);
    row.setUp(*segment);
    ASSERT_TRUE(segment->isValid(true)) << row.name;
    EXPECT_EQ(segment->getRepeatCount(), row.count) << row.name;
    EXPECT_EQ(segment->getRepeatRemainder(), row.remaining) << row.name;
  }
}

// The segment is deliberately not processed, so the link with the number of counted stitches has
// not been made yet. The estimate must then warn and fall back to 9999 instead of failing.
TEST(SegmentRepeatCounts, AStitchCounterWithoutItsCountIsReportedAndUnknown) {
  CProcessingTree tree;
  const TElementPtr segment = addSegment(tree);
  segment->setProperty(longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 3, 0, 99));
  EXPECT_EQ(segment->getRepeatCount(), 9999);
  ASSERT_EQ(tree.registrations.errors.reports.size(), 1U);
  // rfind with position 0 can match only at the start of the text, so this tests the prefix. The
  // blank after the 8 keeps longer numbers such as 80 from matching.
  EXPECT_EQ(tree.registrations.errors.reports[0].rfind("warning 8 ", 0), 0U);
}

TEST(SegmentRepeatCounts, SnapshotsCountThePassesOfTheSettings) {
  // count is the whole number of passes that the call returns, passes the exact number it writes
  // to its argument. Only the segment length row makes them differ.
  struct SCase {
    const char* name;
    std::function<void(CProcessingTree&, REZ::AElement&)> setUp;
    std::int32_t count;
    double passes;
  };
  // An open end counts as 10 passes here, not as the 9999 of the estimates. In the last row 25 /
  // 10 gives 2.5 passes, and the returned count is rounded up to 3 so that the started pass is
  // included.
  const std::vector<SCase> cases{
      {"nothing", [](CProcessingTree&, REZ::AElement&) {}, 1, 1.0},
      {"count 4",
       [](CProcessingTree&, REZ::AElement& s) {
         s.setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 4, 0, 99));
       },
       4, 4.0},
      {"change",
       [](CProcessingTree&, REZ::AElement& s) {
         s.setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
       },
       10, 10.0},
      {"segment length 25 over a height of 10",
       [](CProcessingTree& tree, REZ::AElement& s) {
         tree.pattern->setProperty(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
         s.setProperty(floatParameter(PARI::SEW_SEGMENT_LENGTH, 25.0F, 0.0F, 100.0F));
       },
       3, 2.5},
  };
  for (const SCase& row : cases) {
    CProcessingTree tree;
    // The y values are 4 and 10. The expected 2.5 passes need a height of 10, the larger of the
    // two, and not their sum of 14.
    const TElementPtr segment = tree.add({{1.0F, 4.0F}, {-1.0F, 10.0F}});
    row.setUp(tree, *segment);
    ASSERT_TRUE(segment->isValid(true)) << row.name;
    // Starts at a value that no row expects, so a call that leaves its argument unwritten is
    // noticed.
    double passes = -1.0;
    EXPECT_EQ(segment->getRepeatCountSnapshot(passes), row.count) << row.name;
    EXPECT_DOUBLE_EQ(passes, row.passes) << row.name;
  }
}

// ---- reactions while sewing ----

TEST(SegmentReactions, TheOffsetInvertedTwiceIsAsItWas) {
  CProcessingTree tree;
  const TElementPtr segment = addSegment(tree);
  // 0.25 has an exact binary form, so the values can be compared with EXPECT_EQ after both
  // inversions.
  segment->setProperty(floatParameter(PARI::SEW_SEGMENT_OFFSET_X, 0.25F, -1.0F, 1.0F));
  ASSERT_TRUE(segment->isValid(true));
  segment->invertOffsetX();
  // The inversion has to reach the setting and the segment's own output alike; if only one
  // followed, the two would disagree about the side.
  EXPECT_EQ(valueOf(segment->getControlInputLink(PARI::SEW_OFFSET_X)), -0.25);
  EXPECT_EQ(valueOf(segment->getStateOutputLink(PARI::SEW_SEGMENT_OFFSET_X)), -0.25);
  segment->invertOffsetX();
  EXPECT_EQ(valueOf(segment->getControlInputLink(PARI::SEW_OFFSET_X)), 0.25);
  // The second inversion writes 0.25 to the temporary layer. It does not remove that layer, so the
  // property still has a temporary value although it equals the stored one.
  EXPECT_TRUE(segment->getProperty(PARI::SEW_SEGMENT_OFFSET_X)->hasLayerValue(PARI::TEMP));
  EXPECT_EQ(segment->getProperty(PARI::SEW_SEGMENT_OFFSET_X)->getValue(PARI::TEMP, false)->getDouble(),
            0.25);
}

TEST(SegmentReactions, LeavingTheSegmentSwitchesTheSiblingsFunctionChainOff) {
  CProcessingTree tree;
  const TElementPtr segment = addSegment(tree);
  ASSERT_TRUE(segment->isValid(true));
  // Drops what processing has recorded, so that the empty list below speaks for prepareRun alone.
  tree.notifier.calls.clear();
  segment->prepareRun();
  EXPECT_TRUE(tree.notifier.calls.empty()) << "no sibling index";
  // Both links are added to the pattern after the segment was processed. The second prepareRun has
  // to find them without another isValid, so it looks them up at the time of the call.
  tree.pattern->addControlInputLink(
      PARI::SEW_PATTERN_SIBLING_INDEX,
      TOperandPtr(new REZ::CControlLink(longParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 1, 0, 9))));
  tree.pattern->addControlInputLink(
      PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE,
      TOperandPtr(new REZ::CControlLink(boolParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, true))));
  segment->prepareRun();
  const auto* chain = tree.notifier.last("setControlLinkValue", PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->value, 0.0);
  // The chain is switched off on the temporary layer only, which leaves the stored setting as it
  // is.
  EXPECT_EQ(chain->layer, PARI::TEMP);
}

TEST(SegmentReactions, ARestartedMeasurementTellsThatTheRecordingIsFinished) {
  CProcessingTree tree;
  tree.pattern->setProperty(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
  tree.mode(5);
  // Has no length property, so there is nothing to measure and the update returns false without
  // needing a processed segment.
  const TElementPtr plain = addSegment(tree);
  EXPECT_FALSE(plain->updateAfterLengthMeasurement()) << "no measured length";
  const TElementPtr segment = addSegment(tree);
  segment->setProperty(floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 4.0F, 0.0F, 99.0F));
  ASSERT_TRUE(segment->isValid(true));
  EXPECT_TRUE(segment->updateAfterLengthMeasurement());
  const auto* finished =
      tree.notifier.last("updateStateOutput", PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
  ASSERT_NE(finished, nullptr);
  EXPECT_EQ(finished->value, 1.0);
  // Puts a temporary length over the stored 4.0. The reset has to remove that layer, not write a
  // zero to it, so that the stored value counts again.
  segment->getControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH)->getParameter()->setTempFloat(6.0F);
  segment->resetLengthMeasurement();
  EXPECT_FALSE(segment->getControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH)
                   ->getParameter()
                   ->hasLayerValue(PARI::TEMP));
}

// The end of the recording comes in two steps. A length that is too long only marks a restart as
// pending; the message goes out when prepareRun is called, which also clears the mark.
TEST(SegmentReactions, AMeasuredLengthBeyondTheCuttingSpaceEndsTheRecordingWhenTheWalkLeaves) {
  CProcessingTree tree;
  tree.pattern->setProperty(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
  tree.mode(5);
  tree.input(floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 10.0F, 0.0F, 50.0F));
  const TElementPtr segment = addSegment(tree);
  segment->setProperty(floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F, 0.0F, 99.0F));
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
  ASSERT_TRUE(segment->isValid(true));
  EXPECT_EQ(valueOf(segmentOf(segment).getLmsRepeatOperand()), 1.0) << "measuring";
  const TOperandPtr measured = segment->getControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH);
  // 30 is already above the cutting space's value of 10 but below its maximum of 50, while the
  // later 60 is above both. The value of 10 alone is therefore not the limit.
  measured->getParameter()->setTempFloat(30.0F);
  measured->notify();
  EXPECT_FALSE(segmentOf(segment).isLengthControlRestartPending()) << "within the cutting space";
  measured->getParameter()->setTempFloat(60.0F);
  measured->notify();
  EXPECT_TRUE(segmentOf(segment).isLengthControlRestartPending());
  // The two notifies may have recorded calls of their own. Clearing them lets the summary show
  // that prepareRun sends this one message and nothing else.
  tree.notifier.calls.clear();
  segment->prepareRun();
  EXPECT_FALSE(segmentOf(segment).isLengthControlRestartPending());
  EXPECT_EQ(tree.notifier.summary(),
            std::vector<std::string>{"updateStateOutput " +
                                     std::to_string(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED)});
}

TEST(SegmentReactions, TheLengthControlModeSetsTheFeedRangeToItsEnds) {
  CProcessingTree tree;
  tree.pattern->setProperty(boolParameter(PARI::SEW_LMS_IS_ACTIVE, true));
  const TOperandPtr mode = tree.mode(5);
  const TElementPtr segment = addSegment(tree);
  // The start value 1.0 lies between the ends 0.5 and 2.5, so each of the two expected values
  // proves that the mode has moved the range.
  segment->setProperty(floatParameter(PARI::SEW_DYNAMIC_FEED_RANGE, 1.0F, 0.5F, 2.5F));
  ASSERT_TRUE(segment->isValid(true));
  const TOperandPtr range = segment->getControlInputLink(PARI::SEW_DYNAMIC_FEED_RANGE);
  EXPECT_EQ(valueOf(range), 0.5);
  mode->getParameter()->setTempLong(1);
  // The mode is found up the tree and observed by the segment, so notifying it is enough to move
  // the range without processing the segment again.
  mode->notify();
  EXPECT_EQ(valueOf(range), 2.5);
  EXPECT_EQ(valueOf(segment->getScalerY()), 2.5 / 2.5) << "the largest over the Y extent 2.5";
}

TEST(SegmentReactions, CountersStartAtZeroAgain) {
  CProcessingTree tree;
  tree.pattern->setProperty(boolParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, true));
  const TElementPtr segment = addSegment(tree);
  segment->setProperty(floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 20.0F, 0.0F, 99.0F));
  ASSERT_TRUE(segment->isValid(true));
  const TOperandPtr sewn = segment->getControlInputLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
  // 7.5 moves both values away from 0 before the reset. The millimetre counter is not written by
  // the test itself; it follows through the notify on the accumulated length.
  sewn->getParameter()->setTempFloat(7.5F);
  sewn->notify();
  EXPECT_EQ(valueOf(segment->getStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP)), 7.5)
      << "the counted millimetres follow the sewn length";
  tree.notifier.calls.clear();
  segment->resetCounters();
  EXPECT_EQ(valueOf(sewn), 0.0);
  EXPECT_EQ(valueOf(segment->getStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP)), 0.0);
  // The comparison includes the order: the counter is reported before the accumulated length. The
  // extra parentheses are needed because the macro would otherwise take the comma in the braces
  // for the end of its argument.
  EXPECT_EQ(tree.notifier.summary(),
            (std::vector<std::string>{
                "notifyParameterChanged " + std::to_string(PARI::SEW_MM_COUNTER_AMOUNT_TEMP),
                "notifyParameterChanged " +
                    std::to_string(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH)}));
}

}  // namespace
}  // namespace segment_length_control_test
