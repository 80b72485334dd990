// The pattern preview's stitch lines, drawn on the kit's recording screen
// with a transform of 1 pixel per 100 micrometres from (100, 0).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "stitch_drawing_fixture.h"

namespace stitch_snapshot_pattern_drawing_test {
namespace {

using sewsnaptest::combinationOf;
using sewsnaptest::SPattern;
using sewsnaptest::SSegment;
using UICSew::CUICSewStitchSnapshotPattern;
using uiftest::SDrawn;

using sewsnaptest::kBlue;
using sewsnaptest::kDarkBlue;
using sewsnaptest::kRed;
using sewsnaptest::kStitch;
using sewsnaptest::kWhite;
using sewsnaptest::SLine;
using StitchSnapshotPatternDrawing = sewsnaptest::StitchDrawingTest;

// Stitches at y 10, 20, 30 (out of range), 40 (a skip) and 50 pixels.
SPattern ranged() {
  // Each entry is a step from the stitch before, so five steps of 1000 micrometres end at 5000,
  // which the transform maps to y 50. The third entry has its in-range flag off and the fourth its
  // skip flag on.
  return SPattern{0, 1, {SSegment{0, 1, {{0, 1000}, {0, 1000}, {0, 1000, false, false}, {0, 1000, true}, {0, 1000}}}}};
}

// Five stitches give three lines. The first stitch just starts a line, and the skip at 40 is
// passed over, so one line runs from 30 to 50. A line is red and 2 wide when either end is out of
// range: 20 to 30 ends at such a stitch and 30 to 50 starts there. The balance reference style
// 0x0800 ignores the range.
TEST_F(StitchSnapshotPatternDrawing, StitchLinesJoinTheNonSkipMarkersAndOutOfRangeOnesAreRed) {
  send(combinationOf({ranged()}), true);
  CUICSewStitchSnapshotPattern* pattern = combination_->getPatternSnapshot(0);
  ASSERT_NE(pattern, nullptr);
  struct Case {
    const char* what;
    std::uint32_t style;
    std::vector<SLine> lines;
  };
  const std::array<Case, 2> kCases{{
      {"plain", 0, {{10, 20, kStitch, 1}, {20, 30, kRed, 2}, {30, 50, kRed, 2}}},
      {"balance reference", 0x0800, {{10, 20, kStitch, 1}, {20, 30, kStitch, 1}, {30, 50, kStitch, 1}}},
  }};
  for (const Case& c : kCases) {
    UIF::CUIFPanel* widget = panel(c.style);
    EXPECT_EQ(lines(widget, [&] { pattern->drawStitches(transform_, widget, true); }), c.lines) << c.what;
  }
}

// The pattern stays selected through the three cases; the table changes the mode and the widget
// style. Blue needs combination mode and a widget without style 0x0001.
TEST_F(StitchSnapshotPatternDrawing, TheSelectedPatternIsBlueInCombinationModeOnly) {
  send(combinationOf({SPattern{0, 1, {SSegment{0, 1, {{0, 1000}, {0, 1000}}}}}}), true);
  CUICSewStitchSnapshotPattern* pattern = combination_->getPatternSnapshot(0);
  onUi([&] { combination_->setValue(0.0f); });
  struct Case {
    const char* what;
    bool combinationMode;
    std::uint32_t style;
    std::uint32_t color;
  };
  constexpr std::array<Case, 3> kCases{{
      {"combination mode", true, 0, kBlue},
      {"single mode", false, 0, kStitch},
      {"strip style", true, 0x0001, kStitch},
  }};
  for (const Case& c : kCases) {
    // Each case overwrites the value of the one before, so nothing has to be forgotten between
    // them.
    PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(c.combinationMode))));
    UIF::CUIFPanel* widget = panel(c.style);
    EXPECT_EQ(lines(widget, [&] { pattern->drawStitches(transform_, widget, true); }),
              (std::vector<SLine>{{10, 20, c.color, 1}}))
        << c.what;
  }
}

// The markers lie at y 10 and 20 for segment 0 and at 30 for segment 1. The line from 20 to 30
// joins the two segments and takes the colour of the one it ends in, so a segment with a single
// stitch still shows.
TEST_F(StitchSnapshotPatternDrawing, ASegmentIsDrawnDarkBlueAmongWhiteOnes) {
  send(combinationOf({SPattern{0, 1, {SSegment{0, 1, {{0, 1000}, {0, 1000}}}, SSegment{1, 1, {{0, 1000}}}}}}), true);
  CUICSewStitchSnapshotPattern* pattern = combination_->getPatternSnapshot(0);
  UIF::CUIFPanel* widget = panel(0);
  EXPECT_EQ(lines(widget, [&] { pattern->drawSegment(1, transform_, widget); }),
            (std::vector<SLine>{{10, 20, kWhite, 1}, {20, 30, kDarkBlue, 1}}));
}

TEST_F(StitchSnapshotPatternDrawing, ASecuringPatternShowsItsIconUnlessTheWidgetIsStyledSelf) {
  auto* icon = new uiftest::CFakeBitmapProvider(10, 10);
  // The icon table is static and shared by the previews, so the test empties it again at its end
  // to keep the icon out of other tests.
  UICSew::CUICSewStitchSnapshot::s_patternTypeIcons.setIcon(31, icon);
  SPattern securing{0, 1, {SSegment{0, 1, {{0, 1000}, {0, 1000}}}}};
  // The type is set before combinationOf() takes the pattern into the data that is sent.
  securing.type = 31;
  send(combinationOf({securing}), true);
  CUICSewStitchSnapshotPattern* pattern = combination_->getPatternSnapshot(0);
  struct Case {
    const char* what;
    std::uint16_t flags;
    const char* styleName;
    std::size_t icons;
  };
  const std::array<Case, 3> kCases{{
      {"flag 0x100", 0x100, nullptr, 1},
      {"flag 0x100, styled self", 0x100, "self", 0},
      {"no flag", 0, nullptr, 0},
  }};
  for (const Case& c : kCases) {
    UIF::CUIFPanel* widget = panel(0);
    widget->setFlags(c.flags);
    if (c.styleName != nullptr) widget->setStyleName(c.styleName);
    const std::vector<SDrawn> bitmaps =
        drawnBy(widget, SDrawn::eBitmap, [&] { pattern->drawStitches(transform_, widget, true); });
    ASSERT_EQ(bitmaps.size(), c.icons) << c.what;
    // Centred in the 200 x 100 panel.
    if (c.icons == 1) {
      // (200 - 10) / 2 is 95 and (100 - 10) / 2 is 45 for the 10 x 10 icon.
      EXPECT_EQ(bitmaps[0].at, (peg::PegPoint{95, 45})) << c.what;
    }
    // The second drawing looks for lines and expects none in each case: a pattern of this type has
    // its stitch lines left out even where no icon takes their place.
    EXPECT_TRUE(drawnBy(widget, SDrawn::eLine, [&] { pattern->drawStitches(transform_, widget, true); }).empty())
        << c.what;
  }
  UICSew::CUICSewStitchSnapshot::s_patternTypeIcons.clear();
}

// Three stitches make two lines, and two needles double them to four. The order matters in the
// expected list: both needles draw a stitch line before the next one starts. The x values are 100
// + 15 and 100 - 25, from the transform's origin at 100.
TEST_F(StitchSnapshotPatternDrawing, ATwinNeedleDrawsEveryStitchOncePerNeedle) {
  send(combinationOf({SPattern{0, 1, {SSegment{0, 1, {{0, 1000}, {0, 1000}, {0, 1000}}}}}}), true);
  CUICSewStitchSnapshotPattern* pattern = combination_->getPatternSnapshot(0);
  // Two needle ranges centred 1.5 mm left and 2.5 mm right of the middle:
  // 15 and 25 pixels.
  remember(new PARI::CParameter(PARI::VYX_NEEDLE_WIDTH_RANGE, new PARI::CVariant(std::vector<double>{-2.0, -1.0, 2.0, 3.0})));
  UIF::CUIFPanel* widget = panel(0);
  std::vector<std::array<int, 3>> seen;
  for (const SDrawn& d : drawnBy(widget, SDrawn::eLine, [&] { pattern->drawStitches(transform_, widget, true); })) {
    // The lines are vertical, so one x is enough in the record below.
    EXPECT_EQ(d.rect.left, d.rect.right);
    seen.push_back({d.rect.left, d.rect.top, d.rect.bottom});
  }
  // Lines go the other way of the needle offset.
  EXPECT_EQ(seen, (std::vector<std::array<int, 3>>{{115, 10, 20}, {75, 10, 20}, {115, 20, 30}, {75, 20, 30}}));
}

// The pointer holds pattern, segment and occurrence, with occurrences counted from 0: occurrence 1
// of segment 0 is the stitch at y 20. Its box reaches 5 pixels to each side and is 2 wide; the
// other cases have 4 pixels and width 1. With {-1, -1, 1} the segment comes from the combination,
// so occurrence 1 of segment 1 gives y 50.
TEST_F(StitchSnapshotPatternDrawing, TheCurrentStitchMarkerIsLargeOnTheFirstStitchOfTheFirstSegment) {
  send(combinationOf({SPattern{0, 1, {SSegment{0, 1, {{0, 1000}, {0, 1000}, {0, 1000}}}, SSegment{1, 1, {{0, 1000}, {0, 1000}}}}}}),
       true);
  owner_->publish(PARI::SEW_ELEMENT_PATTERN_INDEX, std::int32_t{0});
  CUICSewStitchSnapshotPattern* pattern = combination_->getPatternSnapshot(0);
  struct Case {
    const char* what;
    std::vector<std::int32_t> pointer;  // none: no element pointer
    std::int32_t segment;               // the combination's own
    peg::PegRect box;
    int width;
  };
  // Markers at y 10, 20, 30 (segment 0) and 40, 50 (segment 1) pixels.
  const std::array<Case, 4> kCases{{
      {"occurrence 1 of segment 0", {0, 0, 1}, 0, peg::PegRect(95, 15, 105, 25), 2},
      {"occurrence 2 of segment 0", {0, 0, 2}, 0, peg::PegRect(96, 26, 104, 34), 1},
      {"the pointer's entries below 0 keep the combination's", {-1, -1, 1}, 1, peg::PegRect(96, 46, 104, 54), 1},
      {"no pointer: the combination's segment and occurrence", {}, 1, peg::PegRect(96, 36, 104, 44), 1},
  }};
  for (const Case& c : kCases) {
    // Forgetting comes first, so that a pointer from the case before cannot decide the segment,
    // and the case's own values are set afterwards. An empty pointer in the table leaves the
    // parameter unset, which is different from sending an empty list.
    PARI::detail::forgetLastParameterValues();
    owner_->publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, c.segment);
    if (!c.pointer.empty()) remember(new PARI::CParameter(PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(c.pointer)));
    UIF::CUIFPanel* widget = panel(0x0400);
    // Style 0x0400 asks for the marker. It is the one rectangle expected, so the filter by kind
    // separates it from the stitch lines.
    const std::vector<SDrawn> boxes =
        drawnBy(widget, SDrawn::eRectangle, [&] { pattern->drawStitches(transform_, widget, true); });
    ASSERT_EQ(boxes.size(), 1U) << c.what;
    EXPECT_EQ(boxes[0].rect, c.box) << c.what;
    EXPECT_EQ(boxes[0].width, c.width) << c.what;
    EXPECT_EQ(boxes[0].color.foreground & 0xFFFFFF, kBlue) << c.what;
    EXPECT_EQ(boxes[0].color.background & 0xFFFFFF, 0x00DD00U) << c.what;
  }
}

TEST_F(StitchSnapshotPatternDrawing, TheSelectedPatternIsMarkedWithRedDashesAlongTheBottom) {
  send(combinationOf({SPattern{0, 1, {SSegment{0, 1, {{0, 1000}, {0, 1000}}}}}}), true);
  owner_->publish(PARI::SEW_ELEMENT_PATTERN_INDEX, std::int32_t{0});
  CUICSewStitchSnapshotPattern* pattern = combination_->getPatternSnapshot(0);
  // Style 0x0100 asks for the dashes. They depend on the panel's width of 200, not on the
  // stitches.
  UIF::CUIFPanel* widget = panel(0x0100);
  const std::vector<SDrawn> dashes =
      drawnBy(widget, SDrawn::eRectangle, [&] { pattern->drawStitches(transform_, widget, true); });
  // From x 3 every 4 pixels while short of 199 - 4 - 2.
  ASSERT_EQ(dashes.size(), 48U);
  EXPECT_EQ(dashes.front().rect, peg::PegRect(3, 95, 4, 97));
  // The limit is 193: 3 + 47 * 4 is 191 and still fits, while the next dash would start at 195.
  // That makes 48 dashes, counting the one at 3.
  EXPECT_EQ(dashes.back().rect, peg::PegRect(191, 95, 192, 97));
  EXPECT_EQ(dashes.front().color.background & 0xFFFFFF, kRed);
}

}  // namespace
}  // namespace stitch_snapshot_pattern_drawing_test
