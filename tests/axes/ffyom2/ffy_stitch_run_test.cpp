// A hundred stitches at 1300 rpm on virtual time: the main drive's double
// passes the windows of every revolution, a double of stitch execution sends
// each stitch's feed when the shaft enters "NPX_Enable", and the fabric feed
// Y handler's move must start inside "FFY_Enable" and end before the shaft
// leaves it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "axes/ffyom2/ffy_fixture.h"

namespace ffy_stitch_run_test {
namespace {

using oxf::VirtualClock;

// Stitch execution as the axes see it: at each entry into "NPX_Enable" it
// sends the next stitch's feed.
class CStitchExecutionDouble final
    : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender {
 public:
  explicit CStitchExecutionDouble(std::vector<float> feeds) : feeds_(std::move(feeds)) {
    registerWindow("NPX_Enable", 0);
  }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override {
    if (!message.isInWindow() || next_ >= feeds_.size()) return;
    (void)FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender::send(feeds_[next_++]);
  }

 private:
  std::vector<float> feeds_;
  std::size_t next_ = 0;
};

class FfyStitchRun : public vyxtest::FfyHandlerRuntime {};

TEST_F(FfyStitchRun, AHundredStitchesAt1300RpmMoveInsideTheFeedWindow) {
  // One revolution at 1300 rpm is 46154 µs, 144 encoder positions of about
  // 320 µs: "FFY_Enable" from 100 to 40, "NPX_Enable" from 105 to 35.
  constexpr std::uint32_t kPositionUs = 320;
  constexpr std::uint32_t kFfyEntry = 100;
  constexpr std::uint32_t kNpxEntry = 105;
  constexpr std::uint32_t kFfyExit = 144 + 40;
  constexpr std::int32_t kWindowUs = (kFfyExit - kFfyEntry) * kPositionUs;
  makeCalibratedHandler();
  std::vector<float> feeds;
  for (int i = 0; i < 100; ++i) feeds.push_back(i % 2 == 0 ? 2.5F : -2.0F);
  std::unique_ptr<CStitchExecutionDouble> stitches;
  vyxtest::CRunner& execution = thread("SWC", 11);
  execution.run([&] { stitches = std::make_unique<CStitchExecutionDouble>(feeds); });

  std::uint64_t revolutionStartUs = VirtualClock::nowMs() * 1000;
  for (int stitch = 0; stitch < 100; ++stitch) {
    SCOPED_TRACE(stitch);
    const int before = stepper.executions();
    const auto at = [&](std::uint32_t position) { return revolutionStartUs + position * kPositionUs; };
    VirtualClock::advance(static_cast<std::uint32_t>((at(kFfyEntry) / 1000) - VirtualClock::nowMs()));
    enterWindow("FFY_Enable", kWindowUs);
    VirtualClock::advance(static_cast<std::uint32_t>((at(kNpxEntry) / 1000) - VirtualClock::nowMs()));
    enterWindow("NPX_Enable", kWindowUs);
    // The request arrived inside the window: the move started at once.
    ASSERT_EQ(stepper.executions(), before + 1);
    const std::int32_t target = handler->getTargetSteps();
    EXPECT_EQ(target, stitch % 2 == 0 ? 5 : -4);
    // It runs as long as its ramp takes, then the handler settles 10 ms.
    const auto steps = static_cast<std::uint32_t>(std::abs(stepper.prepared().back().steps));
    const std::uint32_t runMs = (steps * 900 + 999) / 1000;
    VirtualClock::advance(runMs);
    endMotion();
    VirtualClock::advance(10);
    EXPECT_EQ(handler->getCurrentSteps(), target);
    EXPECT_LT(VirtualClock::nowMs() * 1000, at(kFfyExit)) << "the move ended inside the window";
    VirtualClock::advance(static_cast<std::uint32_t>((at(kFfyExit) / 1000) - VirtualClock::nowMs()));
    leaveWindow("FFY_Enable", kWindowUs);
    leaveWindow("NPX_Enable", kWindowUs);
    revolutionStartUs += 144 * kPositionUs;
  }
  EXPECT_EQ(observer->states.entries().size(), 100u) << "one state per stitch";
  EXPECT_TRUE(uhdLines().empty()) << "no motion outlived its window, none failed";
  execution.run([&] { stitches.reset(); });
}

}  // namespace
}  // namespace ffy_stitch_run_test
