// The drive-speed estimate on virtual time: the shaft's time through the
// window "EMM_TriggeredMoveControl" between its entry and its exit, the
// clamps at whole revolutions of the limit speeds, and windows it does not
// know.
#include "embroidery/emmcmd/estimate_drive_speed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/channel_fixture.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/emmcmd_fixture.h"
#include "support/trace_capture.h"

namespace estimate_drive_speed_test {
namespace {

using EMMCmd::CEstimateDriveSpeed;

// Runs the drive-speed estimate between two threads: the drive thread sends window entries and
// exits, and the estimate, living on the feed thread, measures the virtual time between them. The
// speed then follows from that time, the window's size in the table and the published speed
// limits. The window has to be registered before an edge is sent, and the objects are made and
// deleted on the threads that use them.
const std::string kWindow = CEstimateDriveSpeed::kWindowName;
const std::string kOtherWindow = "EMM_MoveEnabledDefaultFabric";

class DriveSpeedEstimate : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    feed_ = &thread("EBY", 13);
    drive_ = &thread("UMS", 28);
    // The sender belongs to the drive thread: it is made, used and reset there.
    drive_->run([this] { windows_ = std::make_unique<UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender>(); });
    estimate = makeOn<CEstimateDriveSpeed>(*feed_);
    feed_->run([this] { estimate->registerWindow(); });
    // Start 108, stop 0, 37 positions: 36 steps of 2.5 degrees, a quarter revolution that ends at
    // the wrap, as 108 + 36 = 144 steps make the full 360 degrees.
    table.windows[kWindow] = {108, 0, 37};
  }
  void TearDown() override {
    feed_->run([this] {
      // Unregisters before the estimate is deleted, while both threads still run.
      estimate->unregisterWindow();
      estimate.reset();
    });
    drive_->run([this] { windows_.reset(); });
    PARI::detail::forgetLastParameterValues();
    EMMCmd::CEmmParameterReader::deleteInstance();
    ChannelRuntime::TearDown();
  }
  // The shaft enters the window, takes `ms`, and leaves it.
  void pass(std::uint32_t ms, const std::string& window = kWindow) {
    edge(window, true);
    oxf::VirtualClock::advance(ms);
    edge(window, false);
  }
  void edge(const std::string& window, bool in) {
    // Captures by reference, as speed() does, which relies on run returning only when the work is
    // done.
    drive_->run([this, &window, in] { windows_->send(window, in, 1, 1000); });
  }
  std::int32_t speed() {
    std::int32_t answer = 0;
    feed_->run([this, &answer] { answer = estimate->estimateSpeed(); });
    return answer;
  }
  void leaveWindow() {
    // TearDown unregisters once more after this, so a repeated call has to be accepted.
    feed_->run([this] { estimate->unregisterWindow(); });
  }

  std::unique_ptr<CEstimateDriveSpeed> estimate;
  vyxtest::emmcmd::CWindowTable table;

 private:
  vyxtest::CRunner* feed_ = nullptr;
  vyxtest::CRunner* drive_ = nullptr;
  std::unique_ptr<UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender> windows_;
};

TEST_F(DriveSpeedEstimate, BeforeAnyWindowTheEstimateIsTheMaximum) {
  // The time starts at 1 µs and not 0. That is shorter than a revolution at the maximum, so the
  // upper clamp answers.
  EXPECT_EQ(estimate->getMeasuredTimeUs(), 1);
  EXPECT_EQ(speed(), 1000);
  vyxtest::emmcmd::publishSpeedLimits(200, 1200);
  EXPECT_EQ(speed(), 1200);
}

TEST_F(DriveSpeedEstimate, TheWindowsTimeGivesTheSpeedBetweenTheClampsOfAWholeRevolution) {
  struct SCase {
    std::uint32_t ms;
    std::int32_t rpm;
  };
  // 60,000 µs is a revolution at 1000 rpm, 600,000 one at 100 rpm; in
  // between, 36 × 2.5 degrees in 100,000 µs are 150 rpm.
  const SCase cases[] = {{60, 1000}, {600, 100}, {100, 150}, {59, 1000}, {61, 245}, {599, 25}, {700, 100}};
  // Between the clamps the speed is 15,000,000 / µs, cut to a whole number: 61 ms gives 245 and
  // 599 ms gives 25. The clamps compare the time with a whole revolution, not the resulting speed
  // with the limits, so 25 stands although the minimum is 100.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.ms);
    pass(c.ms);
    EXPECT_EQ(estimate->getMeasuredTimeUs(), static_cast<std::int32_t>(c.ms * 1000));
    EXPECT_EQ(speed(), c.rpm);
  }
}

TEST_F(DriveSpeedEstimate, OnlyTheExitOfItsOwnWindowMeasures) {
  pass(100);
  pass(300, kOtherWindow);
  EXPECT_EQ(estimate->getMeasuredTimeUs(), 100000) << "another window's message changes nothing";
  EXPECT_EQ(speed(), 150);
  // An entry alone leaves the last measured time in place; the exit 200 ms later replaces it.
  edge(kWindow, true);
  oxf::VirtualClock::advance(200);
  EXPECT_EQ(speed(), 150) << "the last time stays while the shaft is in the window";
  edge(kWindow, false);
  EXPECT_EQ(estimate->getMeasuredTimeUs(), 200000);
  leaveWindow();
  pass(100);
  EXPECT_EQ(estimate->getMeasuredTimeUs(), 200000) << "unsubscribed";
}

TEST_F(DriveSpeedEstimate, AnExitWithoutAnEntryMeasuresNothing) {
  // Time passes first, so that an exit measured from an unset entry would show up as something
  // other than 1.
  oxf::VirtualClock::advance(500);
  edge(kWindow, false);
  EXPECT_EQ(estimate->getMeasuredTimeUs(), 1);
}

TEST_F(DriveSpeedEstimate, AWindowTheShaftDoesNotKnowOrOfOnePositionGivesTheMinimumTracedOnce) {
  vyxtest::CTraceCapture capture;
  pass(100);
  table.windows.clear();
  EXPECT_EQ(speed(), 100);
  EXPECT_EQ(speed(), 100);
  // One position has no step between its ends, so no speed can be derived from it.
  table.windows[kWindow] = {3, 3, 1};
  vyxtest::emmcmd::publishSpeedLimits(120, 1000);
  EXPECT_EQ(speed(), 120);
  EXPECT_EQ(capture.count("EMM/Warning/Default> estimateSpeed: the window EMM_TriggeredMoveControl is unknown or "
                          "shorter than 2 positions; the speed is the minimum 100"),
            1u);
  // The second kind of bad window, now with the minimum 120, adds no line: the warning comes once
  // per estimate, not once per cause.
  EXPECT_EQ(capture.lines.size(), 1u);
  table.windows[kWindow] = {108, 0, 37};
  // The 100 ms measured at the start are still held, so a valid window gives 150 again without a
  // new pass.
  EXPECT_EQ(speed(), 150);
}

TEST_F(DriveSpeedEstimate, ALimitOfZeroLeavesItsClampOut) {
  // At 0 rpm a revolution has no finite time to compare with, so neither clamp applies.
  vyxtest::emmcmd::publishSpeedLimits(0, 0);
  EXPECT_EQ(speed(), 15000000) << "36 × 1,250,000 / (3 × 1 µs)";
  pass(700);
  // 15,000,000 / 700,000 is 21.4, cut to 21; with the default minimum the answer would be 100.
  EXPECT_EQ(speed(), 21);
}

}  // namespace
}  // namespace estimate_drive_speed_test
