/*
 * Checks the 32-bit screen's drawing of lines, rectangles, ellipses and bitmaps, and its clipping,
 * on a small white surface. SetUp opens a drawing bracket that stays open through the test, and
 * TearDown closes it, so a test that closes it must open another. Chosen pixels are compared by
 * value in the drawing buffer; where a test names a reference picture, the whole surface is
 * compared as well.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "peg_fixture.h"
#include "platform/peg/l32_screen.h"
#include "reference_picture.h"

namespace peg_drawing_test {
namespace {

using peg::PegColor;
using peg::PegPoint;
using peg::PegRect;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// A 64 x 48 screen cleared to white, a thing over all of it, the whole
// screen invalid inside one drawing bracket.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_unique<pegtest::CountingScreen>(PegRect(0, 0, 63, 47));
    peg::PegThing::setScreen(screen.get());
    thing = std::make_unique<peg::PegThing>(PegRect(0, 0, 63, 47));
    thing->beginDraw();
    thing->invalidate();
    thing->rectangle(PegRect(0, 0, 63, 47), PegColor(kWhite, kWhite, peg::eColorFill), 0);
  }
  // The bracket must close while the thing exists, and the thing must go before the screen pointer
  // is cleared.
  void TearDown() override {
    thing->endDraw();
    thing.reset();
    peg::PegThing::setScreen(nullptr);
  }
  // Reads the drawing buffer, not the shown one, because the bracket is still open when the tests
  // look. The pitch counts pixels, not bytes.
  std::uint32_t at(int x, int y) const { return screen->drawingBuffer()[y * screen->pitch() + x]; }

  struct Pixel {
    int x, y;
    std::uint32_t color;
  };
  template <std::size_t N>
  void expectPixels(const std::array<Pixel, N>& table) const {
    for (const auto& p : table) EXPECT_EQ(at(p.x, p.y), p.color) << "at " << p.x << "," << p.y;
  }

  std::unique_ptr<pegtest::CountingScreen> screen;
  std::unique_ptr<peg::PegThing> thing;
};

TEST_F(Drawing, LinesOfEveryWidthAndDirection) {
  thing->line(2, 2, 10, 2, PegColor(kBlack, 0, 0), 1);
  // An odd width is centred on the line: width 3 at y 10 inks rows 9 to 11. An even width puts its
  // extra row below, so the next line, width 2 at y 16, inks rows 16 and 17. Both end points are
  // included.
  thing->line(2, 10, 10, 10, PegColor(0xFF0000, 0, 0), 3);
  thing->line(2, 16, 10, 16, PegColor(0x00FF00, 0, 0), 2);
  thing->line(20, 2, 20, 12, PegColor(0x0000FF, 0, 0), 1);
  thing->line(30, 20, 35, 25, PegColor(kBlack, 0, 0), 1);
  thing->line(40, 30, 60, 35, PegColor(kBlack, 0, 0), 3);
  thing->line(2, 30, 20, 30, PegColor(0x80000000u | kBlack, 0, 0), 1);  // half transparent
  expectPixels(std::array<Pixel, 20>{{
      {2, 2, kBlack}, {10, 2, kBlack}, {11, 2, kWhite}, {1, 2, kWhite}, {2, 3, kWhite},
      {6, 9, 0xFF0000}, {6, 10, 0xFF0000}, {6, 11, 0xFF0000}, {6, 8, kWhite}, {6, 12, kWhite},
      {6, 16, 0x00FF00}, {6, 17, 0x00FF00}, {6, 15, kWhite},
      {20, 2, 0x0000FF}, {20, 12, 0x0000FF}, {21, 7, kWhite},
      {30, 20, kBlack}, {33, 23, kBlack}, {35, 25, kBlack},
      {10, 30, 0x808080},  // 255 x 128 / 255 + 0 per channel
  }});
  // The wide diagonal: three pixels across at every column, none twice.
  for (int x = 40; x <= 60; ++x) {
    // The band's centre runs from row 30 at x 40 to row 35 at x 60, so rows 25 to 39 hold all of
    // it, and no other line enters these columns.
    int inked = 0;
    for (int y = 25; y < 40; ++y) inked += at(x, y) == kBlack;
    EXPECT_EQ(inked, 3) << x;
  }
  EXPECT_TRUE(pegtest::matchesReference(*screen, "lines"));
}

TEST_F(Drawing, RectanglesFillsFramesSpecialFillsAndTransparency) {
  thing->rectangle(PegRect(2, 2, 11, 9), PegColor(kBlack, 0x0000FF, peg::eColorFill), 1);
  // The frame grows inwards: with width 2, (15, 3) is still red and (16, 4) is the first pixel
  // inside. With eColorNoFill the blue is ignored and the inside stays white.
  thing->rectangle(PegRect(14, 2, 23, 9), PegColor(0xFF0000, 0x0000FF, peg::eColorNoFill), 2);
  // Both gradients run over rows 2 to 6, so row 4 is the midpoint: 0x40 lies between 0x80 and 0,
  // and 0xBF between 0xFF and 0x7F.
  thing->rectangle(PegRect(26, 2, 29, 6), PegColor(kBlack, kBlack, peg::eColorLightGradient), 0);
  thing->rectangle(PegRect(32, 2, 35, 6), PegColor(kBlack, kWhite, peg::eColorDarkGradient), 0);
  thing->rectangle(PegRect(2, 20, 21, 29), PegColor(kBlack, 0x0000FF, peg::eColorFill), 0);
  // The top byte is the share of the background that remains, here 128 of 255. Over blue, red
  // gives 255 x 127 / 255 = 0x7F and blue keeps 0x80; over white, red adds up to 0xFF and the
  // other channels keep 0x80.
  thing->rectangle(PegRect(12, 24, 31, 33), PegColor(kBlack, 0x80FF0000u, peg::eColorFill), 0);
  expectPixels(std::array<Pixel, 22>{{
      {2, 2, kBlack}, {11, 9, kBlack}, {11, 5, kBlack}, {3, 3, 0x0000FF}, {10, 8, 0x0000FF},
      {12, 5, kWhite},
      {14, 2, 0xFF0000}, {15, 3, 0xFF0000}, {16, 4, kWhite}, {22, 8, 0xFF0000}, {21, 7, kWhite},
      // Light gradient over black: half-way to white at the top, black at the bottom.
      {26, 2, 0x808080}, {27, 4, 0x404040}, {29, 6, kBlack},
      // Dark gradient over white: white at the top, half-way to black at the bottom.
      {32, 2, kWhite}, {33, 4, 0xBFBFBF}, {35, 6, 0x7F7F7F},
      // Half-transparent red over blue and over white.
      {14, 26, 0x7F0080}, {25, 30, 0xFF8080}, {2, 20, 0x0000FF}, {31, 33, 0xFF8080}, {32, 33, kWhite},
  }});
  EXPECT_TRUE(pegtest::matchesReference(*screen, "rectangles"));
}

TEST_F(Drawing, EllipsesAreSymmetricInsideTheirRectangle) {
  // The rectangle is 20 by 12, so no single pixel is its centre; (19, 15) and (20, 16) are mirror
  // images. Even sizes are where an off-by-one in the mirroring would show.
  const PegRect r(10, 10, 29, 21);
  thing->ellipse(r, PegColor(kBlack, 0x00FF00, peg::eColorFill), 2);
  thing->ellipse(PegRect(40, 10, 50, 30), PegColor(0xFF0000, 0, peg::eColorNoFill), 1);
  expectPixels(std::array<Pixel, 10>{{
      {19, 15, 0x00FF00}, {20, 16, 0x00FF00}, {10, 10, kWhite}, {29, 21, kWhite},
      {10, 15, kBlack}, {29, 16, kBlack}, {19, 10, kBlack},
      {45, 20, kWhite}, {40, 20, 0xFF0000}, {45, 10, 0xFF0000},
  }});
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      // The mirror of x is left + right - x: column 12 pairs with 10 + 29 - 12 = 27.
      EXPECT_EQ(at(x, y), at(r.left + r.right - x, y)) << x << "," << y;
      EXPECT_EQ(at(x, y), at(x, r.top + r.bottom - y)) << x << "," << y;
    }
  }
  EXPECT_TRUE(pegtest::matchesReference(*screen, "ellipses"));
}

TEST_F(Drawing, BitmapsWithAColourKeyAPaletteAndTheEffects) {
  // Pixels run row by row, three to a row, so the key colour 0x00FF00 sits at (1, 0) and (0, 1)
  // and the background shows through there. The bitmap only points at this array, which must live
  // until the drawing is done.
  std::array<std::uint32_t, 6> pixels32{0xFF8040, 0x00FF00, 0x123456, 0x00FF00, 0x000000, 0xFFFFFF};
  peg::PegBitmap keyed;
  keyed.flags = peg::eBitmapTransparent;
  keyed.width = 3;
  keyed.height = 2;
  keyed.transparentColor = 0x00FF00;
  keyed.pixels = reinterpret_cast<std::uint8_t*>(pixels32.data());
  // The pixel with index 0 is the transparent one, so (30, 3) stays white although palette entry 0
  // is black.
  std::array<std::uint8_t, 4> indexes{1, 2, 0, 1};
  std::array<std::uint32_t, 256> palette{};
  palette[1] = 0xAA0000;
  palette[2] = 0x0000AA;
  peg::PegBitmap eight;
  eight.flags = peg::eBitmapTransparent | peg::eBitmapOwnPalette;
  eight.bitsPerPixel = 8;
  eight.width = 2;
  eight.height = 2;
  eight.transparentColor = 0;
  eight.pixels = indexes.data();
  eight.palette = palette.data();
  thing->bitmap(PegPoint{2, 2}, keyed);
  // Shadowing halves each channel, 0xFF8040 to 0x7F4020, and still leaves out the key colour.
  thing->bitmap(PegPoint{10, 2}, keyed, peg::eEffectShadowed);
  // Greying gives equal channels in the lighter half of the range: black becomes 0x808080 and
  // white stays white.
  thing->bitmap(PegPoint{20, 2}, keyed, peg::eEffectGreyed);
  thing->bitmap(PegPoint{30, 2}, eight);
  thing->bitmap(PegPoint{62, 46}, keyed);  // only its top-left pixel is on the screen
  expectPixels(std::array<Pixel, 16>{{
      {2, 2, 0xFF8040}, {3, 2, kWhite}, {4, 2, 0x123456}, {3, 3, 0x000000}, {4, 3, 0xFFFFFF},
      {10, 2, 0x7F4020}, {11, 2, kWhite}, {11, 3, 0x000000},
      {20, 2, 0xCFCFCF}, {21, 3, 0x808080}, {22, 3, 0xFFFFFF},
      {30, 2, 0xAA0000}, {31, 2, 0x0000AA}, {30, 3, kWhite}, {31, 3, 0xAA0000},
      {62, 46, 0xFF8040},
  }});
  EXPECT_TRUE(pegtest::matchesReference(*screen, "bitmaps"));
}

TEST_F(Drawing, EightBitBitmapsWithoutATableOfTheirOwnTakeTheScreensPalette) {
  // The default palette is a cube of 6 x 6 x 6 = 216 colours in steps of 51, so index 215 is its
  // last entry, with 5 x 51 = 255 in each channel.
  std::array<std::uint8_t, 2> indexes{215, 3};  // 215: white in the default colour cube
  peg::PegBitmap bmp;
  bmp.bitsPerPixel = 8;
  bmp.width = 2;
  bmp.height = 1;
  bmp.pixels = indexes.data();
  thing->bitmap(PegPoint{0, 0}, bmp);
  EXPECT_EQ(at(0, 0), kWhite);
  EXPECT_EQ(at(1, 0), 0x000099u);  // (0, 0, 3 x 51)
  const std::uint32_t mine = 0x112233;
  // Replaces one entry, starting at index 3. The unchanged bitmap then draws in the new colour,
  // which shows that the palette is looked up at drawing time.
  screen->setPalette(3, 1, &mine);
  thing->bitmap(PegPoint{0, 1}, bmp);
  EXPECT_EQ(at(1, 1), 0x112233u);
  bmp.bitsPerPixel = 4;  // a depth the screen does not draw
  thing->bitmap(PegPoint{0, 2}, bmp);
  EXPECT_EQ(at(0, 2), kWhite);
  EXPECT_EQ(at(1, 2), kWhite);
}

TEST_F(Drawing, DrawingIsClippedToTheThingsClipWithinTheInvalidArea) {
  thing->endDraw();  // a fresh bracket with only part of the screen invalid
  peg::PegThing parent(PegRect(0, 0, 63, 47));
  auto* child = new peg::PegThing(PegRect(5, 5, 24, 24));
  parent.add(child, false);
  parent.setClient(PegRect(0, 0, 63, 19));  // the child's clip: (5, 5, 24, 19)
  child->beginDraw();
  // The child's clip (5, 5, 24, 19) and this area meet in (10, 5, 24, 19), and only that part of
  // the large rectangle turns black. The white pixels in the table lie just outside its edges: (9,
  // 5) is in the clip but not invalid, (25, 10) is invalid but outside the clip.
  screen->invalidate(PegRect(10, 0, 40, 40));
  child->rectangle(PegRect(0, 0, 63, 47), PegColor(kBlack, kBlack, peg::eColorFill), 0);
  child->endDraw();
  thing->beginDraw();  // for TearDown's close
  expectPixels(std::array<Pixel, 8>{{
      {10, 5, kBlack}, {24, 19, kBlack}, {9, 5, kWhite}, {25, 10, kWhite},
      {10, 20, kWhite}, {10, 4, kWhite}, {30, 30, kWhite}, {17, 12, kBlack},
  }});
  EXPECT_TRUE(pegtest::matchesReference(*screen, "clipping"));
}

}  // namespace
}  // namespace peg_drawing_test
