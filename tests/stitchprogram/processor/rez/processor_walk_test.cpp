/*
 * Moves a processed combination to chosen positions and checks what can be found, seen and changed
 * from there. Most tests load a tree, call rewind() with pattern, segment and action indexes, and
 * then ask for control inputs, for commands or about the geometry. The position is the shared
 * state behind these answers: lookups start at the current element and climb the tree to the
 * machine tables, and scopes are entered and left as the position changes. Properties that belong
 * to the tree are set before load(), while links and values are also changed afterwards to see
 * whether the answers follow.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/command_iterator.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/processor_test_support.h"

namespace processor_walk_test {
namespace {

using reztest::boolParameter;
using reztest::CProcessorFixture;
using reztest::floatParameter;
using reztest::longParameter;
using reztest::newRealCombination;
using Calls = std::vector<std::string>;

// Reads the TEMP layer as a number, with NaN for a missing parameter, a missing value or a null
// one. NaN equals nothing, not even itself, so a comparison with EXPECT_EQ fails for a missing
// value, and an expected absence has to be tested with std::isnan.
double temporary(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return std::nan("");
  const PARI::CVariant* const value = parameter->getValue(PARI::TEMP, true);
  return value == nullptr || value->isNull() ? std::nan("") : value->getDouble();
}

// Two patterns; the first of two segments, the second of one.
REZ::TElementPtr threeSegments() {
  return newRealCombination({{{{0.0F, 0.0F}, {1.0F, 1.0F}}, {{0.0F, 0.0F}, {-1.0F, 1.0F}}},
                             {{{0.0F, 0.0F}, {0.5F, 1.0F}}}});
}

class ProcessorWalk : public CProcessorFixture {};

TEST_F(ProcessorWalk, LookupsGoUpTheTreeFromThePositionIntoTheMachineTables) {
  const REZ::TElementPtr combination = threeSegments();
  // Only the second segment of the first pattern gets a speed, so the answer tells whether the
  // lookup started in that segment.
  combination->getChild(0)->getChild(1)->setProperty(longParameter(PARI::SEW_MAX_SPEED, 700));
  ASSERT_TRUE(load(combination));
  // Before the first rewind there is no position yet, and the speed in the tree is not found.
  EXPECT_TRUE(processor.getControlInput(PARI::SEW_MAX_SPEED, false).isNull());
  ASSERT_TRUE(processor.rewind(0, 1, 0, false));
  EXPECT_EQ(processor.getCurrentElement(),
            combination->getChild(0)->getChild(1)->getChild(0).get());
  // The current element is the action. It has no speed of its own, so the lookup climbs one level
  // and finds 700 at its segment.
  EXPECT_EQ(temporary(processor.getControlInput(PARI::SEW_MAX_SPEED, false)), 700.0)
      << "the action's segment";
  // Nothing in the tree was given this id, so the lookup runs past the combination and ends in the
  // machine's control inputs.
  EXPECT_EQ(temporary(processor.getControlInput(PARI::VYX_FADE_DISTANCE_TO_STOP, false)), 3.0)
      << "the machine's";
  // In the neighbouring segment the speed is gone again: a lookup goes upwards only and does not
  // look at siblings.
  ASSERT_TRUE(processor.rewind(0, 0, 1, false));
  EXPECT_TRUE(processor.getControlInput(PARI::SEW_MAX_SPEED, false).isNull());
  EXPECT_EQ(listener.calls.back(), "onRewound true");
}

// The saved thread tension of a pattern of a combination is the copy of its
// backup, which the link keeps under the backup's id; the current one is
// the tension itself.
TEST_F(ProcessorWalk, TheSavedTensionIsTheBackupsCopyAndTheCurrentOneTheTension) {
  const REZ::TElementPtr combination = threeSegments();
  const REZ::TElementPtr pattern = combination->getChild(0);
  pattern->setProperty(floatParameter(PARI::SEW_THREAD_TENSION, 0.7F, 0.0F, 1.0F));
  pattern->setProperty(floatParameter(PARI::SEW_THREAD_TENSION_BACKUP, 0.5F, 0.0F, 1.0F));
  ASSERT_TRUE(load(combination));
  ASSERT_TRUE(processor.rewind(0, 0, 0, false));
  // The last argument chooses between the current value, with false, and the saved one, with true.
  // Both calls ask for the tension's own id.
  const PARI::TParameterConstPtr current = processor.getControlInput(PARI::SEW_THREAD_TENSION, false);
  const PARI::TParameterConstPtr saved = processor.getControlInput(PARI::SEW_THREAD_TENSION, true);
  ASSERT_FALSE(current.isNull());
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(current->getId(), PARI::SEW_THREAD_TENSION);
  EXPECT_NEAR(temporary(current), 0.7, 1e-4);
  // The answer carries the backup's id although the tension was asked for, so a caller cannot rely
  // on getting back the id it passed.
  EXPECT_EQ(saved->getId(), PARI::SEW_THREAD_TENSION_BACKUP);
  EXPECT_NEAR(temporary(saved), 0.5, 1e-4);
}

// The lookups keep what they found between calls: each answer still follows
// every change of the segment's links and of the position, and comes back
// when the change is taken back.
TEST_F(ProcessorWalk, KeptLookupsFollowEveryChangeOfTheLinksAndOfThePosition) {
  const REZ::TElementPtr combination = threeSegments();
  const REZ::TElementPtr segment = combination->getChild(0)->getChild(1);
  segment->setProperty(longParameter(PARI::SEW_MAX_SPEED, 700));
  ASSERT_TRUE(load(combination));
  ASSERT_TRUE(processor.rewind(0, 1, 0, false));
  // Held here for the whole test, so the same link object can be taken off the segment and put
  // back on it later.
  const REZ::TOperandPtr other(new REZ::CControlLink(longParameter(PARI::SEW_MAX_SPEED, 800)));
  // One change and the speed expected right after it. The steps build on each other, so their
  // order is part of the test.
  struct SStep {
    const char* what;
    std::function<bool()> change;
    double speed;  // NaN: none
  };
  const double none = std::nan("");
  // The expected answers run 700, 700, none, 800, 800, none, 800, none, 800. The "unchanged" rows
  // ask again without a change, so that the answer can come from what was kept. Each removal must
  // void the kept answer, and so must a move to another segment and back.
  const std::array<SStep, 9> steps{{
      {"the segment's own link", [] { return true; }, 700.0},
      {"unchanged", [] { return true; }, 700.0},
      {"the link gone",
       [&] {
         segment->removeControlInputLink(PARI::SEW_MAX_SPEED);
         return true;
       },
       none},
      {"another link",
       [&] {
         segment->addControlInputLink(PARI::SEW_MAX_SPEED, other);
         return true;
       },
       800.0},
      {"unchanged", [] { return true; }, 800.0},
      {"a segment without the link", [&] { return processor.rewind(0, 0, 1, false); }, none},
      {"back on the segment", [&] { return processor.rewind(0, 1, 0, false); }, 800.0},
      {"the other link gone",
       [&] {
         segment->removeControlInputLink(PARI::SEW_MAX_SPEED);
         return true;
       },
       none},
      {"the other link back",
       [&] {
         segment->addControlInputLink(PARI::SEW_MAX_SPEED, other);
         return true;
       },
       800.0},
  }};
  for (const SStep& step : steps) {
    ASSERT_TRUE(step.change()) << step.what;
    const double speed = temporary(processor.getControlInput(PARI::SEW_MAX_SPEED, false));
    // Expected absence needs its own branch, because comparing NaN with NaN for equality would
    // fail even when the answer is right.
    if (std::isnan(step.speed)) {
      EXPECT_TRUE(std::isnan(speed)) << step.what << ": " << speed;
    } else {
      EXPECT_EQ(speed, step.speed) << step.what;
    }
  }
}

TEST_F(ProcessorWalk, ARewindLetsTheTemporaryBreaksGo) {
  ASSERT_TRUE(load(threeSegments()));
  for (const std::int32_t id :
       {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END,
        PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END}) {
    // Switched on in the machine's table and not in the tree, since the same table is read again
    // after the rewind.
    ASSERT_TRUE(setMachineValue(id, 1.0F));
  }
  forgetCalls();
  // Rewinding with -1 for all three indexes goes to the start of the combination. All three break
  // values must then have fallen from 1 to 0.
  ASSERT_TRUE(processor.rewind(-1, -1, -1, false));
  for (const std::int32_t id :
       {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END,
        PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END}) {
    EXPECT_EQ(temporary(processor.getMachineControlInput(id)), 0.0) << id;
  }
  EXPECT_EQ(listener.calls, Calls{"onRewound true"});
}

TEST_F(ProcessorWalk, WithBreakObservationTheBreakLinksReachTheObservers) {
  // The steps are written out because load() sets up with false, which would leave the break
  // observation off.
  processor.setUp(true);
  ASSERT_TRUE(processor.setCombination(threeSegments()));
  ASSERT_TRUE(processor.process(false));
  forgetCalls();
  processor.findMachineControlInput(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END)->notify();
  EXPECT_EQ(inputs.of(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END), Calls{"changeValue"});
  processor.reset();
  // The same notification is sent again after the reset. The record was not cleared, so a list
  // that still has one entry means the second one did not arrive.
  processor.findMachineControlInput(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END)->notify();
  EXPECT_EQ(inputs.of(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END), Calls{"changeValue"})
      << "a reset ends the observation";
}

TEST_F(ProcessorWalk, TheForwardStreamReachesTheListenersAndMovesTheIndexes) {
  ASSERT_TRUE(load(threeSegments()));
  ASSERT_TRUE(processor.rewind(-1, -1, -1, false));
  forgetCalls();
  // The first fetch after the rewind gives the origin of the combination, whose type is recorded
  // below as "onCommand 1".
  const REZ::RcCommandPtr first = processor.getNextCommand();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->getType(), REZ::eCombinationOrigin);
  // Three more fetches make four in all, one for each entry of the expected list. Only then are
  // the state outputs read, which by now point to action 0 of segment 0.
  for (int fetch = 0; fetch < 3; ++fetch) processor.getNextCommand();
  EXPECT_EQ(listener.calls, (Calls{"onCommand 1", "onCommand 2", "onCommand 3", "onCommand 6"}));
  EXPECT_EQ(temporary(processor.getStateOutput(PARI::SEW_ELEMENT_ACTION_INDEX)), 0.0);
  EXPECT_EQ(temporary(processor.getStateOutput(PARI::SEW_ELEMENT_SEGMENT_INDEX)), 0.0);
}

TEST_F(ProcessorWalk, ResetAndANewCombinationLeaveTheScopesOfThePosition) {
  const REZ::TElementPtr combination = threeSegments();
  combination->getChild(0)->getChild(1)->setProperty(longParameter(PARI::SEW_MAX_SPEED, 700));
  ASSERT_TRUE(load(combination));
  ASSERT_TRUE(processor.rewind(0, 1, 0, false));
  // Loading alone does not enter the segment's scope. The one entry comes from the rewind into the
  // segment that owns the speed.
  EXPECT_EQ(inputs.of(PARI::SEW_MAX_SPEED), Calls{"enterScope"});
  processor.reset();
  // The reset has to leave the scope of the position it gives up. An observer would otherwise go
  // on believing that the segment's speed applies.
  EXPECT_EQ(inputs.of(PARI::SEW_MAX_SPEED), (Calls{"enterScope", "exitScope"}));
  EXPECT_EQ(listener.calls.back(), "onReset");
  ASSERT_TRUE(processor.process(false));
  // Enters the scope a second time, so that the new combination also has one to leave. The new
  // tree has no speed, so no further entry follows the last exit.
  ASSERT_TRUE(processor.rewind(0, 1, 1, false));
  ASSERT_TRUE(processor.setCombination(threeSegments()));
  EXPECT_EQ(inputs.of(PARI::SEW_MAX_SPEED),
            (Calls{"enterScope", "exitScope", "enterScope", "exitScope"}));
}

// The combination's horizontal mirror is the patterns' mirrors: every
// ordinary pattern flips its own and negates its X offsets.
TEST_F(ProcessorWalk, TheCombinationsMirrorTogglesEveryOrdinaryPattern) {
  const REZ::TElementPtr combination = newRealCombination(
      {{{{0.0F, 0.0F}, {1.0F, 1.0F}}}, {{{0.0F, 0.0F}, {1.0F, 1.0F}}},
       {{{0.0F, 0.0F}, {1.0F, 1.0F}}}});
  combination->setProperty(boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, false));
  // The offsets are 200, 201 and 202, different for each pattern, so a value written to the wrong
  // pattern would be noticed. The balance offset is the same for all.
  for (std::int32_t index = 0; index < 3; ++index) {
    const REZ::TElementPtr pattern = combination->getChild(index);
    pattern->setProperty(boolParameter(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, false));
    pattern->setProperty(
        longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 200 + index, -9999, 9999));
    pattern->setProperty(
        longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, 50, -9999, 9999));
  }
  // Makes the third pattern connecting stitches, which the mirror must pass over. It gets the same
  // links as the others, so it stays unchanged because of its type and not for lack of links.
  combination->getChild(2)->setProperty(
      longParameter(PARI::SEW_PATTERN_TYPE, REZ::Csew_pattern_type::CONNECTING_STITCH));
  ASSERT_TRUE(load(combination, true));
  ASSERT_TRUE(processor.rewind(0, 0, 0, false));
  // Reads a pattern's own value by explicit indexes, with -1 for segment and action, so the answer
  // does not depend on the current position in pattern 0.
  const auto own = [&](std::int32_t pattern, std::int32_t id) {
    return temporary(processor.getControlInput(id, pattern, -1, -1, false));
  };
  // Makes sure that the links are found at all before the change, so a later failure points to the
  // mirroring and not to the lookup.
  ASSERT_FALSE(std::isnan(own(0, PARI::SEW_PATTERN_MIRROR_HORIZONTAL)));
  ASSERT_FALSE(std::isnan(own(0, PARI::SEW_CHANGE_PATTERN_OFFSET_X)));
  forgetCalls();
  EXPECT_TRUE(processor.setControlLinkValue(
      boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true), true, true, false,
      PARI::TEMP));
  // Traced for pattern 1: the mirror goes from 0 to 1, the X offset from 201 to -201 and the
  // balance offset from 50 to -50.
  for (std::int32_t index = 0; index < 2; ++index) {
    EXPECT_EQ(own(index, PARI::SEW_PATTERN_MIRROR_HORIZONTAL), 1.0) << index;
    EXPECT_EQ(own(index, PARI::SEW_CHANGE_PATTERN_OFFSET_X), -(200.0 + index)) << index;
    EXPECT_EQ(own(index, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X), -50.0) << index;
  }
  EXPECT_EQ(own(2, PARI::SEW_PATTERN_MIRROR_HORIZONTAL), 0.0) << "the connecting stitches";
  // Two patterns were flipped, but the observer hears of it once.
  EXPECT_EQ(inputs.of(PARI::SEW_PATTERN_MIRROR_HORIZONTAL), Calls{"changeValue"});
  // The same value, true, is sent again and brings everything back: mirror 0, offsets 200 and 201.
  // The request works as a toggle, so sending it twice is not the same as sending it once.
  EXPECT_TRUE(processor.setControlLinkValue(
      boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true), true, true, false,
      PARI::TEMP));
  for (std::int32_t index = 0; index < 2; ++index) {
    EXPECT_EQ(own(index, PARI::SEW_PATTERN_MIRROR_HORIZONTAL), 0.0) << index;
    EXPECT_EQ(own(index, PARI::SEW_CHANGE_PATTERN_OFFSET_X), 200.0 + index) << index;
  }
}

TEST_F(ProcessorWalk, TheCombinationsMirrorAnswersTrueWhenNoPatternHasTheLinks) {
  const REZ::TElementPtr combination = threeSegments();
  combination->setProperty(boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, false));
  ASSERT_TRUE(load(combination));
  ASSERT_TRUE(processor.rewind(0, 0, 0, false));
  // Having nothing to flip does not count as a failure: the request is still answered with true.
  EXPECT_TRUE(processor.setControlLinkValue(
      boolParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true), true, true, false,
      PARI::TEMP));
}

// ---- questions about the geometry ----

struct SGeometryCase {
  std::int32_t id;
  // True puts the property on the combination, false on its first pattern. Both lie above the
  // position, so both have to be seen from there.
  bool onCombination;
  // Kept as a float for all cases. The test turns it into a flag or a whole number where the id
  // needs one.
  float value;
  bool sideways;
  bool modified;
  // The orientation angle to be reported. It stays 0 for changes that do not turn the pattern,
  // even when they modify the geometry.
  double angle;
};

TEST_F(ProcessorWalk, TurningAndDistortingAreSeenWhereTheyAreSet) {
  // The two answers are independent: the sideway motion flag counts as sideways but not as
  // modified, while skipped stitches and the vertical mirror are the reverse. A distortion of 0.2
  // counts for both, but 0.00005 is small enough to be taken as none.
  const std::array<SGeometryCase, 7> cases{{
      {PARI::SEW_COMBINATION_ORIENTATION_ANGLE, true, 10.0F, true, true, 10.0},
      {PARI::SEW_PATTERN_ORIENTATION_ANGLE, false, 15.0F, true, true, 15.0},
      {PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, false, 1.0F, true, false, 0.0},
      {PARI::SEW_DISTORTION_X, false, 0.2F, true, true, 0.0},
      {PARI::SEW_DISTORTION_X, false, 0.00005F, false, false, 0.0},
      {PARI::SEW_SKIP_STITCHES_COUNT, false, 2.0F, false, true, 0.0},
      {PARI::SEW_COMBINATION_MIRROR_VERTICAL, true, 1.0F, false, true, 0.0},
  }};
  for (const SGeometryCase& geometry : cases) {
    const REZ::TElementPtr combination = threeSegments();
    const REZ::TElementPtr owner = geometry.onCombination ? combination : combination->getChild(0);
    // Every case first gets a float property. The flags and the skip count are then set once more
    // under the same id with the type they need, so this line has to come before those.
    owner->setProperty(floatParameter(geometry.id, geometry.value, -360.0F, 360.0F));
    if (geometry.id == PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION ||
        geometry.id == PARI::SEW_COMBINATION_MIRROR_VERTICAL) {
      owner->setProperty(boolParameter(geometry.id, geometry.value != 0.0F));
    } else if (geometry.id == PARI::SEW_SKIP_STITCHES_COUNT) {
      owner->setProperty(longParameter(geometry.id, 2, 0, 9));
    }
    ASSERT_TRUE(load(combination)) << geometry.id;
    ASSERT_TRUE(processor.rewind(0, 0, 0, false));
    EXPECT_EQ(processor.isSidewayMotionIncluded(), geometry.sideways) << geometry.id;
    EXPECT_EQ(processor.isStitchGeometryModified(), geometry.modified) << geometry.id;
    EXPECT_DOUBLE_EQ(processor.getOrientationAngle(), geometry.angle) << geometry.id;
  }
}

TEST_F(ProcessorWalk, WithoutACombinationNothingIsTurned) {
  // Set up but given no combination: the questions must give a neutral answer without a tree to
  // look at.
  processor.setUp(false);
  EXPECT_FALSE(processor.isSidewayMotionIncluded());
  EXPECT_FALSE(processor.isStitchGeometryModified());
  EXPECT_EQ(processor.getOrientationAngle(), 0.0);
}

TEST_F(ProcessorWalk, AfterASecuringPatternTheNextOrdinaryPatternIsFound) {
  const REZ::TElementPtr combination = newRealCombination(
      {{{{0.0F, 0.0F}, {1.0F, 1.0F}}}, {{{0.0F, 0.0F}, {1.0F, 1.0F}}},
       {{{0.0F, 0.0F}, {1.0F, 1.0F}}}});
  combination->getChild(0)->setProperty(
      longParameter(PARI::SEW_PATTERN_TYPE, REZ::Csew_pattern_type::SECURING));
  // Two securing patterns in a row, so the search has to pass more than the direct neighbour to
  // reach pattern 2.
  combination->getChild(1)->setProperty(
      longParameter(PARI::SEW_PATTERN_TYPE, REZ::Csew_pattern_type::SECURING));
  ASSERT_TRUE(load(combination, true));
  // The value 7 is no valid index in this combination, so the checks below can tell whether the
  // call really wrote to its results.
  std::int32_t pattern = 7;
  std::int32_t segment = 7;
  std::int32_t action = 7;
  ASSERT_TRUE(processor.getCurrentPosition() != nullptr);
  // Moves the command iterator directly instead of going through rewind(), which puts the position
  // inside the first securing pattern.
  processor.getCommandIterator().rewindTo(0, 0, 0, true, true);
  EXPECT_TRUE(processor.findNextOrdinaryPattern(&pattern, &segment, &action));
  EXPECT_EQ(pattern, 2);
  // Only the pattern is determined. Segment and action come back as -1, the value that rewind()
  // takes for an index that is not given.
  EXPECT_EQ(segment, -1);
  EXPECT_EQ(action, -1);
  // From the last pattern there is none left to find. The call answers false and also sets the
  // pattern to -1, so the 2 found before does not stay behind.
  processor.getCommandIterator().rewindTo(2, 0, 0, true, true);
  EXPECT_FALSE(processor.findNextOrdinaryPattern(&pattern, &segment, &action));
  EXPECT_EQ(pattern, -1);
}

TEST_F(ProcessorWalk, TheCurrentSegmentsExtentAndTheFirstStitch) {
  ASSERT_TRUE(load(threeSegments()));
  // A marker value: without a current segment the call leaves the variable alone, and with one it
  // has to overwrite it.
  double extent = -1.0;
  processor.getCurrentSegmentScaledExtendY(&extent);
  EXPECT_EQ(extent, -1.0) << "no current segment";
  // The segment has the actions 0 and 1. Action 1 is its first stitch and at the same time its
  // last action, while action 0, asked about further down, is neither.
  ASSERT_TRUE(processor.rewind(0, 0, 1, false));
  processor.getCurrentSegmentScaledExtendY(&extent);
  EXPECT_NE(extent, -1.0);
  EXPECT_TRUE(processor.isFirstStitchOfSegment());
  EXPECT_TRUE(processor.isLastActionOfSegment());
  ASSERT_TRUE(processor.rewind(0, 0, 0, false));
  EXPECT_FALSE(processor.isFirstStitchOfSegment());
  EXPECT_FALSE(processor.isLastActionOfSegment());
}

}  // namespace
}  // namespace processor_walk_test
