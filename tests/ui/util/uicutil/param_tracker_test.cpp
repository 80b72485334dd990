/*
 * Checks the parameter tracker from touch to pixels. A published series goes into the store of
 * last parameter values, a touch at an entry's position switches that entry on or off, and the
 * tracker's bitmap provider draws the series of the entries that are on, with their labels, into a
 * widget. Whatever changes or draws the tracker runs on the "UI" runner; plain getters are read
 * from the test's own thread between those runs. Series are published before their entry is
 * touched, because publishing sends no message.
 */
#include "ui/util/uicutil/param_tracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "platform/peg/reference_picture.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/widget_fixture.h"

namespace param_tracker_test {
namespace {

using UICUtil::CUIParamTracker;

// The kit on a recording screen of 480 x 272 and the screen thread "UI".
class UIParamTracker : public vyxtest::ChannelRuntime {
 protected:
  // The store of last values outlives a single test, so it is emptied here and again in TearDown;
  // a series left by another test would otherwise be drawn in this one. The screen and the queue
  // are set on PegThing before the tracker is made.
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    screen_ = std::make_unique<uiftest::CRecordingScreen>(peg::PegRect(0, 0, 479, 271));
    queue_ = std::make_unique<peg::PegMessageQueue>();
    peg::PegThing::setScreen(screen_.get());
    peg::PegThing::setMessageQueue(queue_.get());
    ui_ = &thread("UI", 10);
    ui_->run([&] { tracker_ = MMU::CRcPtr<CUIParamTracker>(new CUIParamTracker); });
  }
  // The tracker is let go on the thread that made it, and the drain works off what is still
  // queued. PegThing holds plain pointers to screen and queue, so both are cleared before the
  // fixture's members are destroyed.
  void TearDown() override {
    ui_->run([&] { tracker_ = {}; });
    oxf::VirtualClock::drain();
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  // Stores the series as the last value without sending a change message, so a tracker that is
  // already listening is not told of it.
  static void publish(std::int32_t id, const std::vector<double>& samples) {
    PARI::detail::rememberLastParameterValue(
        PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(samples))));
  }
  // The position must lie within 0 to 14: outside it getModelForValue answers null, which would be
  // dereferenced here.
  CUIParamTracker::CTrack& track(float position) {
    return *static_cast<CUIParamTracker::CTrack*>(tracker_->getModelForValue(position));
  }
  // What the tracker draws into a widget of that kind filling the screen.
  std::vector<uiftest::SDrawn> drawIn(std::int32_t kind) {
    uiftest::CTestWidget widget(0, 0, 480, 272, nullptr);
    widget.kind = kind;
    // Emptying the list first means the result holds this drawing alone, even when a test draws
    // twice.
    screen_->drawn.clear();
    screen_->invalidate(widget.clip());
    widget.beginDraw();
    tracker_->getBitmapProvider()->drawMissing(&widget);
    widget.endDraw();
    return screen_->drawn;
  }
  // The buffer is row by row, 480 pixels to a row; the mask drops the top byte so that only the
  // colour is compared.
  std::uint32_t pixel(int x, int y) const { return screen_->drawingBuffer()[y * 480 + x] & 0x00FFFFFFu; }

  std::unique_ptr<uiftest::CRecordingScreen> screen_;
  std::unique_ptr<peg::PegMessageQueue> queue_;
  vyxtest::CRunner* ui_ = nullptr;
  MMU::CRcPtr<CUIParamTracker> tracker_;
};

// The model counts its notes.
struct CNotes final : UIF::CUIFModelCB {
  void onModelChanged() override { ++count; }
  int count = 0;
};

TEST_F(UIParamTracker, OneEntryPerTraceParameterAndATouchTogglesIt) {
  ASSERT_EQ(tracker_->getTrackCount(), 15u);
  EXPECT_EQ(tracker_->getMax(), 14.0f);
  EXPECT_EQ(tracker_->getMin(), 0.0f);
  EXPECT_EQ(track(0).getName(), "TR_LTO_INCREMENTS");
  EXPECT_EQ(track(14).getName(), "TR_TTA_SERVICE");
  EXPECT_EQ(tracker_->getModelForValue(15.0f), nullptr);
  EXPECT_EQ(tracker_->getModelForValue(-1.0f), nullptr);
  // A position is cut to a whole entry, so 8.7 finds entry 8, the same one that setValue(8.0f)
  // toggles below.
  CUIParamTracker::CTrack& speed = track(8.7f);
  EXPECT_EQ(speed.getParameterId(), PARI::TR_UMS_SPEED);
  EXPECT_STREQ(speed.getTextProvider()->getText(), "TR_UMS_SPEED");
  EXPECT_EQ(speed.getColor().getValue() & 0x00FFFFFFu, 0x008282u) << "teal for 484 % 5 = 4";
  CNotes notes;
  ui_->run([&] {
    tracker_->addCallback(&notes);
    tracker_->setValue(8.0f);
  });
  EXPECT_TRUE(speed.isSelected());
  EXPECT_EQ(PARI::getChangedReceiverCount(PARI::TR_UMS_SPEED), 1u) << "it listens while on";
  ui_->run([&] { tracker_->setValue(8.0f); });
  EXPECT_FALSE(speed.isSelected());
  EXPECT_EQ(PARI::getChangedReceiverCount(PARI::TR_UMS_SPEED), 0u);
  // Position 40 has no entry, so nothing is toggled, yet the model still notifies: two touches of
  // entry 8 and this one make three.
  ui_->run([&] { tracker_->setValue(40.0f); });
  EXPECT_EQ(notes.count, 3) << "each touch notifies, also one beside every entry";
  ui_->run([&] { tracker_->removeCallback(&notes); });
}

TEST_F(UIParamTracker, ANewSeriesOfATrackedParameterRedraws) {
  CNotes notes;
  ui_->run([&] {
    tracker_->addCallback(&notes);
    tracker_->setValue(8.0f);
  });
  // The touch has notified already, so the new series is counted from here.
  const int before = notes.count;
  ui_->run([] {
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    (void)sender.send(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::TR_UMS_SPEED, new PARI::CVariant(std::vector<double>{1, 2}))));
  });
  oxf::VirtualClock::drain();
  EXPECT_EQ(notes.count, before + 1);
  ui_->run([&] { tracker_->removeCallback(&notes); });
}

TEST_F(UIParamTracker, TwoSamplesSpanThePlotAreaWithTheirLabelAtTheTopRight) {
  // The scale runs from 0 to 30 over a height of 226 above the bottom at 256. Sample 10 lies at
  // 256 - 75.3 = 180.7, cut to 180, and sample 30 at 256 - 226 = 30. The two samples take the left
  // and right ends, 15 and 464.
  publish(PARI::TR_UMS_SPEED, {10.0, 30.0});
  ui_->run([&] { tracker_->setValue(8.0f); });
  std::vector<uiftest::SDrawn> drawn;
  ui_->run([&] { drawn = drawIn(UIF::CUIFWidget::eKindPanel); });
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, uiftest::SDrawn::eLine);
  EXPECT_EQ(drawn[0].rect, peg::PegRect(15, 180, 464, 30));
  EXPECT_EQ(drawn[0].width, 1);
  EXPECT_EQ(drawn[0].color.foreground, 0x008282u);
  EXPECT_EQ(drawn[0].color.background, 0x008282u);
  EXPECT_EQ(drawn[0].color.flags, peg::eColorNoFill);
  EXPECT_EQ(drawn[1].kind, uiftest::SDrawn::eText);
  EXPECT_EQ(drawn[1].text, "TR_UMS_SPEED (0.0..30.0)");
  const int width = peg::PegThing::textWidth(drawn[1].text, drawn[1].font);
  EXPECT_EQ(drawn[1].at.x, 479 - width - 4);
  EXPECT_EQ(drawn[1].at.y, 4);
  // The line's ends on the screen.
  EXPECT_EQ(pixel(15, 180), 0x008282u);
  EXPECT_EQ(pixel(464, 30), 0x008282u);
  // The upper left corner of the plot lies off the rising line, so a filled area would fail here.
  EXPECT_NE(pixel(15, 30), 0x008282u);
}

TEST_F(UIParamTracker, TheScaleAlwaysHoldsZeroAndOne) {
  publish(PARI::TR_UMS_SPEED, {0.2, 0.8, 0.5});
  ui_->run([&] { tracker_->setValue(8.0f); });
  // Both start at a value outside the expected range, which shows that getRange writes each of
  // them.
  double low = -5.0;
  double high = -5.0;
  track(8).getRange(low, high);
  EXPECT_EQ(low, 0.0);
  EXPECT_EQ(high, 1.0);
  std::vector<uiftest::SDrawn> drawn;
  ui_->run([&] { drawn = drawIn(UIF::CUIFWidget::eKindPanel); });
  // Three samples give two line pieces and one label. The middle sample sits at x = 15 + 449 / 2 =
  // 239.5, cut to 239, and 0.8 at y = 256 - 180.8 = 75.2, cut to 75.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[2].text, "TR_UMS_SPEED (0.0..1.0)");
  // 0.2 of the height 226 above the bottom 256: 210.8, truncated.
  EXPECT_EQ(drawn[0].rect, peg::PegRect(15, 210, 239, 75));
}

TEST_F(UIParamTracker, AnEmptySeriesDrawsNothingAndLeavesItsLabelLineFree) {
  // Entry 7 (TR_UTO_LAST_ERROR) is on with no samples, entry 8 with two.
  publish(PARI::TR_UTO_LAST_ERROR, {});
  publish(PARI::TR_UMS_SPEED, {-10.0, 20.0});
  ui_->run([&] {
    tracker_->setValue(7.0f);
    tracker_->setValue(8.0f);
  });
  std::vector<uiftest::SDrawn> drawn;
  ui_->run([&] { drawn = drawIn(UIF::CUIFWidget::eKindPanel); });
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].text, "TR_UMS_SPEED (-10.0..20.0)");
  EXPECT_EQ(drawn[1].at.y, peg::PegThing::textHeight(drawn[1].text, drawn[1].font) + 4) << "the second line";
}

TEST_F(UIParamTracker, TheGraphsOfTwoParametersAsTheScreenShowsThem) {
  publish(PARI::TR_UMS_SPEED, {0.0, 400.0, 900.0, 1200.0, 1200.0, 800.0, 300.0, 0.0});
  publish(PARI::TR_PCS_PRESSURE_REAL, {100.0, 150.0, 90.0, 200.0, 160.0, 240.0, 180.0, 260.0, 230.0, 250.0});
  ui_->run([&] {
    tracker_->setValue(8.0f);
    tracker_->setValue(11.0f);
    uiftest::CTestWidget widget(0, 0, 480, 272, nullptr);
    screen_->invalidate(widget.clip());
    widget.beginDraw();
    // White is painted first so that every pixel the graphs leave alone has a known colour in the
    // comparison.
    widget.rectangle(widget.real(), peg::PegColor(0xFFFFFFu, 0xFFFFFFu, peg::eColorFill), 0);
    tracker_->getBitmapProvider()->drawMissing(&widget);
    widget.endDraw();
  });
  EXPECT_TRUE(pegtest::matchesReference(*screen_, "param_tracker"));
}

TEST_F(UIParamTracker, AListShowsNoGraph) {
  publish(PARI::TR_UMS_SPEED, {10.0, 30.0});
  ui_->run([&] { tracker_->setValue(8.0f); });
  // The list starts with one entry, so it can only be empty at the end if drawIn really replaced
  // it.
  std::vector<uiftest::SDrawn> drawn{uiftest::SDrawn(uiftest::SDrawn::eText, peg::PegPoint(0, 0))};
  ui_->run([&] { drawn = drawIn(UIF::CUIFWidget::eKindList); });
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(tracker_->getBitmapProvider()->getBitmap(), nullptr);
}

}  // namespace
}  // namespace param_tracker_test
