// The pattern preview's stitch lines, drawn on the kit's recording screen
// with a transform of 1 pixel per 100 micrometres from (100, 0).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "combination_preview_fixture.h"
#include "ui/framework/uif/widget_fixture.h"

namespace {

using sewsnaptest::combinationOf;
using sewsnaptest::SPattern;
using sewsnaptest::SSegment;
using UICSew::CUICSewStitchSnapshotPattern;
using uiftest::SDrawn;

constexpr std::uint32_t kStitch = 0x323232;  // (50, 50, 50)
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kRed = 0xBF0000;
constexpr std::uint32_t kDarkBlue = 0x0000BB;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A line as drawn: y from, y to (x is 100 throughout), colour, width.
struct SLine {
  int from;
  int to;
  std::uint32_t color;
  int width;
  bool operator==(const SLine&) const = default;
};

class StitchSnapshotPatternDrawing : public sewsnaptest::StitchSnapshotTest {
 protected:
  void SetUp() override {
    StitchSnapshotTest::SetUp();
    screen_ = std::make_unique<uiftest::CRecordingScreen>(peg::PegRect(0, 0, 479, 272));
    peg::PegThing::setScreen(screen_.get());
    peg::PegThing::setMessageQueue(&queue_);
    pm_ = std::make_unique<peg::PegPresentationManager>(peg::PegRect(0, 0, 479, 272));
    peg::PegThing::setPresentation(pm_.get());
    UICSew::CUICSewStitchSnapshot::s_stitchColor = UIF::CUIFColor(50, 50, 50);
    transform_.setScale(1, 100);
    transform_.setDstCx(100);
  }
  void TearDown() override {
    for (auto& panel : panels_) pm_->remove(panel.get(), false);
    panels_.clear();
    pm_.reset();
    peg::PegThing::setPresentation(nullptr);
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
    StitchSnapshotTest::TearDown();
  }
  UIF::CUIFPanel* panel(std::uint32_t style) {
    panels_.push_back(std::make_unique<UIF::CUIFPanel>(0, 0, 200, 100, 0, style));
    pm_->add(panels_.back().get(), false);
    return panels_.back().get();
  }
  // The lines drawn by the job, in order.
  std::vector<SLine> lines(UIF::CUIFPanel* widget, const std::function<void()>& job) {
    screen_->invalidate(widget->clip());
    screen_->drawn.clear();
    widget->beginDraw();
    job();
    widget->endDraw();
    std::vector<SLine> out;
    for (const SDrawn& d : screen_->drawn) {
      if (d.kind != SDrawn::eLine) continue;
      EXPECT_EQ(d.rect.left, 100);
      EXPECT_EQ(d.rect.right, 100);
      out.push_back({d.rect.top, d.rect.bottom, d.color.foreground & 0xFFFFFF, d.width});
    }
    return out;
  }

  std::unique_ptr<uiftest::CRecordingScreen> screen_;
  peg::PegMessageQueue queue_;
  std::unique_ptr<peg::PegPresentationManager> pm_;
  std::vector<std::unique_ptr<UIF::CUIFPanel>> panels_;
  UICSew::CSnapshotTransform transform_;
};

// Stitches at y 10, 20, 30 (out of range), 40 (a skip) and 50 pixels.
SPattern ranged() {
  return SPattern{0, 1, {SSegment{0, 1, {{0, 1000}, {0, 1000}, {0, 1000, false, false}, {0, 1000, true}, {0, 1000}}}}};
}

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
    PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(c.combinationMode))));
    UIF::CUIFPanel* widget = panel(c.style);
    EXPECT_EQ(lines(widget, [&] { pattern->drawStitches(transform_, widget, true); }),
              (std::vector<SLine>{{10, 20, c.color, 1}}))
        << c.what;
  }
}

TEST_F(StitchSnapshotPatternDrawing, ASegmentIsDrawnDarkBlueAmongWhiteOnes) {
  send(combinationOf({SPattern{0, 1, {SSegment{0, 1, {{0, 1000}, {0, 1000}}}, SSegment{1, 1, {{0, 1000}}}}}}), true);
  CUICSewStitchSnapshotPattern* pattern = combination_->getPatternSnapshot(0);
  UIF::CUIFPanel* widget = panel(0);
  EXPECT_EQ(lines(widget, [&] { pattern->drawSegment(1, transform_, widget); }),
            (std::vector<SLine>{{10, 20, kWhite, 1}, {20, 30, kDarkBlue, 1}}));
}

}  // namespace
