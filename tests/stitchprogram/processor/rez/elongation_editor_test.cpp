// The elongation editor: a factor of 1 changes nothing, step segments repeat
// each stitch with its full feed and a share of its swing, satin columns
// spread their closing feed over the inserted pairs, other styles only take
// the factor, mirrored patterns are elongated unmirrored, and an elongation
// is taken out again before the next one.
#include "stitchprogram/processor/rez/elongation_editor.h"

#include <gtest/gtest.h>

#include <array>

#include "rebuild_editor_test_support.h"

namespace elongation_editor_test {
namespace {

using editortest::flagsOf;
using editortest::newPattern;
using editortest::recorder;
using editortest::setLong;
using editortest::stepsOf;
using editortest::TSteps;
using REZ::TElementPtr;

class ElongationEditorTest : public editortest::EditorFixture {
 protected:
  REZ::CSwcEditorElongation elongation{&supplier, &stitchManager};
};

TEST_F(ElongationEditorTest, FactorOneOnAnUntouchedPatternChangesNothing) {
  const TElementPtr absent = newPattern("absent", {{{0, 0}, {1, 2}, {-1, 2}}});
  const TElementPtr one = newPattern("one", {{{0, 0}, {3, 1}, {-2, 1}}});
  setLong(one, PARI::SEW_ELONGATION_FACTOR, 1);
  start({absent, one});

  EXPECT_TRUE(elongation.execute());
  EXPECT_TRUE(commands.applied.empty());
  EXPECT_EQ(stepsOf(absent->getChild(0)), (TSteps{{0, 0}, {1, 2}, {-1, 2}}));
  EXPECT_EQ(stepsOf(one->getChild(0)), (TSteps{{0, 0}, {3, 1}, {-2, 1}}));
  EXPECT_EQ(one->getChild(0)->getEditorTag(), 1);
}

TEST_F(ElongationEditorTest, FactorTwoRepeatsEachStepStitchWithHalfItsSwingAndItsFeed) {
  const TElementPtr pattern = newPattern("steps", {{{0, 0}, {1, 2}, {-1, 2}}, {{0, 1}, {0, 1}}});
  setLong(pattern, PARI::SEW_ELONGATION_FACTOR, 2);
  start({pattern});

  EXPECT_TRUE(elongation.execute());
  const TElementPtr segment = pattern->getChild(0);
  EXPECT_EQ(stepsOf(segment), (TSteps{{0, 0}, {0.5F, 2}, {0.5F, 2}, {-0.5F, 2}, {-0.5F, 2}}));
  EXPECT_EQ(flagsOf(segment), (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(segment->getEditorTag(), 2);
  EXPECT_EQ(pattern->getChild(1)->getEditorTag(), 2);
  EXPECT_TRUE(elongation.isElongationApplied(combination(), 0));
  EXPECT_TRUE(elongation.checkInsertedActions(combination(), 0));
}

TEST_F(ElongationEditorTest, AMirroredPatternIsMirroredBeforeAndAfterTheElongation) {
  const TElementPtr pattern = editortest::newRecordingPattern({{{0, 0}, {1, 2}, {-1, 2}}});
  setLong(pattern, PARI::SEW_ELONGATION_FACTOR, 2);
  editortest::setMirroredOperand(pattern);
  start({pattern});

  EXPECT_TRUE(elongation.execute());
  const std::vector<TSteps> expected{
      {{0, 0}, {1, 2}, {-1, 2}},
      {{0, 0}, {0.5F, 2}, {0.5F, 2}, {-0.5F, 2}, {-0.5F, 2}},
  };
  EXPECT_EQ(recorder(pattern).mirrorings, expected);
}

TEST_F(ElongationEditorTest, AnotherStyleOnlyTakesTheFactor) {
  const TElementPtr pattern = newPattern("style 3", {{{0, 0}, {1, 2}, {-1, 2}}});
  setLong(pattern, PARI::SEW_ELONGATION_FACTOR, 3);
  setLong(pattern->getChild(0), PARI::SEW_ELONGATION_STYLE, 3);
  start({pattern});

  EXPECT_TRUE(elongation.execute());
  EXPECT_EQ(stepsOf(pattern->getChild(0)), (TSteps{{0, 0}, {1, 2}, {-1, 2}}));
  EXPECT_EQ(pattern->getChild(0)->getEditorTag(), 3);
  EXPECT_TRUE(elongation.isElongationApplied(combination(), 0));
}

// A satin column's inserted pairs carry the feed of the pair they repeat plus
// a share of the closing feed: of the last stitch for an even count, of the
// last two for an odd one, over (count - closing - 1) x (factor - 1) pairs.
TEST_F(ElongationEditorTest, SatinPairsShareTheClosingFeed) {
  struct SCase {
    const char* name;
    editortest::TSegmentSteps column;
    float yAdd;
  };
  const std::array<SCase, 2> cases{{
      {"even", {{0, 0}, {2, 1}, {-2, 1}, {2, 1}, {-2, 1}, {0, 4}}, 4.0F / 4.0F},
      {"odd", {{0, 0}, {2, 1}, {-2, 1}, {2, 1}, {-2, 1}, {0, 3}, {0, 5}}, (3.0F + 5.0F) / 4.0F},
  }};
  for (const SCase& c : cases) {
    const TElementPtr pattern = newPattern(c.name, {c.column});
    setLong(pattern, PARI::SEW_ELONGATION_FACTOR, 2);
    setLong(pattern->getChild(0), PARI::SEW_ELONGATION_STYLE, 1);
    start({pattern});

    EXPECT_TRUE(elongation.execute()) << c.name;
    const TElementPtr segment = pattern->getChild(0);
    ASSERT_GE(segment->getChildCount(), 5) << c.name;
    // The pair is inserted before the column's second side.
    EXPECT_EQ(flagsOf(segment)[2], true) << c.name;
    EXPECT_EQ(flagsOf(segment)[3], true) << c.name;
    EXPECT_FLOAT_EQ(segment->getChild(2)->getY(), 1.0F + c.yAdd) << c.name;
    EXPECT_FLOAT_EQ(segment->getChild(3)->getY(), 1.0F + c.yAdd) << c.name;
    EXPECT_FLOAT_EQ(segment->getChild(2)->getX(), -2.0F) << c.name;
    EXPECT_FLOAT_EQ(segment->getChild(3)->getX(), 2.0F) << c.name;
    EXPECT_TRUE(elongation.checkInsertedActions(combination(), 0)) << c.name;
  }
}

TEST_F(ElongationEditorTest, AnElongationIsTakenOutBeforeTheNextOne) {
  const editortest::TSegmentSteps design{{0, 0}, {1, 2}, {-1, 2}};
  const TElementPtr again = newPattern("again", {design});
  const TElementPtr direct = newPattern("direct", {design});
  setLong(again, PARI::SEW_ELONGATION_FACTOR, 2);
  setLong(direct, PARI::SEW_ELONGATION_FACTOR, 3);
  start({again, direct});
  ASSERT_TRUE(elongation.execute());

  setLong(again, PARI::SEW_ELONGATION_FACTOR, 3);
  EXPECT_TRUE(elongation.execute());
  EXPECT_EQ(stepsOf(again->getChild(0)), stepsOf(direct->getChild(0)));
  EXPECT_EQ(flagsOf(again->getChild(0)), flagsOf(direct->getChild(0)));
  EXPECT_TRUE(elongation.checkInsertedActions(combination(), 0));

  // Back to factor 1: the design again, and the segment marked restored.
  setLong(again, PARI::SEW_ELONGATION_FACTOR, 1);
  EXPECT_TRUE(elongation.execute());
  EXPECT_EQ(stepsOf(again->getChild(0)), (TSteps{{0, 0}, {1, 2}, {-1, 2}}));
  EXPECT_EQ(again->getChild(0)->getEditorTag(), 0);
}

// A restored pattern of factor 1 carries edit factor 0, which is not its
// factor: every later run restores it again, finding nothing to take out.
TEST_F(ElongationEditorTest, ARestoredPatternOfFactorOneIsRestoredOnEveryRun) {
  const TElementPtr pattern = newPattern("restored", {{{0, 0}, {1, 2}, {-1, 2}}});
  setLong(pattern, PARI::SEW_ELONGATION_FACTOR, 2);
  start({pattern});
  ASSERT_TRUE(elongation.execute());
  setLong(pattern, PARI::SEW_ELONGATION_FACTOR, 1);
  ASSERT_TRUE(elongation.execute());

  EXPECT_FALSE(elongation.isElongationApplied(combination(), 0));
  commands.applied.clear();
  EXPECT_TRUE(elongation.execute());
  EXPECT_TRUE(commands.applied.empty()) << "no flagged stitch is left to remove";
  EXPECT_EQ(stepsOf(pattern->getChild(0)), (TSteps{{0, 0}, {1, 2}, {-1, 2}}));
  EXPECT_FALSE(elongation.isElongationApplied(combination(), 0));
}

}  // namespace
}  // namespace elongation_editor_test
