// The axes that position a stepper: when they can reach their actuator,
// which moves they suppress, the range that goes before the first move, how
// a target is limited, the move flag, and the limits they answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mmu/untyped_mem_pool.h"
#include "platform/oxf/virtual_clock.h"
#include "sewing/execution/swc/swc_axis_fabric_feed_x.h"
#include "sewing/execution/swc/swc_axis_fabric_feed_y.h"
#include "sewing/execution/swc/swc_axis_needle_position_x.h"
#include "sewing/execution/swc/swc_axis_needle_position_y.h"
#include "sewing/execution/swc/swc_axis_upper_feed_y.h"
#include "sewing/execution/swc/swc_axis_fixture.h"

namespace swc_positioning_axes_test {
namespace {

using namespace swcaxistest;
using SWC::CSwcLogicalAxis;

template <class TState>
TState* feedState(std::optional<std::int32_t> steps, std::optional<double> mm) {
  auto* state = new TState();
  state->WorkFeedSteps = steps;
  if constexpr (requires { state->WorkFeedMm; }) state->WorkFeedMm = mm;
  state->WorkFeedMinSteps = -60;
  state->WorkFeedMaxSteps = 80;
  state->WorkFeedMinMm = 3.0F;
  state->WorkFeedMaxMm = 4.0F;
  state->WorkFeedMappingStepOrg = 10;
  state->WorkFeedMappingMmOrg = 0.5F;
  return state;
}

class SwcPositioningAxes : public SwcAxes {
 protected:
  void SetUp() override {
    SwcAxes::SetUp();
    npx = makeAxis<SWC::CSwcAxisNeedlePositionX>();
  }
  void TearDown() override {
    onSwc([this] { npx.reset(); });
    SwcAxes::TearDown();
  }
  void attachNpx() {
    attach<CNpxMoveRecorder>();
    attach<TRangeRecorder<NPXI::CMsgNPXSetMaxTraversingRangeMm>>();
  }
  void move(CSwcLogicalAxis& axis, float value) {
    onSwc([&] { axis.doMove(value); });
  }

  std::unique_ptr<SWC::CSwcAxisNeedlePositionX> npx;
};

// ---- availability ----

TEST_F(SwcPositioningAxes, AnAxisIsAvailableExactlyWhenItsMoveMessageHasAReceiver) {
  auto ffx = makeAxis<SWC::CSwcAxisFabricFeedX>();
  auto ffy = makeAxis<SWC::CSwcAxisFabricFeedY>();
  auto ufy = makeAxis<SWC::CSwcAxisUpperFeedY>();
  auto npy = makeAxis<SWC::CSwcAxisNeedlePositionY>();
  std::vector<CSwcLogicalAxis*> axes{ffx.get(), ffy.get(), ufy.get(), npx.get(), npy.get()};
  for (CSwcLogicalAxis* axis : axes) EXPECT_FALSE(axis->isAvailable()) << axis->getName();

  // A receiver of the range message alone does not make an actuator.
  attach<TRangeRecorder<FFYI::CMsgFFYSetMaxTraversingRangeMm>>();
  EXPECT_FALSE(ffy->isAvailable());
  attach<TFeedRecorder<FFXI::CMsgFFXSetWorkFeedMm>>();
  attach<TFeedRecorder<FFYI::CMsgFFYSetWorkFeedMm>>();
  attach<TFeedRecorder<UFYI::CMsgUFYSetWorkFeedMm>>();
  attachNpx();
  for (CSwcLogicalAxis* axis : axes) {
    EXPECT_EQ(axis->isAvailable(), axis != npy.get()) << axis->getName();
  }
  onSwc([&] { ffx.reset(); ffy.reset(); ufy.reset(); npy.reset(); });
}

TEST_F(SwcPositioningAxes, AnUnreachableActuatorGetsNothingAndTheAxisSaysSoWithItsOwnText) {
  auto ffy = makeAxis<SWC::CSwcAxisFabricFeedY>();
  auto npy = makeAxis<SWC::CSwcAxisNeedlePositionY>();
  attach<TRangeRecorder<FFYI::CMsgFFYSetMaxTraversingRangeMm>>();
  lines.clear();
  move(*ffy, 2.0F);
  move(*npy, 2.0F);
  float upper = 0.0F;
  onSwc([&] { ffy->getMaxValueUpperMm(upper); });
  EXPECT_EQ(sent.entries(), std::vector<std::string>{}) << "no move, and no range before it";
  EXPECT_EQ(upper, 5.0F);
  EXPECT_EQ(takeLines(), (std::vector<std::string>{"SWC/Info/Default>  !!! no FabricFeedY available !!!",
                                                   "SWC/Info/Default>  !!! no NeedlePositionY available !!!",
                                                   "SWC/Info/Default>  !!! no FabricFeedY available !!!"}));
  float actual = 7.0F;
  EXPECT_TRUE(npy->readActualValue(actual));
  EXPECT_EQ(actual, 0.0F) << "the needle position Y never moved";
  onSwc([&] { ffy.reset(); npy.reset(); });
}

// ---- moves ----

TEST_F(SwcPositioningAxes, TheFirstMoveCarriesTheRangeFirstAndLaterMovesOnlyWhenItChanged) {
  attachNpx();
  publish(npxState(std::nullopt, -5.0F, 5.0F));
  move(*npx, 1.0F);
  move(*npx, 2.0F);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNPXSetMaxTraversingRangeMm 0 0 0",
                                                   "CMsgNPXMoveToPositionMm 1 0", "CMsgNPXMoveToPositionMm 2 0"}));
  // The range message goes at once; the move after it carries none.
  onSwc([&] { npx->setMaxTraversingRange(-2.0F, 3.0F, 4.0F, false); });
  move(*npx, 1.5F);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNPXSetMaxTraversingRangeMm -2 3 4",
                                                   "CMsgNPXMoveToPositionMm 1.5 0"}));
  // A range marked changed without being sent goes before the next move.
  npx->setMaxTraversingRangeHasChanged(true);
  move(*npx, 1.0F);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNPXSetMaxTraversingRangeMm -2 3 4",
                                                   "CMsgNPXMoveToPositionMm 1 0"}));
}

TEST_F(SwcPositioningAxes, AMoveToWhereTheActuatorStandsIsSuppressedUnlessItReportsOtherwise) {
  attachNpx();
  move(*npx, 1.0F);
  sent.take();
  move(*npx, 1.0005F);
  EXPECT_EQ(sent.take(), std::vector<std::string>{}) << "within 0.001 of the last value";
  move(*npx, 1.002F);
  EXPECT_EQ(sent.take(), std::vector<std::string>{"CMsgNPXMoveToPositionMm 1.002 0"});

  // The actuator reports 0.5 mm beside the last value (steps of 0.05 mm):
  // the same target goes out again.
  publish(npxState(30, -5.0F, 5.0F));
  move(*npx, 1.002F);
  EXPECT_EQ(sent.take(), std::vector<std::string>{"CMsgNPXMoveToPositionMm 1.002 0"});
  // A state that does not know the position changes nothing.
  publish(npxState(std::nullopt, -5.0F, 5.0F));
  move(*npx, 1.002F);
  EXPECT_EQ(sent.take(), std::vector<std::string>{});
}

TEST_F(SwcPositioningAxes, ATargetBeyondThePublishedRangeIsSentAndKeptAtTheLimit) {
  attachNpx();
  move(*npx, 7.0F);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNPXSetMaxTraversingRangeMm 0 0 0",
                                                   "CMsgNPXMoveToPositionMm 7 0"}))
      << "a range not yet published limits nothing";
  publish(npxState(std::nullopt, 3.0F, 4.5F));
  move(*npx, 7.5F);
  move(*npx, -9.0F);
  float last = 0.0F;
  npx->getLastValue(last);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNPXMoveToPositionMm 4.5 0", "CMsgNPXMoveToPositionMm -3 0"}));
  EXPECT_EQ(last, -3.0F);
}

TEST_F(SwcPositioningAxes, WhileTheAxesMayNotMoveNothingIsSentAndTheLastValueStays) {
  attachNpx();
  attach<TFeedRecorder<FFYI::CMsgFFYSetWorkFeedMm>>();
  auto ffy = makeAxis<SWC::CSwcAxisFabricFeedY>();
  move(*npx, 1.0F);
  sent.take();
  ffy->setAxesMayMove(false) ;
  EXPECT_FALSE(npx->getAxesMayMove()) << "one flag for every axis";
  move(*npx, 2.0F);
  move(*ffy, 2.0F);
  float last = 0.0F;
  npx->getLastValue(last);
  EXPECT_EQ(sent.take(), std::vector<std::string>{});
  EXPECT_EQ(last, 1.0F);
  CSwcLogicalAxis::setAxesMayMove(true);
  move(*npx, 2.0F);
  EXPECT_EQ(sent.take(), std::vector<std::string>{"CMsgNPXMoveToPositionMm 2 0"});
  onSwc([&] { ffy.reset(); });
}

TEST_F(SwcPositioningAxes, TheFeedsSendTheirFeedAndReadTheirActualValueFromTheirState) {
  attach<TFeedRecorder<FFXI::CMsgFFXSetWorkFeedMm>>();
  attach<TFeedRecorder<FFYI::CMsgFFYSetWorkFeedMm>>();
  attach<TFeedRecorder<UFYI::CMsgUFYSetWorkFeedMm>>();
  auto ffx = makeAxis<SWC::CSwcAxisFabricFeedX>();
  auto ffy = makeAxis<SWC::CSwcAxisFabricFeedY>();
  auto ufy = makeAxis<SWC::CSwcAxisUpperFeedY>();
  move(*ffx, 0.5F);
  move(*ffy, 2.5F);
  move(*ufy, 1.25F);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgFFXSetWorkFeedMm 0.5", "CMsgFFYSetWorkFeedMm 2.5",
                                                   "CMsgUFYSetWorkFeedMm 1.25"}));
  float value = 0.0F;
  EXPECT_FALSE(ffy->readActualValue(value)) << "no state: the last value";
  EXPECT_EQ(value, 2.5F);

  // X converts its steps over the mapping ((14 - 10) x 1/140 + 0.5); the
  // Y feeds take "WorkFeedMm", and only while the steps are known.
  publish(feedState<FFXI::CMsgFFXWorkFeedStateChanged>(14, std::nullopt));
  publish(feedState<FFYI::CMsgFFYWorkFeedStateChanged>(3, 1.75));
  publish(feedState<UFYI::CMsgUFYWorkFeedStateChanged>(std::nullopt, 0.25));
  EXPECT_TRUE(ffx->readActualValue(value));
  EXPECT_FLOAT_EQ(value, 0.5F + 4.0F / 140.0F);
  EXPECT_TRUE(ffy->readActualValue(value));
  EXPECT_EQ(value, 1.75F);
  EXPECT_FALSE(ufy->readActualValue(value));
  EXPECT_EQ(value, 1.25F);
  onSwc([&] { ffx.reset(); ffy.reset(); ufy.reset(); });
}

// The sewing controller sends a feed a stitch, faster than the feed's own
// thread may take them when it is kept from running: only the newest feed
// counts, so a feed that finds the one before it still waiting replaces it.
// The feed's messages never pile up in the pool, and the actuator ends at
// the last feed sent.
TEST_F(SwcPositioningAxes, FeedsFasterThanTheActuatorTakesThemReplaceTheOneWaitingAndTheLastArrives) {
  attach<TFeedRecorder<FFXI::CMsgFFXSetWorkFeedMm>>();
  attach<TFeedRecorder<FFYI::CMsgFFYSetWorkFeedMm>>();
  auto ffx = makeAxis<SWC::CSwcAxisFabricFeedX>();
  auto ffy = makeAxis<SWC::CSwcAxisFabricFeedY>();
  const MMU::CUntypedMemPool& xPool = FFXI::CMsgFFXSetWorkFeedMm::getPool();
  const MMU::CUntypedMemPool& yPool = FFYI::CMsgFFYSetWorkFeedMm::getPool();
  const int feeds = 3 * std::max<int>(xPool.getCapacity(), yPool.getCapacity());
  const std::int32_t xBefore = xPool.getUsedCount();
  const std::int32_t yBefore = yPool.getUsedCount();
  std::int32_t xMost = 0;
  std::int32_t yMost = 0;
  int sentFeeds = 0;
  onSwc([&] {
    // One job: the actuator's thread gets no turn in between (cooperative
    // threads), or only now and then.
    for (; sentFeeds < feeds; ++sentFeeds) {
      // Stops short of an empty pool, which would end the process.
      if (xPool.getFreeCount() <= xPool.getLowWaterMark() || yPool.getFreeCount() <= yPool.getLowWaterMark()) break;
      const float feed = 0.002F * static_cast<float>(sentFeeds + 1);
      ffx->doMove(feed);
      ffy->doMove(-feed);
      xMost = std::max(xMost, xPool.getUsedCount() - xBefore);
      yMost = std::max(yMost, yPool.getUsedCount() - yBefore);
    }
  });
  oxf::VirtualClock::drain();
  EXPECT_EQ(sentFeeds, feeds);
  // One waits; one more may be in the actuator's hands while it does.
  EXPECT_LE(xMost, 2);
  EXPECT_LE(yMost, 2);
  const std::vector<std::string> got = sent.take();
  ASSERT_FALSE(got.empty());
  const std::string lastX = "CMsgFFXSetWorkFeedMm " + num(0.002F * static_cast<float>(feeds));
  const std::string lastY = "CMsgFFYSetWorkFeedMm " + num(-0.002F * static_cast<float>(feeds));
  std::vector<std::string> lastOfEach;
  for (auto it = got.rbegin(); it != got.rend() && lastOfEach.size() < 2; ++it) {
    const bool isX = it->rfind("CMsgFFX", 0) == 0;
    if (std::none_of(lastOfEach.begin(), lastOfEach.end(),
                     [&](const std::string& seen) { return (seen.rfind("CMsgFFX", 0) == 0) == isX; })) {
      lastOfEach.push_back(*it);
    }
  }
  EXPECT_THAT(lastOfEach, ::testing::UnorderedElementsAre(lastX, lastY));
  float value = 0.0F;
  ffy->getLastValue(value);
  EXPECT_FLOAT_EQ(value, -0.002F * static_cast<float>(feeds));
  onSwc([&] { ffx.reset(); ffy.reset(); });
}

// ---- limits ----

// Each row: an axis, whether its actuator is reachable and published a
// state, and the eight limits it answers (7 and 7.0: the output untouched).
struct SLimitCase {
  const char* axis;
  bool available;
  bool state;
  std::array<std::int32_t, 4> steps;  // max lower, max upper, min lower, min upper
  std::array<float, 4> mm;            // the same in mm
  std::size_t traced;                 // lines of the axis's message
};

TEST_F(SwcPositioningAxes, TheLimitsComeFromDefaultsTheLastStateOrStayAsTheCallerSetThem) {
  static const std::array<SLimitCase, 11> kCases{{
      {"FFX", false, false, {-48, 48, 0, 0}, {-1.08F, 1.08F, 0.0F, 0.0F}, 8},
      {"FFX", true, false, {7, 7, 7, 7}, {7.0F, 7.0F, 7.0F, 7.0F}, 0},
      {"FFX", true, true, {-80, 80, 0, 0}, {-4.0F, 4.0F, 0.0F, 0.0F}, 0},
      {"FFY", false, false, {-100, 100, 0, 0}, {-5.0F, 5.0F, -5.0F, 0.0F}, 8},
      {"FFY", true, false, {7, 7, 7, 7}, {7.0F, 7.0F, 7.0F, 7.0F}, 0},
      {"FFY", true, true, {-80, 80, 0, 0}, {-3.0F, 4.0F, 0.0F, 0.0F}, 0},
      {"UFY", false, false, {7, 7, 7, 7}, {-5.0F, 5.0F, 7.0F, 7.0F}, 8},
      {"UFY", true, true, {7, 7, 7, 7}, {-3.0F, 4.0F, 7.0F, 7.0F}, 6},
      {"NPX", false, false, {-25, 25, 0, 0}, {-4.5F, 4.5F, 0.0F, 0.0F}, 8},
      {"NPX", true, false, {7, 7, 7, 7}, {7.0F, 7.0F, 7.0F, 7.0F}, 0},
      {"NPX", true, true, {-100, 100, 0, 0}, {-3.0F, 4.5F, 0.0F, 0.0F}, 0},
  }};
  auto ffx = makeAxis<SWC::CSwcAxisFabricFeedX>();
  auto ffy = makeAxis<SWC::CSwcAxisFabricFeedY>();
  auto ufy = makeAxis<SWC::CSwcAxisUpperFeedY>();
  for (const SLimitCase& c : kCases) {
    const std::string name = c.axis;
    SCOPED_TRACE(name + (c.available ? " reachable" : " unreachable") + (c.state ? " with state" : ""));
    CSwcLogicalAxis* axis = name == "FFX" ? static_cast<CSwcLogicalAxis*>(ffx.get())
                            : name == "FFY" ? static_cast<CSwcLogicalAxis*>(ffy.get())
                            : name == "UFY" ? static_cast<CSwcLogicalAxis*>(ufy.get())
                                            : static_cast<CSwcLogicalAxis*>(npx.get());
    if (c.available && !axis->isAvailable()) {
      if (name == "FFX") attach<TFeedRecorder<FFXI::CMsgFFXSetWorkFeedMm>>();
      if (name == "FFY") attach<TFeedRecorder<FFYI::CMsgFFYSetWorkFeedMm>>();
      if (name == "UFY") attach<TFeedRecorder<UFYI::CMsgUFYSetWorkFeedMm>>();
      if (name == "NPX") attach<CNpxMoveRecorder>();
    }
    if (c.state) {
      // Feed states: steps -60 to 80, mm 3 to 4; the needle: -100 to 100
      // and a "MinMm" of 3.0, which counts negated.
      if (name == "FFX") publish(feedState<FFXI::CMsgFFXWorkFeedStateChanged>(std::nullopt, std::nullopt));
      if (name == "FFY") publish(feedState<FFYI::CMsgFFYWorkFeedStateChanged>(std::nullopt, std::nullopt));
      if (name == "UFY") publish(feedState<UFYI::CMsgUFYWorkFeedStateChanged>(std::nullopt, std::nullopt));
      if (name == "NPX") publish(npxState(std::nullopt, 3.0F, 4.5F));
    }
    std::array<std::int32_t, 4> steps{7, 7, 7, 7};
    std::array<float, 4> mm{7.0F, 7.0F, 7.0F, 7.0F};
    lines.clear();
    onSwc([&] {
      axis->getMaxValueLowerSteps(steps[0]);
      axis->getMaxValueUpperSteps(steps[1]);
      axis->getMinValueLowerSteps(steps[2]);
      axis->getMinValueUpperSteps(steps[3]);
      axis->getMaxValueLowerMm(mm[0]);
      axis->getMaxValueUpperMm(mm[1]);
      axis->getMinValueLowerMm(mm[2]);
      axis->getMinValueUpperMm(mm[3]);
    });
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(mm, c.mm);
    EXPECT_EQ(lines.lines().size(), c.traced) << "every answer without the actuator, and every base answer";
  }
  onSwc([&] { ffx.reset(); ffy.reset(); ufy.reset(); });
}

TEST_F(SwcPositioningAxes, ANegatedLimitChangesTheSignOfPositiveValuesOnly) {
  attach<CNpxMoveRecorder>();
  publish(npxState(std::nullopt, -3.0F, 4.5F));
  float lower = 0.0F;
  npx->getMaxValueLowerMm(lower);
  EXPECT_EQ(lower, -3.0F);
  publish(npxState(std::nullopt, 4.5F, 4.5F));
  npx->getMaxValueLowerMm(lower);
  EXPECT_EQ(lower, -4.5F);
}

}  // namespace
}  // namespace swc_positioning_axes_test
