// The needle position X handler on virtual time with the test stepper: the
// configuration and its first state, moves in mm and in steps, calibration
// behind the window, merging, the current switched off and on, the ramp near
// the ends, the strategy named by parameter 336, the window chosen by the
// presser-foot position (parameter 313) and the window's minimum time from
// the traversing range.
#include "axes/npxom2/npx_handler.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "axes/npxom2/npx_fixture.h"
#include "axes/npxom2/npxom2_statics.h"
#include "parameters/pari/param_ids.h"

namespace npx_handler_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// Sends requests from the observer's thread and reads the handler's target and position, the
// strategy and steps given to the stepper, and the published states. A motion ends only when the
// test calls endSwing(), and the handler then needs its settling time on the virtual clock.
class NpxHandler : public vyxtest::NpxHandlerRuntime {
 protected:
  // The captured lines of the source "NPXOM2", without their head.
  Texts npxLines() {
    Texts out;
    for (const std::string& line : lines().lines()) {
      // rfind with start 0 can match only at the very beginning, so a line that mentions the
      // source further on is not taken.
      if (line.rfind("NPXOM2/", 0) == 0) out.push_back(line);
    }
    return out;
  }
  // The tests check the outcome directly after this call, so they rely on the handler having taken
  // the request by the time it returns.
  void sendMm(float mm, std::int32_t behavior) {
    onNpxSide([&](auto& r) { (void)r.mm.send(mm, behavior); });
  }
  void sendSteps(std::int32_t steps, std::int32_t behavior) {
    onNpxSide([&](auto& r) { (void)r.steps.send(steps, behavior); });
  }
};

// ---------------------------------------------------------------- configuration

TEST_F(NpxHandler, TheConfigurationSortsTheEntriesSelectsTheThinnestAndPublishesAnUnknownPosition) {
  ASSERT_TRUE(makeNpxHandler());
  const auto last = NPXI::CMsgNPXStateChanged::getLastMessage();
  ASSERT_FALSE(last.isNull());
  // The position is unknown until a calibration, but the same state already carries the ranges and
  // the mapping. That is why moves in mm can be converted before the needle has ever been
  // calibrated.
  EXPECT_FALSE(last->PositionSteps);
  EXPECT_EQ(last->MinSteps, -50);
  EXPECT_EQ(last->MaxSteps, 50);
  EXPECT_FLOAT_EQ(last->MinMm, -5.0F);
  EXPECT_FLOAT_EQ(last->MaxMm, 5.0F);
  EXPECT_EQ(last->MappingStepOrg, 0);
  EXPECT_FLOAT_EQ(last->MappingMmOrg, 0.0F);
  Texts windows;
  std::string watched;
  onNpx([&] {
    for (const auto* entry : npxHandler->thicknessEntries) windows.push_back(entry->getUMSWindow());
    ASSERT_NE(npxHandler->getTrigger(), nullptr);
    watched = npxHandler->getTrigger()->getWindowName();
    // The range from -50 to 50 spans 100 steps and the calibration run 120, and the longer of the
    // two counts.
    EXPECT_EQ(npxHandler->getMaxStroke(), 120) << "the calibration run is longer than the range";
  });
  // The fixture stores the entries as thick, enable, medium. Sorted by thickness, the first is the
  // one selected at the start.
  EXPECT_EQ(windows, (Texts{"NPX_Enable", "NPX_Medium", "NPX_Thick"}));
  EXPECT_EQ(selectedWindow(), "NPX_Enable");
  EXPECT_EQ(watched, "NPX_Enable");
  EXPECT_EQ(npxObserver->states.take(), Texts{"-"});
}

// Each failing case spoils one thing. The calculator is made even when a strategy or an entry is
// wrong, but the trigger and the first state appear only after a full success.
TEST_F(NpxHandler, TheConfigurationNeedsItsObjectThreeStrategiesAndAThicknessEntry) {
  enum EEntries { eStandard, eNone, eNoNumber };
  struct SCase {
    const char* what;
    const char* dropped;  // a strategy left out, or none
    bool withObject;
    EEntries entries;
    bool read;
    bool built;  // the executor and the time table were made
  };
  const std::array kCases{SCase{"all there", nullptr, true, eStandard, true, true},
                          SCase{"no ReduceSwing: it is optional", "ReduceSwing", true, eStandard, true, true},
                          SCase{"no Default", "Default", true, eStandard, false, true},
                          SCase{"no Calibrate", "Calibrate", true, eStandard, false, true},
                          SCase{"no CurrentOff", "CurrentOff", true, eStandard, false, true},
                          SCase{"no thickness entry", nullptr, true, eNone, false, true},
                          SCase{"a thickness that is no number", nullptr, true, eNoNumber, false, true},
                          SCase{"no stored object", nullptr, false, eStandard, false, false}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The last state is kept outside the handler. Without this, a failing case would still find
    // the state published by the case before it.
    MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::forget();
    if (!c.withObject) {
      setNpxConfiguration(nullptr);
    } else {
      // The lambda is stored and runs later, inside makeNpxHandler(), so it gets its own copies of
      // the name and of the entry kind.
      const std::string dropped = c.dropped == nullptr ? "" : c.dropped;
      const EEntries entries = c.entries;
      setNpxConfiguration([dropped, entries](NPXOM2::CNPXHandler& h) {
        standardNpxConfiguration(h);
        if (entries == eNone) h.deleteThicknessEntries();
        // Index 1 is "NPX_Enable" here, because the entries are still in stored order. NaN
        // compares false with everything, so such an entry could not be sorted or matched to a
        // thickness.
        if (entries == eNoNumber) h.thicknessEntries[1]->FabricThicknessMin = std::nanf("");
        if (dropped.empty()) return;
        // Leaves one strategy out by rebuilding the list: the others are collected here, the
        // handler's list is cleared, and they are added back in their old order.
        IOPI::CStepperRampStrategyRoot kept;
        for (const auto& child : h.getStrategies().getChildren()) {
          if (child->getStrategyName() != dropped) kept.addChild(child);
        }
        h.getStrategies().clear();
        for (const auto& child : kept.getChildren()) h.getStrategies().addChild(child);
      });
    }
    EXPECT_EQ(makeNpxHandler(), c.read);
    EXPECT_EQ(NPXI::CMsgNPXStateChanged::getLastMessage().isNull(), !c.read) << "published only when read";
    onNpx([&] {
      EXPECT_EQ(npxHandler->getCalculator() != nullptr, c.built);
      EXPECT_EQ(npxHandler->getTrigger() != nullptr, c.read) << "a window only when read";
      // The handler is destroyed on its own thread before the next one is made. Otherwise
      // makeNpxHandler() would build the new handler while the old one still exists, since the
      // pointer is replaced only after the construction.
      npxHandler.reset();
    });
  }
}

// The read has failed, so there is no executor, table or trigger. The requests still arrive, and
// each must end without a motion and without a state.
TEST_F(NpxHandler, AnUnconfiguredHandlerTakesRequestsWithoutMovingOrBreaking) {
  setNpxConfiguration(nullptr);
  ASSERT_FALSE(makeNpxHandler());
  enterWindow("NPX_Enable", 50000);
  sendSteps(10, 1);
  onNpxSide([](auto& r) {
    (void)r.calibrate.send(1);
    (void)r.current.send(1);
    (void)r.current.send(0);
    (void)r.range.send(-1.0F, 1.0F, 2.0F);
  });
  // The direct call takes the same path without a message and must also cope with the missing
  // parts.
  onNpx([this] { npxHandler->switchCurrentOff(); });
  EXPECT_EQ(needle.executions(), 0);
  EXPECT_TRUE(npxObserver->states.entries().empty());
}

// ---------------------------------------------------------------- moves

TEST_F(NpxHandler, MillimetresBecomeStepsOverThePublishedStateRoundedAwayFromZero) {
  // The halves 12.5 and -12.5 become 13 and -13, -49.6 becomes -50 and 0.4 becomes 0. 7 mm gives
  // 70 although the range ends at step 50.
  struct SCase {
    float mm;
    std::int32_t steps;
  };
  // 10 steps per mm; a position in mm is not held within the range.
  constexpr std::array kCases{SCase{1.25F, 13}, SCase{-1.25F, -13}, SCase{0.04F, 0},
                              SCase{-4.96F, -50}, SCase{7.0F, 70},  SCase{2.0F, 20}};
  ASSERT_TRUE(makeNpxHandler());
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.mm);
    sendMm(c.mm, 1);
    // No motion is ended within the loop, so the target follows the request itself and not the end
    // of a move.
    EXPECT_EQ(npxHandler->getTarget(), c.steps);
  }
}

TEST_F(NpxHandler, AMoveInMmBeforeAnyStateIsIgnored) {
  ASSERT_TRUE(makeNpxHandler());
  // Reading the configuration has just published a state. Dropping it takes away the mapping that
  // a move in mm is converted with.
  MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::forget();
  enterWindow("NPX_Enable", 50000);
  sendMm(2.0F, 1);
  EXPECT_EQ(npxHandler->getTarget(), 0);
  EXPECT_EQ(needle.executions(), 0);
  EXPECT_TRUE(npxLines().empty()) << "no mapping yet is no fault";
}

// With both bounds at -5 mm the range has no width, so steps per mm cannot be formed. Unlike a
// missing state, this is traced as a warning, and the target stays at 0.
TEST_F(NpxHandler, AnEmptyMmRangeMapsNoMoveAndSaysSo) {
  setNpxConfiguration([](NPXOM2::CNPXHandler& h) {
    standardNpxConfiguration(h);
    h.LogicalUnitRangeMax = h.LogicalUnitRangeMin;
  });
  ASSERT_TRUE(makeNpxHandler());
  sendMm(2.0F, 1);
  EXPECT_EQ(npxHandler->getTarget(), 0);
  EXPECT_EQ(needle.executions(), 0);
  EXPECT_EQ(npxLines(), Texts{"NPXOM2/Warning/Default> NPX: 2.000000 mm maps to no step"});
  onNpxSide([](auto& r) { (void)r.range.send(-1.0F, 1.0F, 2.0F); });
  EXPECT_TRUE(drive().minTimes.take().empty()) << "the range maps to nothing either";
}

TEST_F(NpxHandler, CalibrationWaitsForTheWindowAndEndsAtTheTarget) {
  ASSERT_TRUE(makeNpxHandler());
  // The shaft is put outside the window first, so that the move to 10 has to wait in the queue.
  leaveWindow("NPX_Enable");
  sendSteps(10, 0);
  EXPECT_EQ(needle.executions(), 0);
  // Calibrating empties the queue but keeps the target 10, which the needle goes to after the
  // calibration run.
  onNpx([this] { npxHandler->calibrate(0); });
  EXPECT_EQ(npxHandler->getPosition(), -50) << "the calibrated position at once";
  EXPECT_EQ(needle.executions(), 0) << "the waiting move is gone, the calibration waits";
  enterWindow("NPX_Enable", 50000);
  ASSERT_EQ(needle.executions(), 1);
  EXPECT_EQ(needleStrategy(), "Calibrate");
  EXPECT_EQ(needle.prepared().back().steps, -120);
  endSwing();
  // The settling time after the calibration run has to pass before the queued move back can start.
  VirtualClock::advance(10);
  ASSERT_EQ(needle.executions(), 2) << "the move back follows without another window";
  EXPECT_EQ(needleStrategy(), "Default");
  EXPECT_EQ(needle.prepared().back().steps, 60) << "from -50 to the last target 10";
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  // The "-" comes from reading the configuration. The calibration run publishes no state of its
  // own, only the move that ends at the target does.
  EXPECT_EQ(npxObserver->states.take(), (Texts{"-", "10"}));
  EXPECT_EQ(npxHandler->getPosition(), 10);
}

TEST_F(NpxHandler, CalibrationRunsAtOnceInTheWindowOrWithABehavior) {
  struct SCase {
    const char* what;
    bool inWindow;
    std::int32_t behavior;
    int executions;
  };
  // With behavior 0 a calibration needs the shaft in the window. Any place will do with behavior
  // 1.
  constexpr std::array kCases{SCase{"resting in the window", true, 0, 1}, SCase{"outside, behavior 0", false, 0, 0},
                              SCase{"outside, behavior 1", false, 1, 1}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(makeNpxHandler());
    // The stepper outlives the handlers made in this loop and its count runs on, so each case
    // compares with its own start.
    const int before = needle.executions();
    if (c.inWindow) {
      enterWindow("NPX_Enable", 50000);
    } else {
      leaveWindow("NPX_Enable");
    }
    onNpxSide([&](auto& r) { (void)r.calibrate.send(c.behavior); });
    EXPECT_EQ(needle.executions(), before + c.executions);
    // A motion still running is never reported: its executor goes now.
    onNpx([this] { npxHandler.reset(); });
    // Brings the shaft out of the window again, so that the next case does not inherit this one's
    // window.
    leaveWindow("NPX_Enable");
  }
}

// The three requests set the targets 10, -20 and 25 in turn. Only the last is still wanted when
// the window opens, so one move of 25 steps from 0 replaces three.
TEST_F(NpxHandler, ABurstOfSwingsEndsInOneMoveInsideTheWindow) {
  makeCalibratedNpxHandler();
  const int before = needle.executions();
  onNpxSide([](auto& r) {
    (void)r.mm.send(1.0F, 0);
    (void)r.mm.send(-2.0F, 0);
    (void)r.mm.send(2.5F, 0);
  });
  EXPECT_EQ(needle.executions(), before) << "waits for the window";
  enterWindow("NPX_Enable", 50000);
  EXPECT_EQ(needle.executions(), before + 1);
  EXPECT_EQ(needle.prepared().back().steps, 25);
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  EXPECT_EQ(npxObserver->states.take(), Texts{"25"}) << "one move, one state";
  EXPECT_EQ(needle.executions(), before + 1);
}

TEST_F(NpxHandler, AMoveToTheTargetIsIgnoredAndOneToThePositionOnlyWhileIdle) {
  makeCalibratedNpxHandler();
  enterWindow("NPX_Enable", 50000);
  const int before = needle.executions();
  // The calibrated needle stands at 0 with target 0, so even an open window gives this request
  // nothing to start.
  sendSteps(0, 0);
  EXPECT_EQ(needle.executions(), before) << "0 is the target already";
  sendSteps(30, 0);
  ASSERT_EQ(needle.executions(), before + 1);
  // The stepper is on its way to 30; back to 0, where the handler still
  // counts the needle, is a new target and queues behind the running move.
  sendSteps(0, 0);
  EXPECT_EQ(npxHandler->getTarget(), 0);
  // By now 0 is the target again, so this repeat adds no further move. The total of two executions
  // below depends on it.
  sendSteps(0, 0);
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  ASSERT_EQ(needle.executions(), before + 2) << "the queued move back runs";
  // The way back is measured from 30, the position reached when the first move ended, and not from
  // the position at the time of the request.
  EXPECT_EQ(needle.prepared().back().steps, -30);
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  EXPECT_EQ(npxObserver->states.take(), (Texts{"30", "0"}));
}

TEST_F(NpxHandler, ABehaviorEmptiesTheQueueAndStartsWithoutTheWindow) {
  makeCalibratedNpxHandler();
  const int before = needle.executions();
  sendSteps(20, 0);
  EXPECT_EQ(needle.executions(), before);
  // Behavior 1 does not wait for the window. The 15 steps down are counted from 0, since the
  // waiting move to 20 never ran.
  sendSteps(-15, 1);
  ASSERT_EQ(needle.executions(), before + 1) << "the waiting move is dropped";
  EXPECT_EQ(needle.prepared().back().steps, -15);
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  enterWindow("NPX_Enable", 50000);
  EXPECT_EQ(needle.executions(), before + 1) << "nothing waited for the window";
  EXPECT_EQ(npxObserver->states.take(), Texts{"-15"});
}

TEST_F(NpxHandler, AFailedCommandChangesNothingAndAMoveBackToThePositionIsThenIgnored) {
  makeCalibratedNpxHandler();
  const int before = needle.executions();
  // The stepper now refuses to start. The handler keeps the position 0 and publishes nothing, but
  // the target 20 stays as requested.
  needle.refuseExecute = true;
  sendSteps(20, 1);
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  EXPECT_EQ(npxHandler->getPosition(), 0);
  EXPECT_EQ(npxHandler->getTarget(), 20);
  EXPECT_TRUE(npxObserver->states.entries().empty());
  // The runner is idle and the needle stands at 0: a move there is nothing.
  needle.refuseExecute = false;
  // Prepared motions are counted as well as executed ones, so that a move which gets no further
  // than its preparation would be noticed.
  const std::size_t prepared = needle.prepared().size();
  sendSteps(0, 1);
  EXPECT_EQ(npxHandler->getTarget(), 0);
  EXPECT_EQ(needle.prepared().size(), prepared);
  EXPECT_EQ(needle.executions(), before);
}

TEST_F(NpxHandler, TheProbeShowsEveryMoveThatTheWindowReleased) {
  vyxtest::CTestDigitalOutput probe;
  // Starts at a value other than 0 and 1, so that the reset by the handler can be seen.
  probe.value = 7;
  // The output must be registered before the handler is made, because the handler takes it while
  // it is being set up.
  IOPI::getIOPointMGR()->registerIOPoint(NPXOM2::CNPXHandler::kProbeName, &probe);
  ASSERT_TRUE(makeNpxHandler());
  EXPECT_EQ(probe.value, 0u) << "set to 0 when taken";
  leaveWindow("NPX_Enable");
  sendSteps(20, 0);
  EXPECT_EQ(probe.value, 0u);
  enterWindow("NPX_Enable", 50000);
  EXPECT_EQ(probe.value, 1u) << "the window released the move";
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  EXPECT_EQ(probe.value, 0u);
  sendSteps(-20, 1);
  EXPECT_EQ(probe.value, 0u) << "a move without the window";
  // The probe is local to this test and is gone before TearDown() runs. The handler has to let go
  // of it first.
  onNpx([this] { npxHandler.reset(); });
  (void)IOPI::getIOPointMGR()->unregisterIOPoint(NPXOM2::CNPXHandler::kProbeName);
}

// ---------------------------------------------------------------- current

TEST_F(NpxHandler, WithTheCurrentOffMovesOnlySetTheTargetAndSwitchingOnRecalibratesToIt) {
  // Traces one full cycle: current off, requests that only move the target, current on,
  // calibration and the move to the target. Position and target therefore differ for as long as
  // the current is off.
  makeCalibratedNpxHandler();
  enterWindow("NPX_Enable", 50000);
  const int before = needle.executions();
  onNpxSide([](auto& r) { (void)r.current.send(1); });
  ASSERT_EQ(needle.executions(), before + 1) << "the current-off command runs at once";
  EXPECT_EQ(needleStrategy(), "CurrentOff");
  // The command has no distance to go. It is a motion of 0 steps that serves to run the
  // "CurrentOff" strategy, and its end still publishes the unchanged position 0.
  EXPECT_EQ(needle.prepared().back().steps, 0);
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  EXPECT_TRUE(npxHandler->isCurrentOff());
  EXPECT_EQ(npxObserver->states.take(), Texts{"0"});
  onNpxSide([](auto& r) {
    (void)r.mm.send(3.0F, 0);
    (void)r.calibrate.send(1);
  });
  EXPECT_EQ(needle.executions(), before + 1) << "nothing moves while the current is off";
  // 3 mm is step 30. The target is kept for the move after the recalibration, while the
  // calibration request sent with it leaves nothing behind.
  EXPECT_EQ(npxHandler->getTarget(), 30);
  // Another non-zero setting queues another current-off command.
  onNpxSide([](auto& r) { (void)r.current.send(7); });
  ASSERT_EQ(needle.executions(), before + 2);
  EXPECT_EQ(needleStrategy(), "CurrentOff");
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  // 0 switches the current on again, and any other value seen here switches it off. A calibration
  // follows by itself, with no request for it.
  onNpxSide([](auto& r) { (void)r.current.send(0); });
  EXPECT_FALSE(npxHandler->isCurrentOff());
  ASSERT_EQ(needle.executions(), before + 3) << "the recalibration, the shaft resting in the window";
  EXPECT_EQ(needleStrategy(), "Calibrate");
  endSwing();
  VirtualClock::advance(10);
  EXPECT_EQ(needle.prepared().back().steps, 80) << "from -50 to the target 30";
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  EXPECT_EQ(npxHandler->getPosition(), 30);
  // Current on while on: nothing.
  onNpxSide([](auto& r) { (void)r.current.send(0); });
  // The four are two current-off commands, the calibration and the move back. Switching on once
  // more adds none.
  EXPECT_EQ(needle.executions(), before + 4);
}

// ---------------------------------------------------------------- strategies

TEST_F(NpxHandler, AMoveStartingNearTheEndItHeadsForTakesTheReducedSwing) {
  // Both the start and the direction count. From -31 to -40 the needle starts below -30 and heads
  // for the lower end. From 31 to -50 it leaves the end it is near, and from 0 to 50 only its goal
  // is near an end.
  struct SCase {
    std::int32_t position;
    std::int32_t target;
    const char* strategy;
  };
  // Steps -50 to 50: within 20 steps means below -30 or above 30, strictly.
  constexpr std::array kCases{SCase{-31, -40, "ReduceSwing"}, SCase{-30, -40, "Default"},
                              SCase{-31, 0, "Default"},       SCase{31, 40, "ReduceSwing"},
                              SCase{30, 40, "Default"},       SCase{31, -50, "Default"},
                              SCase{0, 50, "Default"},        SCase{-45, -45, "Default"}};
  ASSERT_TRUE(makeNpxHandler());
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.position) + " to " + std::to_string(c.target));
    // Asks for the strategy directly, so the positions need not be reached by real moves. The
    // returned object is used only within the job on the handler's thread.
    onNpx([&] { EXPECT_EQ(npxHandler->selectRampStrategy(c.position, c.target)->getStrategyName(), c.strategy); });
  }
  // Without "ReduceSwing" every move takes the default.
  setNpxConfiguration([](NPXOM2::CNPXHandler& h) {
    standardNpxConfiguration(h);
    // The cleared list gets back only the three required strategies, which is enough for the
    // configuration to be read.
    h.getStrategies().clear();
    for (const char* name : {"Default", "Calibrate", "CurrentOff"}) h.getStrategies().addChild(vyxtest::ramp(name, 100));
  });
  onNpx([this] { npxHandler.reset(); });
  ASSERT_TRUE(makeNpxHandler());
  onNpx([&] { EXPECT_EQ(npxHandler->selectRampStrategy(-31, -40)->getStrategyName(), "Default"); });
}

// The same choice seen through real moves. Each one must end and settle before the next, because
// the strategy depends on the position where the move starts.
TEST_F(NpxHandler, AMoveFromNearAnEndRunsItsRamp) {
  makeCalibratedNpxHandler();
  enterWindow("NPX_Enable", 50000);
  sendSteps(45, 1);
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  EXPECT_EQ(needleStrategy(), "Default") << "from 0";
  sendSteps(50, 1);
  EXPECT_EQ(needleStrategy(), "ReduceSwing") << "from 45 towards the upper end";
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  sendSteps(-10, 1);
  EXPECT_EQ(needleStrategy(), "Default") << "from 50 away from it";
}

TEST_F(NpxHandler, Parameter336NamesTheDefaultStrategyAndTheTableFollowsIt) {
  ASSERT_TRUE(makeNpxHandler());
  // Lets warnings and errors through, so that the line about an unknown strategy name can be
  // captured.
  NPXOM2::getTraceSource().setLevel(TCSI::eTraceWarning);
  // Reads the time table on the handler's thread, where a parameter change also rebuilds it.
  const auto maxTime = [this](std::int32_t steps) {
    std::int32_t us = 0;
    onNpx([&] { us = npxHandler->getCalculator()->getMaxTimeUs(steps); });
    return us;
  };
  // 10 steps at 200 µs each. Until the parameter names a strategy, the table comes from
  // "ReduceSwing" and not from "Default", which would give 1000.
  EXPECT_EQ(maxTime(10), 2000) << "configured from ReduceSwing";
  struct SCase {
    const char* name;
    const char* strategy;
    std::int32_t tenStepsUs;
    Texts lines;
  };
  // The order matters, since each case starts from the strategy left by the one before. An unknown
  // name logs an error and leaves both the strategy and the table at "Slow", 10 steps at 400 µs.
  const std::vector<SCase> cases{
      {"Slow", "Slow", 4000, {}},
      {"Nowhere", "Slow", 4000, {"NPXOM2/Error/Default> NPX Strategy: Nowhere not found!"}},
      {"Slow", "Slow", 4000, {}},
      {"Default", "Default", 1000, {}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the lines of earlier cases, so that the comparison below sees only what this name
    // caused.
    clearLines();
    publishNpxParameter(PARI::VYX_NPX_STEPPER_STRATEGY, new PARI::CVariant(std::string(c.name)));
    std::string name;
    onNpx([&] { name = npxHandler->getDefaultStrategy()->getStrategyName(); });
    EXPECT_EQ(name, c.strategy);
    EXPECT_EQ(maxTime(10), c.tenStepsUs);
    EXPECT_EQ(npxLines(), c.lines);
  }
  // A parameter without a value, or of another id, changes nothing.
  publishNpxParameter(PARI::VYX_NPX_STEPPER_STRATEGY, nullptr);
  // The value would name a known strategy, so only the different id can be the reason that nothing
  // changes.
  publishNpxParameter(PARI::VYX_NPX_STEPPER_STRATEGY + 1, new PARI::CVariant(std::string("Slow")));
  std::string name;
  onNpx([&] { name = npxHandler->getDefaultStrategy()->getStrategyName(); });
  EXPECT_EQ(name, "Default");
}

// ---------------------------------------------------------------- windows

TEST_F(NpxHandler, ThePresserFootPositionChoosesTheWindow) {
  struct SCase {
    float thickness;
    const char* window;
  };
  // Entries 0-2, 2-4 and 4-8: a bound keeps the selected entry; below the
  // first takes the first; beyond the last keeps the selected one.
  constexpr std::array kCases{SCase{1.0F, "NPX_Enable"}, SCase{2.0F, "NPX_Enable"}, SCase{3.0F, "NPX_Medium"},
                              SCase{2.0F, "NPX_Medium"}, SCase{4.0F, "NPX_Medium"}, SCase{4.5F, "NPX_Thick"},
                              SCase{9.0F, "NPX_Thick"},  SCase{-1.0F, "NPX_Enable"}, SCase{9.0F, "NPX_Enable"}};
  // One handler serves all the cases, because the answer depends on the entry selected before. 2.0
  // gives "NPX_Enable" when coming from 1.0 and "NPX_Medium" when coming from 3.0, and 9.0 keeps
  // whichever window was selected last.
  ASSERT_TRUE(makeNpxHandler());
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.thickness);
    publishNpxParameter(PARI::VYX_PRESSER_FOOT_POSITION, new PARI::CVariant(c.thickness));
    EXPECT_EQ(selectedWindow(), c.window);
  }
  const Texts lines = npxLines();
  // The two lines belong to the two cases with 9.0. The value below the first entry leaves no
  // trace, because it has an entry to fall back on.
  ASSERT_EQ(lines.size(), 2u) << "each thickness beyond the entries is traced";
  EXPECT_EQ(lines[0], "NPXOM2/Warning/Default> NPX: no thickness entry reaches 9.000000, the window stays NPX_Thick");
}

TEST_F(NpxHandler, AMoveWaitsForTheWindowOfTheSelectedThickness) {
  makeCalibratedNpxHandler();
  // 5.0 lies in the entry from 4 to 8, so the window changes from "NPX_Enable" to "NPX_Thick".
  publishNpxParameter(PARI::VYX_PRESSER_FOOT_POSITION, new PARI::CVariant(5.0F));
  // The idle trigger takes the new window with its first report.
  leaveWindow("NPX_Thick");
  const int before = needle.executions();
  sendSteps(20, 0);
  // The shaft enters the window that counted before the thickness changed, and the waiting move
  // must stay where it is.
  enterWindow("NPX_Enable", 50000);
  EXPECT_EQ(needle.executions(), before) << "the thin fabric's window no longer counts";
  enterWindow("NPX_Thick", 50000);
  ASSERT_EQ(needle.executions(), before + 1);
  endSwing();
  VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
  EXPECT_EQ(npxObserver->states.take(), Texts{"20"});
}

// 2 mm is 20 steps, and one more makes 21 * 200 = 4200 µs. 40 mm would be 401 steps but is held at
// 120, which gives 24000. A stroke of 0 still asks for one step, 200 µs.
TEST_F(NpxHandler, TheTraversingRangeAsksTheWindowForTheTimeOfItsStroke) {
  struct SCase {
    float maxStroke;
    const char* minTime;
  };
  // ReduceSwing builds the table: 200 µs a step. The stroke in steps, one
  // more away from zero, at most the 120 steps of the calibration run.
  // A time equal to the one asked before asks nothing again.
  const std::array kCases{SCase{2.0F, "NPX_Enable 4200"}, SCase{0.0F, "NPX_Enable 200"},
                          SCase{-2.0F, "NPX_Enable 4200"}, SCase{40.0F, "NPX_Enable 24000"},
                          SCase{0.04F, "NPX_Enable 200"}};
  ASSERT_TRUE(makeNpxHandler());
  // Drops the times asked for while the handler was set up, so that each case sees only its own.
  drive().minTimes.take();
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.maxStroke);
    // The first two values stay the same in every case, so the differing times come from the
    // stroke alone.
    onNpxSide([&](auto& r) { (void)r.range.send(-100.0F, 100.0F, c.maxStroke); });
    EXPECT_EQ(drive().minTimes.take(), Texts{c.minTime});
  }
  // Before any state there is no mapping: nothing is asked.
  MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::forget();
  onNpxSide([&](auto& r) { (void)r.range.send(-1.0F, 1.0F, 3.0F); });
  EXPECT_TRUE(drive().minTimes.take().empty());
}

}  // namespace
}  // namespace npx_handler_test
