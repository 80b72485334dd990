// The float rectangle and point: normalization by construction and copy but
// not by the side setters, including points and rectangles with and without
// reset, union, moves, inflation, containment, and the point's arithmetic
// and tolerant equality.
#include "stitchprogram/processor/rez/float_rect.h"

#include <gtest/gtest.h>


namespace float_rect_test {
namespace {

using REZ::CFloatPoint;
using REZ::CFloatRect;

// left, bottom, right, top
struct SSides {
  // The brace lists in the tests fill these fields by position, so {0, -2, 5, 1} means left 0,
  // bottom -2, right 5, top 1. Reordering the fields would silently change the meaning of every
  // expectation.
  float left;
  float bottom;
  float right;
  float top;
};

// Reads the four sides through the getters and never normalizes, so a rectangle with swapped sides
// shows up as it is. The label tells which call failed, since all failures are reported from these
// same lines.
void expectSides(const CFloatRect& rect, SSides sides, const char* what) {
  EXPECT_FLOAT_EQ(rect.getLeft(), sides.left) << what;
  EXPECT_FLOAT_EQ(rect.getBottom(), sides.bottom) << what;
  EXPECT_FLOAT_EQ(rect.getRight(), sides.right) << what;
  EXPECT_FLOAT_EQ(rect.getTop(), sides.top) << what;
}

TEST(FloatRect, ConstructionAndCopiesAreNormalizedButSideSettersAreNot) {
  expectSides(CFloatRect(), {0, 0, 0, 0}, "default");
  expectSides(CFloatRect(CFloatPoint(3, 1), CFloatPoint(1, 4)), {1, 1, 3, 4}, "two corners");
  // Left 2 lies beyond right -1 and bottom 5 above top 3, so both pairs are swapped.
  expectSides(CFloatRect(2, 5, -1, 3), {-1, 3, 2, 5}, "four sides the wrong way round");

  CFloatRect rect(0, 0, 3, 1);
  // Left is now 5 while right is still 3, so the width is 3 - 5 = -2. The setter must leave this
  // alone, otherwise the copies below would have nothing to put right.
  rect.setLeft(5);
  EXPECT_FLOAT_EQ(rect.getWidth(), -2.0F) << "until the next normalization";
  const CFloatRect copy(rect);
  expectSides(copy, {3, 0, 5, 1}, "a copy");
  CFloatRect assigned;
  // The source still has its sides swapped here, as copying it did not change it; it is the
  // assignment that sorts them.
  assigned = rect;
  expectSides(assigned, {3, 0, 5, 1}, "an assignment");
  rect.normalize();
  EXPECT_FLOAT_EQ(rect.getWidth(), 2.0F);
  rect.clear();
  expectSides(rect, {0, 0, 0, 0}, "cleared");
}

TEST(FloatRect, IncludingAPointGrowsTheRectangleOrWithResetBecomesThePoint) {
  CFloatRect rect(0, 0, 1, 1);
  // Only the sides the point lies beyond move: right goes from 1 to 5 and bottom from 0 to -2.
  rect.include(CFloatPoint(5, -2), false);
  expectSides(rect, {0, -2, 5, 1}, "without reset");
  rect.include(CFloatPoint(0.5F, 0.5F), false);
  expectSides(rect, {0, -2, 5, 1}, "a point inside");
  // Reset drops the old extent, leaving a rectangle without width or height.
  rect.include(CFloatPoint(5, -2), true);
  expectSides(rect, {5, -2, 5, -2}, "with reset");
}

TEST(FloatRect, IncludingARectangleWithResetMakesItThatRectangle) {
  const CFloatRect first(1, 2, 3, 4);
  const CFloatRect second(-1, 3, 0, 7);
  CFloatRect bounds(10, 10, 20, 20);
  // The start at 10 to 20 makes a leftover visible: a union with it would reach 20 at the right
  // and top.
  bounds.includeRect(first, true);
  expectSides(bounds, {1, 2, 3, 4}, "the first child's rectangle as it is");
  bounds.includeRect(second, false);
  expectSides(bounds, {-1, 2, 3, 7}, "both children");
}

TEST(FloatRect, UnionAndMovesHaveFormsThatLeaveTheRectangleAlone) {
  CFloatRect rect(0, 0, 2, 1);
  const CFloatRect other(-1, 0.5F, 1, 3);
  expectSides(rect.getUnion(other), {-1, 0, 2, 3}, "the union");
  expectSides(rect, {0, 0, 2, 1}, "untouched by getUnion");
  expectSides(rect.getTranslated(CFloatPoint(1, -1)), {1, -1, 3, 0}, "moved");
  expectSides(rect.getTranslatedInverse(CFloatPoint(1, -1)), {-1, 1, 1, 2}, "moved back");
  expectSides(rect, {0, 0, 2, 1}, "untouched by the moving forms");

  rect.unite(other);
  expectSides(rect, {-1, 0, 2, 3}, "united in place");
  rect.translate(CFloatPoint(2, 2));
  // The net move is (1, 1): {-1, 0, 2, 3} becomes {1, 2, 4, 5} and then {0, 1, 3, 4}.
  rect.translateInverse(CFloatPoint(1, 1));
  expectSides(rect, {0, 1, 3, 4}, "moved in place");
}

TEST(FloatRect, InflationMovesEachSideByItsAmount) {
  CFloatRect rect(0, 0, 2, 1);
  rect.inflate(0.5, 1.0);
  expectSides(rect, {-0.5F, -1, 2.5F, 2}, "inflate");
  // The amounts go left, bottom, right, top and point outwards, so -0.5 pulls the right side in
  // from 2.5 to 2.
  rect.inflateSides(0.5, 0, -0.5, 1);
  expectSides(rect, {-1, -1, 2, 3}, "inflateSides");
}

TEST(FloatRect, MeasuresIncludeTheBorders) {
  const CFloatRect rect(CFloatPoint(-1, 2), CFloatPoint(3, 4));
  EXPECT_TRUE(rect.contains(CFloatPoint(-1, 2)));
  EXPECT_TRUE(rect.contains(CFloatPoint(3, 4)));
  EXPECT_TRUE(rect.contains(CFloatPoint(0, 3)));
  EXPECT_FALSE(rect.contains(CFloatPoint(3.01F, 3)));
  EXPECT_FALSE(rect.contains(CFloatPoint(0, 1.99F)));
  EXPECT_FLOAT_EQ(rect.getWidth(), 4);
  EXPECT_FLOAT_EQ(rect.getHeight(), 2);
  EXPECT_EQ(rect.getCenter(), CFloatPoint(1, 3));
  EXPECT_EQ(rect.getBottomLeft(), CFloatPoint(-1, 2));
  EXPECT_EQ(rect.getTopRight(), CFloatPoint(3, 4));
}

TEST(FloatPoint, AddsSubtractsAndComparesWithinTheTolerance) {
  CFloatPoint point(1, 2);
  EXPECT_EQ(point + CFloatPoint(0.5F, -1), CFloatPoint(1.5F, 1));
  EXPECT_EQ(point - CFloatPoint(0.5F, -1), CFloatPoint(0.5F, 3));
  point += CFloatPoint(1, 1);
  point -= CFloatPoint(0, 2);
  EXPECT_EQ(point, CFloatPoint(2, 1));
  // A difference of 0.000005 in both coordinates still counts as equal, while 0.0001 in either one
  // alone does not.
  EXPECT_EQ(point, CFloatPoint(2.000005F, 0.999995F));
  EXPECT_FALSE(point == CFloatPoint(2.0001F, 1));
  EXPECT_FALSE(point == CFloatPoint(2, 1.0001F));
  EXPECT_EQ(CFloatPoint(), CFloatPoint(0, 0));
}

}  // namespace
}  // namespace float_rect_test
