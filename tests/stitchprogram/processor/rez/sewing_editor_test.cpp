// The sewing editor base: selecting ranges, reaching the next segment's first
// action, closing a segment's X steps, the direction angle over every
// quadrant and axis, interpolation, inserting an action that splits a step,
// and the trace of a failed command.
#include "stitchprogram/processor/rez/sewing_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "sewing_editor_test_support.h"
#include "support/trace_capture.h"

namespace sewing_editor_test {
namespace {

using editortest::newPattern;
using editortest::stepsOf;
using REZ::TElementPtr;
using TSteps = std::vector<std::pair<float, float>>;

// `sewingEditor` is the object under test, while `editor()` is the tree editor it sends its
// commands to. A test calls `start` first, which gives the tree editor its combination and empties
// the command record.
class SewingEditorTest : public editortest::EditorFixture {
 protected:
  REZ::CSwcEditor sewingEditor{&supplier, &stitchManager};
};

// ---- selecting ----

TEST_F(SewingEditorTest, ARangeOfOneElementIsSetOnce) {
  start({newPattern("a", {{{1, 1}, {2, 2}, {3, 3}}})});
  const TElementPtr action = sewingEditor.getAction(0, 0, 1);
  // The same element serves as both ends. Two commands in the record would mean it had been
  // selected twice.
  sewingEditor.selectRange(action, action);
  EXPECT_EQ(commands.applied, std::vector<std::string>{"select element true"});
  ASSERT_EQ(editor().getSelection().size(), 1U);
  // Compares the pointers: the very same element must be selected, not one with equal steps.
  EXPECT_EQ(editor().getSelection().at(0).get(), action.get());
}

TEST_F(SewingEditorTest, ARangeOfTwoElementsIsFilledOverTheSiblingsBetween) {
  start({newPattern("a", {{{1, 1}, {2, 2}, {3, 3}, {4, 4}}})});
  // Only the two ends go through a command. The third selected element is the sibling between
  // them, and the fourth action stays out.
  sewingEditor.selectRange(sewingEditor.getAction(0, 0, 0), sewingEditor.getAction(0, 0, 2));
  EXPECT_EQ(commands.applied,
            (std::vector<std::string>{"select element true", "select element true"}));
  ASSERT_EQ(editor().getSelection().size(), 3U);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(editor().getSelection().at(i).get(), sewingEditor.getAction(0, 0, i).get());
  }
}

// ---- reading ----

TEST_F(SewingEditorTest, TheNextSegmentsFirstActionWrapsAfterTheLastSegment) {
  // Every X is used once, so the X alone tells which action was reached. After the last segment of
  // the first pattern the answer is 1, that pattern's own start, and not 6 from the pattern that
  // follows.
  start({newPattern("three", {{{1, 0}, {2, 0}}, {{3, 0}}, {{4, 0}, {5, 0}}}),
         newPattern("one", {{{6, 0}, {7, 0}}})});
  EXPECT_EQ(sewingEditor.getFirstActionOfNextSegment(0, 0)->getX(), 3.0F);
  EXPECT_EQ(sewingEditor.getFirstActionOfNextSegment(0, 1)->getX(), 4.0F);
  EXPECT_EQ(sewingEditor.getFirstActionOfNextSegment(0, 2)->getX(), 1.0F);
  // A single segment is its own next one.
  EXPECT_EQ(sewingEditor.getFirstActionOfNextSegment(1, 0)->getX(), 6.0F);
}

TEST_F(SewingEditorTest, ActionsAreCountedToTheEndOfThePattern) {
  start({newPattern("a", {{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}}})});
  // Two actions are left in the first segment, the starting one included, and two more are in the
  // next. A pattern that does not exist counts as 0.
  EXPECT_EQ(sewingEditor.countActionsFrom(0, 0, 1), 4);
  EXPECT_EQ(sewingEditor.countActionsFrom(0, 1, 0), 2);
  EXPECT_EQ(sewingEditor.countActionsFrom(3, 0, 0), 0);
}

TEST_F(SewingEditorTest, AnAddressOfNoElementReadsAsNone) {
  start({newPattern("a", {{{1, 0}}})});
  EXPECT_TRUE(sewingEditor.getPattern(1).isNull());
  EXPECT_TRUE(sewingEditor.getSegment(0, 1).isNull());
  EXPECT_TRUE(sewingEditor.getAction(0, 0, 1).isNull());
  // Writing to a missing action reports false, where reading one gives a null pointer.
  EXPECT_FALSE(sewingEditor.setActionPosition(0, 0, 1, 5.0, 5.0));
}

// ---- closing a segment ----

TEST_F(SewingEditorTest, TheLastXStepTakesMinusTheSumOfTheOthersAndKeepsItsY) {
  start({newPattern("a", {{{1, 7}, {2, 8}, {5, 9}}, {{4, 6}}})});
  // The others sum to 1 + 2 = 3, so the last X becomes -3 and the segment ends at the X it began
  // at. The old 5 plays no part.
  EXPECT_TRUE(sewingEditor.closeSegmentX(sewingEditor.getSegment(0, 0), 0, 0));
  EXPECT_EQ(stepsOf(sewingEditor.getSegment(0, 0)), (TSteps{{1, 7}, {2, 8}, {-3, 9}}));
  // One action: nothing to balance, so its X becomes 0.
  EXPECT_TRUE(sewingEditor.closeSegmentX(sewingEditor.getSegment(0, 1), 1, 0));
  EXPECT_EQ(stepsOf(sewingEditor.getSegment(0, 1)), (TSteps{{0, 6}}));
}

TEST_F(SewingEditorTest, AnEmptySegmentCannotBeClosed) {
  // One segment without actions: there is no last step that could take the balance.
  start({newPattern("a", {{}})});
  EXPECT_FALSE(sewingEditor.closeSegmentX(sewingEditor.getSegment(0, 0), 0, 0));
}

// ---- inserting ----

TEST_F(SewingEditorTest, AnInsertedActionIsFlaggedAndSplitsTheStepAtItsPosition) {
  start({newPattern("a", {{{1, 1}, {2, 2}, {4, 6}, {3, 3}}})});
  EXPECT_FALSE(REZ::CSwcEditor::hasFlaggedAction(sewingEditor.getPattern(0)));
  // The step (4, 6) at index 2 becomes two of (2, 3). Their sum is unchanged, so the actions
  // behind them keep their places. The new action is the first half and carries the flag; the old
  // one moves to index 3 without it.
  EXPECT_TRUE(sewingEditor.insertAction(0, 0, 2));
  EXPECT_EQ(stepsOf(sewingEditor.getSegment(0, 0)),
            (TSteps{{1, 1}, {2, 2}, {2, 3}, {2, 3}, {3, 3}}));
  EXPECT_TRUE(sewingEditor.getAction(0, 0, 2)->hasActionFlag());
  EXPECT_FALSE(sewingEditor.getAction(0, 0, 3)->hasActionFlag());
  EXPECT_TRUE(REZ::CSwcEditor::hasFlaggedAction(sewingEditor.getPattern(0)));
}

TEST_F(SewingEditorTest, AFailedCommandIsTracedAndTheRemovalStillTried) {
  start({newPattern("a", {{{1, 1}}})});
  vyxtest::CTraceCapture trace;
  // Holds until the test ends, when the destructor puts the default level back.
  reztest::CRezTraceLevel level(4);
  // There is no pattern 5, so the selection fails first. The removal then runs with nothing
  // selected and must not take the existing pattern, as the child count shows.
  sewingEditor.removeElement(5, 0, 0);
  EXPECT_EQ(trace.count(" REZ ----> getElementTreeEditor()->applyCommand( \"select indexed "
                        "element\", Args, false )   failed"),
            1U);
  // With nothing selected the removal fails as well, and says so.
  EXPECT_EQ(trace.count(" REZ ----> getElementTreeEditor()->applyCommand( \"remove element\", "
                        "Args, false ) failed"),
            1U);
  EXPECT_EQ(combination()->getChildCount(), 1);
}

TEST_F(SewingEditorTest, ATrackedActionMovesToTheNewPlace) {
  start({newPattern("a", {{{1, 1}, {2, 2}}})});
  EXPECT_TRUE(sewingEditor.trackAction(0, 0, 1, 5.0, -4.0));
  // Both start at a value other than the expected one, so a call that wrote nothing would be
  // noticed.
  double x = 0.0;
  double y = 0.0;
  sewingEditor.getActionPosition(0, 0, 1, x, y);
  EXPECT_EQ(x, 5.0);
  EXPECT_EQ(y, -4.0);
}

// ---- geometry ----

TEST(SewingEditorGeometry, DirectionAnglesRunFromPlusYTowardsMinusX) {
  struct SCase {
    double x, y, angle;
  };
  // The axes give 0 at +Y, 90 at -X, 180 at -Y and 270 at +X; the zero vector gives 180. For (3,
  // 4) the angle is 360 - 36.869898 = 323.130102. An X of 1e-14 must count as 0: taken as positive
  // it would give nearly 360 instead of 0.
  constexpr std::array<SCase, 13> kCases{{{-1, 1, 45},
                                          {-1, -1, 135},
                                          {1, -1, 225},
                                          {1, 1, 315},
                                          {0, 1, 0},
                                          {0, -1, 180},
                                          {1, 0, 270},
                                          {-1, 0, 90},
                                          {0, 0, 180},
                                          {3, 4, 323.130102},
                                          {-3, 4, 36.869898},
                                          {1e-14, 2, 0},
                                          {-2, 1e-14, 90}}};
  for (const SCase& c : kCases) {
    // No direction gives -1, so an angle left unwritten fails the check.
    double angle = -1.0;
    REZ::CSwcEditor::getDirectionAngle(c.x, c.y, angle);
    EXPECT_NEAR(angle, c.angle, 1e-6) << c.x << ", " << c.y;
  }
}

TEST(SewingEditorGeometry, ANanCoordinateLeavesTheAngleAsItWas) {
  double angle = 12.0;
  // Comparisons with NaN are false, so no quadrant or axis applies and the caller's value stays.
  REZ::CSwcEditor::getDirectionAngle(std::numeric_limits<double>::quiet_NaN(), 1.0, angle);
  EXPECT_EQ(angle, 12.0);
}

// The first two arguments are summed to 7, then come the X pair and the Y pair of two points. The
// result 3 lies outside their X range of 0 to 1, so the line is extended. Equal X values have no
// finite slope, hence the vertical case.
TEST(SewingEditorGeometry, InterpolationFindsTheXOfTheSummedValue) {
  // The line y = 2x + 1 reaches 3 + 4 at x = 3.
  EXPECT_DOUBLE_EQ(REZ::CSwcEditor::interpolateX(3.0, 4.0, 0.0, 1.0, 1.0, 3.0), 3.0);
  // A vertical line gives its X.
  EXPECT_DOUBLE_EQ(REZ::CSwcEditor::interpolateX(3.0, 4.0, 2.5, 2.5, 1.0, 3.0), 2.5);
}

TEST(SewingEditorGeometry, ARangeWidensToTakeInTheValue) {
  double minimum = 1.0;
  double maximum = 2.0;
  // Each call moves at most one bound: 3 raises the maximum, -1 lowers the minimum, and 0.5
  // already lies inside and changes nothing.
  REZ::CSwcEditor::widenRange(3.0, minimum, maximum);
  REZ::CSwcEditor::widenRange(-1.0, minimum, maximum);
  REZ::CSwcEditor::widenRange(0.5, minimum, maximum);
  EXPECT_EQ(minimum, -1.0);
  EXPECT_EQ(maximum, 3.0);
}

}  // namespace
}  // namespace sewing_editor_test
