/*
 * Checks the integer design rectangle: its inclusive measures, the overlap test, and the
 * operations that change it in place. A small helper builds most of the rectangles, with bottom as
 * the smaller and top as the larger vertical value.
 */
#include "designs/uepi/design_rect.h"

#include <gtest/gtest.h>

#include <array>

namespace design_rect_test {
namespace {

using UEPI::CDesignRect;

// (left, top, right, bottom), as `set` takes them.
CDesignRect rect(std::int32_t left, std::int32_t right, std::int32_t bottom, std::int32_t top) {
  // The parameters arrive as left, right, bottom, top and are reordered for the constructor:
  // rect(0, 10, 5, 8) has left 0, right 10, bottom 5 and top 8.
  return CDesignRect(left, top, right, bottom);
}

TEST(DesignRect, MeasuresItsSizeCentreAndEmptiness) {
  struct SCase {
    CDesignRect r;
    std::int32_t width, height, centreX, centreY;
    bool empty;
  };
  // Both edges count, so -10 to 20 is 31 wide and a single point is 1 by 1. A centre between two
  // units drops the half: (-5 + 6) / 2 gives 0. The default rectangle also measures 1 by 1, so its
  // size does not reveal that it is empty.
  const std::array<SCase, 4> cases = {{
      {rect(5, 5, 7, 7), 1, 1, 5, 7, false},
      {CDesignRect(), 1, 1, 0, 0, true},
      {rect(-10, 20, -5, 6), 31, 12, 5, 0, false},
      {rect(0, 0, 0, 1), 1, 2, 0, 0, false},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r.getLeft() << " " << c.r.getRight() << " " << c.r.getBottom()
                                    << " " << c.r.getTop());
    EXPECT_EQ(c.r.getWidth(), c.width);
    EXPECT_EQ(c.r.getHeight(), c.height);
    EXPECT_EQ(c.r.getCentreX(), c.centreX);
    EXPECT_EQ(c.r.getCentreY(), c.centreY);
    EXPECT_EQ(c.r.isEmpty(), c.empty);
  }
}

TEST(DesignRect, IntersectsUnlessWhollyOnOneSide) {
  struct SCase {
    CDesignRect a, b;
    bool intersects;
  };
  const std::array<SCase, 7> cases = {{
      {rect(0, 10, 0, 10), rect(10, 20, 10, 20), true},   // touching corner
      {rect(0, 10, 0, 10), rect(11, 20, 0, 10), false},   // right of
      {rect(0, 10, 0, 10), rect(-20, -1, 0, 10), false},  // left of
      {rect(0, 10, 0, 10), rect(0, 10, 11, 20), false},   // above
      {rect(0, 10, 0, 10), rect(0, 10, -9, -1), false},   // below
      {rect(0, 10, 0, 10), rect(2, 3, 2, 3), true},       // inside
      {rect(0, 10, 0, 10), rect(-5, 15, 4, 5), true},     // across
  }};
  for (const SCase& c : cases) {
    EXPECT_EQ(c.a.intersects(c.b), c.intersects) << c.b.getLeft() << " " << c.b.getBottom();
    // The test must give the same answer with the operands exchanged.
    EXPECT_EQ(c.b.intersects(c.a), c.intersects) << c.b.getLeft() << " " << c.b.getBottom();
  }
}

TEST(DesignRect, UniteTakesTheSmallestRectangleHoldingBoth) {
  CDesignRect a = rect(0, 10, 5, 8);
  // unite changes a itself and also returns the result: left min(0, -3), right max(10, 4), bottom
  // min(5, 6), top max(8, 20).
  const CDesignRect result = a.unite(rect(-3, 4, 6, 20));
  EXPECT_EQ(a, rect(-3, 10, 5, 20));
  EXPECT_EQ(result, a);
}

TEST(DesignRect, MoveShiftsBothEdgesOfEachAxis) {
  CDesignRect a = rect(0, 10, 5, 8);
  a.move(-4, 3);
  EXPECT_EQ(a, rect(-4, 6, 8, 11));
}

TEST(DesignRect, SetTakesLeftTopRightBottom) {
  CDesignRect a;
  // Four different values, so that two exchanged edges would show.
  a.set(1, 2, 3, 4);
  EXPECT_EQ(a.getLeft(), 1);
  EXPECT_EQ(a.getTop(), 2);
  EXPECT_EQ(a.getRight(), 3);
  EXPECT_EQ(a.getBottom(), 4);
}

}  // namespace
}  // namespace design_rect_test
