// The sewing control's statechart, path by path: starts from the pedal with
// and without the action scripts, failed conditions, speed changes, stops by
// pedal and by the sewing controller, a run condition failing under both
// settings, fading, kickback, a lost control and an abort before the first
// stop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scripts/cmdi/cmdi_registration.h"
#include "shaftcontrol/usc/upper_shaft_control_swc.h"
#include "usc_fixture.h"

namespace upper_shaft_control_swc_test {
namespace {

using oxf::VirtualClock;
using usctest::Lines;
using usctest::join;
using usctest::kInhibitLeds;
using usctest::kReadyLeds;
using usctest::kRunningLeds;

constexpr const char* kReady = "MSS 7";

// Tests start from makeStopped() or makeRunning(), which build on each other and leave an empty
// log. What they then compare is the notes of their own steps, in order.
class SewingControl : public usctest::UpperShaftControlRuntime {
 protected:
  // Throws std::bad_cast for any other variant, so it fits a control made with type 0, the default
  // of create().
  USC::CUpperShaftControlSWC& sewing() { return dynamic_cast<USC::CUpperShaftControlSWC&>(control()); }
  std::string state() { return sewing().getActiveLeafName(); }
  // Made, limits published, stopped once: in stop, the log empty.
  void makeStopped() {
    ASSERT_NE(create(), nullptr);
    // Needed for the later starts: without a published speed limit the control reaches the speed
    // state but sends no move.
    publishLimits();
    (void)mss(0);
    ASSERT_EQ(state(), "CUpperShaftControlSWC_stopZero");
    (void)log();
  }
  // Pedal pressed with the value, the conditions passed, the drive running.
  void makeRunning(std::uint32_t value = 50) {
    makeStopped();
    (void)mss(1, value);
    // The drive reports that it runs. The leaf is speed before this already; what the result adds
    // is the usc 1 0 notice, which is then emptied from the log.
    drive(1);
    ASSERT_EQ(state(), "CUpperShaftControlSWC_speed");
    (void)log();
  }
  void onSewing(std::function<void(USC::CUpperShaftControlSWC&)> job) {
    // The control is looked up inside the job, on the control thread, where the manager hands it
    // out.
    onControl([&] { job(sewing()); });
  }
};

// --- making and the first requests ---

TEST_F(SewingControl, AMadeControlIsReadyWithTheStartKeyAndWaitsInInit) {
  USC::getTraceSource().setLevel(TCSI::eTraceInfo);
  ASSERT_NE(create(0, true), nullptr);
  // The inhibit lamps appear twice, before and after the ready answer. The second argument of
  // create() keeps these notes, which are otherwise dropped.
  EXPECT_EQ(log(), join({kInhibitLeds, {"item 66 0 0", kReady}, kInhibitLeds}));
  EXPECT_EQ(state(), "CUpperShaftControlSWC_Init");
  EXPECT_TRUE(lines.has("USC/Info/Default> Start USC"));
}

TEST_F(SewingControl, InInitOnlyAStopOrAnAbortIsTaken) {
  ASSERT_NE(create(), nullptr);
  // Includes a kick and a stop without zero. They are dropped and not stored, so none of them
  // takes effect after the first stop.
  for (const auto& [state, value] : {std::pair{1, 50u}, {2, 50u}, {3, 40u}, {6, 1u}, {8, 0u}}) {
    (void)mss(state, value);
    EXPECT_EQ(log(), Lines{}) << state;
    EXPECT_EQ(this->state(), "CUpperShaftControlSWC_Init") << state;
  }
  (void)mss(0);
  // No usc 0 0 here: that notice appears in stops after the drive had reported running, which it
  // has not.
  EXPECT_EQ(log(), join({kReadyLeds, {"MSS 0"}}));
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
}

TEST_F(SewingControl, AnAbortBeforeTheFirstStopLeavesTheControlFailedForGood) {
  ASSERT_NE(create(), nullptr);
  (void)mss(-1);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_MSSFailed");
  EXPECT_TRUE(lines.has("USC/Warning/Default> could not start MSS"));
  // Neither a stop nor a start nor a kick leads out again, and none of them gets an answer.
  for (const std::int32_t request : {0, 1, 6}) {
    (void)mss(request, 1);
    EXPECT_EQ(state(), "CUpperShaftControlSWC_MSSFailed") << request;
  }
  EXPECT_EQ(log(), Lines{});
}

// --- starts ---

TEST_F(SewingControl, APedalStartChecksTheConditionsAssertsTheRunSetAndRunsAtThePedalSpeed) {
  makeStopped();
  (void)mss(1, 50);
  // The old run set is ignored first, then the lamps change, then the conditions are checked, and
  // the set is asserted before the shaft moves. With the limit at 1000 and the lowest speed at 5,
  // a pedal value of 50 gives (1000 - 5) * 50 / 100 + 5 = 502.5, cut to 502.
  EXPECT_EQ(log(), join({{"MSS 1", "ignore USC_Default"},
                         kRunningLeds,
                         {"check USC_Default", "assert USC_Default", "move - 0 1 1 502"}}));
  EXPECT_EQ(state(), "CUpperShaftControlSWC_speed");
  drive(1);
  // Running is reported on the drive's result and not with the move command.
  EXPECT_EQ(log(), Lines{"usc 1 0"});
  EXPECT_TRUE(USCI::CMsgUSCState::getLastStarted());
}

TEST_F(SewingControl, TheSecondPedalStepStartsTheSameWay) {
  makeStopped();
  (void)mss(2, 100);
  // The full pedal value gives the limit itself: (1000 - 5) * 100 / 100 + 5 = 1000.
  EXPECT_EQ(log("move"), Lines{"move - 0 1 1 1000"});
}

TEST_F(SewingControl, FailedStartConditionsStopWithoutARunCommand) {
  makeStopped();
  partners().results["USC_Default"] = false;
  (void)mss(1, 50);
  // The set is ignored on the way in and again on leaving, with no assert and no move between. As
  // nothing ran, no usc notice follows.
  EXPECT_EQ(log(), join({{"MSS 1", "ignore USC_Default"}, kRunningLeds, {"check USC_Default", "ignore USC_Default"},
                         kReadyLeds, {"MSS 0"}}));
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
}

TEST_F(SewingControl, ARunSpeedIsTheLowestOfPedalMaximumAndPresserFoot) {
  makeStopped();
  publish(1, 600);    // SEW_MAX_SPEED
  publish(307, 1000);  // SEW_SPEED_LIMIT
  // The pedal is scaled over the lowest of the speed limits, here 800 and not 1000; the maximum of
  // 600 is applied to the result afterwards.
  publish(49, 800);    // VYX_SPEED_LIMIT
  publish(352, 1000);  // VYX_PRESSER_FOOT_SPEED_MAX
  (void)log();
  (void)mss(1, 100);
  EXPECT_EQ(log("move"), Lines{"move - 0 1 1 600"}) << "(800 - 5) * 100 / 100 + 5, lowered to 600";
  // The new limit acts without a pedal message: of 800, 600 and 400 the last is now the lowest.
  publish(352, 400);
  EXPECT_EQ(log("move"), Lines{"move - 0 1 0 400"}) << "a limit change resends with no rotations";
}

TEST_F(SewingControl, WithoutAPublishedSpeedLimitTheShaftDoesNotStart) {
  ASSERT_NE(create(), nullptr);
  (void)mss(0);
  (void)log();
  (void)mss(1, 50);
  EXPECT_EQ(log("move"), Lines{});
  EXPECT_TRUE(lines.has("USC/Error/Default> No speed limit published yet: the shaft does not start"));
  // The conditions passed, so the control is in speed although the shaft stands still. The state
  // alone does not prove that a move was sent.
  EXPECT_EQ(state(), "CUpperShaftControlSWC_speed");
}

TEST_F(SewingControl, PedalChangesResendTheRunWithTheNewSpeed) {
  makeRunning(50);
  // Worked with limit 1000 and lowest speed 5: 995 * 20 / 100 + 5 = 204, and 100 gives 1000. A
  // value of 0 is no stop; it runs at the lowest speed, 5.
  for (const auto& [value, move] : {std::pair{20u, "move - 0 1 1 204"}, {100u, "move - 0 1 1 1000"}, {0u, "move - 0 1 1 5"}}) {
    (void)mss(3, value);
    EXPECT_EQ(log(), Lines{move}) << value;
  }
}

TEST_F(SewingControl, AStopRequestInCheckConditionGoesBackToStop) {
  makeStopped();
  // Holds back the check's answer, and stays in force for the second start below, which therefore
  // waits in the same state.
  partners().held.insert("USC_Default");
  (void)mss(1, 50);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_checkStartConditions");
  (void)log();
  (void)mss(0);
  // The run set is ignored although it was never asserted, because leaving the moving state does
  // so on any path.
  EXPECT_EQ(log(), join({{"ignore USC_Default"}, kReadyLeds, {"MSS 0"}}));
  (void)mss(1, 50);
  onSewing([](USC::CUpperShaftControlSWC& c) { c.stopTop(false); });
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero") << "a stop of the sewing controller too";
}

// --- stops ---

TEST_F(SewingControl, APedalStopLandsInThePreselectedWindowAndAnswersEight) {
  for (const auto& [up, window] : {std::pair{true, "USC_NeedleStopTop"}, {false, "USC_NeedleStopBottom"}}) {
    SCOPED_TRACE(window);
    makeRunning();
    // The preselected needle position: true picks the top window, false the bottom one.
    publishBool(39, up);
    (void)mss(0);
    // The request is not answered yet; until the drive reports its result the log holds the move
    // alone.
    EXPECT_EQ(log(), Lines{std::string("move ") + window + " 0 1 1 25"});
    EXPECT_EQ(state(), "CUpperShaftControlSWC_posMSS");
    drive(0);
    // A pedal stop ends in stopNoZero with answer 8, sent before the lamps. Stops by the sewing
    // controller answer 0, after the lamps.
    EXPECT_EQ(log(), join({{"ignore USC_Default", "MSS 8"}, kReadyLeds, {"usc 0 0"}}))
        << "left moving, then answered, then stop entered";
    EXPECT_EQ(state(), "CUpperShaftControlSWC_stopNoZero");
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
  }
}

TEST_F(SewingControl, APedalPressBeforeTheStopResultRunsAgain) {
  makeRunning();
  (void)mss(0);
  (void)mss(3, 20);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_speed");
  // No position was published, and the pedal stop then takes the bottom window. The press
  // afterwards runs at 995 * 20 / 100 + 5 = 204.
  EXPECT_EQ(log("move"), (Lines{"move USC_NeedleStopBottom 0 1 1 25", "move - 0 1 1 204"}));
}

TEST_F(SewingControl, StopsOfTheSewingControllerLandInTheirWindowAndAnswerZero) {
  struct SCase {
    const char* what;
    std::function<void(USC::CUpperShaftControlSWC&)> stop;
    // The preselected position. For the explicit stops it is set against the window asked for, so
    // the rows show that the call wins over the preselection.
    bool up;
    const char* move;
  };
  const std::vector<SCase> cases{
      {"top", [](USC::CUpperShaftControlSWC& c) { c.stopTop(false); }, false, "move USC_NeedleStopTop 0 1 1 25"},
      {"bottom", [](USC::CUpperShaftControlSWC& c) { c.stopBottom(false); }, true,
       "move USC_NeedleStopBottom 0 1 1 25"},
      {"preselected up", [](USC::CUpperShaftControlSWC& c) { c.stopPreselected(false); }, true,
       "move USC_NeedleStopTop 0 1 1 25"},
      {"preselected down", [](USC::CUpperShaftControlSWC& c) { c.stopPreselected(false); }, false,
       "move USC_NeedleStopBottom 0 1 1 25"},
      {"soft, taken as plain", [](USC::CUpperShaftControlSWC& c) { c.stopTop(true); }, false,
       "move USC_NeedleStopTop 0 1 1 25"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeRunning();
    publishBool(39, c.up);
    // The stop is handed over as a job because the control is to be called on its own thread.
    onSewing(c.stop);
    EXPECT_EQ(log(), Lines{c.move});
    EXPECT_EQ(state(), "CUpperShaftControlSWC_posSWC");
    drive(0);
    // The usc 0 0 notice closes the list since makeRunning() had the drive report a run.
    EXPECT_EQ(log(), join({{"ignore USC_Default"}, kReadyLeds, {"MSS 0", "usc 0 0"}}));
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
  }
}

TEST_F(SewingControl, AStopTopInStopOnlyRecordsTheWindow) {
  makeStopped();
  publishBool(39, false);
  onSewing([](USC::CUpperShaftControlSWC& c) { c.stopBottom(false); });
  // The shaft stands already, so no move is sent; the window is kept as the one to stop in.
  EXPECT_EQ(log(), Lines{});
  EXPECT_EQ(sewing().getStopWindow(), "USC_NeedleStopBottom");
  onSewing([](USC::CUpperShaftControlSWC& c) { c.stopTop(false); });
  EXPECT_EQ(sewing().getStopWindow(), "USC_NeedleStopTop");
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
}

TEST_F(SewingControl, StopWithoutZeroAndAKickbackEndChangeNothing) {
  makeRunning();
  // A kick's end with value 0 means nothing without a kickback under way, and the other two
  // requests are dropped while running.
  for (const auto& [request, value] : {std::pair{8, 0u}, {6, 0u}, {4, 0u}}) {
    (void)mss(request, value);
    EXPECT_EQ(log(), Lines{}) << request;
    EXPECT_EQ(state(), "CUpperShaftControlSWC_speed") << request;
  }
}

TEST_F(SewingControl, AControlLostWaitsForTheStopResult) {
  makeRunning();
  // The drive reports that the move was taken from this control. The run set is ignored at once,
  // but the usc notice waits until the shaft has stopped.
  drive(-1, 3);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_controlLost");
  EXPECT_EQ(log(), Lines{"ignore USC_Default"}) << "no machine-state change";
  // The newer move of somebody else ends.
  drive(0, 0, partners().lastMoveId + 1);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
  EXPECT_EQ(log(), join({kReadyLeds, {"MSS 0", "usc 0 0"}}));
}

// --- a run condition that fails ---

TEST_F(SewingControl, AFailedRunConditionLeavesThroughTheBigWindowAndTheSlowTop) {
  makeRunning();
  // The start set and the run set share this name by default, so one result has to serve both
  // meanings.
  condition("USC_Default", false);
  // With equal names the failed result is a start result: it fails the
  // conditions all the same.
  EXPECT_EQ(state(), "CUpperShaftControlSWC_posCondFailed");
  // This move is sent without touching the run set, which is ignored only when the moving state is
  // left at the end.
  EXPECT_EQ(log(), Lines{"move USCT_BigWindow 0 0 0 25"});
  condition("USC_Default", false);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_posCondFailed") << "taken and dropped";
  // The big-window move is no soft stop; a soft-stop result is injected.
  drive(0, 5);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_waitCond");
  // The wait lasts 500 ms: at 499 there is just the soft-stop notice, and one millisecond later
  // the slow move to the top follows.
  VirtualClock::advance(499);
  EXPECT_EQ(log(), Lines{"usc 0 1"});
  VirtualClock::advance(1);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_posCond");
  EXPECT_EQ(log(), Lines{"move USC_NeedleStopTop 0 0 0 55"});
  drive(0);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
  EXPECT_EQ(log(), join({{"ignore USC_Default"}, kReadyLeds, {"MSS 0", "usc 0 0"}}));
}

TEST_F(SewingControl, APlainStopResultOnTheWayOutStopsAtOnce) {
  makeRunning();
  condition("USC_Default", false);
  // Reason 0 is a plain stop, so the wait and the slow second move are skipped.
  drive(0);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
}

TEST_F(SewingControl, WithoutTheImmediateStopAFailedRunConditionStopsInTheStopWindow) {
  // Written before makeRunning() makes the control. The speeds 5, 25 and 60 are the figures the
  // other tests expect, so the last entry, 0, is what changes the path.
  store.objects["USC_UpperShaftControl"] =
      "<root>\n<USC_UpperShaftControl ID=\"1\">\n<MinMSSSpeed>5 </MinMSSSpeed>\n<PosSpeed>25 </PosSpeed>\n"
      "<FadingSpeed>60 </FadingSpeed>\n<WaitStartMs>0 </WaitStartMs>\n"
      "<StopImmediateAtConditionFailed>0 </StopImmediateAtConditionFailed>\n</USC_UpperShaftControl>\n</root>\n";
  makeRunning();
  condition("USC_Default", false);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_posSWC");
  // With no stop window recorded the top is used here, whereas a pedal stop without a published
  // position goes to the bottom.
  EXPECT_EQ(log(), Lines{"move USC_NeedleStopTop 0 1 1 25"});
  condition("USC_Default", false);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero") << "moving takes it: the stop comes at once";
}

TEST_F(SewingControl, ARunConditionOfItsOwnNameFailsTheRunToo) {
  makeStopped();
  // Set before the start, since the start ignores and asserts the run set by its name. The check
  // still uses USC_Default: the start set and the run set are separate.
  onSewing([](USC::CUpperShaftControlSWC& c) { c.setRunCondition("SEW_Run"); });
  (void)mss(1, 50);
  EXPECT_EQ(log(), join({{"MSS 1", "ignore SEW_Run"}, kRunningLeds,
                         {"check USC_Default", "assert SEW_Run", "move - 0 1 1 502"}}));
  // A pass while running changes nothing; it shows that the result is matched by name and value
  // and not by arrival alone.
  condition("SEW_Run", true);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_speed");
  condition("SEW_Run", false);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_posCondFailed");
}

// --- fading ---

TEST_F(SewingControl, FadingStartsWithoutAnAnswerAndKeepsItsSpeedWhileTheMaximumChanges) {
  makeStopped();
  onSewing([](USC::CUpperShaftControlSWC& c) { c.startFading(); });
  // No MSS 1 appears, as no request came from the pedal that would need an answer.
  EXPECT_EQ(log(), join({{"ignore USC_Default"}, kRunningLeds,
                         {"check USC_Default", "assert USC_Default", "move - 0 1 1 5"}}))
      << "the pedal's value is 0: its speed is below the fading speed";
  (void)mss(3, 100);
  // The full pedal value would give 1000, and the fading limit cuts it to 60.
  EXPECT_EQ(log(), Lines{"move - 0 1 1 60"});
  // The new maximum is kept although it has no effect yet: the lowest of 1000, 300 and 60 is still
  // 60.
  onSewing([](USC::CUpperShaftControlSWC& c) { c.setMaxSpeed(300); });
  EXPECT_EQ(log(), Lines{"move - 0 1 0 60"}) << "the limit in force stays the fading speed";
  onSewing([](USC::CUpperShaftControlSWC& c) { c.cancelFading(); });
  // With the fading limit gone, the maximum set in the meantime takes effect: the lower of 1000
  // and 300.
  EXPECT_EQ(log(), Lines{"move - 0 1 0 300"});
  EXPECT_FALSE(sewing().getFadingLimit().isFadingActive());
}

TEST_F(SewingControl, ActivatedFadingLimitsTheRunningShaft) {
  makeRunning(100);
  onSewing([](USC::CUpperShaftControlSWC& c) { c.activateFading(); });
  // Activating and cancelling each resend the run by themselves, with the pedal unchanged at 1000.
  EXPECT_EQ(log(), Lines{"move - 0 1 0 60"});
  onSewing([](USC::CUpperShaftControlSWC& c) { c.cancelFading(); });
  EXPECT_EQ(log(), Lines{"move - 0 1 0 1000"});
}

// --- kickback ---

TEST_F(SewingControl, AKickbackInsideTheWindowGoesUpWithoutAConditionCheck) {
  makeStopped();
  (void)mss(6, 1);
  // The kick first waits to learn whether the needle is inside the window. That answer decides the
  // direction and whether conditions are checked.
  EXPECT_EQ(state(), "CUpperShaftControlSWC_waitPos");
  EXPECT_EQ(log(), kRunningLeds);
  window(true);
  // Inside the window the needle goes up with no check and no assert of the kickback set.
  EXPECT_EQ(log(), join({{"move USC_NeedleStopTop 0 1 0 25"}, kRunningLeds}));
  EXPECT_EQ(state(), "CUpperShaftControlSWC_waitEnd");
  // While the foot control holds the kick a stop result does not end it.
  drive(0);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_waitEnd");
  // A kick held on ends by time: after 500 ms the control stops although no release came.
  VirtualClock::advance(500);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
  // The kickback set is ignored although this path never asserted it.
  EXPECT_EQ(log(), join({{"ignore USC_Kickback", "MSS 0"}, kReadyLeds, kReadyLeds, {"MSS 0"}}))
      << "stopped and ready twice: in the transition and on entering stop";
}

TEST_F(SewingControl, AKickbackOutsideTheWindowChecksItsConditionsAndGoesDown) {
  struct SCase {
    const char* what;
    // Decides whether the kick is held: one from the foot control has to be released, one from the
    // sewing controller has no release.
    bool byFootControl;
  };
  for (const SCase c : {SCase{"by the foot control", true}, SCase{"by the sewing controller", false}}) {
    SCOPED_TRACE(c.what);
    makeStopped();
    if (c.byFootControl) {
      (void)mss(6, 1);
    } else {
      onSewing([](USC::CUpperShaftControlSWC& control) { control.startKickback(); });
    }
    EXPECT_EQ(log(), kRunningLeds);
    window(false);
    // Outside the window the order is check, assert, move, and the needle goes down.
    EXPECT_EQ(log(), join({{"check USC_Kickback", "assert USC_Kickback", "move USC_NeedleStopBottom 0 1 0 25"},
                           kRunningLeds}));
    EXPECT_EQ(state(), "CUpperShaftControlSWC_waitEnd");
    drive(0);
    if (c.byFootControl) {
      EXPECT_EQ(state(), "CUpperShaftControlSWC_waitEnd") << "the kick is still held";
      (void)mss(6, 0);
      // The result that came while the kick was held has been used up, so a new one is needed
      // after the release.
      drive(0);
    }
    EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
    EXPECT_EQ(log(), join({{"ignore USC_Kickback"}, kReadyLeds, {"MSS 0"}}));
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
  }
}

TEST_F(SewingControl, AReleasedKickEndsTheKickbackWithTheStopResult) {
  makeStopped();
  (void)mss(6, 1);
  window(true);
  (void)mss(6, 0);
  (void)log();
  // The release came first, so this single result is enough and the 500 ms are not needed.
  drive(0);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
  EXPECT_EQ(log(), join({{"ignore USC_Kickback"}, kReadyLeds, {"MSS 0"}}));
}

TEST_F(SewingControl, AFailedKickbackConditionMovesToTheBigWindowAndStops) {
  makeStopped();
  partners().results["USC_Kickback"] = false;
  (void)mss(6, 1);
  window(false);
  // Nothing is asserted, and stop is entered right after the move is sent, without waiting for a
  // drive result.
  EXPECT_EQ(log(), join({kRunningLeds, {"check USC_Kickback", "ignore USC_Kickback", "move USCT_BigWindow 0 0 0 25"},
                         kReadyLeds, {"MSS 0"}}));
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
}

TEST_F(SewingControl, AKickbackWhileRunningIsIgnored) {
  makeRunning();
  (void)mss(6, 1);
  // Tried both ways, by the foot control and by the sewing controller: neither disturbs the run.
  onSewing([](USC::CUpperShaftControlSWC& c) { c.startKickback(); });
  EXPECT_EQ(state(), "CUpperShaftControlSWC_speed");
  EXPECT_EQ(log(), Lines{});
}

// --- the needle stop position's toggle ---

TEST_F(SewingControl, TheToggleAsksForTheOtherPositionAndTheNextStopUsesTheAnswer) {
  makeRunning();
  publishBool(39, true);
  onTester([this] { (void)partners().CMsgMSSToggleStopPositionSender::send(); });
  // The toggle is just a request to the owner of the value. The control does not switch its own
  // position.
  EXPECT_EQ(log(), Lines{"change 39 0"});
  // Until the new value is published, a stop would still use the old position.
  publishBool(39, false);  // the owner applies it
  (void)mss(0);
  EXPECT_EQ(log("move"), Lines{"move USC_NeedleStopBottom 0 1 1 25"});
}

TEST_F(SewingControl, WithoutAPublishedPositionTheToggleAsksForTheNeedleUp) {
  makeStopped();
  onTester([this] { (void)partners().CMsgMSSToggleStopPositionSender::send(); });
  // A missing position counts as down, as in the pedal stop above, so its opposite is up: 1.
  EXPECT_EQ(log(), Lines{"change 39 1"});
}

// --- the action scripts ---

class SewingControlWithScripts : public SewingControl {
 protected:
  // Runs once before the suite's first test, so the commands are known before any script is
  // loaded.
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    SewingControl::SetUp();
    scripts_ = std::make_unique<usctest::CActionScripts>();
    // The files are written before a test makes its control. The stop script fails on purpose; the
    // other two wait, which lets a test look at the control while a script runs.
    scripts_->write({{"_action_startusc.xml", usctest::CActionScripts::waiting()},
                     {"_action_stopusc.xml", usctest::CActionScripts::failing()},
                     {"_action_startkickback.xml", usctest::CActionScripts::waiting()}});
  }
  void TearDown() override {
    // The control goes first and the scripts after it, so the files are not removed under a
    // control that may still use them.
    SewingControl::TearDown();
    scripts_.reset();
  }
  std::unique_ptr<usctest::CActionScripts> scripts_;
};

TEST_F(SewingControlWithScripts, TheStartScriptRunsBeforeTheConditionCheck) {
  makeStopped();
  EXPECT_FALSE(lines.has("Failed to load"));
  (void)mss(1, 50);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_runScript");
  // A word given to log() filters what is returned, yet the whole log is emptied: the answer and
  // the lamps of this start are therefore missing from the list below.
  EXPECT_EQ(log("check"), Lines{});
  // The waiting script ends within these 100 ms, and the check, the assert and the move follow in
  // the same step.
  VirtualClock::advance(100);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_speed");
  EXPECT_EQ(log(), (Lines{"check USC_Default", "assert USC_Default", "move - 0 1 1 502"}));
}

TEST_F(SewingControlWithScripts, AFailingStopScriptChangesNothingAndAStopInTheScriptEndsIt) {
  makeStopped();
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero") << "the failing stop script ran on entering stop";
  (void)mss(1, 50);
  (void)mss(0);
  EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
  // Long enough for the start script to have ended, had it still been running.
  VirtualClock::advance(100);
  EXPECT_EQ(log("check"), Lines{}) << "the script's end no longer leads to the check";
}

TEST_F(SewingControlWithScripts, TheKickbackScriptRunsBeforeTheKickbackConditions) {
  makeStopped();
  (void)mss(6, 1);
  window(false);
  // The script belongs to the path outside the window, which is the one that checks conditions.
  EXPECT_EQ(state(), "CUpperShaftControlSWC_kbConditions_runScript");
  VirtualClock::advance(100);
  EXPECT_EQ(log("check"), Lines{"check USC_Kickback"});
  // Once the script has ended, the check passes at once and the control goes on to the end of the
  // kick without a further message.
  EXPECT_EQ(state(), "CUpperShaftControlSWC_waitEnd");
}

}  // namespace
}  // namespace upper_shaft_control_swc_test
