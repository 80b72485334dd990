// The fabric feed Y handler on virtual time with the test stepper: the mapping
// between mm and steps, the configuration and its first state, calibration
// behind the window, feed requests and their merging, the current switched
// off and on, direct moves, strategies, the step origin from parameter 161,
// the speed limit and the window's minimum time.
#include "axes/ffyom2/ffy_handler.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "axes/ffyom2/ffy_fixture.h"
#include "axes/ffyom2/ffyom2_trace.h"

namespace ffy_handler_test {
namespace {

using oxf::VirtualClock;
using Prepared = vyxtest::CTestStepper::SPrepared;
using Texts = std::vector<std::string>;

// Drives the handler mostly through messages from the observer's thread and checks the motions
// given to the test stepper, the states the observer noted, and the speed limits and minimum times
// sent for the windows. Time and shaft are in the test's hands: enterWindow() releases a waiting
// motion, and endMotion() followed by a clock advance lets the handler go on to its next motion or
// state. Expected steps follow from the standard configuration of 2 steps per mm within -10 to 10.
// Tests that begin with makeCalibratedHandler() find the axis at step 0 and the state log emptied.
class FfyHandler : public vyxtest::FfyHandlerRuntime {};

TEST_F(FfyHandler, MillimetresMapToStepsRoundedAwayFromZeroWithinTheRangeFromTheOrigin) {
  struct SCase {
    std::int32_t balance;
    double mm;
    std::int32_t steps;
  };
  // 2.25 mm x 2 = 4.5 rounds to 5 and -4.5 to -5; 7 mm would be 14 steps and is held at 10. The
  // origin is added after that limit, so balance 3 gives 5 + 12 = 17 and balance -2 gives -10 - 8
  // = -18, both outside the range itself.
  constexpr std::array kCases{SCase{0, 2.25, 5},   SCase{0, -2.25, -5}, SCase{0, 7.0, 10},
                              SCase{0, -7.0, -10}, SCase{0, 0.2, 0},    SCase{3, 2.25, 17},
                              SCase{-2, -7.0, -18}};
  ASSERT_TRUE(makeHandler());
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.balance) + " " + std::to_string(c.mm));
    onAxis([&] {
      handler->DeviceUnitMappingOrigin = 4 * c.balance;
      double mm = c.mm;
      std::int32_t steps = 0;
      EXPECT_TRUE(handler->mmToSteps(mm, steps));
      EXPECT_EQ(steps, c.steps);
    });
  }
}

TEST_F(FfyHandler, AnEmptyMmRangeMapsNothingAndTheMmOriginReducesTheCallersValue) {
  ASSERT_TRUE(makeHandler());
  onAxis([&] {
    // The mm origin is subtracted in the caller's own variable: 2.0 becomes 0.5, and 0.5 x 2 gives
    // step 1. A caller that still needs the original mm has to keep a copy.
    handler->LogicalUnitMappingOrigin = 1.5F;
    double mm = 2.0;
    std::int32_t steps = 99;
    EXPECT_TRUE(handler->mmToSteps(mm, steps));
    EXPECT_DOUBLE_EQ(mm, 0.5);
    EXPECT_EQ(steps, 1);
    // Equal limits leave no span to scale by; the call returns false and leaves steps as it was,
    // shown by the marker 99.
    handler->LogicalUnitRangeMax = handler->LogicalUnitRangeMin;
    steps = 99;
    EXPECT_FALSE(handler->mmToSteps(mm, steps));
    EXPECT_EQ(steps, 99);
  });
}

TEST_F(FfyHandler, TheConfigurationPublishesTheMappingWithAnUnknownPosition) {
  // Has to be in the store before makeHandler(), which reads the set. The published range stays
  // -10 to 10; the origin of 12 is reported beside it, not added in.
  store.objects["FFY"] = vyxtest::parameterSet("FFY", PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, 3);
  ASSERT_TRUE(makeHandler());
  const auto last = FFYI::CMsgFFYWorkFeedStateChanged::getLastMessage();
  ASSERT_FALSE(last.isNull());
  EXPECT_FALSE(last->WorkFeedSteps);
  EXPECT_FALSE(last->WorkFeedMm);
  EXPECT_EQ(last->WorkFeedMinSteps, -10);
  EXPECT_EQ(last->WorkFeedMaxSteps, 10);
  EXPECT_FLOAT_EQ(last->WorkFeedMinMm, -5.0F);
  EXPECT_FLOAT_EQ(last->WorkFeedMaxMm, 5.0F);
  EXPECT_EQ(last->WorkFeedMappingStepOrg, 12) << "4 x parameter 161";
}

TEST_F(FfyHandler, TheConfigurationNeedsItsObjectItsSetAndThreeStrategies) {
  struct SCase {
    const char* what;
    const char* dropped;  // a strategy left out, or none
    bool withObject;
    bool withSet;
    bool read;
  };
  const std::array kCases{SCase{"all there", nullptr, true, true, true},
                          SCase{"no Forward: Default instead", "Forward", true, true, true},
                          SCase{"no Back: Default instead", "Back", true, true, true},
                          SCase{"no Default", "Default", true, true, false},
                          SCase{"no Calibrate", "Calibrate", true, true, false},
                          SCase{"no CurrentOff", "CurrentOff", true, true, false},
                          SCase{"no stored object", nullptr, false, true, false},
                          SCase{"no set", nullptr, true, false, false}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The last state is kept outside the handler, so one from the previous round would make a
    // failed configuration look published.
    MSGI::TLastMessage<FFYI::CMsgFFYWorkFeedStateChanged>::forget();
    store.configure = nullptr;
    if (c.withObject) {
      const std::string dropped = c.dropped == nullptr ? "" : c.dropped;
      // Captures the name by value, because the store keeps the function after this block's string
      // is gone.
      store.configure = [dropped](FFYOM2::CFFYHandler& h) {
        standardConfiguration(h);
        if (dropped.empty()) return;
        IOPI::CStepperRampStrategyRoot replacement;
        for (const auto& child : h.getStrategies().getChildren()) {
          if (child->getStrategyName() != dropped) replacement.addChild(child);
        }
        h.getStrategies().clear();
        for (const auto& child : replacement.getChildren()) h.getStrategies().addChild(child);
      };
    }
    if (c.withSet) {
      store.objects["FFY"] = vyxtest::parameterSet("FFY", PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, 0);
    } else {
      store.objects.erase("FFY");
    }
    EXPECT_EQ(makeHandler(), c.read);
    EXPECT_EQ(FFYI::CMsgFFYWorkFeedStateChanged::getLastMessage().isNull(), !c.read) << "published when read";
    onAxis([this] { handler.reset(); });
  }
}

TEST_F(FfyHandler, CalibrationWaitsForTheWindowAndEndsAtTheTarget) {
  ASSERT_TRUE(makeHandler());
  leaveWindow("FFY_Enable");
  onAxis([this] { handler->calibrate(false); });
  // The position is set when calibration is requested, not when it ends, so getCurrentSteps()
  // cannot tell that the motion is done.
  EXPECT_EQ(handler->getCurrentSteps(), -12) << "the calibrated position at once";
  EXPECT_EQ(stepper.executions(), 0);
  enterWindow("FFY_Enable", 50000);
  ASSERT_EQ(stepper.executions(), 1);
  EXPECT_EQ(stepperStrategy(), "Calibrate");
  EXPECT_EQ(stepper.prepared().back().steps, -30);
  endMotion();
  VirtualClock::advance(10);
  ASSERT_EQ(stepper.executions(), 2) << "the move back follows without another window";
  EXPECT_EQ(stepperStrategy(), "Default");
  EXPECT_EQ(stepper.prepared().back().steps, 12);
  endMotion();
  VirtualClock::advance(10);
  // The calibration run itself publishes no state: the first entry comes from the configuration,
  // the second after the move back to 0.
  EXPECT_EQ(observer->states.take(), (Texts{"- - org 0", "0 0.000000 org 0"}));
}

TEST_F(FfyHandler, CalibrationStartsAtOnceWhileTheShaftRestsInTheWindow) {
  ASSERT_TRUE(makeHandler());
  enterWindow("FFY_Enable", 50000);
  onAxis([this] { handler->calibrate(false); });
  EXPECT_EQ(stepper.executions(), 1);
}

TEST_F(FfyHandler, CalibrationWithoutWindowStartsAtOnce) {
  ASSERT_TRUE(makeHandler());
  leaveWindow("FFY_Enable");
  onObserver([](auto& r) { (void)r.calibrate.send(1); });
  EXPECT_EQ(stepper.executions(), 1);
  EXPECT_EQ(stepperStrategy(), "Calibrate");
}

TEST_F(FfyHandler, ABurstOfFeedsEndsInOneMoveInsideTheWindow) {
  makeCalibratedHandler();
  const int before = stepper.executions();
  onObserver([](auto& r) {
    (void)r.feed.send(1.0F);
    (void)r.feed.send(2.0F);
    (void)r.feed.send(2.5F);
  });
  EXPECT_EQ(stepper.executions(), before) << "waits for the window";
  enterWindow("FFY_Enable", 50000);
  EXPECT_EQ(stepper.executions(), before + 1);
  // The three feeds map to steps 2, 4 and 5; a later one replaces the target of the one before,
  // and the single motion goes straight from 0 to 5.
  EXPECT_EQ(stepper.prepared().back().steps, 5);
  EXPECT_EQ(stepperStrategy(), "Forward");
  endMotion();
  VirtualClock::advance(10);
  EXPECT_EQ(observer->states.take(), Texts{"5 2.500000 org 0"});
  EXPECT_EQ(stepper.executions(), before + 1) << "one move for the burst";
  // Back the other way takes the Back strategy.
  onObserver([](auto& r) { (void)r.feed.send(-1.0F); });
  // -1 mm is step -2, so the axis has to go 7 steps down from 5, and the direction picks the
  // strategy.
  EXPECT_EQ(stepper.executions(), before + 2) << "the shaft is still in the window";
  EXPECT_EQ(stepperStrategy(), "Back");
}

TEST_F(FfyHandler, AFeedThatMapsToTheTargetQueuesNothingAndSendsNoState) {
  makeCalibratedHandler();
  const int before = stepper.executions();
  // 0.2 x 2 = 0.4 rounds to step 0, which is already the target.
  onObserver([](auto& r) { (void)r.feed.send(0.2F); });
  enterWindow("FFY_Enable", 50000);
  EXPECT_EQ(stepper.executions(), before);
  EXPECT_TRUE(observer->states.entries().empty());
}

TEST_F(FfyHandler, WithTheCurrentOffRequestsOnlyMoveTheTargetAndSwitchingOnRecalibratesToIt) {
  makeCalibratedHandler();
  // The window is entered beforehand so that the recalibration at the end can start as soon as the
  // current is back.
  enterWindow("FFY_Enable", 50000);
  const int before = stepper.executions();
  onObserver([](auto& r) { (void)r.current.send(1); });
  ASSERT_EQ(stepper.executions(), before + 1) << "the current-off command runs at once";
  EXPECT_EQ(stepperStrategy(), "CurrentOff");
  EXPECT_EQ(stepper.prepared().back().steps, 0);
  endMotion();
  VirtualClock::advance(10);
  EXPECT_TRUE(handler->isCurrentOff());
  onObserver([](auto& r) {
    (void)r.feed.send(3.0F);
    (void)r.calibrate.send(0);
  });
  EXPECT_EQ(stepper.executions(), before + 1) << "nothing queued while the current is off";
  EXPECT_EQ(handler->getTargetSteps(), 6);
  onObserver([](auto& r) { (void)r.current.send(0); });
  EXPECT_FALSE(handler->isCurrentOff());
  ASSERT_EQ(stepper.executions(), before + 2);
  EXPECT_EQ(stepperStrategy(), "Calibrate");
  endMotion();
  VirtualClock::advance(10);
  // The 3 mm requested while the current was off set the target to 6; calibration puts the axis at
  // -12 again, and this one move makes up the whole distance.
  EXPECT_EQ(stepper.prepared().back().steps, 18) << "from -12 to the target 6";
  endMotion();
  VirtualClock::advance(10);
  EXPECT_EQ(handler->getCurrentSteps(), 6);
}

TEST_F(FfyHandler, ADirectMoveWithBehaviorStartsAtOnceAndOneWithoutWaitsForTheWindow) {
  makeCalibratedHandler();
  const int before = stepper.executions();
  onObserver([](auto& r) { (void)r.move.send(4, 0); });
  EXPECT_EQ(stepper.executions(), before);
  onObserver([](auto& r) { (void)r.move.send(-7, 1); });
  ASSERT_EQ(stepper.executions(), before + 1) << "the waiting move is dropped";
  EXPECT_EQ(stepper.prepared().back().steps, -7);
  EXPECT_EQ(stepperStrategy(), "Default");
  endMotion();
  VirtualClock::advance(10);
  // Entering the window would release the move to 4 if it were still waiting; the unchanged count
  // shows that the later move replaced it.
  enterWindow("FFY_Enable", 50000);
  EXPECT_EQ(stepper.executions(), before + 1);
  EXPECT_EQ(observer->states.take(), Texts{"-7 0.000000 org 0"}) << "no adjustment table: mm stays";
}

TEST_F(FfyHandler, TheAdjustmentTableGivesTheMmOfADirectMove) {
  FFYOM2::CFFYStepperAdjustment stored;
  // With rows only at -8 and 0, step -7 takes the row value -4.1 as it stands; a straight line
  // between the rows would give about -3.59.
  stored.getTable().addRow(new PDU::CStepTableRow(-8, -4.1));
  stored.getTable().addRow(new PDU::CStepTableRow(0, 0.0));
  store.objects["CFFYStepperAdjustment"] = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, stored);
  makeCalibratedHandler();
  onObserver([](auto& r) { (void)r.move.send(-7, 1); });
  endMotion();
  VirtualClock::advance(10);
  EXPECT_EQ(observer->states.take(), Texts{"-7 -4.100000 org 0"});
}

TEST_F(FfyHandler, SubMode93AndTheStrategyMessageChooseTheDefaultStrategy) {
  struct SCase {
    const char* what;
    std::function<void(vyxtest::FfyHandlerRuntime::CRequests&, MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender&)> send;
    const char* strategy;
  };
  // The cases share one handler and their order matters: the second and fourth show the return to
  // Default only because the case before them chose something else.
  const std::vector<SCase> cases{
      {"buttonhole calibration", [](auto&, auto& m) { (void)m.send(2, 93); }, "LMSCalibration"},
      {"another sub mode", [](auto&, auto& m) { (void)m.send(2, 96); }, "Default"},
      {"a strategy by name", [](auto& r, auto&) { (void)r.strategy.send("Back"); }, "Back"},
      {"an unknown name", [](auto& r, auto&) { (void)r.strategy.send("Nowhere"); }, "Default"}};
  ASSERT_TRUE(makeHandler());
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    onObserver([&](auto& r) { c.send(r, *modes); });
    std::string name;
    onAxis([&] { name = handler->getDefaultStrategy()->getStrategyName(); });
    EXPECT_EQ(name, c.strategy);
  }
}

TEST_F(FfyHandler, TheFeedDogBalanceMovesTheStepOriginAndTheAxisWithIt) {
  makeCalibratedHandler();
  enterWindow("FFY_Enable", 50000);
  const int before = stepper.executions();
  onObserver([](auto&) {});
  publishBalance(2);
  ASSERT_EQ(stepper.executions(), before + 1);
  // Balance 2 gives origin 4 x 2 = 8; the feed stays at 0 mm, so the axis moves with its origin
  // from step 0 to 8.
  EXPECT_EQ(stepper.prepared().back().steps, 8);
  endMotion();
  VirtualClock::advance(10);
  EXPECT_EQ(observer->states.take(), Texts{"8 0.000000 org 8"});
  // Another id, or 161 without a value, changes nothing.
  observer->states.take();
  onObserver([this](auto&) {
    (void)parameters->send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT + 1,
                                                                          new PARI::CVariant(5))));
    (void)parameters->send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT)));
  });
  EXPECT_EQ(stepper.executions(), before + 1);
  EXPECT_EQ(handler->DeviceUnitMappingOrigin, 8);
}

TEST_F(FfyHandler, LongStrokesLimitTheSpeedInItsWindowUntilTheyEnd) {
  ASSERT_TRUE(makeHandler());
  struct SCase {
    float lower;
    float upper;
    Texts limits;
    Texts minTimes;
  };
  // The numbers fit 1000 - 100 x (longest reach - 4 mm): a reach of 5 mm gives 900, and 30 mm
  // would give -1600, held at 0. An unchanged limit is not sent again. Below 4 mm a limit in force
  // is lifted, which shows in the drive's minimum-time log; with none in force nothing is sent, so
  // the order of the cases matters.
  const std::vector<SCase> cases{{-3.0F, 5.0F, {"FFY_SpeedLimit 900 without brake"}, {}},
                                 {-3.0F, 5.0F, {}, {}},
                                 {-2.0F, 3.0F, {}, {"FFY_SpeedLimit 0 without brake"}},
                                 {-1.0F, 1.0F, {}, {}},
                                 {-30.0F, 0.0F, {"FFY_SpeedLimit 0 without brake"}, {}}};
  drive().minTimes.take();
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.lower) + "/" + std::to_string(c.upper));
    onObserver([&](auto& r) { (void)r.range.send(c.lower, c.upper, 0.0F); });
    EXPECT_EQ(observer->limits.take(), c.limits);
    Texts minTimes;
    for (const std::string& t : drive().minTimes.take()) {
      // The same message also sets the minimum time of FFY_Enable, so only entries beginning with
      // the speed window's name are kept.
      if (t.rfind("FFY_SpeedLimit", 0) == 0) minTimes.push_back(t);
    }
    EXPECT_EQ(minTimes, c.minTimes);
  }
}

TEST_F(FfyHandler, TheTraversingRangeSetsTheWindowsMinimumTime) {
  ASSERT_TRUE(makeHandler());
  drive().minTimes.take();
  // A stroke of 2 mm is 4 steps: four steps of the Default ramp.
  onObserver([](auto& r) { (void)r.range.send(-2.0F, 2.0F, 2.0F); });
  EXPECT_EQ(drive().minTimes.take(), Texts{"FFY_Enable 4000"});
  onObserver([](auto& r) { (void)r.range.send(-2.0F, 2.0F, 0.0F); });
  EXPECT_EQ(drive().minTimes.take(), Texts{"FFY_Enable 0"});
  // 40 mm would be 80 steps, but the end is held at the range's limit; the 14 steps left take 1000
  // us each, which gives 14000.
  onObserver([](auto& r) { (void)r.range.send(-2.0F, 2.0F, 40.0F); });
  EXPECT_EQ(drive().minTimes.take(), Texts{"FFY_Enable 14000"}) << "from step -4 to the range's end 10";
  onObserver([](auto& r) { (void)r.range.send(1.0F, 1.0F, 2.0F); });
  EXPECT_EQ(drive().minTimes.take(), Texts{"FFY_Enable 0"});
}

TEST_F(FfyHandler, TheStepRemainderIsCarriedAsWrittenAndTraced) {
  store.configure = [](FFYOM2::CFFYHandler& h) {
    standardConfiguration(h);
    h.UseStepRemainder = true;
  };
  makeCalibratedHandler();
  // Raised only after the calibration and followed by clearLines(), so that the one line collected
  // below belongs to the feed.
  FFYOM2::getTraceSource().setLevel(TCSI::eTraceInfo);
  clearLines();
  onObserver([](auto& r) { (void)r.feed.send(1.3F); });
  // With the mm origin 0 the remainder of a feed cancels out.
  EXPECT_DOUBLE_EQ(handler->getStepRemainderMm(), 0.0);
  // 1.3 x 2 = 2.6 rounds to 3.
  EXPECT_EQ(handler->getTargetSteps(), 3);
  Texts lines;
  // The local vector hides the fixture's lines(), hence the this->.
  for (const std::string& line : this->lines().lines()) {
    if (line.rfind("FFYOM2/", 0) == 0) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("FFYOM2/Info/Default> FeedMm = ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" realMm = "), std::string::npos);
  EXPECT_NE(lines[0].find(" Diff = "), std::string::npos);
  // The trace source lives outside the handler, so a level left raised would carry over into later
  // tests.
  FFYOM2::getTraceSource().resetLevel();
}

}  // namespace
}  // namespace ffy_handler_test
