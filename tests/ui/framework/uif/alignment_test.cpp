/*
 * Checks how an item of a given size is placed inside an area, and what is left of that area
 * afterwards. Each table case runs computeRect twice, with and without a rectangle for the
 * remaining area, and compares inclusive pixel edges. The later tests cover placement without
 * shrinking and calls where one rectangle is both the area and the remaining area.
 */
#include "ui/framework/uif/alignment.h"

#include <gtest/gtest.h>

#include <array>

namespace alignment_test {
namespace {

using peg::PegRect;
using UIF::CUIFAlignment;

TEST(Alignment, DefaultsToCentredAndShrinking) {
  const CUIFAlignment a;
  EXPECT_TRUE(a.getShrink());
  EXPECT_EQ(a.getHorizontalMode(), 1);
  EXPECT_EQ(a.getVerticalMode(), 1);
  EXPECT_EQ(a.getHorizontalOffset(), 0);
  EXPECT_EQ(a.getVerticalOffset(), 0);
  const CUIFAlignment wide(0, 70000, 2, -3, false);
  // Offsets are held in 16 bits, so 70000 wraps to 70000 - 65536 = 4464.
  EXPECT_EQ(wide.getHorizontalOffset(), static_cast<std::int16_t>(70000));
  EXPECT_EQ(wide.getVerticalOffset(), -3);
}

TEST(Alignment, ComputeRectPlacesTheItemAndShrinksTheRemainingArea) {
  struct SCase {
    const char* what;
    CUIFAlignment alignment;
    PegRect area;
    int width, height;
    PegRect result, remaining;
  };
  // Centring 10 in 100 gives (100 - 10) / 2 = 45. The cut follows the horizontal side first: left
  // or right placement moves that edge only, and the vertical edge moves when the horizontal mode
  // is 1 or 3. Mode 3 ignores both the area and the offset and starts at 0. For 21 in 20, -1 / 2
  // truncates to 0, and 10 + 32767 wraps to -32759.
  const std::array<SCase, 10> cases{{
      {"centred both ways", CUIFAlignment(), {0, 0, 99, 49}, 10, 10, {45, 20, 54, 29}, {54, 29, 99, 49}},
      {"left offset 5, centred", CUIFAlignment(0, 5, 1, 0, true), {10, 10, 109, 59}, 20, 8,
       {15, 31, 34, 38}, {34, 10, 109, 59}},
      {"right offset 5", CUIFAlignment(2, 5, 0, 0, true), {10, 10, 109, 59}, 20, 8, {85, 10, 104, 17},
       {10, 10, 85, 59}},
      {"21 wide in 20", CUIFAlignment(1, 0, 0, 0, true), {0, 0, 19, 19}, 21, 4, {0, 0, 20, 3},
       {0, 3, 19, 19}},
      {"centred at the bottom", CUIFAlignment(1, 0, 2, 2, true), {0, 0, 99, 49}, 10, 10,
       {45, 38, 54, 47}, {0, 0, 99, 38}},
      {"centred at the top, shifted", CUIFAlignment(1, 3, 0, 1, true), {0, 0, 99, 49}, 10, 10,
       {48, 1, 57, 10}, {0, 10, 99, 49}},
      {"horizontal mode 3", CUIFAlignment(3, 5, 0, 4, true), {10, 10, 109, 59}, 20, 8, {0, 14, 19, 21},
       {10, 21, 109, 59}},
      {"vertical mode 3", CUIFAlignment(0, 0, 3, 4, true), {10, 10, 109, 59}, 20, 8, {10, 0, 29, 7},
       {29, 10, 109, 59}},
      {"left, bottom", CUIFAlignment(0, 0, 2, 0, true), {10, 10, 109, 59}, 20, 8, {10, 52, 29, 59},
       {29, 10, 109, 59}},
      {"16-bit results", CUIFAlignment(0, 32767, 0, 0, true), {10, 0, 109, 9}, 20, 8,
       {-32759, 0, -32740, 7}, {-32740, 0, 109, 9}},
  }};
  for (const SCase& c : cases) {
    PegRect remaining = c.area;
    EXPECT_EQ(c.alignment.computeRect(c.area, c.width, c.height, &remaining), c.result) << c.what;
    EXPECT_EQ(remaining, c.remaining) << c.what;
    EXPECT_EQ(c.alignment.computeRect(c.area, c.width, c.height, nullptr), c.result) << c.what;
  }
}

TEST(Alignment, WithoutShrinkingTheRemainingAreaBecomesACopyOfTheArea) {
  const CUIFAlignment a(0, 5, 1, 0, false);
  const PegRect area(10, 10, 109, 59);
  PegRect remaining(1, 2, 3, 4);
  EXPECT_EQ(a.computeRect(area, 20, 8, &remaining), PegRect(15, 31, 34, 38));
  EXPECT_EQ(remaining, area);
  // The area itself as the remaining area stays as it is.
  PegRect same = area;
  a.computeRect(same, 20, 8, &same);
  EXPECT_EQ(same, area);
}

TEST(Alignment, AShrinkingPlacementIntoTheAreaItselfLaysItemsOut) {
  const CUIFAlignment left(0, 0, 1, 0, true);
  PegRect area(0, 0, 99, 19);
  const PegRect first = left.computeRect(area, 30, 10, &area);
  // The first call moved the left edge to 29, the last column of the first item, so neighbours
  // share one column: 0 to 29, then 29 to 58.
  const PegRect second = left.computeRect(area, 30, 10, &area);
  EXPECT_EQ(first, PegRect(0, 5, 29, 14));
  EXPECT_EQ(second, PegRect(29, 5, 58, 14));
  EXPECT_EQ(area, PegRect(58, 0, 99, 19));
}

}  // namespace
}  // namespace alignment_test
