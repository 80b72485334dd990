// A hundred stitches at 1300 rpm on virtual time with both stepper axes: the
// main drive's double passes the windows of every revolution, a double of
// stitch execution sends each stitch's feed and needle swing when the shaft
// enters "NPX_Enable", and each axis's move must start inside its window
// ("FFY_Enable", "NPX_Enable") and end, settled, before the shaft leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "axes/npxom2/npx_fixture.h"

namespace npx_stitch_run_test {
namespace {

using oxf::VirtualClock;

// Stitch execution as the axes see it: the needle's stroke before the run,
// then at each entry into "NPX_Enable" the next stitch's feed and swing.
class CStitchExecutionDouble final
    : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender,
      public NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender,
      public NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmSender {
 public:
  struct SStitch {
    float feedMm;
    float needleMm;
  };
  explicit CStitchExecutionDouble(std::vector<SStitch> stitches) : stitches_(std::move(stitches)) {
    registerWindow("NPX_Enable", 0);
  }
  void announceStroke(float lower, float upper, float stroke) {
    (void)NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmSender::send(lower, upper, stroke);
  }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override {
    if (!message.isInWindow() || next_ >= stitches_.size()) return;
    const SStitch& stitch = stitches_[next_++];
    (void)FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender::send(stitch.feedMm);
    (void)NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender::send(stitch.needleMm, 0);
  }

 private:
  std::vector<SStitch> stitches_;
  std::size_t next_ = 0;
};

class NpxStitchRun : public vyxtest::NpxHandlerRuntime {};

TEST_F(NpxStitchRun, AHundredStitchesAt1300RpmFeedAndSwingInsideTheirWindows) {
  // One revolution at 1300 rpm is 46154 µs, 144 encoder positions of about
  // 320 µs: "FFY_Enable" from 100 to 40, "NPX_Enable" from 105 to 35.
  constexpr std::uint32_t kPositionUs = 320;
  constexpr std::uint32_t kFfyEntry = 100;
  constexpr std::uint32_t kNpxEntry = 105;
  constexpr std::uint32_t kNpxExit = 144 + 35;
  constexpr std::uint32_t kFfyExit = 144 + 40;
  constexpr std::int32_t kFfyWindowUs = (kFfyExit - kFfyEntry) * kPositionUs;
  constexpr std::int32_t kNpxWindowUs = (kNpxExit - kNpxEntry) * kPositionUs;
  makeCalibratedHandler();
  makeCalibratedNpxHandler();
  // Zigzag across 8 mm; every tenth stitch swings on towards the upper end,
  // from within 20 steps of it, on the reduced swing.
  std::vector<CStitchExecutionDouble::SStitch> stitches;
  for (int i = 0; i < 100; ++i) {
    const float needle = i % 10 == 9 ? 4.8F : (i % 2 == 0 ? 4.0F : -4.0F);
    stitches.push_back({i % 2 == 0 ? 2.5F : -2.0F, needle});
  }
  std::unique_ptr<CStitchExecutionDouble> execution;
  vyxtest::CRunner& swc = thread("SWC", 11);
  swc.run([&] {
    execution = std::make_unique<CStitchExecutionDouble>(stitches);
    execution->announceStroke(-4.8F, 4.8F, 8.8F);
  });
  // The longest swing, 8.8 mm, is 88 steps, one more asked for, on the reduced swing of 200 µs:
  // the needle's window at 1300 rpm is long enough.
  EXPECT_EQ(drive().minTimes.take(), std::vector<std::string>{"NPX_Enable 17800"});
  static_assert(17800 < kNpxWindowUs);

  std::uint64_t revolutionStartUs = VirtualClock::nowMs() * 1000;
  int reducedSwings = 0;
  for (int stitch = 0; stitch < 100; ++stitch) {
    SCOPED_TRACE(stitch);
    const int feedsBefore = stepper.executions();
    const int swingsBefore = needle.executions();
    const auto at = [&](std::uint32_t position) { return revolutionStartUs + position * kPositionUs; };
    const auto advanceTo = [&](std::uint64_t us) {
      VirtualClock::advance(static_cast<std::uint32_t>(us / 1000 - VirtualClock::nowMs()));
    };
    advanceTo(at(kFfyEntry));
    enterWindow("FFY_Enable", kFfyWindowUs);
    advanceTo(at(kNpxEntry));
    enterWindow("NPX_Enable", kNpxWindowUs);
    // Both requests arrived inside their windows: both moves started.
    ASSERT_EQ(stepper.executions(), feedsBefore + 1);
    ASSERT_EQ(needle.executions(), swingsBefore + 1);
    const std::int32_t needleTarget = stitches[stitch].needleMm > 4.5F ? 48 : (stitch % 2 == 0 ? 40 : -40);
    EXPECT_EQ(npxHandler->getTarget(), needleTarget);
    const bool reduced = needleStrategy() == "ReduceSwing";
    reducedSwings += reduced ? 1 : 0;
    // Each runs as long as its ramp takes; then the feed settles 10 ms, the
    // needle 5 ms.
    const auto feedSteps = static_cast<std::uint32_t>(std::abs(stepper.prepared().back().steps));
    const auto swingSteps = static_cast<std::uint32_t>(std::abs(needle.prepared().back().steps));
    const std::uint32_t feedMs = (feedSteps * 900 + 999) / 1000;
    const std::uint32_t swingMs = (swingSteps * (reduced ? 200 : 100) + 999) / 1000;
    VirtualClock::advance(std::max(feedMs, swingMs));
    endMotion();
    endSwing();
    VirtualClock::advance(10);
    EXPECT_EQ(handler->getCurrentSteps(), handler->getTargetSteps());
    EXPECT_EQ(npxHandler->getPosition(), needleTarget);
    EXPECT_LT(VirtualClock::nowMs() * 1000, at(kNpxExit)) << "the swing ended inside its window";
    EXPECT_LT(VirtualClock::nowMs() * 1000, at(kFfyExit)) << "the feed ended inside its window";
    advanceTo(at(kNpxExit));
    leaveWindow("NPX_Enable", kNpxWindowUs);
    advanceTo(at(kFfyExit));
    leaveWindow("FFY_Enable", kFfyWindowUs);
    revolutionStartUs += 144 * kPositionUs;
  }
  EXPECT_EQ(reducedSwings, 10) << "every tenth swing heads on from near the end";
  EXPECT_EQ(observer->states.entries().size(), 100u) << "one feed state per stitch";
  EXPECT_EQ(npxObserver->states.entries().size(), 100u) << "one needle state per stitch";
  EXPECT_TRUE(uhdLines().empty()) << "no motion outlived its window, none failed";
  swc.run([&] { execution.reset(); });
}

}  // namespace
}  // namespace npx_stitch_run_test
