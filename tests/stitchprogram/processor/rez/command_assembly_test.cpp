// Sew commands assembled from the raw stream: origins and skip runs folded,
// stitches shifted to where they start, stitch skipping, the fading run before
// a break, the update form, and the orientation.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "pipeline_test_support.h"
#include "stitchprogram/processor/rez/command_iterator.h"

namespace command_assembly_test {
namespace {

using REZ::CCommand;
using REZ::RcCommandPtr;
using REZ::TElementPtr;
using reztest::boolParameter;
using reztest::elementOf;
using reztest::floatParameter;
using reztest::longParameter;
using CIterator = REZ::CProcessor::CCommandIterator;

constexpr double kTolerance = 1e-9;
// The creator hands its commands over unrounded; the assembly rounds every
// X it sets to the command's step.
constexpr double kRounding = 0.0005 + 1e-9;

// X steps that change from action to action: 0.2, -0.2, 0.4, -0.3, 0.3, ...
// (the creator places them; the tests compare with the raw stream, not with
// numbers of their own).
float zigzagX(int action) {
  return (action % 2 == 0 ? 0.2F : -0.3F) + 0.1F * static_cast<float>(action % 3);
}

// One pattern of segments of the numbers of actions given.
TElementPtr zigzag(const std::vector<int>& actions) {
  return reztest::newStitchTree(1, actions, &zigzagX, 0.5F);
}

class SewCommandAssembly : public reztest::CPipelineFixture {
 protected:
  // The next raw commands of a copy of the walk: what the walk is about to
  // fold (silent, so the walk itself does not move).
  std::vector<RcCommandPtr> ahead(int count) {
    CIterator copy(walk());
    std::vector<RcCommandPtr> commands;
    SFlags flags;
    for (int i = 0; i < count; ++i) {
      commands.push_back(copy.getNextCommand(true, false, flags.lastPattern, flags.lastAction,
                                             flags.endOfPattern));
    }
    return commands;
  }
  RcCommandPtr sewCommand(RcCommandPtr given = RcCommandPtr(), bool* stopSkip = nullptr) {
    SFlags flags;
    const bool handled =
        walk().makeSewCommand(given, true, flags.lastPattern, flags.lastAction, flags.endOfPattern);
    if (stopSkip != nullptr) *stopSkip = handled;
    return given;
  }
  std::int32_t actionNumber() {
    std::int32_t pattern = 0;
    std::int32_t segment = 0;
    std::int32_t action = 0;
    return walk().getPosition(pattern, segment, action);
  }
};

// ---- folding ----

TEST_F(SewCommandAssembly, AStartSkipBecomesTheStartOfTheStitchAfterIt) {
  ASSERT_TRUE(start(zigzag({4})));
  ASSERT_TRUE(walk().rewindTo(0, 0, 0, true, true));
  const std::vector<RcCommandPtr> raw = ahead(3);
  ASSERT_EQ(raw[0]->getType(), REZ::eStartSkip);
  ASSERT_EQ(raw[1]->getType(), REZ::eSew);
  ASSERT_NE(raw[0]->getMyAbsoluteX(), raw[1]->getMyAbsoluteX());

  const RcCommandPtr first = sewCommand();
  EXPECT_EQ(first->getType(), REZ::eSew);
  EXPECT_NEAR(first->getMyAbsoluteX(), raw[0]->getMyAbsoluteX(), kRounding);
  EXPECT_NEAR(first->getMyXDistanceToNextAbsX(),
              raw[1]->getMyAbsoluteX() - raw[0]->getMyAbsoluteX(), kRounding);
  EXPECT_NEAR(walk().getLastAbsoluteX(true), raw[1]->getMyAbsoluteX(), kRounding);

  // The stitch after starts where this one ended; its X distance stays.
  const RcCommandPtr second = sewCommand();
  EXPECT_EQ(second->getType(), REZ::eSew);
  EXPECT_NEAR(second->getMyAbsoluteX(), raw[1]->getMyAbsoluteX(), kRounding);
  EXPECT_NEAR(second->getMyXDistanceToNextAbsX(), raw[2]->getMyXDistanceToNextAbsX(), kRounding);
  EXPECT_NEAR(walk().getLastAbsoluteX(true), raw[2]->getMyAbsoluteX(), kRounding);
  EXPECT_DOUBLE_EQ(walk().getLastAbsoluteX(false), 0.0);
}

TEST_F(SewCommandAssembly, ASegmentOriginTakesTheTwoCommandsAfterIt) {
  ASSERT_TRUE(start(zigzag({4})));
  ASSERT_TRUE(walk().rewindTo(0, 0, -1, true, true));
  const std::vector<RcCommandPtr> raw = ahead(3);
  ASSERT_EQ(raw[0]->getType(), REZ::eSegmentOrigin);
  const RcCommandPtr origin = sewCommand();
  EXPECT_EQ(origin->getType(), raw[2]->getType());
  EXPECT_NEAR(origin->getMyAbsoluteX(), raw[1]->getMyAbsoluteX(), kRounding);
  EXPECT_NEAR(origin->getMyFFY(), raw[0]->getMyFFY() + raw[1]->getMyFFY() + raw[2]->getMyFFY(),
              kRounding);
  EXPECT_EQ(actionNumber(), 1);
}

TEST_F(SewCommandAssembly, ASkipRunEndsAfterSixFolds) {
  ASSERT_TRUE(start(zigzag({10})));
  struct SCase {
    std::int32_t type;
    std::int32_t result;
  };
  for (const SCase c : {SCase{REZ::eStopSkip, REZ::eSew}, SCase{REZ::eStopSkipMove, REZ::eMove}}) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(walk().rewindTo(0, 0, 1, true, true));
    const std::vector<RcCommandPtr> raw = ahead(6);
    double distance = 0.25;
    for (const RcCommandPtr& command : raw) distance += command->getMyXDistanceToNextAbsX();
    walk().setLastAbsoluteX(0.125, true);
    bool stopSkip = false;
    const RcCommandPtr run =
        sewCommand(CCommand::create(c.type, 0.0, 0.25, 0.0, -10.0, 10.0, 0.0), &stopSkip);
    EXPECT_TRUE(stopSkip);
    EXPECT_EQ(run->getType(), c.result);
    EXPECT_EQ(actionNumber(), 6);
    EXPECT_DOUBLE_EQ(run->getMyAbsoluteX(), 0.125);
    EXPECT_NEAR(walk().getLastAbsoluteX(true), raw[5]->getMyAbsoluteX(), kRounding);
    EXPECT_NEAR(run->getMyXDistanceToNextAbsX(), c.result == REZ::eMove ? 0.0 : distance,
                kRounding);
  }
}

// ---- stitch skipping ----

TEST(StitchSkipping, TurnsStitchesIntoMovesByTheCounter) {
  struct SCase {
    std::int32_t skipCount;
    std::int32_t counter;
    bool fromStopSkip;
    std::int32_t type;
    bool result;
  };
  const std::array cases{
      SCase{0, 1, false, REZ::eSew, false},  SCase{-1, 1, false, REZ::eSew, false},
      SCase{1, 1, false, REZ::eMove, false}, SCase{1, 2, false, REZ::eSew, false},
      SCase{1, 1, true, REZ::eSew, false},   SCase{2, 0, false, REZ::eSew, false},
      SCase{2, 1, false, REZ::eMove, false}, SCase{2, 2, false, REZ::eMove, false},
      SCase{2, 3, false, REZ::eSew, false},  SCase{2, 2, true, REZ::eMove, true},
      SCase{3, 4, true, REZ::eSew, false},
  };
  for (const SCase c : cases) {
    SCOPED_TRACE(testing::Message() << c.skipCount << " " << c.counter << " " << c.fromStopSkip);
    const RcCommandPtr command = CCommand::create(REZ::eSew, 0, 0, 0, -1, 1, 0);
    EXPECT_EQ(CIterator::applyStitchSkipping(command, c.skipCount, c.counter, c.fromStopSkip),
              c.result);
    EXPECT_EQ(command->getType(), c.type);
  }
  EXPECT_FALSE(CIterator::applyStitchSkipping(RcCommandPtr(), 2, 1, true));
}

TEST_F(SewCommandAssembly, WithTwoSkippedEveryThirdStitchIsSewn) {
  const TElementPtr tree = zigzag({12});
  elementOf(tree, 0).setProperty(longParameter(PARI::SEW_SKIP_STITCHES_COUNT, 2, 0, 10));
  ASSERT_TRUE(start(tree));
  ASSERT_TRUE(walk().rewindTo(0, 0, 1, true, true));
  // After the rewind to the start the counter stands at -1.
  ASSERT_EQ(walk().getStitchCounter(), -1);
  std::string types;
  for (int i = 0; i < 8; ++i) types += reztest::symbolOf(assembled(true), walk());
  EXPECT_EQ(types, "MDMMDMMD");
}

// ---- the fading run ----

class SewCommandFading : public SewCommandAssembly {
 protected:
  // Two segments; the second's action 5 of 10 stops the machine.
  TElementPtr breakAhead() {
    const TElementPtr tree = zigzag({2, 10});
    elementOf(tree, 0, 1, 5).setProperty(longParameter(PARI::SEW_BREAK_AT_END, 1, 0, 3));
    return tree;
  }
  std::int32_t temporaryBreak() {
    const PARI::TParameterPtr parameter =
        processor.findMachineControlInput(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END)->getParameter();
    return parameter->getValue(PARI::TEMP, true)->getLong();
  }
};

TEST_F(SewCommandFading, TheCommandsWithinTheFadeDistanceOfABreakFade) {
  ASSERT_TRUE(start(breakAhead()));
  setMachineValue(PARI::VYX_FADE_DISTANCE_TO_STOP, 4.0F);
  ASSERT_TRUE(walk().rewindTo(0, 1, 1, true, true));
  std::string fading;
  std::vector<std::int32_t> codes;
  std::vector<std::int32_t> held;
  for (int i = 0; i < 6; ++i) {
    const RcCommandPtr command = assembled(false);
    fading += command->getMyIsFadingToBreak() ? 'F' : '-';
    codes.push_back(command->getMyBreakAtEnd());
    held.push_back(temporaryBreak());
  }
  // Actions 1 to 6: the break three raw commands ahead of 2, 3 and 4.
  EXPECT_EQ(fading, "-FFF--");
  EXPECT_EQ(codes, (std::vector<std::int32_t>{0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(held, (std::vector<std::int32_t>{0, 1, 1, 1, 0, 0}));
}

TEST_F(SewCommandFading, SilentRunsMarkButHoldNothing) {
  ASSERT_TRUE(start(breakAhead()));
  setMachineValue(PARI::VYX_FADE_DISTANCE_TO_STOP, 2.0F);
  ASSERT_TRUE(walk().rewindTo(0, 1, 4, true, true));
  const RcCommandPtr command = assembled(true);
  EXPECT_TRUE(command->getMyIsFadingToBreak());
  EXPECT_EQ(temporaryBreak(), 0);
  EXPECT_FALSE(walk().isTemporaryBreakHeld());
}

TEST_F(SewCommandFading, SecuringStitchesStillToComeKeepTheMachineFromFading) {
  const TElementPtr tree = breakAhead();
  elementOf(tree, 0).setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
  ASSERT_TRUE(start(tree));
  setMachineValue(PARI::VYX_FADE_DISTANCE_TO_STOP, 2.0F);
  ASSERT_TRUE(rewind(0, 1, 4));
  const RcCommandPtr command = assembled(true);
  EXPECT_FALSE(command->getMyIsFadingToBreak());
  EXPECT_EQ(command->getMyBreakAtEnd(), 0);
}

// ---- connecting patterns ----

TEST_F(SewCommandAssembly, AConnectingPatternMovesToItsConcatenationPoint) {
  struct SCase {
    std::int32_t type;
    std::int32_t concatenation;
  };
  for (const SCase c : {SCase{44, REZ::eMoveDualLayered}, SCase{1, REZ::eSewDualLayered}}) {
    SCOPED_TRACE(c.type);
    const TElementPtr tree = zigzag({3});
    elementOf(tree, 0).setProperty(longParameter(PARI::SEW_PATTERN_TYPE, c.type, 0, 99));
    ASSERT_TRUE(start(tree, true));
    // C P0 S0 [ s folded into one; then the concatenation stitch at action 2.
    assembled();
    const RcCommandPtr concatenation = assembled();
    EXPECT_EQ(concatenation->getType(), c.concatenation);
    // Its mark is kept only on a pattern's first action.
    EXPECT_FALSE(concatenation->getMyIsConcatenationStitch());
  }
}

// ---- the update form ----

TEST_F(SewCommandAssembly, TheUpdateFoldsOriginsIntoTheFirstStitches) {
  struct SCase {
    bool extraFold;
    bool resetAtStartSkip;
    std::int32_t type;
  };
  for (const SCase c : {SCase{false, false, REZ::eStartSkip}, SCase{true, false, REZ::eSew},
                        SCase{false, true, REZ::eCombinationOrigin}}) {
    SCOPED_TRACE(testing::Message() << c.extraFold << " " << c.resetAtStartSkip);
    ASSERT_TRUE(start(zigzag({4})));
    walk().getCreator().setResetAtStartSkip(c.resetAtStartSkip);
    SFlags flags;
    const RcCommandPtr command = walk().getNextUpdatedAssembledSewCommand(
        c.extraFold, flags.lastPattern, flags.lastAction, flags.endOfPattern);
    EXPECT_EQ(command->getType(), c.type);
  }
}

// ---- orientation ----

struct SOrientationCase {
  const char* name;
  double angle;
  bool concatenation;
  double referenceAngle;
  std::array<double, 4> turned;  // absolute X, X distance, FFX, FFY
};

TEST_F(SewCommandAssembly, TurnsACommandByItsAngle) {
  processor.setUp(false);
  CIterator iterator(&processor, REZ::CElementPointer(), REZ::CCommandCreator());
  const std::array cases{
      SOrientationCase{"no angle", 0.0, false, 0.0, {1.0, 0.5, 0.2, 1.0}},
      SOrientationCase{"half a turn", 180.0, false, 0.0, {-1.0, -0.5, -0.2, -1.0}},
      SOrientationCase{"a quarter", 90.0, false, 0.0, {0.0, 0.0, -1.0, 0.3}},
      SOrientationCase{
          "a concatenation stitch back to its reference", 90.0, true, 0.0, {0.0, 1.0, -1.0, -1.2}},
      SOrientationCase{"a reference turned alone", 0.0, true, 90.0, {1.0, -1.5, 0.2, 2.5}},
  };
  for (const SOrientationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RcCommandPtr command =
        CCommand::create(REZ::eSewDualLayered, 1.0, 0.5, 1.0, -10, 10, 0.2);
    command->setMyAngle(c.angle);
    command->setMyIsConcatenationStitch(c.concatenation);
    const RcCommandPtr reference = CCommand::create(REZ::eSewDualLayered, 0, 0, 0, -10, 10, 0);
    reference->setMyAngle(c.referenceAngle);
    iterator.applyOrientationAngle(command, reference);
    EXPECT_NEAR(command->getMyAbsoluteX(), c.turned[0], kTolerance);
    EXPECT_NEAR(command->getMyXDistanceToNextAbsX(), c.turned[1], kTolerance);
    EXPECT_NEAR(command->getMyFFX(), c.turned[2], kTolerance);
    EXPECT_NEAR(command->getMyFFY(), c.turned[3], kTolerance);
    EXPECT_DOUBLE_EQ(command->getMyAngle(), 0.0);
  }
}

TEST_F(SewCommandAssembly, AnAngleBeyondAFullTurnCountsFromZero) {
  processor.setUp(false);
  CIterator iterator(&processor, REZ::CElementPointer(), REZ::CCommandCreator());
  std::array<RcCommandPtr, 2> commands;
  const std::array<double, 2> angles{10.0, 370.0};
  for (std::size_t i = 0; i < 2; ++i) {
    commands[i] = CCommand::create(REZ::eSewDualLayered, 1.0, 0.5, 1.0, -10, 10, 0.2);
    commands[i]->setMyAngle(angles[i]);
    iterator.applyOrientationAngle(commands[i], RcCommandPtr());
  }
  EXPECT_NE(commands[0]->getMyAbsoluteX(), 1.0);
  EXPECT_DOUBLE_EQ(commands[0]->getMyAbsoluteX(), commands[1]->getMyAbsoluteX());
  EXPECT_DOUBLE_EQ(commands[0]->getMyXDistanceToNextAbsX(),
                   commands[1]->getMyXDistanceToNextAbsX());
  EXPECT_DOUBLE_EQ(commands[0]->getMyFFX(), commands[1]->getMyFFX());
  EXPECT_DOUBLE_EQ(commands[0]->getMyFFY(), commands[1]->getMyFFY());
}

TEST_F(SewCommandAssembly, SidewaysMotionLeavesTheOrientationOut) {
  const TElementPtr tree = zigzag({4});
  elementOf(tree, 0).setProperty(boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true));
  ASSERT_TRUE(start(tree));
  ASSERT_TRUE(rewind(0, 0, 1));
  const RcCommandPtr command = CCommand::create(REZ::eSewDualLayered, 1.0, 0.5, 1.0, -10, 10, 0.2);
  command->setMyAngle(180.0);
  walk().applyOrientationAngle(command, RcCommandPtr());
  EXPECT_DOUBLE_EQ(command->getMyAbsoluteX(), 1.0);
  EXPECT_DOUBLE_EQ(command->getMyAngle(), 180.0);
}

// The motion is read for each command that would turn, as it stands then
// (switched between the commands: changed, left, changed back); a command
// without an angle stays as it is either way.
TEST_F(SewCommandAssembly, EachTurnReadsTheMotionAsItStandsThen) {
  const TElementPtr tree = zigzag({4});
  elementOf(tree, 0).setProperty(boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, false));
  ASSERT_TRUE(start(tree));
  ASSERT_TRUE(rewind(0, 0, 1));
  // The pattern publishes it as a state output.
  const REZ::TOperandPtr published =
      elementOf(tree, 0).findStateOutputLink(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
  ASSERT_FALSE(published.isNull());
  const PARI::TParameterPtr motion = published->getParameter();
  const struct {
    bool sideways;
    double angle;
    double x;
  } steps[] = {{false, 180.0, -1.0}, {true, 180.0, 1.0}, {true, 180.0, 1.0}, {false, 180.0, -1.0},
               {true, 0.0, 1.0},     {false, 0.0, 1.0},  {false, 180.0, -1.0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.sideways << " " << step.angle);
    motion->setTempBool(step.sideways);
    const RcCommandPtr command =
        CCommand::create(REZ::eSewDualLayered, 1.0, 0.5, 1.0, -10, 10, 0.2);
    command->setMyAngle(step.angle);
    walk().applyOrientationAngle(command, RcCommandPtr());
    EXPECT_NEAR(command->getMyAbsoluteX(), step.x, kTolerance);
    EXPECT_DOUBLE_EQ(command->getMyAngle(), step.sideways ? step.angle : 0.0);
  }
}

TEST_F(SewCommandAssembly, AssembledCommandsAreTurnedByThePatternsAndTheCombinationsAngle) {
  const TElementPtr tree = zigzag({6});
  tree->setProperty(floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 100.0F, 0, 360));
  elementOf(tree, 0).setProperty(
      floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 80.0F, 0, 360));
  ASSERT_TRUE(start(tree));
  ASSERT_TRUE(rewind(0, 0, 1));
  CIterator copy(walk());
  // The silent form is not turned: it is the same command before the turn.
  const RcCommandPtr plain = assembled(copy, true);
  const RcCommandPtr turned = assembled(false);
  EXPECT_EQ(turned->getType(), REZ::eSewDualLayered);
  EXPECT_NEAR(turned->getMyAbsoluteX(), -plain->getMyAbsoluteX(), 0.0015);
  EXPECT_NEAR(turned->getMyXDistanceToNextAbsX(), -plain->getMyXDistanceToNextAbsX(), 0.0015);
  EXPECT_NEAR(turned->getMyFFY(), -plain->getMyFFY(), 0.0015);
  EXPECT_DOUBLE_EQ(turned->getMyAngle(), 0.0);
}

}  // namespace
}  // namespace command_assembly_test
