/*
 * Checks how stitch coordinates in micrometres become pixels: the mapping arithmetic, the layout
 * picked from a widget's style and the pattern's extent, the forbidden bands, and the pixels the
 * finishing passes leave. Most tests give a box snapshot a made-up extent, lay it out for a 100 x
 * 60 widget, and compare the transform's numbers or the screen's contents. Parameters, the needle
 * range width, the colours and the type icons are shared by the whole process, so the fixture
 * resets them around a test, and loops that publish parameters forget them again for the next
 * case.
 */
#include "ui/sewing/uicsew/stitch_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "support/assertion_catcher.h"
#include "support/folder_image_factory.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/image_fixture.h"
#include "ui/sewing/uicsew/stitch_snapshot_fixture.h"

namespace stitch_snapshot_test {
namespace {

using UICSew::CSnapshotTransform;
using UICSew::CUICSewStitchSnapshot;
using UICSew::SStitchPoint;
using uicsewtest::CBoxSnapshot;
using uicsewtest::CPreviewWidget;
using uicsewtest::publish;

// The top byte is left out here because pixel() masks it off before comparing.
constexpr std::uint32_t kWhite = 0xFFFFFF;
// The same value that reset() gives s_forbiddenRangeColor. The grid is drawn in this colour too,
// so a test that finds bands by colour has to leave the grid style off.
constexpr std::uint32_t kForbidden = 0xB4B4B4;  // (180, 180, 180)

// The kit on a recording screen, the parameters forgotten, the package
// values at their start values and a foot-range icon to load.
class StitchSnapshot : public uiftest::CWidgetTest {
 protected:
  // The base class goes first, then the shared values are reset, and the icon factory is installed
  // last, before a test can ask for a bitmap.
  void SetUp() override {
    CWidgetTest::SetUp();
    reset();
    factory_.blocks["forbiddenfootrange"] = uiftest::tagged("bmp", uiftest::readImage("rgb24.bmp"));
    // The factory is a member of this fixture and is handed over by address, so TearDown has to
    // withdraw it before the fixture is destroyed.
    UIF::IUIFBitmapStreamFactory::setInstance(&factory_);
  }
  void TearDown() override {
    // Bitmaps streamed through the factory are dropped while it is still installed; only then is
    // the instance cleared.
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
    reset();
    CWidgetTest::TearDown();
  }
  // Runs before and after a test: a width, colour or icon left behind in these statics would
  // change the layout or the pixels that the next test expects.
  static void reset() {
    PARI::detail::forgetLastParameterValues();
    (void)UICSew::setNeedleRangeWidth(5500);
    // This is 0x323232, the stitch pixel painted by the finishing tests, and 3289650 in the list
    // of recorded lines. Changing it here means changing it there.
    CUICSewStitchSnapshot::s_stitchColor = UIF::CUIFColor(50, 50, 50);
    CUICSewStitchSnapshot::s_forbiddenRangeColor = UIF::CUIFColor(180, 180, 180);
    CUICSewStitchSnapshot::s_patternTypeIcons.clear();
  }
  // The widget drawn by the preview's drawer onto a white screen.
  void render(CPreviewWidget& widget) {
    // Fills the whole 480 x 272 buffer, so that what one case painted cannot be taken for the
    // output of the next. Recording starts afterwards, and screen->drawn then holds this rendering
    // alone.
    std::fill_n(screen->drawingBuffer(), 480 * 272, kWhite);
    startRecording();
    screen->invalidate(widget.clip());
    widget.beginDraw();
    snapshot_.getBitmapProvider()->drawMissing(&widget);
    widget.endDraw();
  }
  // The buffer has 480 pixels to a row, so (50, 30) is element 14450. There is no range check: x
  // has to stay below 480 and y below 272.
  std::uint32_t pixel(int x, int y) const { return screen->drawingBuffer()[y * 480 + x] & 0xFFFFFFu; }
  // The columns of row y that have the colour.
  std::vector<int> columnsOf(int y, std::uint32_t colour, int from, int to) const {
    // Both ends are included and the columns come out in rising order, which lets the result be
    // compared directly with a list built from left to right.
    std::vector<int> out;
    for (int x = from; x <= to; ++x) {
      if (pixel(x, y) == colour) out.push_back(x);
    }
    return out;
  }

  vyxtest::FolderImageFactory factory_{uiftest::imageFolder()};
  CBoxSnapshot snapshot_;
};

// ---------------------------------------------------------------- mapping

TEST(SnapshotTransform, MapsMultiplyingFirstAndUnmapsBack) {
  // A case maps stitch to pixel and then unmaps that pixel to back. The two stitch points differ
  // wherever the division dropped a remainder. First row: 2750 x 90 / 5500 = 45 and 49 + 45 = 94;
  // 5500 x 90 / 5500 = 90 and 5 + 90 = 95.
  struct SCase {
    const char* what;
    std::int32_t num, den, dstCx, dstCy, srcCx, srcCy;
    float zoom;
    SStitchPoint stitch, pixel, back;
  };
  constexpr std::array<SCase, 6> kCases{{
      {"needle range edge", 90, 5500, 49, 5, 0, 0, 1.0f, {2750, 5500}, {94, 95}, {2750, 5500}},
      {"other edge", 90, 5500, 49, 5, 0, 0, 1.0f, {-2750, 0}, {4, 5}, {-2750, 0}},
      // 100 x 90 / 5500 = 1.63: truncated toward zero on both sides.
      {"truncated", 90, 5500, 49, 5, 0, 0, 1.0f, {100, -100}, {50, 4}, {61, -61}},
      // 2750 x 45 / 5500 = 22.5 and back 22 x 5500 / 45 = 2688.9.
      {"half zoom", 90, 5500, 49, 5, 0, 0, 0.5f, {2750, 0}, {71, 5}, {2688, 0}},
      // 60000 x 30000 overflows 32 bits before the division.
      {"wide intermediates", 30000, 1000, 0, 0, 0, 0, 1.0f, {60000, -60000}, {1800000, -1800000},
       {60000, -60000}},
      // 90 x 0.01 truncates to 0: unmapping answers the anchor.
      {"zoomed to nothing", 90, 5500, 49, 5, 300, 400, 0.01f, {1000, 1000}, {49, 5}, {300, 400}},
  }};
  for (const SCase& c : kCases) {
    CSnapshotTransform t;
    // One ratio serves both axes here, as the first row shows by using 90 / 5500 for x and for y.
    t.setScale(c.num, c.den);
    t.setDstCx(c.dstCx);
    t.setDstCy(c.dstCy);
    t.setSrcCx(c.srcCx);
    t.setSrcCy(c.srcCy);
    t.setZoom(c.zoom);
    EXPECT_EQ(t.map(c.stitch.x, c.stitch.y), c.pixel) << c.what;
    // Unmapping starts from the pixel, so it cannot bring back what map() cut off: stitch 100
    // lands one pixel from the anchor, and 1 x 5500 / 90 = 61.
    EXPECT_EQ(t.unmap(c.pixel.x, c.pixel.y), c.back) << c.what;
  }
}

// An extent counts both of its end points, so -15000 to 15000 is 30001 wide. The centres are
// integer halves: (2 + 97) / 2 = 49 and (2 + 57) / 2 = 29 on the screen, (0 + 9999) / 2 = 4999 in
// the pattern.
TEST(SnapshotTransform, FitsCentreOnCentreAndTurnsAQuarter) {
  struct SCase {
    const char* what;
    bool rotated, keepAspect;
    std::int32_t minX, minY, maxX, maxY;
    std::int32_t numX, numY, denX, denY, dstCx, dstCy, srcCx, srcCy;
  };
  // Into the rectangle (2, 2)-(97, 57): 96 x 56 pixels.
  constexpr std::array<SCase, 5> kCases{{
      // 1001 / 56 = 17.9 is below 30001 / 96 = 312.5: the width decides.
      {"wide, aspect kept", false, true, -15000, 0, 15000, 1000, 96, 96, 30001, 30001, 49, 29, 0, 500},
      {"tall, aspect kept", false, true, -500, 0, 500, 9999, 56, 56, 10000, 10000, 49, 29, 0, 4999},
      {"stretched", false, false, -500, 0, 500, 9999, 96, 56, 1001, 10000, 49, 29, 0, 4999},
      {"turned, aspect kept", true, true, -2000, 0, 2000, 9999, 96, 96, 10000, 10000, 49, 29, 4999, 0},
      {"turned, stretched", true, false, -2000, 0, 2000, 9999, 56, 56, 4001, 4001, 2, 29, 0, 0},
  }};
  for (const SCase& c : kCases) {
    CSnapshotTransform t;
    if (c.rotated) {
      // Turned, the pattern's width is set against the 56 rows and its length against the 96
      // columns. With the aspect kept, 96 / 10000 = 0.0096 is below 56 / 4001 = 0.0140, so the
      // length decides; stretched, the width fills the height whatever the length.
      t.fitRotated(c.minX, c.minY, c.maxX, c.maxY, 2, 2, 97, 57, c.keepAspect);
    } else {
      t.fit(c.minX, c.minY, c.maxX, c.maxY, 2, 2, 97, 57, c.keepAspect);
    }
    // The test does not call setRotated(); the flag has to come from the fit itself.
    EXPECT_EQ(t.isRotated(), c.rotated) << c.what;
    EXPECT_EQ(std::vector<std::int32_t>({t.getNumX(), t.getNumY(), t.getDenX(), t.getDenY(), t.getDstCx(),
                                         t.getDstCy(), t.getSrcCx(), t.getSrcCy()}),
              std::vector<std::int32_t>({c.numX, c.numY, c.denX, c.denY, c.dstCx, c.dstCy, c.srcCx, c.srcCy}))
        << c.what;
  }
  // Turned, the sewing direction runs to the right and stitch x upwards.
  CSnapshotTransform t;
  // Stretched, the anchor is the left edge and the middle row, (2, 29), with stitch (0, 0) on it.
  t.fitRotated(-2000, 0, 2000, 9999, 2, 2, 97, 57, false);
  // 2000 x 56 / 4001 is 27 after truncation, so the two edges of the pattern land on rows 29 + 27
  // = 56 and 29 - 27 = 2.
  EXPECT_EQ(t.map(-2000, 0), (SStitchPoint{2, 56}));
  EXPECT_EQ(t.map(2000, 0), (SStitchPoint{2, 2}));
  // 9999 x 56 / 4001 = 139 and 2 + 139 = 141, beyond the right edge at 97: this fit does not
  // shrink a pattern for being too long.
  EXPECT_EQ(t.map(0, 9999), (SStitchPoint{141, 29}));
}

// ---------------------------------------------------------------- layouts

TEST_F(StitchSnapshot, TheStyleAndTheExtentChooseTheLayout) {
  // The fitted rows add a fifth to the width, then cut the sum to a multiple of a step, which is a
  // fifth of the sum in whole millimetres. For 3051 either side: 6103 + 1220 = 7323, step 1000,
  // denominator 7000. The limit before that is (5500 + 600) / 2 = 3050. The reverse row anchors
  // the largest y, 4000, at 59 - 5 = 54, and the wide margin of 8 leaves 100 - 16 = 84 pixels.
  struct SCase {
    const char* what;
    std::uint32_t style;
    CBoxSnapshot::SBox box;
    bool reverse;
    std::int32_t numX, denX, dstCx, dstCy, srcCx, srcCy;
    bool rotated;
  };
  // A widget of 100 x 60: client (0, 0)-(99, 59); margin 5 gives 90 x 50.
  const std::array<SCase, 9> cases{{
      {"3 mm wide: needle range", 0, {-1500, 1500, 0, 4000}, false, 90, 5500, 49, 5, 0, 0, false},
      {"reaching (N + 600) / 2 still fits the range", 0, {-3050, 3050, 0, 4000}, false, 90, 5500, 49, 5, 0, 0,
       false},
      {"one beyond it is fitted", 0, {-3051, 3051, 0, 1000}, false, 90, 7000, 49, 29, 0, 500, false},
      // 30001 + 6000 = 36001, step 7000.
      {"30001 wide gets 20 % room", 0, {-15000, 15000, 0, 1000}, false, 90, 35000, 49, 29, 0, 500, false},
      {"outline keeps the range", CUICSewStitchSnapshot::eStyleOutline, {-15000, 15000, 0, 1000}, false, 90, 5500, 49,
       5, 0, 0, false},
      // 3001 + 600 = 3601; a fifth of it is below a millimetre, so step 1.
      {"whole fit", CUICSewStitchSnapshot::eStyleFitWhole, {-1500, 1500, 0, 1000}, false, 90, 3601, 49, 29, 0, 500,
       false},
      {"reverse hangs from the bottom", 0, {-1500, 1500, 0, 4000}, true, 90, 5500, 49, 54, 0, 4000, false},
      {"minimum y at the top", CUICSewStitchSnapshot::eStyleFitWhole | CUICSewStitchSnapshot::eStyleTopAligned,
       {-1500, 1500, 0, 1000}, false, 90, 3601, 49, 5, 0, 0, false},
      {"wide margin", CUICSewStitchSnapshot::eStyleWideMargin, {-1500, 1500, 0, 4000}, false, 84, 5500, 49, 8, 0, 0,
       false},
  }};
  for (const SCase& c : cases) {
    // Without this the published reverse sewing would still be in force for the cases after it,
    // and they would hang from the bottom as well.
    PARI::detail::forgetLastParameterValues();
    if (c.reverse) publish(PARI::SEW_PERMANENT_REVERSE_Y, true);
    snapshot_.box = c.box;
    CPreviewWidget widget(0, 0, 100, 60, c.style);
    CSnapshotTransform t;
    snapshot_.computeTransform(&widget, t);
    EXPECT_EQ(std::vector<std::int32_t>({t.getNumX(), t.getDenX(), t.getDstCx(), t.getDstCy(), t.getSrcCx(),
                                         t.getSrcCy()}),
              std::vector<std::int32_t>({c.numX, c.denX, c.dstCx, c.dstCy, c.srcCx, c.srcCy}))
        << c.what;
    // None of these layouts distorts the pattern, so the vertical numerator has to match the
    // horizontal one.
    EXPECT_EQ(t.getNumY(), t.getNumX()) << c.what;
    EXPECT_EQ(t.isRotated(), c.rotated) << c.what;
  }
  // The needle range spans the widget minus 10 pixels, x = 0 in the middle.
  CPreviewWidget widget(0, 0, 100, 60, 0);
  snapshot_.box = {-1500, 1500, 0, 4000};
  CSnapshotTransform t;
  snapshot_.computeTransform(&widget, t);
  // 2750 x 90 / 5500 = 45 pixels to either side of the middle column 49.
  EXPECT_EQ(t.map(-2750, 0).x, 4);
  EXPECT_EQ(t.map(0, 0).x, 49);
  EXPECT_EQ(t.map(2750, 0).x, 94);
}

TEST_F(StitchSnapshot, TurnedLayoutsStartAtTheLeftOrCentreTheWholePattern) {
  // The extent is 4001 wide and 10000 long, and the client area shrunk by 2 is (2, 2)-(97, 57), so
  // the expected points agree with those of the direct fitRotated() test.
  snapshot_.box = {-2000, 2000, 0, 9999};
  // 0x1000: the width fills the height, the first row at client left + 2.
  CPreviewWidget stretched(0, 0, 100, 60, CUICSewStitchSnapshot::eStyleTurnedStretched);
  CSnapshotTransform t;
  snapshot_.computeTransform(&stretched, t);
  EXPECT_TRUE(t.isRotated());
  EXPECT_EQ(t.map(-2000, 0), (SStitchPoint{2, 56}));
  EXPECT_EQ(t.map(2000, 0), (SStitchPoint{2, 2}));
  // 0x8000: fitted whole and centred.
  CPreviewWidget kept(0, 0, 100, 60, CUICSewStitchSnapshot::eStyleTurned);
  CSnapshotTransform k;
  snapshot_.computeTransform(&kept, k);
  // The scale is 96 / 10000 about the centre 4999 at column 49: 4999 x 96 / 10000 is 47 after
  // truncation, giving 2, and 5000 x 96 / 10000 = 48, giving 97.
  EXPECT_EQ(k.map(0, 0).x, 2);
  EXPECT_EQ(k.map(0, 9999).x, 97);
  EXPECT_EQ(k.map(0, 5000).y, 29);
  // The balance-reference and single-repeat flags come from the style.
  snapshot_.extentAsks.clear();
  CPreviewWidget flags(0, 0, 100, 60, CUICSewStitchSnapshot::eStyleBalanceReference);
  snapshot_.computeTransform(&flags, t);
  // A pair holds the balance-reference flag first and the single-repeat flag second; this style
  // sets the first alone.
  EXPECT_EQ(snapshot_.extentAsks, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

TEST_F(StitchSnapshot, VerticalOverflowRefitsOnlyWhenOneRepetitionStillOverflows) {
  // 20 mm long at 90 / 5500: 327 pixels, far below the bottom (54).
  snapshot_.box = {-1500, 1500, 0, 20000};
  CPreviewWidget widget(0, 0, 100, 60, CUICSewStitchSnapshot::eStyleRefitVertically);
  CSnapshotTransform t;
  snapshot_.computeTransform(&widget, t);
  // The denominator is the bare length with both end points, 20000 + 1, with none of the extra
  // room that the wide patterns get.
  EXPECT_EQ(t.getDenX(), 20001);  // fit(e, R, keep aspect): 50 / 20001 is the stronger reduction
  EXPECT_EQ(t.getNumX(), 50);
  // The order matters: the extent as the style asks for it comes first, and one repetition is
  // fetched after that has overflowed.
  EXPECT_EQ(snapshot_.extentAsks, (std::vector<std::pair<bool, bool>>{{false, false}, {false, true}}));
  // Short enough: the needle range stays, nothing is fetched again.
  snapshot_.box = {-1500, 1500, 0, 2000};
  snapshot_.extentAsks.clear();
  // The transform is replaced before the call, so a denominator left from the refit above cannot
  // pass for a new result.
  snapshot_.computeTransform(&widget, t = CSnapshotTransform());
  EXPECT_EQ(t.getDenX(), 5500);
  EXPECT_EQ(snapshot_.extentAsks.size(), 1u);
}

// ---------------------------------------------------------------- forbidden ranges

TEST_F(StitchSnapshot, ForbiddenRangesAreBandsOutsideTheAllowedRangeWithTheFootIcon) {
  // Penetration and bar ranges are published in millimetres while the needle range is in
  // micrometres: -2.5 stands for -2500. The numbers come in pairs, the start and end of an allowed
  // window. Whether the bar range was published is a field of its own, because an empty published
  // range still shows the icon and an absent one does not.
  struct SCase {
    const char* what;
    std::int32_t needleRange;
    std::vector<double> penetration;
    bool barPublished;
    std::vector<double> bar;
    std::vector<int> bandColumns;  // the forbidden columns of row 30 between 0 and 99
    bool icon;
    int iconX;
  };
  const auto span = [](int from, int to) {
    std::vector<int> v;
    for (int x = from; x <= to; ++x) v.push_back(x);
    return v;
  };
  // At 90 / 9000 a pixel is 100 micrometres, so 2500 is 25 columns from the middle, 49. The bands
  // run from the margins at 5 and 94 up to and including the limits.
  std::vector<int> bands = span(5, 24);
  for (int x : span(74, 94)) bands.push_back(x);
  const std::vector<SCase> cases{
      // 90 / 9000: -2500 maps to 24, 2500 to 74.
      {"two bands", 9000, {-2.5, 2.5}, false, {}, bands, true, 7},
      {"full range, empty bar range: icon only", 5500, {-2.75, 2.75}, true, {}, {}, true, 7},
      {"full range, no bar range: nothing", 5500, {-2.75, 2.75}, false, {}, {}, false, 0},
      {"full range, a bar range: no band", 5500, {-2.75, 2.75}, true, {-1.0, 1.0}, {}, true, 7},
      // Two allowed windows: three bands, from the left edge to -2 mm (17),
      // from -1 mm (33) to 1 mm (65) and from 2 mm (81) to the right edge.
      {"two windows", 5500, {-2.0, -1.0, 1.0, 2.0}, false, {}, [&] {
         std::vector<int> v = span(5, 17);
         for (int x : span(33, 65)) v.push_back(x);
         for (int x : span(81, 94)) v.push_back(x);
         return v;
       }(), true, 7},
  };
  // The stitch line ends above row 30.
  snapshot_.box = {-1500, 1500, 0, 1000};
  for (const SCase& c : cases) {
    // The case without a bar range follows one that publishes it empty, so the earlier value has
    // to be gone for the icon to stay away.
    PARI::detail::forgetLastParameterValues();
    (void)UICSew::setNeedleRangeWidth(c.needleRange);
    publish(PARI::VYX_ALLOWED_NEEDLE_PENETRATION_RANGE, c.penetration);
    if (c.barPublished) publish(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, c.bar);
    CPreviewWidget widget(0, 0, 100, 60, 0);
    render(widget);
    // The search covers the margins outside 5 to 94 as well, so a band that runs past them fails
    // the comparison.
    EXPECT_EQ(columnsOf(30, kForbidden, 0, 99), c.bandColumns) << c.what;
    // The icon (5 x 3, its first pixel (0, 0, 200)) 2 pixels inside the
    // first band's top-left corner.
    EXPECT_EQ(pixel(c.iconX, 2) == uiftest::patternAt(0, 0), c.icon) << c.what;
    if (c.icon) {
      // The opposite corner of the 5 x 3 icon: four columns on and two rows below its first pixel,
      // which shows that it was drawn in full.
      EXPECT_EQ(pixel(c.iconX + 4, 4), uiftest::patternAt(4, 2)) << c.what;
    }
  }
}

// The whole-fit and outline styles drop the bands, and so does sideways motion. The forbidden
// style outranks both outline and sideways motion, and it also works when the stitches are
// switched off.
TEST_F(StitchSnapshot, NoForbiddenRangesWithoutAValueOrWhereTheStyleOrMotionSaysNone) {
  struct SCase {
    const char* what;
    std::uint32_t style;
    bool sideways;
    bool published;
    bool bands;
  };
  constexpr std::array<SCase, 7> kCases{{
      {"default", 0, false, true, true},
      {"no value", 0, false, false, false},
      {"sideways motion", 0, true, true, false},
      {"whole fit", CUICSewStitchSnapshot::eStyleFitWhole, false, true, false},
      {"outline alone", CUICSewStitchSnapshot::eStyleOutline, false, true, false},
      {"outline with forbidden ranges, even sideways",
       CUICSewStitchSnapshot::eStyleOutline | CUICSewStitchSnapshot::eStyleForbidden, true, true, true},
      {"only the ranges", CUICSewStitchSnapshot::eStyleNoStitches | CUICSewStitchSnapshot::eStyleForbidden, false,
       true, true},
  }};
  for (const SCase& c : kCases) {
    PARI::detail::forgetLastParameterValues();
    (void)UICSew::setNeedleRangeWidth(9000);
    if (c.published) publish(PARI::VYX_ALLOWED_NEEDLE_PENETRATION_RANGE, std::vector<double>{-2.5, 2.5});
    // The snapshot is shared by the cases, so its motion is set anew for every one of them.
    snapshot_.sideways = c.sideways;
    CPreviewWidget widget(0, 0, 100, 60, c.style);
    render(widget);
    // With a needle range of 9000 the left band covers columns 5 to 24, so column 10 is well
    // inside it and far from the stitch line at 49.
    EXPECT_EQ(pixel(10, 30) == kForbidden, c.bands) << c.what;
  }
}

// ---------------------------------------------------------------- draw

TEST_F(StitchSnapshot, TheDrawIsRangesGridStitchesThenNothingUnderTheNoStitchesStyle) {
  CPreviewWidget widget(0, 0, 100, 60, CUICSewStitchSnapshot::eStyleGrid);
  render(widget);
  std::vector<std::string> lines;
  for (const uiftest::SDrawn& d : screen->drawn) {
    // Other kinds of recorded drawing are skipped; the lines keep the order in which they were
    // drawn, and that order is what the test compares.
    if (d.kind != uiftest::SDrawn::eLine) continue;
    lines.push_back(std::to_string(d.rect.left) + "," + std::to_string(d.rect.top) + "-" +
                    std::to_string(d.rect.right) + "," + std::to_string(d.rect.bottom) + " " +
                    std::to_string(d.color.foreground & 0xFFFFFF));
  }
  // The grid through stitch (0, 0) in (180, 180, 180): one line each way
  // (the next is 163 pixels off); then the stitch line, 4 mm long.
  EXPECT_EQ(lines, (std::vector<std::string>{"49,0-49,59 11842740", "0,5-99,5 11842740", "49,5-49,70 3289650"}));
  EXPECT_EQ(snapshot_.stitchDraws, 1);
  EXPECT_FALSE(snapshot_.lastSingleRepeat);

  CPreviewWidget none(0, 0, 100, 60, CUICSewStitchSnapshot::eStyleNoStitches);
  render(none);
  EXPECT_TRUE(screen->drawn.empty());
  // The count is still that of the first rendering: the second one added no stitch draw.
  EXPECT_EQ(snapshot_.stitchDraws, 1);
}

// Where the next grid line falls on the same pixel as the last, stepping on until a line leaves
// the widget would not come to an end. The test needs drawGrid() to return, and with a small fixed
// number of lines.
TEST_F(StitchSnapshot, AGridWhoseLinesDoNotMoveDrawsOneLineEachWay) {
  struct SCase {
    const char* what;
    bool rotated;
    float zoom;
    std::size_t lines;
  };
  // A turned mapping puts every vertical line on one column, and a zoom of
  // 0.01 on 90 pixels leaves no scale; 100 x 60 at 90 / 5500 draws two.
  constexpr std::array<SCase, 3> kCases{{
      {"plain", false, 1.0f, 2},
      {"turned", true, 1.0f, 4},
      {"zoomed to nothing", false, 0.01f, 4},
  }};
  for (const SCase& c : kCases) {
    CPreviewWidget widget(0, 0, 100, 60, 0);
    CSnapshotTransform t;
    snapshot_.computeTransform(&widget, t);
    // Set after the layout, this changes the direction alone; the scale and the anchors stay those
    // of the upright needle range.
    t.setRotated(c.rotated);
    t.setZoom(c.zoom);
    startRecording();
    widget.beginDraw();
    CUICSewStitchSnapshot::drawGrid(&widget, t, UIF::CUIFColor(1, 2, 3));
    widget.endDraw();
    EXPECT_EQ(screen->drawn.size(), c.lines) << c.what;
  }
}

// One stitch pixel on white shows the reach of the pass: the ring lies one pixel around it, the
// shadow shows two pixels down and to the right, and three pixels away nothing changes. The
// highlight flag alters the shadow but not the ring.
TEST_F(StitchSnapshot, TheOutlinePassGivesAHaloAndAShadow) {
  struct SCase {
    bool highlight;
    std::uint32_t shadow;
  };
  // Over white: 255 x 180 / 255 + 50 x 75 / 255 = 194; black with
  // transparency 160 or 230.
  constexpr std::array<SCase, 2> kCases{{{false, 0xA0A0A0}, {true, 0xE6E6E6}}};
  for (const SCase& c : kCases) {
    CPreviewWidget widget(0, 0, 100, 60, CUICSewStitchSnapshot::eStyleOutline);
    // The pass writes into the same buffer, so the ring and shadow of the first case have to be
    // painted over before the second.
    std::fill_n(screen->drawingBuffer(), 480 * 272, kWhite);
    screen->drawingBuffer()[30 * 480 + 50] = 0x323232;
    snapshot_.finishImage(&widget, c.highlight);
    EXPECT_EQ(pixel(50, 30), 0x323232u);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{49, 29}, {51, 31}, {49, 31}, {50, 29}}) {
      EXPECT_EQ(pixel(x, y), 0xC2C2C2u) << x << "," << y;
    }
    EXPECT_EQ(pixel(52, 32), c.shadow);
    EXPECT_EQ(pixel(53, 33), kWhite);
  }
}

TEST_F(StitchSnapshot, TheEmbossedEdgeIsLightAboveAndLeftGreyBelowAndRight) {
  // Without the outline style finishImage() embosses the stitches in place of ringing them.
  CPreviewWidget widget(0, 0, 100, 60, 0);
  // A mid grey background lets both the light edge 0xF0F0F0 and the grey edge 0xA0A0A0 stand out,
  // and shows that it gets no edge of its own.
  std::fill_n(screen->drawingBuffer(), 480 * 272, 0x808080u);
  screen->drawingBuffer()[30 * 480 + 50] = 0x323232;
  screen->drawingBuffer()[10 * 480 + 20] = 0x0000FF;
  // This pixel is where the right-hand edge of (20, 10) would go. White is not painted over, while
  // the pixels below and to the left of the same stitch still get their edges.
  screen->drawingBuffer()[10 * 480 + 21] = kWhite;  // kept
  snapshot_.finishImage(&widget, false);
  // In order: above, left, right, below and the lower right diagonal, which keeps the background
  // since an edge goes to direct neighbours.
  EXPECT_EQ((std::vector<std::uint32_t>{pixel(50, 29), pixel(49, 30), pixel(51, 30), pixel(50, 31), pixel(51, 31)}),
            (std::vector<std::uint32_t>{0xF0F0F0, 0xF0F0F0, 0xA0A0A0, 0xA0A0A0, 0x808080}));
  EXPECT_EQ(pixel(21, 10), kWhite);
  EXPECT_EQ(pixel(20, 11), 0xA0A0A0u);
  EXPECT_EQ(pixel(19, 10), 0xF0F0F0u);
}

// ---------------------------------------------------------------- texts, icons, callbacks

TEST_F(StitchSnapshot, TheExtentTextIsWholeMillimetresOfOneRepetition) {
  // The box is min x, max x, min y, max y. Sizes are max minus min, without the extra one that the
  // fits count, and are rounded to the nearest millimetre with halves going up: 499 gives 0, 500
  // gives 1, 30499 gives 30.
  struct SCase {
    CBoxSnapshot::SBox box;
    const char* text;
  };
  constexpr std::array<SCase, 3> kCases{{
      {{-2600, 2600, 0, 30499}, "5x30"},
      {{0, 499, 0, 1499}, "0x1"},
      {{-500, 0, -2000, 2000}, "1x4"},
  }};
  // The provider is one lasting object, yet the text follows the box of the moment, since
  // getText() asks for the extent anew at each call.
  UIF::IUIFTextProvider* text = snapshot_.getExtentTextProvider();
  EXPECT_EQ(snapshot_.getExtentTextProvider(), text);
  for (const SCase& c : kCases) {
    snapshot_.box = c.box;
    snapshot_.extentAsks.clear();
    EXPECT_STREQ(text->getText(), c.text);
    EXPECT_EQ(snapshot_.extentAsks, (std::vector<std::pair<bool, bool>>{{false, true}}));
  }
}

// Reference counts show who holds an icon: a registered one is held by the table until clear(),
// and a refused one is not held at all.
TEST_F(StitchSnapshot, ASecondIconForATypeKeepsTheFirstAndTheActionRegisters) {
  auto& icons = CUICSewStitchSnapshot::s_patternTypeIcons;
  const auto first = uiftest::make(new uiftest::CFakeBitmapProvider(1, 1));
  const auto second = uiftest::make(new uiftest::CFakeBitmapProvider(1, 1));
  const auto other = uiftest::make(new uiftest::CFakeBitmapProvider(1, 1));
  const MMU::CRcPtr<CUICSewStitchSnapshot::CActionSetPatternTypeIcon> action(
      CUICSewStitchSnapshot::createSetPatternTypeIconAction(31, first.get()));
  // Creating the action registers nothing; the icon appears when the action is executed.
  EXPECT_EQ(icons.findIcon(31), nullptr);
  action->execute(nullptr);
  EXPECT_EQ(icons.findIcon(31), first.get());
  EXPECT_EQ(first->getRefCount(), 3);  // the test, the action, the icon
  // Type 31 is taken, so this is refused and the count of the second icon stays at 1. The null
  // icon for type 32 makes no entry either, which leaves the two entries 31 and 35.
  icons.setIcon(31, second.get());
  icons.setIcon(32, nullptr);
  icons.setIcon(35, other.get());
  EXPECT_EQ(icons.findIcon(31), first.get());
  EXPECT_EQ(second->getRefCount(), 1);
  EXPECT_EQ(icons.findIcon(32), nullptr);
  EXPECT_EQ(icons.findIcon(35), other.get());
  EXPECT_EQ(icons.size(), 2u);
  icons.clear();
  // The table has let go of its reference, so the test and the action remain.
  EXPECT_EQ(first->getRefCount(), 2);
  EXPECT_EQ(other->getRefCount(), 1);
}

TEST_F(StitchSnapshot, ACallbackIsListedOnceAndRemovedWholly) {
  CUICSewStitchSnapshot::ISewStitchSnapshotCB a;
  CUICSewStitchSnapshot::ISewStitchSnapshotCB b;
  snapshot_.registerCallback(&a, true);
  snapshot_.registerCallback(&b, true);
  // Registering twice leaves one entry in its first place, so a single removal is enough to take
  // it out. Null is ignored in both directions.
  snapshot_.registerCallback(&a, true);
  snapshot_.registerCallback(nullptr, true);
  EXPECT_EQ(snapshot_.getCallbacks(), (std::vector<CUICSewStitchSnapshot::ISewStitchSnapshotCB*>{&a, &b}));
  snapshot_.registerCallback(&a, false);
  snapshot_.registerCallback(nullptr, false);
  EXPECT_EQ(snapshot_.getCallbacks(), (std::vector<CUICSewStitchSnapshot::ISewStitchSnapshotCB*>{&b}));
}

TEST_F(StitchSnapshot, TheNeedleRangeWidthNeverFallsBelow5500AndNullsAndZeroAreAssertions) {
  EXPECT_FALSE(UICSew::setNeedleRangeWidth(5500));
  // The answer is true although the width read back is still 5500, so it does not tell whether the
  // stored width has changed.
  EXPECT_TRUE(UICSew::setNeedleRangeWidth(4000));
  EXPECT_EQ(UICSew::getNeedleRangeWidth(), 5500);
  EXPECT_TRUE(UICSew::setNeedleRangeWidth(9000));
  EXPECT_EQ(UICSew::getNeedleRangeWidth(), 9000);
  // Zero is refused by an assertion and not raised to 5500; the last check of the test shows that
  // the 9000 stored before survives it.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)UICSew::setNeedleRangeWidth(0); }),
            CUICSewStitchSnapshot::kAssertSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUICSewStitchSnapshot::CDrawer drawer(nullptr); }),
            CUICSewStitchSnapshot::kAssertSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUICSewStitchSnapshot::CTextProviderExtent text(nullptr); }),
            CUICSewStitchSnapshot::kAssertSource);
  EXPECT_EQ(UICSew::getNeedleRangeWidth(), 9000);
}

}  // namespace
}  // namespace stitch_snapshot_test
