// How the combination preview lays out its patterns: the strip that follows
// the stitch being sewn or the selected pattern, the repeated preview and
// the single pattern outside combination mode.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "stitch_drawing_fixture.h"

namespace stitch_snapshot_combination_drawing_test {
namespace {

using sewsnaptest::combinationOf;
using sewsnaptest::line;
using sewsnaptest::SPattern;
using sewsnaptest::SSegment;
using uiftest::SDrawn;

using CombinationDrawing = sewsnaptest::StitchDrawingTest;

constexpr std::uint32_t kStrip = 0x0001;
constexpr std::uint32_t kFollowSelected = 0x0004;
constexpr std::uint32_t kRepeated = 0x0200;

TEST_F(CombinationDrawing, AStripFollowingTheNeedleShowsTheCurrentRepetitionsMarkerAtTheWidgetsValue) {
  // Segment 0 sewn twice, three stitches of 1 mm each time: repetition 0
  // starts at y 1 mm, repetition 1 at 4 mm.
  send(combinationOf({SPattern{0, 1, {line(0, 3, 0, 1000, 2)}}}), true);
  owner_->publish(PARI::SEW_ELEMENT_PATTERN_INDEX, std::int32_t{0});
  UIF::CUIFPanel* strip = panelOf(60, 200, kStrip);
  strip->setValueFloat(40.0F);
  struct Case {
    const char* what;
    std::int32_t repetition;
    std::int32_t markerY;
  };
  constexpr std::array<Case, 2> kCases{{{"repetition 0", 0, 1000}, {"repetition 1", 1, 4000}}};
  for (const Case& c : kCases) {
    owner_->publish(PARI::SEW_SEGMENT_CURRENT_REPETITION, c.repetition);
    UICSew::CSnapshotTransform transform;
    combination_->computeTransform(strip, transform);
    EXPECT_EQ(transform.map(0, c.markerY).y, strip->client().top + 40) << c.what;
  }
}

TEST_F(CombinationDrawing, AStripScrollsSoThatASelectedPatternBelowItEndsEightPixelsAboveTheBottom) {
  send(combinationOf({SPattern{0, 1, {line(0, 2, 0, 1000)}}, SPattern{1, 1, {line(0, 20, 0, 2000)}}}), true);
  UIF::CUIFPanel* strip = panelOf(60, 100, kStrip | kFollowSelected);
  strip->setValueFloat(-1.0F);
  UICSew::CSnapshotTransform transform;
  owner_->publish(PARI::SEW_ELEMENT_PATTERN_INDEX, std::int32_t{0});
  combination_->computeTransform(strip, transform);
  owner_->publish(PARI::SEW_ELEMENT_PATTERN_INDEX, std::int32_t{1});
  onUi([&] { combination_->scrollBy(strip, 0, 5); });
  ASSERT_EQ(combination_->getScroll(), 5);
  combination_->computeTransform(strip, transform);
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  combination_->getPatternSnapshot(1)->getExtent(minX, maxX, minY, maxY, false, true);
  EXPECT_NEAR(transform.map(maxX, maxY).y, strip->client().bottom - 8, 1);
  EXPECT_EQ(combination_->getScroll(), 0);
}

// Where the selected-pattern strip starts its patterns is its own: a strip
// that follows the needle, drawn before it at other rows (the left panel's
// preview of another layout, say), leaves it the same.
TEST_F(CombinationDrawing, AStripKeepingTheSelectedPatternInViewStartsEightPixelsBelowItsOwnTop) {
  send(combinationOf({SPattern{0, 1, {line(0, 2, 0, 1000)}}}), true);
  owner_->publish(PARI::SEW_ELEMENT_PATTERN_INDEX, std::int32_t{0});
  UIF::CUIFPanel* needle = panelOf(60, 200, kStrip, 1);
  needle->setValueFloat(40.0F);
  UIF::CUIFPanel* strip = panelOf(60, 200, kStrip | kFollowSelected, 3);
  strip->setValueFloat(-1.0F);
  ASSERT_NE(strip->client().top, needle->client().top);
  UICSew::CSnapshotTransform transform;
  combination_->computeTransform(needle, transform);
  combination_->computeTransform(strip, transform);
  EXPECT_EQ(transform.map(0, 0).y, strip->client().top + 8);
}

TEST_F(CombinationDrawing, ARepeatedPreviewContinuesEachCopyWhereThePreviousOneEnded) {
  SPattern straight{0, 1, {line(0, 12, 0, 1000)}};
  SPattern aside{0, 1, {line(0, 4, 1000, 1000)}};
  aside.type = 29;
  SPattern asideOtherType = aside;
  asideOtherType.type = 4;
  struct Case {
    const char* what;
    SPattern pattern;
    std::size_t linesPerCopy;
    std::set<int> firstLineStarts;  // the y of each copy's first line
  };
  const std::array<Case, 3> kCases{{
      {"ends at (0, 12 mm): four copies 12 mm apart", straight, 11, {10, 130, 250, 370}},
      {"type 29 ending 4 mm aside: once", aside, 3, {10}},
      {"another type ending aside: four copies", asideOtherType, 3, {10, 50, 90, 130}},
  }};
  for (const Case& c : kCases) {
    send(combinationOf({c.pattern}), true);
    UIF::CUIFPanel* widget = panelOf(400, 600, kRepeated);
    const std::vector<SDrawn> lines =
        drawnBy(widget, SDrawn::eLine, [&] { combination_->drawStitches(transform_, widget, true); });
    std::set<int> starts;
    for (std::size_t i = 0; i < lines.size(); i += c.linesPerCopy) starts.insert(std::min(lines[i].rect.top, lines[i].rect.bottom));
    EXPECT_EQ(lines.size(), c.linesPerCopy * c.firstLineStarts.size()) << c.what;
    EXPECT_EQ(starts, c.firstLineStarts) << c.what;
  }
}

TEST_F(CombinationDrawing, AStripOutsideCombinationModeDrawsOnlyTheSelectedPattern) {
  // Two stitch lines of pattern 0, three of pattern 1.
  send(combinationOf({SPattern{0, 1, {line(0, 3, 0, 1000)}}, SPattern{1, 1, {line(0, 4, 0, 1000)}}}), true);
  owner_->publish(PARI::SEW_ELEMENT_PATTERN_INDEX, std::int32_t{1});
  struct Case {
    const char* what;
    bool combinationMode;
    bool lengthControl;
    std::uint32_t style;
    std::size_t lines;
  };
  constexpr std::array<Case, 4> kCases{{
      {"strip, combination mode", true, false, kStrip, 5},
      {"strip, single mode", false, false, kStrip, 3},
      {"strip, length control on", true, true, kStrip, 3},
      {"no strip, single mode", false, false, 0, 5},
  }};
  for (const Case& c : kCases) {
    PARI::detail::forgetLastParameterValues();
    remember(new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(c.combinationMode)));
    if (c.lengthControl) remember(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(std::int32_t{1})));
    UIF::CUIFPanel* widget = panelOf(200, 100, c.style);
    EXPECT_EQ(drawnBy(widget, SDrawn::eLine, [&] { combination_->drawStitches(transform_, widget, true); }).size(),
              c.lines)
        << c.what;
  }
}

}  // namespace
}  // namespace stitch_snapshot_combination_drawing_test
