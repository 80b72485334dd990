/*
 * Checks pixel operations on 32-bit bitmaps and on the visible part of a screen: smoothing,
 * outlines, rims, lines, colour replacement and drawing one bitmap into another. Most tests write
 * a small picture as rows of characters, run one operation on its pixels in place and compare the
 * rows read back. Refused arguments are detected by the name of the source that raised the
 * assertion, an empty name meaning that none was raised. Drawing one bitmap into another also
 * needs the kit's screen to be installed, which a fixture does for the tests that use it.
 */
#include "ui/framework/uif/bitmap_drawer.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_thing.h"
#include "support/assertion_catcher.h"

namespace bitmap_drawer_test {
namespace {

constexpr const char* kSource = "uif/cuifbitmapdrawer";

using UIF::CUIFBitmapDrawer;

// A small 32-bit bitmap drawn as rows of characters, one per pixel, each
// character standing for a colour of the legend.
class CPicture {
 public:
  // At least one row is needed, and rows must be equally long, since the first one gives the
  // width. A character missing from the legend makes map::at throw.
  CPicture(std::map<char, std::uint32_t> legend, std::initializer_list<std::string_view> rows)
      : legend_(std::move(legend)) {
    for (std::string_view row : rows) {
      for (char c : row) pixels_.push_back(legend_.at(c));
    }
    bitmap_.width = static_cast<std::uint16_t>(rows.begin()->size());
    bitmap_.height = static_cast<std::uint16_t>(rows.size());
    // The pointer is taken only after the last push_back, because growing the vector moves its
    // storage. For the same reason a picture must not be copied: the copy's bitmap would still
    // point into the original's pixels.
    bitmap_.pixels = reinterpret_cast<std::uint8_t*>(pixels_.data());
  }
  peg::PegBitmap* bitmap() { return &bitmap_; }
  std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * bitmap_.width + x)]; }
  // The rows again; a colour outside the legend is '?'.
  std::vector<std::string> rows() const {
    std::vector<std::string> out(bitmap_.height, std::string(bitmap_.width, '?'));
    for (int y = 0; y < bitmap_.height; ++y) {
      for (int x = 0; x < bitmap_.width; ++x) {
        // Legend colours must differ from each other. If two characters shared a value, the one
        // later in map order would win and the rows would not read back as written.
        for (const auto& [c, v] : legend_) {
          if (v == at(x, y)) out[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
        }
      }
    }
    return out;
  }

 private:
  std::map<char, std::uint32_t> legend_;
  std::vector<std::uint32_t> pixels_;
  peg::PegBitmap bitmap_;
};

using TRows = std::vector<std::string>;

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kDark = 0x00202020;
constexpr std::uint32_t kRed = 0x00C00000;
constexpr std::uint32_t kBlue = 0x000000C0;
constexpr std::uint32_t kGreen = 0x0000A000;
constexpr std::uint32_t kGrey = 0x00808080;

// ---- construction -------------------------------------------------------

TEST(BitmapDrawer, TakesBitmapsUpTo1000PixelsEachWay) {
  // One line of 1001 pixels is enough for both the widest and the tallest case, as the other side
  // is 1.
  std::vector<std::uint32_t> pixels(1001, kWhite);
  peg::PegBitmap bitmap;
  bitmap.pixels = reinterpret_cast<std::uint8_t*>(pixels.data());
  struct SCase {
    int width, height;
    bool asserts;
  };
  for (const SCase& c : {SCase{1000, 1, false}, SCase{1001, 1, true}, SCase{1, 1000, false},
                         SCase{1, 1001, true}}) {
    bitmap.width = static_cast<std::uint16_t>(c.width);
    bitmap.height = static_cast<std::uint16_t>(c.height);
    const std::string source = vyxtest::assertionSourceOf([&] {
      CUIFBitmapDrawer drawer(&bitmap);
      EXPECT_EQ(drawer.getWidth(), c.width);
      EXPECT_EQ(drawer.getHeight(), c.height);
    });
    EXPECT_EQ(source, c.asserts ? kSource : "") << c.width << " x " << c.height;
  }
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIFBitmapDrawer drawer(static_cast<const peg::PegBitmap*>(nullptr)); }),
            kSource);
}

TEST(BitmapDrawer, ABitmapWithoutPixelsGivesADrawerWithoutRows) {
  peg::PegBitmap bitmap;
  bitmap.width = 20;
  bitmap.height = 20;
  CUIFBitmapDrawer drawer(&bitmap);
  // The size is reported as 0 x 0 although the bitmap claims 20 x 20, so callers that loop over
  // the drawer's size do nothing.
  EXPECT_EQ(drawer.getWidth(), 0);
  EXPECT_EQ(drawer.getHeight(), 0);
  drawer.smooth();
  drawer.replaceColor(0, kWhite);
  drawer.drawLine(0, 0, 5, 5, kRed);  // nothing to draw on, and nothing is touched
}

TEST(BitmapDrawer, AScreenDrawerCoversOnlyTheVisiblePart) {
  peg::L32Screen screen(peg::PegRect(0, 0, 479, 271));
  // The screen ends at 479 and 271, so 470 to 500 is cut to 10 columns and 260 to 300 to 12 rows.
  // Drawer coordinates start at the corner of that part: its (0, 0) is the screen's (470, 260).
  CUIFBitmapDrawer drawer(&screen, peg::PegRect(470, 260, 500, 300));
  EXPECT_EQ(drawer.getWidth(), 10);
  EXPECT_EQ(drawer.getHeight(), 12);
  drawer.drawLine(0, 0, 9, 0, kRed);
  // The line runs past both sides; column 469 staying 0 below shows that it is cut at the drawer's
  // left edge, although the screen has pixels there.
  drawer.drawLine(-5, 11, 40, 11, kBlue);
  const std::uint32_t* buffer = screen.drawingBuffer();
  EXPECT_EQ(buffer[260 * screen.pitch() + 470], kRed);
  EXPECT_EQ(buffer[260 * screen.pitch() + 479], kRed);
  EXPECT_EQ(buffer[260 * screen.pitch() + 469], 0u);
  EXPECT_EQ(buffer[271 * screen.pitch() + 470], kBlue);
  EXPECT_EQ(buffer[271 * screen.pitch() + 469], 0u);
  EXPECT_EQ(drawer.pixel(9, 11), kBlue);

  CUIFBitmapDrawer offScreen(&screen, peg::PegRect(500, 0, 600, 10));
  EXPECT_EQ(offScreen.getWidth(), 0);
  EXPECT_EQ(offScreen.getHeight(), 0);
}

TEST(BitmapDrawer, AScreenPartWiderThan1000PixelsAsserts) {
  peg::L32Screen screen(peg::PegRect(0, 0, 1019, 3));
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { CUIFBitmapDrawer d(&screen, screen.screenRect()); }), kSource);
  // The limit applies to the covered part, not to the screen: 20 to 1019 is exactly 1000 columns
  // and is accepted, while the whole width of 1020 is not.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { CUIFBitmapDrawer d(&screen, peg::PegRect(20, 0, 1019, 3)); }), "");
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIFBitmapDrawer d(nullptr, peg::PegRect(0, 0, 9, 9)); }), kSource);
}

// ---- smooth -------------------------------------------------------------

TEST(BitmapDrawer, SmoothChangesNothingTwoPixelsWide) {
  // Smoothing leaves the border pixels alone, and a picture two pixels wide has nothing but
  // border.
  CPicture picture({{'.', kWhite}, {'#', kDark}}, {"#.", ".#", "#.", ".#"});
  CUIFBitmapDrawer(picture.bitmap()).smooth();
  EXPECT_EQ(picture.rows(), (TRows{"#.", ".#", "#.", ".#"}));
}

TEST(BitmapDrawer, SmoothChangesOnlyTheCentreOfThreeByThree) {
  CPicture picture({{'.', 0x00080808}, {'o', 0xFF000000}, {'c', 0x00040404}}, {"...", ".o.", "..."});
  CUIFBitmapDrawer(picture.bitmap()).smooth();
  // (8 + 4 x 0 + 8 + 8 + 8) / 8 per channel, and the top byte 0.
  EXPECT_EQ(picture.rows(), (TRows{"...", ".c.", "..."}));
}

TEST(BitmapDrawer, SmoothReadsTheNeighboursAsTheyWereBeforeThePass) {
  CPicture picture({{'.', 0}, {'b', 80}, {'h', 40}, {'q', 10}}, {"...", ".b.", "...", "..."});
  // The centre becomes 4 x 80 / 8 = 40, and the pixel below it 80 / 8 = 10. Reading the new 40
  // instead would give 5 there, so the pass must keep the old values of the row above.
  CUIFBitmapDrawer(picture.bitmap()).smooth();
  // Row 2 sees the 80 above it, not the 40 that row 1 became.
  EXPECT_EQ(picture.rows(), (TRows{"...", ".h.", ".q.", "..."}));
}

// ---- outline and rims ---------------------------------------------------

TEST(BitmapDrawer, OutlineColorPaintsTheEightNeighboursAndTheShadow) {
  struct SCase {
    std::uint32_t outline, shadow;
    TRows expected;
  };
  // Opaque, and at transparency 128 over white: 255 x 128 / 255 + 0 = 128.
  const SCase cases[] = {
      {kDark, kGreen, {".......", ".ooo...", ".oRo...", ".ooo...", "....s..", ".....R.", "......."}},
      {0x80000000, 0x80000000, {".......", ".hhh...", ".hRh...", ".hhh...", "....h..", ".....R.", "......."}},
  };
  for (const SCase& c : cases) {
    CPicture picture({{'.', kWhite}, {'R', kRed}, {'o', kDark}, {'s', kGreen}, {'h', kGrey}},
                     {".......", ".......", "..R....", ".......", ".......", ".....R.", "......."});
    CUIFBitmapDrawer(picture.bitmap()).outlineColor(kRed, c.outline, c.shadow);
    EXPECT_EQ(picture.rows(), c.expected);
  }
}

TEST(BitmapDrawer, GrowRegionEmbossesAndNeverChangesKeptOrRegionColours) {
  CPicture picture({{'.', kWhite}, {'A', kRed}, {'B', kBlue}, {'k', kGreen}, {'K', kGrey}, {'t', 0x00111111},
                    {'b', 0x00EEEEEE}},
                   {"......", ".k....", ".AB...", "KA....", "......", "......"});
  // The first two colours form the region and the next two are kept. Pixels above or left of the
  // region take the fifth colour, those below or right of it the sixth: (2, 1) above B becomes t,
  // and (2, 3), below B and right of A, becomes b. The k above A and the K left of it stay.
  CUIFBitmapDrawer(picture.bitmap()).growRegion(kRed, kBlue, kGreen, kGrey, 0x00111111, 0x00EEEEEE);
  EXPECT_EQ(picture.rows(), (TRows{"......", ".kt...", "tABb..", "KAb...", ".b....", "......"}));
}

TEST(BitmapDrawer, TheOneColourRimsPaintOneSideOfADarkPixelOnWhite) {
  struct SCase {
    const char* what;
    // The exact member type selects the overload with one colour; the versions with three and five
    // colours share the same names.
    void (CUIFBitmapDrawer::*pass)(std::uint32_t) noexcept;
    TRows expected;
  };
  // The dark pixel is at (3, 3). The upper left pass paints (3, 2) and (2, 3), the lower right
  // pass (4, 3) and (3, 4); diagonal neighbours stay white.
  const SCase cases[] = {
      {"upper left", &CUIFBitmapDrawer::rimUpperLeft, {".....", ".....", "...p.", "..p#.", "....."}},
      {"lower right", &CUIFBitmapDrawer::rimLowerRight, {".....", ".....", ".....", "...#p", "...p."}},
  };
  for (const SCase& c : cases) {
    CPicture picture({{'.', kWhite}, {'#', kDark}, {'p', kGrey}}, {".....", ".....", ".....", "...#.", "....."});
    CUIFBitmapDrawer drawer(picture.bitmap());
    (drawer.*c.pass)(kGrey);
    EXPECT_EQ(picture.rows(), c.expected) << c.what;
  }
}

TEST(BitmapDrawer, TheRegionRimsSpareTheRegionAndTheKeptColours) {
  const std::map<char, std::uint32_t> legend{{'.', kWhite}, {'A', kRed}, {'B', kBlue}, {'k', kGreen},
                                             {'K', kDark}, {'p', kGrey}};
  const std::initializer_list<std::string_view> start{".....", "..k..", ".kAK.", "..B..", "....."};
  struct SCase {
    const char* what;
    void (*run)(CUIFBitmapDrawer&);
    TRows expected;
  };
  // With one region, A's upper and left neighbours are both the kept k, so nothing changes, while
  // K and B are not kept and get painted on the lower right. With two regions B belongs to the
  // region and K is kept as well, which leaves only the free neighbours of B: (1, 3) on one side,
  // (3, 3) and (2, 4) on the other.
  const SCase cases[] = {
      {"upper left, one region", [](CUIFBitmapDrawer& d) { d.rimUpperLeft(kRed, kGreen, kGrey); },
       {".....", "..k..", ".kAK.", "..B..", "....."}},
      {"lower right, one region", [](CUIFBitmapDrawer& d) { d.rimLowerRight(kRed, kGreen, kGrey); },
       {".....", "..k..", ".kAp.", "..p..", "....."}},
      {"upper left, two regions", [](CUIFBitmapDrawer& d) { d.rimUpperLeft(kRed, kBlue, kGreen, kDark, kGrey); },
       {".....", "..k..", ".kAK.", ".pB..", "....."}},
      {"lower right, two regions",
       [](CUIFBitmapDrawer& d) { d.rimLowerRight(kRed, kBlue, kGreen, kDark, kGrey); },
       {".....", "..k..", ".kAK.", "..Bp.", "..p.."}},
  };
  for (const SCase& c : cases) {
    CPicture picture(legend, start);
    CUIFBitmapDrawer drawer(picture.bitmap());
    c.run(drawer);
    EXPECT_EQ(picture.rows(), c.expected) << c.what;
  }
}

// ---- lines and colours --------------------------------------------------

TEST(BitmapDrawer, LinesStepTheLongerAxisAndLeaveOutWhatLiesOutside) {
  struct SCase {
    int x1, y1, x2, y2;
    TRows expected;
  };
  // From (0, 0) to (9, 3) x steps by one and y is x / 3 rounded: x 1 gives row 0, x 2 gives row 1.
  // Swapping the ends must give the same pixels. From (1, 0) to (2, 4) y steps instead, and the
  // half at row 2 rounds up to column 2. The line from (5, -3) keeps its slope when cut, so it
  // enters the picture at (8, 0).
  const SCase cases[] = {
      {0, 0, 9, 3, {"##........", "..###.....", ".....###..", "........##", ".........."}},
      {9, 3, 0, 0, {"##........", "..###.....", ".....###..", "........##", ".........."}},
      {5, 2, 5, 2, {"..........", "..........", ".....#....", "..........", ".........."}},
      {-5, 2, 5, 2, {"..........", "..........", "######....", "..........", ".........."}},
      {1, 0, 2, 4, {".#........", ".#........", "..#.......", "..#.......", "..#......."}},
      {5, -3, 9, 1, {"........#.", ".........#", "..........", "..........", ".........."}},
  };
  for (const SCase& c : cases) {
    CPicture picture({{'.', kWhite}, {'#', kDark}},
                     {"..........", "..........", "..........", "..........", ".........."});
    CUIFBitmapDrawer(picture.bitmap()).drawLine(c.x1, c.y1, c.x2, c.y2, kDark);
    EXPECT_EQ(picture.rows(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(BitmapDrawer, ReplaceColorSwapsWholeValuesOnly) {
  CPicture picture({{'.', kWhite}, {'r', kRed}, {'R', 0x80C00000}, {'b', kBlue}}, {"r.R", ".rb", "Rr."});
  // The top byte counts in the comparison, so 0x80C00000 is left alone although its lower three
  // bytes equal the replaced colour.
  CUIFBitmapDrawer(picture.bitmap()).replaceColor(kRed, kBlue);
  EXPECT_EQ(picture.rows(), (TRows{"b.R", ".bb", "Rb."}));
}

// ---- composing ----------------------------------------------------------

// The kit's screen, installed for one test.
class DrawBitmapIntoTest : public ::testing::Test {
 protected:
  void SetUp() override { peg::PegThing::setScreen(&screen_); }
  // The installed screen is shared by the whole kit, and screen_ dies with this fixture. Putting
  // null back avoids a dangling pointer and gives the test without a screen the state it needs.
  void TearDown() override { peg::PegThing::setScreen(nullptr); }
  peg::L32Screen screen_{peg::PegRect(0, 0, 479, 271)};
};

TEST_F(DrawBitmapIntoTest, DrawBitmapIntoKeysOutTheTransparentColourAndClipsToTheTarget) {
  CPicture source({{'k', 0x00FF00FF}, {'r', kRed}, {'b', kBlue}}, {"krk", "rbr", "krk"});
  source.bitmap()->flags = peg::eBitmapTransparent;
  source.bitmap()->transparentColor = 0x00FF00FF;
  // Against a reference: every source pixel that is not the key lands at its
  // place, as far as the target reaches.
  const std::array<std::array<int, 2>, 5> places{{{0, 0}, {2, 1}, {4, 2}, {-1, -1}, {9, 9}}};
  // The places cover a full fit, a cut at the right and bottom, a cut at the left and top, and one
  // entirely outside, where the target must stay white.
  for (const auto& [px, py] : places) {
    // The key colour is in the target's legend, so a key pixel copied by mistake would read back
    // as k.
    CPicture target({{'.', kWhite}, {'r', kRed}, {'b', kBlue}, {'k', 0x00FF00FF}},
                    {"......", "......", "......", "......"});
    TRows reference = target.rows();
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        const int tx = px + x, ty = py + y;
        const char c = source.rows()[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        if (c != 'k' && tx >= 0 && tx < 6 && ty >= 0 && ty < 4) {
          reference[static_cast<std::size_t>(ty)][static_cast<std::size_t>(tx)] = c;
        }
      }
    }
    UIF::drawBitmapInto(target.bitmap(), px, py, source.bitmap());
    EXPECT_EQ(target.rows(), reference) << px << "," << py;
  }
  CPicture target({{'.', kWhite}, {'r', kRed}, {'b', kBlue}}, {"......", "......", "......", "......"});
  UIF::drawBitmapInto(target.bitmap(), 4, 2, source.bitmap());
  // Only the source's upper left 2 x 2 pixels fit at (4, 2). Its corner is the key and leaves
  // white, which gives r in row 2 and rb in row 3.
  EXPECT_EQ(target.rows(), (TRows{"......", "......", ".....r", "....rb"}));
  EXPECT_EQ(screen_.drawingBuffer()[0], 0u) << "the screen's drawing stays as it was";
}

TEST(BitmapDrawer, DrawBitmapIntoWithoutAScreenAsserts) {
  CPicture picture({{'.', kWhite}}, {".."});
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { UIF::drawBitmapInto(picture.bitmap(), 0, 0, picture.bitmap()); }),
            kSource);
}

}  // namespace
}  // namespace bitmap_drawer_test
