// Needle-bar range fitting: moving a needle position into the allowed
// ranges, keeping it inside the barrier stretch of the needle's actual
// position, and what the fit answers with adjusting off or no ranges.
#include "sewing/execution/swc/swc_needle_bar_range_fit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "axes/npxi/npx_messages.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sewing/execution/swc/swc_axis_fixture.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "support/sewing_controller_mock.h"

namespace swc_needle_bar_range_fit_test {
namespace {

using namespace swcaxistest;
using ::testing::NiceMock;
using ::testing::Return;

// The flat list holds lower and upper boundaries in turn: {0, 4, 6, 10} means 0 to 4 and 6 to 10,
// with a gap between 4 and 6.
BTI::CRangeVector<double> rangesOf(const std::vector<double>& boundaries) {
  BTI::CRangeVector<double> ranges;
  ranges.assignBoundaries(boundaries);
  return ranges;
}

void publishList(std::int32_t id, const std::vector<double>& values) {
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(values))));
}

class SwcNeedleBarRangeFit : public SwcAxes {
 protected:
  void SetUp() override {
    SwcAxes::SetUp();
    // This tolerance is the margin by which a fitted value is moved inside a range. As a default
    // action it still lets a test forbid the call.
    ON_CALL(controller, getRestrictedRangeXTolerance()).WillByDefault(Return(0.5));
  }
  void TearDown() override {
    // The axis server is a single instance that would outlive the test, so it is destroyed on the
    // controller's thread while that thread still exists.
    onSwc([] { SWC::CSwcAxisServer::destroyInstance(); });
    SwcAxes::TearDown();
  }
  // The needle's actual position (mm) as its actuator reports it: 100
  // steps on each side of 0 over -5 ... 5 mm.
  void needleStandsAt(float mm) {
    // Attaching a receiver for the move message is what makes the needle axis count as available.
    // The position is then published at 20 steps per mm, so 4.0 mm becomes 80 steps.
    attach<CNpxMoveRecorder>();
    publish(npxState(static_cast<std::int32_t>(mm * 20.0F), -5.0F, 5.0F));
  }
  bool fit(double& value, bool adjust, bool& adjusted) {
    bool inside = false;
    onSwc([&] { inside = SWC::fitToNeedleBarRanges(controller, value, adjust, adjusted); });
    return inside;
  }

  NiceMock<vyxtest::CSewingControllerMock> controller;
};

TEST_F(SwcNeedleBarRangeFit, AValueOutsideTheRangesMovesByTheMarginIntoTheNearestOne) {
  struct SCase {
    std::vector<double> ranges;
    double margin;
    double value;
    bool inside;
    double fitted;
  };
  // 4.8 is nearer to 4 than to 6 and lands at 4 - 0.5 = 3.5; 5.0 lies halfway and goes to the
  // lower range. The range 0 to 0.6 is too narrow for a margin of 1.0, so its middle 0.3 is taken.
  // Boundaries belong to the range, and 4.000001 still counts as inside and is left unchanged.
  const std::vector<SCase> cases{
      {{0, 4, 6, 10}, 0.5, 2.0, true, 2.0},   {{0, 4, 6, 10}, 0.5, 4.0, true, 4.0},
      {{0, 4, 6, 10}, 0.5, 4.8, false, 3.5},  {{0, 4, 6, 10}, 0.5, 5.5, false, 6.5},
      {{0, 4, 6, 10}, 0.5, 5.0, false, 3.5},  {{0, 4, 6, 10}, 0.5, 12.0, false, 9.5},
      {{0, 4, 6, 10}, 0.5, -1.0, false, 0.5}, {{0, 0.6}, 1.0, -2.0, false, 0.3},
      {{0, 0.6}, 1.0, 3.0, false, 0.3},       {{0, 4}, 0.5, 4.000001, true, 4.000001},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    double value = c.value;
    // The answer tells whether the value was inside before the call, so a moved value gives false.
    EXPECT_EQ(SWC::fitIntoAllowedRanges(rangesOf(c.ranges), value, c.margin), c.inside);
    EXPECT_DOUBLE_EQ(value, c.fitted);
  }
}

TEST_F(SwcNeedleBarRangeFit, TheBarrierKeepsTheTargetInsideTheStretchOfTheCurrentPosition) {
  struct SCase {
    std::vector<double> barrier;
    double current;
    double target;
    double limited;
  };
  // The stretch holding the current position decides, less 0.1 at its ends: from 1.0 a target of
  // 5.0 stops at 1.9, from 4.0 a target of 2.5 stops at 3.1. A target within the stretch is still
  // rounded, 1.234 to 1.23. A current position of 9.0, past the last boundary, is limited to 7.9,
  // and an empty list limits nothing.
  const std::vector<SCase> cases{
      {{-2, 2, 3, 8}, 1.0, 5.0, 1.9},    {{-2, 2, 3, 8}, 4.0, 2.5, 3.1},  {{-2, 2, 3, 8}, 1.0, 1.04, 1.04},
      {{-2, 2, 3, 8}, 1.0, -3.0, -1.9},  {{-2, 2, 3, 8}, 4.0, 7.0, 7.0},  {{-2, 2, 3, 8}, 1.0, 1.234, 1.23},
      {{-2, 2, 3, 8}, 9.0, 10.0, 7.9},   {{-2, 2, 3}, 3.0, 4.0, 2.9},     {{}, 1.0, 5.0, 5.0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.current * 100 + c.target);
    publishList(PARI::VYX_NEEDLE_BAR_BARRIER, c.barrier);
    double target = c.target;
    SWC::limitToBarrier(c.current, target);
    EXPECT_NEAR(target, c.limited, 1e-9);
  }
}

TEST_F(SwcNeedleBarRangeFit, WithoutABarrierTheTargetIsNotEvenRounded) {
  double target = 1.234;
  // No barrier has been published here, so the rounding to two decimals seen above is skipped as
  // well.
  SWC::limitToBarrier(0.0, target);
  EXPECT_DOUBLE_EQ(target, 1.234);
}

TEST_F(SwcNeedleBarRangeFit, AdjustingFitsTheValueAndReportsItTracedBeforeAndAfter) {
  publishList(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, {0, 4, 6, 10});
  // The main drive is not running, so the ranges must not be marked as fitted.
  EXPECT_CALL(controller, setNeedleBarRangeFitted).Times(0);
  double value = -1.0;
  bool adjusted = false;
  lines.clear();
  // Unlike fitIntoAllowedRanges, this answers true for a value that was outside but has been moved
  // in: -1 becomes 0 + 0.5.
  EXPECT_TRUE(fit(value, true, adjusted));
  EXPECT_TRUE(adjusted);
  EXPECT_DOUBLE_EQ(value, 0.5);
  EXPECT_EQ(takeLines(), (std::vector<std::string>{
                             "SWC/Info/Default> CSwcCoordDistributor::fitToNeedleBarRanges()     Vor Anpassung   aValue = -1",
                             "SWC/Info/Default> CSwcCoordDistributor::fitToNeedleBarRanges()     Nach Anpassung  aValue = 0.5"}));
  value = 2.0;
  EXPECT_TRUE(fit(value, true, adjusted));
  // The flag was still true from the first fit, so this shows that it is written back to false.
  EXPECT_FALSE(adjusted);
  EXPECT_DOUBLE_EQ(value, 2.0);
}

TEST_F(SwcNeedleBarRangeFit, WithAdjustingOffTheValueStaysAndAdjustedIsNotWritten) {
  publishList(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, {0, 4, 6, 10});
  EXPECT_CALL(controller, getRestrictedRangeXTolerance).Times(0);
  for (const double start : {5.0, 2.0}) {
    double value = start;
    // The flag starts as true so that a call that cleared it would be noticed.
    bool adjusted = true;
    EXPECT_EQ(fit(value, false, adjusted), start == 2.0);
    EXPECT_TRUE(adjusted) << "left as it came";
    EXPECT_DOUBLE_EQ(value, start);
  }
}

TEST_F(SwcNeedleBarRangeFit, WithoutAllowedRangesNothingIsFittedOrLimited) {
  publishList(PARI::VYX_NEEDLE_BAR_BARRIER, {-2, 2});
  EXPECT_CALL(controller, isNeedleBarRangeFitted).Times(0);
  // The first pass has no range parameter at all, the second an empty list; both must behave
  // alike. The barrier of -2 to 2 would otherwise have pulled 5.0 down.
  for (const bool published : {false, true}) {
    if (published) publishList(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, {});
    double value = 5.0;
    bool adjusted = false;
    EXPECT_FALSE(fit(value, true, adjusted));
    EXPECT_FALSE(adjusted);
    EXPECT_DOUBLE_EQ(value, 5.0);
  }
}

TEST_F(SwcNeedleBarRangeFit, ARunningMainDriveMarksTheRangesFittedAndTheBarrierThenLimitsFromTheActualPosition) {
  publishList(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, {-4.5, 4.5});
  publishList(PARI::VYX_NEEDLE_BAR_BARRIER, {-4.5, 2, 3, 4.5});
  needleStandsAt(4.0F);
  ON_CALL(controller, isMainDriveRunning()).WillByDefault(Return(true));
  bool fitted = false;
  // The two mock actions share one variable, so a mark set during a fit is already seen when the
  // same fit asks for it. That is why the first call below is limited by the barrier.
  ON_CALL(controller, setNeedleBarRangeFitted).WillByDefault([&](bool value) { fitted = value; });
  ON_CALL(controller, isNeedleBarRangeFitted()).WillByDefault([&] { return fitted; });
  double value = 2.5;
  bool adjusted = true;
  EXPECT_TRUE(fit(value, true, adjusted));
  EXPECT_FALSE(adjusted) << "inside the allowed range; only the barrier moved it";
  EXPECT_NEAR(value, 3.1, 1e-9) << "kept in the stretch 3 ... 4.5 where the needle stands";
  EXPECT_TRUE(fitted);

  // The needle still stands at 4.0 and the barrier is still published. With the mark cleared and
  // the drive stopped, nothing sets it again, and 2.5 stays in the gap between 2 and 3.
  fitted = false;
  ON_CALL(controller, isMainDriveRunning()).WillByDefault(Return(false));
  value = 2.5;
  EXPECT_TRUE(fit(value, true, adjusted));
  EXPECT_DOUBLE_EQ(value, 2.5) << "no barrier while the ranges are not fitted";
}

}  // namespace
}  // namespace swc_needle_bar_range_fit_test
