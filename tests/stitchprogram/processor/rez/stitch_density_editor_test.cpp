// The elongation and stitch-density editor: step segments rebuilt from their
// design with the feeds scaled and split by the size factor (one part more
// beyond the Y range), satin columns re-stitched at the density (its count
// matching the design's parity, a density above half the column clamped and
// sent to the processor), only the processor's pattern rebuilt, and the
// satin outline search.
#include "stitchprogram/processor/rez/stitch_density_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "rebuild_editor_test_support.h"

namespace stitch_density_editor_test {
namespace {

using editortest::newPattern;
using editortest::setFloat;
using editortest::setLong;
using editortest::stepsOf;
using editortest::TSteps;
using editortest::withDesign;
using REZ::CSwcEditorElongationAndDensity;
using REZ::TElementPtr;

class StitchDensityEditorTest : public editortest::EditorFixture {
 protected:
  // The result is dropped: the call matters only for what it sets up before a test body runs.
  // `density` is already built by then, as members are initialized ahead of the constructor's
  // body.
  StitchDensityEditorTest() { REZ::CRezManager::instance(); }

  // A pattern of the segment's design, read as a loaded one is, with the
  // size factor (and the style on its segment).
  static TElementPtr designed(const editortest::TSegmentSteps& steps, float sizeFactor,
                              std::int32_t style = 2) {
    // The size factor goes on the pattern, the style on its segment. The step tests use the
    // default style 2; the satin tests pass 1.
    const TElementPtr pattern = withDesign(newPattern("designed", {steps}));
    setFloat(pattern, PARI::SEW_ELONGATION_SIZE_FACTOR, sizeFactor);
    setLong(pattern->getChild(0), PARI::SEW_ELONGATION_STYLE, style);
    return pattern;
  }

  // The Y values are steps, so their sum is the height of the column, which re-stitching must
  // keep.
  static double sumOfY(const TElementPtr& segment) {
    double sum = 0.0;
    for (const auto& step : stepsOf(segment)) sum += step.second;
    return sum;
  }

  CSwcEditorElongationAndDensity density{&supplier, &stitchManager};
};

TEST_F(StitchDensityEditorTest, TheSizeFactorsWholePartSplitsEveryStepStitch) {
  // The whole part of 2.5 is 2, so each stitch becomes two. Y is scaled by the full factor and
  // then shared, 1 * 2.5 / 2 = 1.25; X is only shared, 2 / 2 = 1. The opening (0, 0) stays a
  // single action.
  const TElementPtr pattern = designed({{0, 0}, {2, 1}, {-2, 1}}, 2.5F);
  start({pattern});

  EXPECT_TRUE(density.execute());
  EXPECT_EQ(stepsOf(pattern->getChild(0)),
            (TSteps{{0, 0}, {1, 1.25F}, {1, 1.25F}, {-1, 1.25F}, {-1, 1.25F}}));
}

TEST_F(StitchDensityEditorTest, AStitchBeyondTheYRangeIsSplitOnceMore) {
  struct SCase {
    const char* name;
    float sizeFactor;
    float rangeY;  // 0: the machine names none
    TSteps expected;
  };
  // The range is checked against one part and not the whole stitch. Y 6 at 2.5 is 15, in two parts
  // 7.5: beyond the default range, so three parts of 5 with a third of X 2 each. Within a machine
  // range of 10 the two parts stay, although 15 would exceed it. At factor 1 the single part of 6
  // is beyond the default as well and becomes two of 3.
  const float third = 2.0F / 3.0F;
  const std::array<SCase, 3> cases{{
      {"default range",
       2.5F,
       0.0F,
       {{0, 0}, {third, 5}, {third, 5}, {third, 5}, {-third, 5}, {-third, 5}, {-third, 5}}},
      {"machine range", 2.5F, 10.0F, {{0, 0}, {1, 7.5F}, {1, 7.5F}, {-1, 7.5F}, {-1, 7.5F}}},
      {"factor one", 1.0F, 0.0F, {{0, 0}, {1, 3}, {1, 3}, {-1, 3}, {-1, 3}}},
  }};
  for (const SCase& c : cases) {
    // The processor double outlives the loop's passes, so a range set for one row would otherwise
    // carry over to the next.
    processor.machineInputs.clear();
    if (c.rangeY > 0.0F) {
      // The range is carried by the parameter's limits, here -10 and 10; its value is 0.
      processor.machineInputs[PARI::SEW_MACHINE_RANGE_Y] =
          reztest::floatParameter(PARI::SEW_MACHINE_RANGE_Y, 0.0F, -c.rangeY, c.rangeY);
    }
    const TElementPtr pattern = designed({{0, 0}, {2, 6}, {-2, 6}}, c.sizeFactor);
    start({pattern});
    EXPECT_TRUE(density.execute()) << c.name;
    const TSteps steps = stepsOf(pattern->getChild(0));
    // Stops the test on a wrong count, because the loop below indexes both lists by it.
    ASSERT_EQ(steps.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_NEAR(steps[i].first, c.expected[i].first, 1e-5) << c.name << " " << i;
      EXPECT_NEAR(steps[i].second, c.expected[i].second, 1e-5) << c.name << " " << i;
    }
  }
}

// A column 1.0 high at density 0.3 takes int(1.15 / 0.3) = 3 steps, one
// more when the design's count has the same parity: the column must end on
// the side the design ends on.
TEST_F(StitchDensityEditorTest, ASatinColumnsStepCountFollowsTheDesignsParity) {
  struct SCase {
    const char* name;
    editortest::TSegmentSteps column;
    std::int32_t steps;
  };
  // Even and odd refer to the design's actions, the opening one included: 4 and 5. The rebuilt
  // segment has `steps + 1` actions, so it also ends with 4 and 5.
  const std::array<SCase, 2> cases{{
      {"even", {{0, 0}, {2, 0.3F}, {-2, 0.4F}, {2, 0.3F}}, 3},
      {"odd", {{0, 0}, {2, 0.25F}, {-2, 0.25F}, {2, 0.25F}, {-2, 0.25F}}, 4},
  }};
  for (const SCase& c : cases) {
    // Style 1 makes it a satin column, and a size factor of 1 keeps its height at 1.0.
    const TElementPtr pattern = designed(c.column, 1.0F, 1);
    setFloat(pattern, PARI::SEW_STITCH_DENSITY, 0.3F);
    start({pattern});
    EXPECT_TRUE(density.execute()) << c.name;
    const TElementPtr segment = pattern->getChild(0);
    ASSERT_EQ(segment->getChildCount(), c.steps + 1) << c.name;
    // Starts at 1 because action 0 is the opening one, which adds no height. The steps share the
    // height evenly, 1/3 or 1/4 each.
    for (std::int32_t n = 1; n <= c.steps; ++n) {
      EXPECT_NEAR(segment->getChild(n)->getY(), 1.0 / c.steps, 1e-5) << c.name << " " << n;
    }
    EXPECT_NEAR(sumOfY(segment), 1.0, 1e-5) << c.name;
    // The density 0.3 is below half the height, 0.5, so it is used as it is and nothing is sent.
    EXPECT_TRUE(processor.sentValues.empty()) << c.name;
  }
}

// The column is 1.0 high, so 0.6 is reduced to 0.5. The count then starts from int(1.15 / 0.5) =
// 2, which has the parity of the four design actions and so becomes 3. With the opening action the
// segment has four.
TEST_F(StitchDensityEditorTest, ADensityAboveHalfTheColumnIsHalvedAndSentToTheProcessor) {
  processor.controlInputs[PARI::SEW_STITCH_DENSITY] =
      reztest::floatParameter(PARI::SEW_STITCH_DENSITY, 0.6F, 0.0F, 10.0F);
  const TElementPtr pattern = designed({{0, 0}, {2, 0.3F}, {-2, 0.4F}, {2, 0.3F}}, 1.0F, 1);
  setFloat(pattern, PARI::SEW_STITCH_DENSITY, 0.6F);
  start({pattern});

  EXPECT_TRUE(density.execute());
  // The checks below index the first entry, so exactly one value must have been sent.
  ASSERT_EQ(processor.sentValues.size(), 1U);
  EXPECT_EQ(PARI::getParameterId(processor.sentValues[0]), PARI::SEW_STITCH_DENSITY);
  EXPECT_FLOAT_EQ(processor.sentValues[0]->getValue(PARI::TEMP, true)->getFloat(), 0.5F);
  EXPECT_TRUE(processor.sentFlags[0].notifyObservers);
  EXPECT_TRUE(processor.sentFlags[0].notifyLink);
  EXPECT_FALSE(processor.sentFlags[0].force);
  EXPECT_EQ(processor.sentFlags[0].layer, PARI::TEMP);
  EXPECT_FLOAT_EQ(
      processor.controlInputs[PARI::SEW_STITCH_DENSITY]->getValue(PARI::TEMP, true)->getFloat(),
      0.6F)
      << "a clone is sent, the input itself is not changed";
  // Two steps of half the column, one more for the even design.
  EXPECT_EQ(pattern->getChild(0)->getChildCount(), 4);
}

TEST_F(StitchDensityEditorTest, OnlyThePatternTheProcessorStandsInIsRebuilt) {
  const editortest::TSegmentSteps design{{0, 0}, {2, 1}, {-2, 1}};
  // Standing in pattern 1, the processor has only the second one rebuilt; at -1 both are. Rebuilt
  // means five actions, the opening one and two stitches split in two, against the design's three.
  for (const std::int32_t selected : {1, -1}) {
    processor.position.pattern = selected;
    // Made anew in each pass, since `execute` changes the patterns it rebuilds.
    const TElementPtr first = designed(design, 2.0F);
    const TElementPtr second = designed(design, 2.0F);
    start({first, second});
    EXPECT_TRUE(density.execute());
    EXPECT_EQ(first->getChild(0)->getChildCount(), selected < 0 ? 5 : 3) << selected;
    EXPECT_EQ(second->getChild(0)->getChildCount(), 5) << selected;
  }
}

TEST_F(StitchDensityEditorTest, AMirroredPatternIsRebuiltUnmirroredAndTakesItsOperands) {
  // The pattern is a double that records its segment's steps at each mirroring, which makes the
  // order of the work visible.
  const TElementPtr pattern = withDesign(newPattern("mirrored", {{{0, 0}, {2, 1}, {-2, 1}}}),
                                         TElementPtr(new editortest::CMirrorRecordingPattern));
  setFloat(pattern, PARI::SEW_ELONGATION_SIZE_FACTOR, 2.0F);
  editortest::setMirroredOperand(pattern);
  editortest::setOperand(pattern, PARI::SEW_ELONGATION_SIZE_FACTOR,
                         reztest::floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 2.0F, 0, 9));
  // The density is given only as an operand, so the 0.4 read from the pattern at the end must have
  // been taken over from there.
  editortest::setOperand(pattern, PARI::SEW_STITCH_DENSITY,
                         reztest::floatParameter(PARI::SEW_STITCH_DENSITY, 0.4F, 0, 9));
  start({pattern});

  EXPECT_TRUE(density.execute());
  // Two mirrorings around the rebuild. The first still sees the old steps, the second the new
  // ones, where factor 2 gives Y 1 * 2 / 2 = 1. Rebuilding before the first mirroring would put
  // the new steps into both entries.
  const std::vector<TSteps> expected{
      {{0, 0}, {2, 1}, {-2, 1}},
      {{0, 0}, {1, 1}, {1, 1}, {-1, 1}, {-1, 1}},
  };
  EXPECT_EQ(editortest::recorder(pattern).mirrorings, expected);
  EXPECT_DOUBLE_EQ(pattern->getElongationSizeFactor(), 2.0);
  EXPECT_FLOAT_EQ(static_cast<float>(pattern->getStitchDensity()), 0.4F);
}

TEST_F(StitchDensityEditorTest, APatternWithoutSizeFactorIsLeftAsItIs) {
  const TElementPtr pattern = withDesign(newPattern("plain", {{{0, 0}, {2, 1}, {-2, 1}}}));
  start({pattern});
  // Having nothing to rebuild still counts as success; the empty command record shows that no edit
  // was applied.
  EXPECT_TRUE(density.execute());
  EXPECT_EQ(stepsOf(pattern->getChild(0)), (TSteps{{0, 0}, {2, 1}, {-2, 1}}));
  EXPECT_TRUE(commands.applied.empty());
}

// ---- the satin outline search ----

// A copy whose design stitches are the given absolute points.
TElementPtr outlineOf(std::int32_t count) {
  // Stitch i lies at (10i + 1, 10i + 2), so a coordinate names its stitch: X 21 is stitch 2.
  editortest::TSegmentSteps points;
  for (std::int32_t i = 0; i < count; ++i) {
    points.push_back({static_cast<float>(10 * i + 1), static_cast<float>(10 * i + 2)});
  }
  return withDesign(newPattern("outline", {points}))->getChild(0);
}

TEST_F(StitchDensityEditorTest, ThePairOfTheSideIsChosenAroundTheSearchPosition) {
  struct SCase {
    std::int32_t designs;
    bool sameSide;  // rightward == startsRight
    std::int32_t c;
    // An index of -1 stands for the point (0, 0) ahead of the first stitch. It can be half of a
    // valid pair, as (-1, 1) is; only -1 in both places goes with a search position past the last
    // stitch.
    std::int32_t first;  // -1: none (0, 0)
    std::int32_t second;
    bool found;
  };
  // The two stitches of a pair are two apart, since neighbours lie on opposite sides of the
  // column. On the same side the pair has the parity of `c`, on the other side the opposite one:
  // for six stitches, `c` 3 gives (1, 3) or (2, 4).
  const std::array<SCase, 20> cases{{
      {4, true, 0, 0, 2, true},  {4, true, 1, -1, 1, true},   {4, true, 2, 0, 2, true},
      {4, true, 3, -1, 1, true}, {4, true, 4, -1, -1, false}, {4, false, 0, 1, 3, true},
      {4, false, 1, 0, 2, true}, {4, false, 2, -1, 1, true},  {4, false, 3, 0, 2, true},
      {5, true, 1, 1, 3, true},  {5, true, 2, 0, 2, true},    {5, true, 4, 0, 2, true},
      {5, false, 2, 1, 3, true}, {5, false, 3, 0, 2, true},   {6, true, 2, 2, 4, true},
      {6, true, 3, 1, 3, true},  {6, true, 4, 2, 4, true},    {6, false, 3, 2, 4, true},
      {6, false, 4, 1, 3, true}, {6, false, 5, 2, 4, true},
  }};
  for (const SCase& c : cases) {
    const TElementPtr copy = outlineOf(c.designs);
    // No expected coordinate is -1, so an output that was not written fails the check, also where
    // nothing is found and (0, 0) is due.
    double x1 = -1.0;
    double y1 = -1.0;
    double x2 = -1.0;
    double y2 = -1.0;
    const bool found =
        CSwcEditorElongationAndDensity::choosePair(copy, true, c.sameSide, c.c, x1, y1, x2, y2);
    // Turns a pair index back into the point `outlineOf` gave that stitch, with -1 as the origin.
    const auto xOf = [](std::int32_t i) { return i < 0 ? 0.0 : 10.0 * i + 1; };
    const auto yOf = [](std::int32_t i) { return i < 0 ? 0.0 : 10.0 * i + 2; };
    const std::string name =
        std::to_string(c.designs) + (c.sameSide ? " same " : " other ") + std::to_string(c.c);
    EXPECT_EQ(found, c.found) << name;
    EXPECT_EQ(x1, xOf(c.first)) << name;
    EXPECT_EQ(y1, yOf(c.first)) << name;
    EXPECT_EQ(x2, xOf(c.second)) << name;
    EXPECT_EQ(y2, yOf(c.second)) << name;
  }
}

// A straight column with its even design stitches at X 1 and its odd ones at
// X -1: the search starts at the design stitch at the height and takes the
// side by the direction there against the side the needle started to.
TEST_F(StitchDensityEditorTest, TheSearchFindsTheOutlineOfTheSideTheNeedleGoesTo) {
  struct SCase {
    std::int32_t designs;
    double y;
    bool startsRight;
    std::int32_t searchIndex;
    double x;
  };
  // The stitches are 0.5 apart in Y, so the first one not below 1.2 is stitch 3 at 1.5. With five
  // and four stitches the expected index is 2 and 1, three less than the count, which leaves room
  // for the stitches after it. Stitch 3 lies at X -1 and the needle goes right from there:
  // starting right is the same side, the odd stitches at -1; starting left is the even ones at 1.
  const std::array<SCase, 6> cases{{
      {6, 0.0, true, 0, -1.0},
      {6, 0.0, false, 0, 1.0},
      {6, 1.2, true, 3, -1.0},
      {6, 1.2, false, 3, 1.0},
      {5, 1.2, false, 2, 1.0},
      {4, 1.2, false, 1, 1.0},
  }};
  for (const SCase& c : cases) {
    editortest::TSegmentSteps points;
    for (std::int32_t i = 0; i < c.designs; ++i) {
      // Each side is a vertical line, so the X found is exactly 1 or -1 at whatever height the
      // search asks for.
      points.push_back({i % 2 == 0 ? 1.0F : -1.0F, 0.5F * static_cast<float>(i)});
    }
    const TElementPtr copy = withDesign(newPattern("column", {points}))->getChild(0);
    // The search writes its position back here; starting each row at 0 keeps the rows independent
    // of each other.
    std::int32_t searchIndex = 0;
    const double x =
        CSwcEditorElongationAndDensity::findXAt(copy, c.y, 0.25, c.startsRight, searchIndex);
    const std::string name = std::to_string(c.designs) + " " + std::to_string(c.y) +
                             (c.startsRight ? " right" : " left");
    EXPECT_EQ(searchIndex, c.searchIndex) << name;
    EXPECT_DOUBLE_EQ(x, c.x) << name;
  }
}

}  // namespace
}  // namespace stitch_density_editor_test
