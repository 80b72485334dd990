#include "platform/peg/l32_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <vector>

#include "peg_fixture.h"

namespace l32_screen_test {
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

namespace {

// Spans at and across every edge of the clip rectangle (10, 20)..(40, 50).
const PegRect kSpanClip(10, 20, 40, 50);
constexpr std::array<peg::PegColumnSpan, 14> kClipEdgeSpans{{
    {25, 30, 35},    // inside
    {9, 25, 30},     // left of the clip
    {10, 25, 30},    // on its left column
    {40, 25, 30},    // on its right column
    {41, 25, 30},    // right of it
    {12, 5, 25},     // down across the top
    {14, 45, 70},    // down across the bottom
    {16, -900, 900},  // through both, far beyond the screen
    {18, 0, 19},     // ending just above
    {20, 51, 60},    // starting just below
    {22, 20, 20},    // one pixel on the top row
    {24, 50, 50},    // one pixel on the bottom row
    {26, 33, 32},    // top below bottom: nothing
    {25, 28, 40},    // over the first one: drawn twice
}};

// What a drawing leaves on a 64 x 64 screen whose pixel (x, y) was
// ground(x, y), drawn by a thing with the clip, onto the screen's invalid
// area or into a 52 x 64 bitmap of the same ground (rows narrower than the
// screen's).
template <typename Ground, typename Draw>
std::vector<std::uint32_t> drawnOver(bool intoBitmap, const PegRect& clip, Ground ground, Draw draw) {
  peg::L32Screen screen(PegRect(0, 0, 63, 63));
  peg::PegThing thing(clip);
  const int width = intoBitmap ? 52 : 64;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * 64);
  std::uint32_t* start = intoBitmap ? pixels.data() : screen.drawingBuffer();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < width; ++x) start[y * width + x] = ground(x, y);
  }
  peg::PegBitmap target;
  target.width = 52;
  target.height = 64;
  target.pixels = reinterpret_cast<std::uint8_t*>(pixels.data());
  if (intoBitmap) {
    screen.beginDrawInto(&thing, &target);
  } else {
    screen.beginDraw(&thing);
    screen.invalidate(PegRect(0, 0, 63, 63));
  }
  draw(screen, thing);
  if (intoBitmap) {
    screen.endDrawInto(&thing, &target);
    return pixels;
  }
  std::vector<std::uint32_t> drawn(screen.drawingBuffer(), screen.drawingBuffer() + 64 * 64);
  screen.endDraw(&thing);
  return drawn;
}

// The screen's pixels after the spans, drawn either at once or as a line
// each, onto the screen's invalid area or into a bitmap.
std::vector<std::uint32_t> spanPixels(bool atOnce, bool intoBitmap, const PegColor& colour) {
  const auto grey = [](int, int) { return 0x00808080u; };
  return drawnOver(intoBitmap, kSpanClip, grey, [&](peg::L32Screen& screen, peg::PegThing& thing) {
    if (atOnce) {
      screen.columnSpans(&thing, kClipEdgeSpans.data(), kClipEdgeSpans.size(), colour);
      return;
    }
    for (const auto& s : kClipEdgeSpans) {
      if (s.top <= s.bottom) screen.line(&thing, s.x, s.top, s.x, s.bottom, colour, 1);
    }
  });
}

}  // namespace

// Column spans drawn at once have the pixels of a one-pixel line each: cut
// at the clip rectangle's every edge, plain and half-transparent colours
// (a span over another blends twice), on the screen and into a bitmap.
TEST(L32Screen, ColumnSpansAtOnceHaveThePixelsOfALineEach) {
  for (const bool intoBitmap : {false, true}) {
    for (const PegColor& colour : {PegColor(0x00FF0000u, 0, peg::eColorNoFill),
                                   PegColor(0x800000FFu, 0, peg::eColorNoFill)}) {
      const auto lines = spanPixels(false, intoBitmap, colour);
      const auto spans = spanPixels(true, intoBitmap, colour);
      const auto changed =
          std::count_if(lines.begin(), lines.end(), [](std::uint32_t p) { return p != 0x00808080u; });
      // 6 + 6 + 6 + 6 + 6 + 31 + 1 + 1 + 7 (the last one's new pixels).
      EXPECT_EQ(changed, 70) << "bitmap " << intoBitmap << " colour " << std::hex << colour.foreground;
      EXPECT_EQ(spans, lines) << "bitmap " << intoBitmap << " colour " << std::hex << colour.foreground;
    }
  }
}

// A thin line with both ends inside the clip is a Bresenham walk: one pixel
// for every step along its major axis, each within half a pixel of the
// true line, both ends exact, nothing else drawn; in every octant, plain
// and half-transparent (blended once), on the screen and into a bitmap.
TEST(L32Screen, AThinLineInsideTheClipHasOnePixelAStepOnTheTrueLine) {
  constexpr std::uint32_t kGround = 0x00808080u;
  struct Case {
    int x1, y1, x2, y2;
  };
  constexpr std::array<Case, 10> cases{{{5, 5, 40, 17},
                                        {40, 17, 5, 5},
                                        {5, 40, 40, 28},
                                        {40, 28, 5, 40},
                                        {10, 2, 22, 45},
                                        {22, 45, 10, 2},
                                        {30, 3, 18, 44},
                                        {18, 44, 30, 3},
                                        {3, 3, 40, 40},
                                        {40, 3, 3, 40}}};
  for (const bool intoBitmap : {false, true}) {
    for (const PegColor& colour : {PegColor(0x00FF2041u, 0, peg::eColorNoFill),
                                   PegColor(0x800000FFu, 0, peg::eColorNoFill)}) {
      for (const Case& c : cases) {
        peg::L32Screen screen(PegRect(0, 0, 63, 63));
        peg::PegThing thing(PegRect(0, 0, 50, 50));
        std::vector<std::uint32_t> pixels(52 * 64, kGround);
        peg::PegBitmap target;
        target.width = 52;
        target.height = 64;
        target.pixels = reinterpret_cast<std::uint8_t*>(pixels.data());
        std::fill(screen.drawingBuffer(), screen.drawingBuffer() + 64 * 64, kGround);
        if (intoBitmap) {
          screen.beginDrawInto(&thing, &target);
        } else {
          screen.beginDraw(&thing);
          screen.invalidate(PegRect(0, 0, 63, 63));
        }
        screen.line(&thing, c.x1, c.y1, c.x2, c.y2, colour, 1);
        const int width = intoBitmap ? 52 : 64;
        const std::vector<std::uint32_t> drawn =
            intoBitmap ? pixels : std::vector<std::uint32_t>(screen.drawingBuffer(), screen.drawingBuffer() + 64 * 64);
        if (intoBitmap) {
          screen.endDrawInto(&thing, &target);
        } else {
          screen.endDraw(&thing);
        }
        const std::uint32_t painted = peg::pegBlend(kGround, colour.foreground);
        const bool steep = std::abs(c.y2 - c.y1) > std::abs(c.x2 - c.x1);
        std::vector<int> perStep(64, 0);
        int count = 0;
        for (int y = 0; y < 64; ++y) {
          for (int x = 0; x < width; ++x) {
            const std::uint32_t p = drawn[static_cast<std::size_t>(y * width + x)];
            if (p == kGround) continue;
            ++count;
            EXPECT_EQ(p, painted) << x << "," << y;
            const double t = steep ? static_cast<double>(y - c.y1) / (c.y2 - c.y1)
                                   : static_cast<double>(x - c.x1) / (c.x2 - c.x1);
            const double minor = steep ? c.x1 + t * (c.x2 - c.x1) : c.y1 + t * (c.y2 - c.y1);
            EXPECT_LE(std::abs((steep ? x : y) - minor), 0.5) << x << "," << y;
            ++perStep[static_cast<std::size_t>(steep ? y : x)];
          }
        }
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        EXPECT_EQ(count, steps + 1) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        for (int m = std::min(steep ? c.y1 : c.x1, steep ? c.y2 : c.x2);
             m <= std::max(steep ? c.y1 : c.x1, steep ? c.y2 : c.x2); ++m) {
          EXPECT_EQ(perStep[static_cast<std::size_t>(m)], 1) << "step " << m;
        }
        EXPECT_NE(drawn[static_cast<std::size_t>(c.y1 * width + c.x1)], kGround);
        EXPECT_NE(drawn[static_cast<std::size_t>(c.y2 * width + c.x2)], kGround);
      }
    }
  }
}

namespace {

// The clip of the fills and pictures below.
const PegRect kGroundClip(4, 3, 57, 60);

// A ground of runs and single pixels: pixel (x, y) is one of a few greys by
// x / 3 + y, but every seventh one a colour of its own.
std::uint32_t groundPixel(int x, int y) {
  if ((x + 5 * y) % 7 == 0) return static_cast<std::uint32_t>(0x00102030u + x * 0x010101u + y * 0x000100u);
  return 0x00404040u + static_cast<std::uint32_t>((x / 3 + y) % 4) * 0x00202020u;
}

}  // namespace

// A filled rectangle has in each pixel of it within the clip what its
// colour makes of that pixel alone: the colour itself, or, for a
// transparent one, the colour mixed with the ground there; every other
// pixel keeps the ground. Narrow and wide, cut at the clip's edges, on the
// screen and into a bitmap.
TEST(L32Screen, AFilledRectangleHasThePixelsOfItsColourOverEachPixel) {
  constexpr std::array<PegRect, 8> rects{{PegRect(10, 10, 10, 30), PegRect(10, 10, 11, 12),
                                          PegRect(5, 6, 12, 9), PegRect(20, 5, 28, 40),
                                          PegRect(7, 8, 23, 8), PegRect(0, 0, 63, 63),
                                          PegRect(30, 50, 70, 70), PegRect(-5, 20, 44, 21)}};
  for (const bool intoBitmap : {false, true}) {
    for (const std::uint32_t colour : {0x00C01020u, 0x80FF00FFu, 0x200000F0u}) {
      for (const PegRect& rect : rects) {
        const auto drawn = drawnOver(intoBitmap, kGroundClip, groundPixel, [&](peg::L32Screen& s, peg::PegThing& t) {
          s.rectangle(&t, rect, PegColor(0, colour, peg::eColorFill), 0);
        });
        const int width = intoBitmap ? 52 : 64;
        const PegRect area = rect & kGroundClip & PegRect(0, 0, width - 1, 63);
        int wrong = 0;
        for (int y = 0; y < 64; ++y) {
          for (int x = 0; x < width; ++x) {
            const std::uint32_t g = groundPixel(x, y);
            const std::uint32_t want = area.contains(x, y) ? peg::pegBlend(g, colour) : g;
            if (drawn[static_cast<std::size_t>(y * width + x)] != want) ++wrong;
          }
        }
        EXPECT_EQ(wrong, 0) << "bitmap " << intoBitmap << " colour " << std::hex << colour << std::dec
                            << " rect " << rect.left << "," << rect.top << " " << rect.right << ","
                            << rect.bottom;
      }
    }
  }
}

// A 32-bit picture puts its pixels as they are, but for its key, which
// leaves the ground, and a transparency byte, which is dropped (a pixel
// that is the key once its byte is dropped leaves the ground too): keys at
// a row's start, in its middle and at its end, alone and in runs, the
// picture cut at the clip's edges, on the screen and into a bitmap.
TEST(L32Screen, APicturesPixelsGoAsTheyAreButForItsKeyAndTransparencyBytes) {
  constexpr std::uint32_t kKey = 0x00FFFFFFu;
  constexpr int kWidth = 23, kHeight = 9;
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint32_t p = 0x00010203u * static_cast<std::uint32_t>(x + 1) + 0x00100000u * static_cast<std::uint32_t>(y);
      if (x == 0 || x == kWidth - 1 || (x >= 9 && x <= 11 && y % 2 == 0) || x == 5 + y) p = kKey;
      if (x == 14 && y == 3) p = 0x7F123456u;
      if (x == 7 && y == 4) p = 0xFF000000u | kKey;
      if (y == 6 && x > 16) p = 0x01000000u | p;
      pixels[static_cast<std::size_t>(y * kWidth + x)] = p;
    }
  }
  struct Case {
    int x, y;
    bool keyed;
  };
  constexpr std::array<Case, 6> cases{{{10, 10, true}, {10, 10, false}, {-3, 1, true}, {40, 55, true},
                                       {0, 30, false}, {45, 20, true}}};
  for (const bool intoBitmap : {false, true}) {
    for (const Case& c : cases) {
      peg::PegBitmap picture;
      picture.width = kWidth;
      picture.height = kHeight;
      picture.pixels = reinterpret_cast<std::uint8_t*>(pixels.data());
      picture.transparentColor = kKey;
      picture.flags = c.keyed ? peg::eBitmapTransparent : 0;
      const auto drawn = drawnOver(intoBitmap, kGroundClip, groundPixel, [&](peg::L32Screen& s, peg::PegThing& t) {
        s.bitmap(&t, peg::PegPoint{static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y)}, picture);
      });
      const int width = intoBitmap ? 52 : 64;
      const PegRect clip = kGroundClip & PegRect(0, 0, width - 1, 63);
      int wrong = 0, put = 0;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < width; ++x) {
          std::uint32_t want = groundPixel(x, y);
          const int px = x - c.x, py = y - c.y;
          if (clip.contains(x, y) && px >= 0 && px < kWidth && py >= 0 && py < kHeight) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(py * kWidth + px)] & 0xFFFFFFu;
            if (!c.keyed || p != kKey) {
              want = p;
              ++put;
            }
          }
          if (drawn[static_cast<std::size_t>(y * width + x)] != want) ++wrong;
        }
      }
      EXPECT_GT(put, 0) << c.x << "," << c.y;
      EXPECT_EQ(wrong, 0) << "bitmap " << intoBitmap << " at " << c.x << "," << c.y << " keyed " << c.keyed;
    }
  }
}

}  // namespace l32_screen_test
