#include "platform/peg/l32_screen.h"

#include <gtest/gtest.h>

#include <array>

#include "peg_fixture.h"

namespace {

using peg::PegColor;
using peg::PegRect;
class ScreenBracket : public pegtest::KitTest {};

TEST(L32Screen, WidthIsRoundedUpToAMultipleOfFourAndHeightIsKept) {
  struct Case {
    int right, bottom, width, height;
  };
  constexpr std::array<Case, 5> cases{{{479, 272, 480, 273}, {480, 9, 484, 10}, {478, 0, 480, 1},
                                       {0, 0, 4, 1}, {482, 3, 484, 4}}};
  for (const auto& c : cases) {
    peg::L32Screen s(PegRect(0, 0, c.right, c.bottom));
    EXPECT_EQ(s.xRes(), c.width) << c.right;
    EXPECT_EQ(s.yRes(), c.height) << c.bottom;
  }
}

TEST_F(ScreenBracket, ABracketThatInvalidatesNothingShowsNothing) {
  screen->beginDraw(nullptr);
  screen->rectangle(nullptr, PegRect(0, 0, 9, 9), PegColor(0, 0xFF0000, peg::eColorFill), 0);
  screen->endDraw(nullptr);
  EXPECT_TRUE(screen->shown.empty());
  EXPECT_EQ(drawnPixel(5, 5), 0u) << "nothing invalid, so nothing is drawn";
}

TEST_F(ScreenBracket, NestedBracketsShowOnceWhenTheOutermostCloses) {
  screen->beginDraw(nullptr);
  screen->beginDraw(nullptr);
  screen->invalidate(PegRect(10, 10, 19, 14));
  screen->rectangle(nullptr, PegRect(0, 0, 479, 272), PegColor(0, 0x00FF00, peg::eColorFill), 0);
  screen->endDraw(nullptr);
  EXPECT_TRUE(screen->shown.empty());
  EXPECT_EQ(shownPixel(12, 12), 0u);
  screen->endDraw(nullptr);
  ASSERT_EQ(screen->shown.size(), 1u);
  EXPECT_EQ(screen->shown[0], PegRect(10, 10, 19, 14));
  EXPECT_EQ(shownPixel(12, 12), 0x00FF00u);
  EXPECT_EQ(screen->invalidCount(), 0);
  screen->endDraw(nullptr);  // an unbalanced close changes nothing
  EXPECT_EQ(screen->shown.size(), 1u);
}

TEST_F(ScreenBracket, OnlyTheInvalidAreaReachesTheShownBuffer) {
  screen->drawingBuffer()[3 * screen->pitch() + 3] = 0x123456;  // drawn earlier, never invalidated
  screen->beginDraw(nullptr);
  screen->invalidate(PegRect(20, 20, 29, 29));
  screen->invalidate(PegRect(40, 20, 49, 29));
  screen->rectangle(nullptr, PegRect(0, 0, 479, 272), PegColor(0, 0x0000FF, peg::eColorFill), 0);
  screen->endDraw(nullptr);
  ASSERT_EQ(screen->shown.size(), 1u);
  EXPECT_EQ(screen->shown[0], PegRect(20, 20, 49, 29)) << "the invalid area is the joined rectangle";
  EXPECT_EQ(shownPixel(3, 3), 0u);
  EXPECT_EQ(shownPixel(20, 20), 0x0000FFu);
  EXPECT_EQ(shownPixel(49, 29), 0x0000FFu);
  EXPECT_EQ(shownPixel(50, 29), 0u);
  EXPECT_EQ(shownPixel(20, 30), 0u);
  EXPECT_EQ(drawnPixel(19, 20), 0u) << "drawing is clipped to the invalid area";
}

TEST_F(ScreenBracket, InvalidationOutsideTheScreenIsClippedAway) {
  screen->invalidate(PegRect(500, 0, 600, 10));
  EXPECT_EQ(screen->invalidCount(), 0);
  screen->invalidate(PegRect(470, 270, 600, 300));
  EXPECT_EQ(screen->invalidRect(), PegRect(470, 270, 479, 272));
}

TEST_F(ScreenBracket, CaptureCopiesTheDrawingAndCreatedBitmapsAreFreedByTheScreen) {
  screen->beginDraw(nullptr);
  screen->invalidate(PegRect(0, 0, 9, 9));
  screen->rectangle(nullptr, PegRect(2, 2, 3, 3), PegColor(0, 0xABCDEF, peg::eColorFill), 0);
  screen->endDraw(nullptr);
  peg::PegBitmap* b = screen->capture(PegRect(1, 1, 3, 2));
  ASSERT_EQ(b->width, 3);
  ASSERT_EQ(b->height, 2);
  EXPECT_EQ(b->flags & peg::eBitmapScreenMade, peg::eBitmapScreenMade);
  EXPECT_EQ(b->pixels32()[0], 0u);
  EXPECT_EQ(b->pixels32()[3 + 1], 0xABCDEFu);
  EXPECT_EQ(b->pixels32()[3 + 2], 0xABCDEFu);
  peg::PegScreen::destroyBitmap(b);
  peg::PegBitmap* outside = screen->capture(PegRect(600, 0, 700, 10));
  EXPECT_EQ(outside->width, 0);
  peg::PegScreen::destroyBitmap(outside);
}

TEST_F(ScreenBracket, DrawingIntoABitmapLandsInTheBitmapClippedToItAndShowsNothing) {
  std::array<std::uint32_t, 4 * 3> pixels{};
  peg::PegBitmap target;
  target.width = 4;
  target.height = 3;
  target.pixels = reinterpret_cast<std::uint8_t*>(pixels.data());
  peg::PegThing thing(PegRect(0, 0, 2, 2));  // clips away the last column
  screen->beginDrawInto(&thing, &target);
  screen->rectangle(&thing, PegRect(1, 1, 9, 9), PegColor(0, 0x123456, peg::eColorFill), 0);
  screen->endDrawInto(&thing, &target);
  constexpr std::array<std::uint32_t, 12> expected{0, 0,        0,        0, 0, 0x123456,
                                                   0x123456, 0, 0, 0x123456, 0x123456, 0};
  EXPECT_EQ(pixels, expected);
  EXPECT_TRUE(screen->shown.empty());
  EXPECT_EQ(drawnPixel(1, 1), 0u) << "the screen's drawing stays as it was";
}

TEST_F(ScreenBracket, ABitmapWithoutThirtyTwoBitPixelsTakesNoDrawing) {
  std::array<std::uint8_t, 4> pixels{};
  peg::PegBitmap target;
  target.width = 2;
  target.height = 2;
  target.bitsPerPixel = 8;
  target.pixels = pixels.data();
  screen->invalidate(PegRect(0, 0, 9, 9));
  screen->beginDrawInto(nullptr, &target);
  screen->rectangle(nullptr, PegRect(0, 0, 9, 9), PegColor(0, 0x123456, peg::eColorFill), 0);
  screen->endDrawInto(nullptr, &target);
  EXPECT_EQ(pixels, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(drawnPixel(0, 0), 0u);
}

}  // namespace
