// The command creator's geometry: placing X in the machine's range (plain,
// alphabets, by reference extent), the needle limits, the stop-skip's return,
// the cutting space, tapering and distortion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "creator_test_support.h"
#include "stitchprogram/model/rez/segment_test_support.h"
#include "stitchprogram/processor/rez/command_creator.h"
#include "support/trace_capture.h"

namespace command_creator_geometry_test {
namespace {

using reztest::boolParameter;
using reztest::CCreatorProcessor;
using reztest::CCreatorTree;
using reztest::CCreatorWalk;
using reztest::constant;
using reztest::CPlacedContainer;
using reztest::floatParameter;
using reztest::machineInput;
using reztest::longParameter;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kNear = 1e-6;

// One pattern holding one segment, walked in single or combination mode; the
// commands of the segment's actions are what the tests read.
class CommandCreatorGeometry : public ::testing::Test {
 protected:
  CPlacedContainer& segmentOf(std::initializer_list<std::pair<float, float>> steps) {
    return tree.addSegment(pattern, steps);
  }
  // The commands of the actions (the origins left out).
  std::vector<REZ::RcCommandPtr> actions(bool combinationMode = false, double rangeMin = -4.5,
                                         double rangeMax = 4.5) {
    CCreatorWalk walk(machine.processor, combinationMode);
    walk.creator.setXRange(rangeMin, rangeMax);
    walk.creator.setAccumulatedFFY(accumulatedFFY);
    walk.walk(*tree.combination);
    originCommands.clear();
    std::vector<REZ::RcCommandPtr> stitches;
    for (const REZ::RcCommandPtr& command : walk.commands) {
      if (command->getType() <= REZ::eSegmentOrigin) {
        originCommands.push_back(command);
      } else {
        stitches.push_back(command);
      }
    }
    return stitches;
  }

  CCreatorProcessor machine;
  CCreatorTree tree;
  CPlacedContainer& pattern = tree.addPattern();
  double accumulatedFFY = 0.0;
  std::vector<REZ::RcCommandPtr> originCommands;
};

// ---- plain placement ----

TEST_F(CommandCreatorGeometry, PlainFitLaysTheDesignIntoTheRangeAsTheTranslatorSays) {
  // Design -2 .. 2 in the range -4.5 .. 4.5, the first stitch at A = 0.5.
  const struct {
    double scale;
    double translator;
    double expected;
  } cases[] = {
      {kNone, 0.0, 0.5},  {kNone, -1.0, -2.0}, {kNone, 1.0, 3.0},
      // Mirrored, the fit measures from the other end of the design.
      {-1.0, 0.0, -0.5},  {-1.0, -1.0, -3.0}, {-1.0, 1.0, 2.0},
      {0.5, -1.0, -3.25},
  };
  for (const auto& c : cases) {
    CCreatorTree local;
    CPlacedContainer& segment =
        local.addSegment(local.addPattern(), {{0.5F, 0.0F}, {1.0F, 0.0F}, {0.0F, 0.0F}});
    segment.designMin = -2.0;
    segment.designMax = 2.0;
    segment.setTranslatorX(constant(c.translator));
    if (!std::isnan(c.scale)) segment.setScalerX(constant(c.scale));
    CCreatorWalk walk(machine.processor, false);
    walk.walk(*local.combination);
    ASSERT_EQ(walk.commands[3]->getType(), REZ::eStartSkip);
    EXPECT_NEAR(walk.commands[3]->getMyAbsoluteX(), c.expected, kNear)
        << "scale " << c.scale << ", translator " << c.translator;
  }
}

TEST_F(CommandCreatorGeometry, EachActionIsTypedByItsPlaceInItsSegment) {
  // A segment's first action starts, its last one stops, those between sew;
  // a lone action starts.
  const struct {
    std::size_t actions;
    std::vector<std::int32_t> types;
  } cases[] = {
      {1, {REZ::eStartSkip}},
      {2, {REZ::eStartSkip, REZ::eStopSkip}},
      {3, {REZ::eStartSkip, REZ::eSew, REZ::eStopSkip}},
      {6, {REZ::eStartSkip, REZ::eSew, REZ::eSew, REZ::eSew, REZ::eSew, REZ::eStopSkip}},
  };
  for (const auto& c : cases) {
    CCreatorTree local;
    CPlacedContainer& localPattern = local.addPattern();
    // Two segments of the same length: the types follow each segment.
    for (int segment = 0; segment < 2; ++segment) {
      CPlacedContainer& actions = local.addSegment(localPattern, {{0.25F, 0.0F}});
      for (std::size_t i = 1; i < c.actions; ++i) actions.addChild(reztest::newAction(0.25F, 0.0F));
    }
    CCreatorWalk walk(machine.processor, false);
    walk.walk(*local.combination);
    std::vector<std::int32_t> types;
    for (const REZ::RcCommandPtr& command : walk.commands) {
      if (command->getType() > REZ::eSegmentOrigin) types.push_back(command->getType());
    }
    std::vector<std::int32_t> expected = c.types;
    expected.insert(expected.end(), c.types.begin(), c.types.end());
    EXPECT_EQ(types, expected) << c.actions << " actions";
  }
}

TEST_F(CommandCreatorGeometry, StopSkipReturnsBySumOfDistancesSinceTheLastOne) {
  // With the design as wide as the range's centre, a stitch lands at A.
  segmentOf({{0.5F, 0.0F}, {1.0F, 0.0F}, {0.25F, 0.0F}, {-0.5F, 0.0F}});
  segmentOf({{0.5F, 0.0F}, {0.0F, 0.0F}});
  const auto c = actions();
  ASSERT_EQ(c.size(), 6U);
  const double absolute[] = {0.5, 1.5, 1.75, 0.0, 0.5, 0.0};
  const double distance[] = {0.5, 1.0, 0.25, -1.75, 0.5, -0.5};
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_NEAR(c[i]->getMyAbsoluteX(), absolute[i], kNear) << i;
    EXPECT_NEAR(c[i]->getMyXDistanceToNextAbsX(), distance[i], kNear) << i;
  }
}

TEST_F(CommandCreatorGeometry, ResetAtStartSkipRestartsTheAccumulatedX) {
  segmentOf({{0.5F, 0.0F}, {0.0F, 0.0F}});
  for (const bool reset : {false, true}) {
    CCreatorWalk walk(machine.processor, false);
    walk.creator.setResetAtStartSkip(reset);
    walk.visit(*tree.combination);
    walk.visit(pattern);
    walk.visit(*pattern.getChild(0));
    walk.creator.setAccumulatedX(3.0);
    walk.visit(tree.action(0, 0, 0));
    EXPECT_NEAR(walk.commands.back()->getMyAbsoluteX(), reset ? 0.5 : 3.5, kNear) << reset;
  }
}

// ---- the needle's limits ----

TEST(CommandCreatorLimits, AbsoluteXIsHeldInTheRangeAndTheNeedleLimits) {
  reztest::CRezTraceLevel info(4);
  vyxtest::CTraceCapture capture;
  REZ::CCommandCreator creator;
  creator.setXRange(-10.0, 10.0);

  creator.setMyAbsoluteX(12.0);
  EXPECT_EQ(capture.count("Out of Range     setMyAbsoluteX( 12 )   =====> upper range is = 10"),
            1U);
  // Ten is stored; what is read is held at the needle's limit, and kept.
  EXPECT_DOUBLE_EQ(creator.getMyAbsoluteX(), 4.5);
  EXPECT_EQ(capture.count("Out of Range     getMyAbsoluteX() = 10"), 1U);
  EXPECT_DOUBLE_EQ(creator.getMyAbsoluteX(), 4.5);
  EXPECT_EQ(capture.count("Out of Range     getMyAbsoluteX()"), 1U);

  creator.setMyAbsoluteX(-12.0);
  EXPECT_EQ(
      capture.count("Out of Range     setMyAbsoluteX( -12 )   =====> lower range is = -10"), 1U);
  creator.setMyAbsoluteX(-5.2);
  EXPECT_EQ(capture.count("CCommandCreator::setMyAbsoluteX( -5.2 )"), 1U);
  EXPECT_DOUBLE_EQ(creator.getMyAbsoluteX(), -4.5);
  EXPECT_EQ(capture.count("Out of Range     getMyAbsoluteX() = -5.2"), 1U);
}

TEST(CommandCreatorLimits, AtTheDefaultLevelTheEchoesAreNotWritten) {
  vyxtest::CTraceCapture capture;
  REZ::CCommandCreator creator;
  creator.setMyAbsoluteX(12.0);
  creator.setMyAbsoluteX(1.0);
  EXPECT_DOUBLE_EQ(creator.getMyAbsoluteX(), 1.0);
  EXPECT_TRUE(capture.lines.empty());
}

// ---- reference placement and the cutting space ----

TEST_F(CommandCreatorGeometry, ReferenceExtentScalesTheDesignIntoIt) {
  // Width 6 from -3 for the design 0 .. 2: scale 3, X = 3 A - 3.
  CPlacedContainer& segment =
      segmentOf({{0.0F, 0.0F}, {0.5F, 0.0F}, {0.5F, 0.0F}, {1.0F, 0.0F}, {0.0F, 0.0F}});
  segment.designMin = 0.0;
  segment.designMax = 2.0;
  segment.refExtX = constant(6.0);
  segment.refOffX = constant(-3.0);
  const auto c = actions(false, -10.0, 10.0);
  const double expected[] = {-3.0, -1.5, 0.0, 3.0};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(c[i]->getMyAbsoluteX(), expected[i], kNear);
  EXPECT_NEAR(c[1]->getMyXDistanceToNextAbsX(), 1.5, kNear);
}

TEST_F(CommandCreatorGeometry, ReferencePlacementNeedsBothOperands) {
  CPlacedContainer& segment = segmentOf({{0.5F, 0.0F}, {0.0F, 0.0F}});
  segment.refExtX = constant(6.0);
  const auto c = actions();
  // The element's X stays the distance; the needle does not move.
  EXPECT_NEAR(c[0]->getMyAbsoluteX(), 0.0, kNear);
  EXPECT_NEAR(c[0]->getMyXDistanceToNextAbsX(), 0.5, kNear);
}

TEST_F(CommandCreatorGeometry, OddCuttingSpaceMovesTheOffsetByHalfAStep) {
  const struct {
    float resolution;
    int right;  // -1 no value
    double shift;
  } cases[] = {{0.2F, 1, 0.1}, {0.2F, 0, -0.1}, {0.2F, -1, 0.0}, {0.1F, 1, 0.0},
               {0.0F, 1, 0.0}};
  for (const auto& c : cases) {
    CCreatorTree local;
    CPlacedContainer& localPattern = local.addPattern();
    CPlacedContainer& segment = local.addSegment(localPattern, {{0.0F, 0.0F}, {0.0F, 0.0F}});
    segment.designMin = 0.0;
    segment.designMax = 2.0;
    segment.refExtX = constant(6.0);
    segment.refOffX = constant(-3.0);
    localPattern.setProperty(floatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 1.0F, 0, 100));
    if (c.right >= 0) {
      localPattern.setProperty(
          boolParameter(PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT, c.right == 1));
    }
    machineInput(*local.combination,
              floatParameter(PARI::SEW_X_AXIS_RESOLUTION, c.resolution, 0.0F, 10.0F));
    CCreatorWalk walk(machine.processor, false);
    walk.creator.setXRange(-10.0, 10.0);
    walk.walk(*local.combination);
    EXPECT_NEAR(walk.commands[3]->getMyAbsoluteX(), -3.0 + c.shift, kNear)
        << "resolution " << c.resolution << ", right " << c.right;
  }
}

// ---- letters of an alphabet (combination mode) ----

TEST_F(CommandCreatorGeometry, LettersStandOnTheBaselineAndShrinkToFit) {
  const struct {
    bool alphabet;
    std::int32_t ascii;  // 0 none
    double designMax;
    float baseline;      // < 0 none
    float x;
    double expected;
  } cases[] = {
      {false, 0, 4.0, 1.0F, 1.0F, -1.0},    // plain: the baseline does not count
      {true, 0, 4.0, 1.0F, 1.0F, -0.5},     // from the baseline, centred in the rest
      {false, 0, 12.0, -1.0F, 8.0F, 2.0},   // too wide, plain: laid over the range
      {true, 65, 12.0, -1.0F, 8.0F, 0.0},   // too wide, a letter: scaled by 9/12
      {true, 97, 2.0, -1.0F, 0.74F, 0.0},   // lower case: body scaled by 1/0.74
  };
  for (const auto& c : cases) {
    CCreatorTree local;
    CPlacedContainer& letter = local.addPattern();
    letter.designMin = 0.0;
    letter.designMax = c.designMax;
    // Processing gives a pattern its scaler: the fit starts from it again at
    // every stitch.
    letter.setScalerX(constant(1.0));
    local.addSegment(letter, {{c.x, 0.0F}, {0.0F, 0.0F}});
    if (c.alphabet) letter.setProperty(boolParameter(PARI::SEW_PATTERN_IS_ALPHABET_TYPE, true));
    if (c.ascii > 0) letter.setProperty(longParameter(PARI::SEW_PATTERN_ASCII_VALUE, c.ascii));
    if (c.baseline >= 0.0F) {
      local.combination->addStateOutputLink(
          PARI::SEW_BASELINE_POSITION,
          REZ::TOperandPtr(new REZ::CControlLink(
              floatParameter(PARI::SEW_BASELINE_POSITION, c.baseline, -10.0F, 10.0F))));
    }
    CCreatorWalk walk(machine.processor, true);
    walk.walk(*local.combination);
    ASSERT_EQ(walk.commands[3]->getType(), REZ::eStartSkip);
    EXPECT_NEAR(walk.commands[3]->getMyAbsoluteX(), c.expected, kNear)
        << "alphabet " << c.alphabet << ", ascii " << c.ascii << ", width " << c.designMax;
  }
}

TEST_F(CommandCreatorGeometry, PatternOriginRecordsWhereThePatternBeginsAndEnds) {
  // Left aligned (-1) in -4.5 .. 4.5, design -2 .. 2: A lands at A - 2.5.
  pattern.designMin = -2.0;
  pattern.designMax = 2.0;
  pattern.setTranslatorX(constant(-1.0));
  pattern.setStartAndEnd(1.0F, 3.0F);
  segmentOf({{1.0F, 0.0F}, {0.0F, 0.0F}});
  actions(true);
  EXPECT_NEAR(pattern.firstAbsoluteX, -1.5, kNear);
  EXPECT_NEAR(pattern.lastAbsoluteX, 0.5, kNear);
  ASSERT_EQ(originCommands[1]->getType(), REZ::ePatternOrigin);
  EXPECT_DOUBLE_EQ(originCommands[1]->getMyAbsoluteX(), 0.0);
}

// ---- tapering ----

TEST_F(CommandCreatorGeometry, TaperingDrawsStitchesTowardsTheCentreLine) {
  // Length 20, 5 sewn, design 4 wide, the stitch at X 2.
  const struct {
    double angle;
    double extent;
    bool breakAtEnd;
    double centre;
    bool accumulated;
    double expected;
  } cases[] = {
      {5.0, 0.0, false, kNone, true, 0.5},    // rising: a quarter open
      {0.05, 0.0, false, kNone, true, 2.0},   // no angle: untouched
      {kNone, 0.0, false, kNone, true, 0.5},  // no angle operand: rising
      {-5.0, 0.0, false, kNone, true, 1.5},   // falling: three quarters left
      {-5.0, 8.0, false, kNone, true, 1.9},   // falling, after the whole extents
      {5.0, 0.0, true, 0.5, true, 1.0},       // a break: on the centre line
      {5.0, 0.0, false, kNone, false, 2.0},   // no accumulated length: untouched
  };
  for (const auto& c : cases) {
    CCreatorTree local;
    CPlacedContainer& localPattern = local.addPattern();
    CPlacedContainer& segment = local.addSegment(localPattern, {{2.0F, 0.0F}, {0.0F, 0.0F}});
    segment.designMin = -2.0;
    segment.designMax = 2.0;
    segment.extentY = c.extent;
    machineInput(localPattern, boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
    machineInput(segment, floatParameter(PARI::SEW_SEGMENT_LENGTH, 20.0F, 0.0F, 1000.0F));
    if (c.accumulated) {
      machineInput(segment, floatParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 0.0F, 0.0F, 1000.0F));
    }
    if (!std::isnan(c.angle)) {
      machineInput(segment, floatParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE,
                                        static_cast<float>(c.angle), -90.0F, 90.0F));
    }
    if (!std::isnan(c.centre)) {
      machineInput(segment, floatParameter(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION,
                                        static_cast<float>(c.centre), -1.0F, 1.0F));
    }
    if (c.breakAtEnd) segment.setProperty(longParameter(PARI::SEW_BREAK_AT_END, 1));
    CCreatorWalk walk(machine.processor, false);
    walk.creator.setAccumulatedFFY(5.0);
    walk.walk(*local.combination);
    const REZ::RcCommandPtr& stitch = walk.commands[3];
    EXPECT_NEAR(stitch->getMyAbsoluteX(), c.expected, kNear) << "angle " << c.angle;
    EXPECT_NEAR(stitch->getMyXDistanceToNextAbsX(), c.expected, kNear) << "angle " << c.angle;
    // The stop-skip goes back from the tapered X.
    EXPECT_NEAR(walk.commands[4]->getMyXDistanceToNextAbsX(), -c.expected, kNear);
  }
}

// The scaler X is read for each command as it stands then (switched between
// the commands: changed, left, changed back), and the X feed takes the value
// the placement read.
TEST_F(CommandCreatorGeometry, EachCommandIsScaledByTheScalerAsItStandsThen) {
  const double scales[] = {1.0, 2.0, 2.0, 1.0, 0.5, 1.0};
  CPlacedContainer& segment = segmentOf({{0.0F, 1.0F}, {0.0F, 1.0F}, {0.0F, 1.0F},
                                         {0.0F, 1.0F}, {0.0F, 1.0F}, {0.0F, 1.0F}});
  const PARI::TParameterPtr scale = floatParameter(PARI::SEW_SEGMENT_SCALE_X, 1.0F, -10.0F, 10.0F);
  segment.setScalerX(REZ::TOperandPtr(new REZ::CControlLink(scale)));
  CCreatorWalk walk(machine.processor, false);
  walk.visit(*tree.combination);
  walk.visit(pattern);
  walk.visit(segment);
  for (std::int32_t a = 0; a < 6; ++a) tree.action(0, 0, a).setFFX(1.0F);
  for (std::int32_t a = 0; a < 6; ++a) {
    scale->setTempFloat(static_cast<float>(scales[a]));
    walk.visit(tree.action(0, 0, a));
    ASSERT_EQ(walk.commands.size(), static_cast<std::size_t>(4 + a));
    EXPECT_NEAR(walk.commands.back()->getMyFFX(), scales[a], kNear) << a;
  }
}

// ---- distortion ----

TEST_F(CommandCreatorGeometry, DistortionAddsTheFeedsToEachOther) {
  // The stitch: X 0.5, Y 2, FFX 1.
  const struct {
    double scale;
    double dX;
    double dY;
    double ffx;
    double ffy;
  } cases[] = {
      {kNone, 0.1, kNone, 1.4, 2.0},  // the X term counts twice
      {kNone, kNone, 0.5, 1.0, 3.75},
      {kNone, 0.1, 0.5, 1.6, 3.9},
      {2.0, kNone, kNone, 2.0, 2.0},
  };
  for (const auto& c : cases) {
    CCreatorTree local;
    CPlacedContainer& localPattern = local.addPattern();
    CPlacedContainer& segment = local.addSegment(localPattern, {{0.5F, 2.0F}, {0.0F, 0.0F}});
    local.action(0, 0, 0).setFFX(1.0F);
    if (!std::isnan(c.scale)) segment.setScalerX(constant(c.scale));
    if (!std::isnan(c.dX)) {
      machineInput(localPattern,
                floatParameter(PARI::SEW_DISTORTION_X, static_cast<float>(c.dX), -1.0F, 1.0F));
    }
    if (!std::isnan(c.dY)) {
      machineInput(localPattern,
                floatParameter(PARI::SEW_DISTORTION_Y, static_cast<float>(c.dY), -1.0F, 1.0F));
    }
    CCreatorWalk walk(machine.processor, false);
    walk.walk(*local.combination);
    const REZ::RcCommandPtr& stitch = walk.commands[3];
    EXPECT_NEAR(stitch->getMyFFX(), c.ffx, kNear) << c.dX << " " << c.dY;
    EXPECT_NEAR(stitch->getMyFFY(), c.ffy, kNear) << c.dX << " " << c.dY;
  }
}

}  // namespace
}  // namespace command_creator_geometry_test
