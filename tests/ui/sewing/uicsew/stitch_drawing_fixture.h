// Drawing the stitch previews on the kit's recording screen: the preview
// test bed with a screen that keeps every call and its pixels, panels made
// on demand, and a transform of 1 pixel per 100 micrometres from (100, 0).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "combination_preview_fixture.h"
#include "ui/framework/uif/widget_fixture.h"

namespace sewsnaptest {

using uiftest::SDrawn;

inline constexpr std::uint32_t kStitch = 0x323232;  // (50, 50, 50)
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kRed = 0xBF0000;
inline constexpr std::uint32_t kDarkBlue = 0x0000BB;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

// A line as drawn: y from, y to (x is 100 throughout), colour, width.
struct SLine {
  int from;
  int to;
  std::uint32_t color;
  int width;
  bool operator==(const SLine&) const = default;
};

class StitchDrawingTest : public StitchSnapshotTest {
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
  // Every call of a kind the job made, in order.
  std::vector<SDrawn> drawnBy(UIF::CUIFPanel* widget, SDrawn::EKind kind, const std::function<void()>& job) {
    screen_->invalidate(widget->clip());
    screen_->drawn.clear();
    widget->beginDraw();
    job();
    widget->endDraw();
    std::vector<SDrawn> out;
    for (const SDrawn& d : screen_->drawn) {
      if (d.kind == kind) out.push_back(d);
    }
    return out;
  }
  // A panel of the size and style, its top at row `top` of the screen.
  UIF::CUIFPanel* panelOf(std::int16_t width, std::int16_t height, std::uint32_t style, std::int16_t top = 0) {
    panels_.push_back(std::make_unique<UIF::CUIFPanel>(0, top, width, height, 0, style));
    pm_->add(panels_.back().get(), false);
    return panels_.back().get();
  }
  void remember(PARI::CParameter* parameter) {
    PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(parameter));
  }

  UICSew::CSnapshotTransform transform_;
};


}  // namespace sewsnaptest
