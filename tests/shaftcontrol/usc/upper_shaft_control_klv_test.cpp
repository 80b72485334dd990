// The stitch-regulator foot's control, path by path: sewing handed to the
// regulator by the start request's step, stops and failed run conditions
// passed on as commands, the regulator's answers matched by Id, the kickback
// inside and outside its window with its 500 ms end, the started and stopped
// notices of every drive result, the regulator's needle-stop toggle, and
// speed limits without effect. A double plays the stitch regulator.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scripts/cmdi/cmdi_registration.h"
#include "shaftcontrol/usc/upper_shaft_control_klv.h"
#include "usc_fixture.h"

namespace upper_shaft_control_klv_test {
namespace {

using oxf::VirtualClock;
using usctest::Lines;
using usctest::join;
using usctest::kInhibitLeds;
using usctest::kReadyLeds;
using usctest::kRunningLeds;


std::string leaf(const char* state) { return std::string("CUpperShaftControlKLV_") + state; }

// Fixture for the control that leaves sewing to the stitch regulator. Its runs show in the log as
// "sew" commands to the double and not as moves. Moves of its own appear only for the kickback.
class RegulatorFootControl : public usctest::UpperShaftControlRuntime {
 public:
  // Public so that the lambdas in the case tables can reach it through a reference to the fixture.
  void onRegulatorFoot(std::function<void(USC::CUpperShaftControlKLV&)> job) {
    onControl([&] { job(regulatorFoot()); });
  }

 protected:
  USC::CUpperShaftControlKLV& regulatorFoot() { return dynamic_cast<USC::CUpperShaftControlKLV&>(control()); }
  std::string state() { return regulatorFoot().getActiveLeafName(); }
  void makeStopped() {
    // Variant 2 gives this control. No speed limit is published, because sewing is started by a
    // command without a speed.
    ASSERT_NE(create(2), nullptr);
    (void)mss(0);
    ASSERT_EQ(state(), leaf("stop"));
    (void)log();
  }
  // Started by the pedal, sewing handed to the regulator.
  void makeSewing(std::int32_t request = 1) {
    // The request decides the command, 1 or 2. The pedal value 50 does not appear in it.
    makeStopped();
    (void)mss(request, 50);
    // Reached without any drive result, since the control's part is done once the command is sent.
    ASSERT_EQ(state(), leaf("speed"));
    (void)log();
  }
  // Needed at the end of each round in a loop, because makeStopped makes a new control every time.
  // The log is emptied so the release does not show up in the next comparison.
  void release() {
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
  }
};

// --- making and the first requests ---

TEST_F(RegulatorFootControl, AMadeControlAnswersSevenAndWaitsForTheFirstStop) {
  ASSERT_NE(create(2, true), nullptr);
  EXPECT_EQ(log(), join({kInhibitLeds, {"item 66 0 0", "MSS 7"}}));
  // Even a kick, which in stop would begin a kickback, is dropped here, as are both starts. The
  // single check of the log after the loop covers all five requests.
  for (const auto& [request, value] : {std::pair{1, 50U}, {2, 50U}, {6, 1U}, {3, 20U}, {8, 0U}}) {
    (void)mss(request, value);
    EXPECT_EQ(state(), leaf("Init")) << request;
  }
  EXPECT_EQ(log(), Lines{});
  (void)mss(0);
  EXPECT_EQ(log(), join({{"MSS 0"}, kReadyLeds}));
  EXPECT_EQ(state(), leaf("stop"));
}

TEST_F(RegulatorFootControl, AnAbortBeforeTheFirstStopLeavesTheControlFailedForGood) {
  ASSERT_NE(create(2), nullptr);
  (void)mss(-1);
  EXPECT_EQ(state(), leaf("MSSFailed"));
  EXPECT_TRUE(lines.has("USC/Warning/Processing> could not start MSS"));
  (void)mss(0);
  (void)mss(1, 50);
  // The stop that would otherwise finish the making comes too late after the abort, and the empty
  // log shows that neither request is answered.
  EXPECT_EQ(state(), leaf("MSSFailed"));
  EXPECT_EQ(log(), Lines{});
}

// --- sewing by the regulator ---

TEST_F(RegulatorFootControl, TheStartRequestsStepChoosesTheRegulatorsCommand) {
  // Request 1 is the first speed step and gives "sew 1", request 2 gives "sew 2". Answer, lamps
  // and condition check are the same for both.
  for (const auto& [request, command] : {std::pair{1, "sew 1"}, {2, "sew 2"}}) {
    SCOPED_TRACE(request);
    makeStopped();
    (void)mss(request, 50);
    EXPECT_EQ(log(), join({{"MSS 1"}, kRunningLeds, {"check USC_Default", "assert USC_Default", command}}));
    EXPECT_EQ(state(), leaf("speed"));
    EXPECT_EQ(regulatorFoot().isFirstSpeedStep(), request == 1);
    release();
  }
}

TEST_F(RegulatorFootControl, FailedStartConditionsOrAStopWhileWaitingEndInStopWithoutSewing) {
  struct SCase {
    const char* what;
    bool fails;
    std::function<void(RegulatorFootControl&)> act;
    // The cases differ here: failed conditions are also ignored afterwards, while a stop during
    // the wait gives only the answer.
    Lines after;
  };
  const std::vector<SCase> cases{
      {"failed conditions", true, [](RegulatorFootControl&) {}, {"MSS 0", "ignore USC_Default"}},
      {"a pedal stop", false, [](RegulatorFootControl& t) { (void)t.mss(0); }, {"MSS 0"}},
      {"a stop of the interface", false,
       [](RegulatorFootControl& t) {
         t.onRegulatorFoot([](USC::CUpperShaftControlKLV& c) { c.stopPreselected(false); });
       },
       {"MSS 0"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeStopped();
    if (c.fails) {
      partners().results["USC_Default"] = false;
    } else {
      // Holds the answer back so that the stop finds the control still waiting. In the failing
      // case the start is already over when the empty action is called.
      partners().held.insert("USC_Default");
    }
    (void)mss(1, 50);
    c.act(*this);
    EXPECT_EQ(log(), join({{"MSS 1"}, kRunningLeds, {"check USC_Default"}, c.after, kReadyLeds}));
    EXPECT_EQ(state(), leaf("stop"));
    partners().results.clear();
    partners().held.clear();
    release();
  }
}

TEST_F(RegulatorFootControl, APedalStopIsAnsweredAtOnceAndAgainWhenTheRegulatorStops) {
  makeSewing();
  (void)mss(0);
  // The pedal gets its "MSS 0" together with the command, before the regulator has stopped.
  // Entering stop then sends the second one.
  EXPECT_EQ(log(), (Lines{"sew 0", "MSS 0"}));
  EXPECT_EQ(state(), leaf("posMSS"));
  sewResult();
  EXPECT_EQ(log(), join({{"MSS 0", "ignore USC_Default"}, kReadyLeds}));
  EXPECT_EQ(state(), leaf("stop"));
}

TEST_F(RegulatorFootControl, APedalStartBeforeTheRegulatorStopsHandsSewingBackAtOnce) {
  makeSewing();
  (void)mss(0);
  (void)log();
  (void)mss(2, 50);
  // The start is answered again, but the run set is still asserted from before, since it is
  // ignored only on entering stop.
  EXPECT_EQ(log(), (Lines{"MSS 1", "sew 2"})) << "no script, no condition check";
  EXPECT_EQ(state(), leaf("speed"));
}

TEST_F(RegulatorFootControl, StopsAndFailedRunConditionsArePassedOnAsCommands) {
  struct SCase {
    const char* what;
    std::function<void(RegulatorFootControl&)> stop;
    const char* command;
  };
  const std::vector<SCase> cases{
      {"stopTop, soft taken as plain",
       [](RegulatorFootControl& t) { t.onRegulatorFoot([](USC::CUpperShaftControlKLV& c) { c.stopTop(true); }); },
       "sew 0"},
      {"stopBottom",
       [](RegulatorFootControl& t) { t.onRegulatorFoot([](USC::CUpperShaftControlKLV& c) { c.stopBottom(false); }); },
       "sew 0"},
      {"a failed run condition", [](RegulatorFootControl& t) { t.condition("KLV_Run", false); }, "sew 3"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeStopped();
    // Set before the start, so that a failure of KLV_Run counts as a failed run condition, and so
    // that this name is the one ignored in stop.
    onRegulatorFoot([](USC::CUpperShaftControlKLV& k) { k.setRunCondition("KLV_Run"); });
    (void)mss(1, 50);
    (void)log();
    c.stop(*this);
    // A failed condition has a command of its own, "sew 3", while the stops of the interface all
    // become "sew 0". The answer to the pedal comes only with the regulator's stop.
    EXPECT_EQ(log(), Lines{c.command}) << "no answer to the foot control yet, no move";
    EXPECT_EQ(state(), leaf("posSWC"));
    sewResult();
    EXPECT_EQ(log(), join({{"MSS 0", "ignore KLV_Run"}, kReadyLeds}));
    EXPECT_EQ(state(), leaf("stop"));
    release();
  }
}

TEST_F(RegulatorFootControl, OnlyTheRegulatorsStopForTheLastCommandCounts) {
  makeSewing();
  // Taken before the stop, because "sew 0" gets a new Id and replaces this one in partners.
  const std::int32_t started = partners().lastSewId;
  onRegulatorFoot([](USC::CUpperShaftControlKLV& c) { c.stopTop(false); });
  EXPECT_EQ(regulatorFoot().getAslSewId(), partners().lastSewId);
  // The result is right but the Id is old. The next call has the current Id with a wrong result,
  // and only the last has both right.
  sewResult(1, started);
  EXPECT_EQ(state(), leaf("posSWC")) << "the answer to an older command";
  sewResult(0);
  EXPECT_EQ(state(), leaf("posSWC")) << "a result other than 1";
  sewResult(1);
  EXPECT_EQ(state(), leaf("stop"));
}

TEST_F(RegulatorFootControl, AFailedRunConditionStillStopsWhenTheRegulatorNeverAnswers) {
  makeSewing();
  onRegulatorFoot([](USC::CUpperShaftControlKLV& c) { c.stopTop(false); });
  (void)log();
  // The control is already in posSWC waiting for the regulator. The failure leads straight to stop
  // there, without another "sew" command.
  condition("USC_Default", false);
  EXPECT_EQ(state(), leaf("stop"));
  EXPECT_EQ(log(), join({{"MSS 0", "ignore USC_Default"}, kReadyLeds}));
}

TEST_F(RegulatorFootControl, RequestsWithoutMeaningAndLimitsChangeNothing) {
  makeSewing();
  for (const auto& [request, value] : {std::pair{3, 80U}, {8, 0U}, {4, 0U}, {6, 1U}, {6, 0U}}) {
    (void)mss(request, value);
    EXPECT_EQ(state(), leaf("speed")) << request;
  }
  publish(308, 500);
  publish(1, 400);
  onRegulatorFoot([](USC::CUpperShaftControlKLV& c) { c.setMaxSpeed(300); });
  EXPECT_EQ(log(), Lines{});
  EXPECT_EQ(state(), leaf("speed"));
  // The request is stored as given, but the limit is the lower of 300 and the variant's maximum of
  // 0, so it comes out as 0.
  EXPECT_EQ(regulatorFoot().getMaxSpeedRequested(), 300U);
  EXPECT_EQ(regulatorFoot().getSpeedLimit(), 0U) << "lowered to the variant's maximum, 0";
}

// --- the drive's results ---

TEST_F(RegulatorFootControl, EveryDriveResultTurnsIntoTheStartedAndStoppedNotices) {
  makeSewing();
  // An Id that belongs to no move of the control. The notices below therefore show that results
  // are taken for the shaft as a whole, whoever sent the move.
  const std::int32_t regulatorsMove = 4711;
  drive(1, 0, regulatorsMove);
  EXPECT_EQ(log(), Lines{"usc 1 0"}) << "the regulator's move, not the control's";
  // Notices are given only when the shaft changes between running and stopped. A second running
  // result is no change, and the soft stop with reason 5 is not taken as a stop.
  drive(1, 0, regulatorsMove + 1);
  drive(0, 5, regulatorsMove + 1);
  EXPECT_EQ(log(), Lines{}) << "running again and a soft stop change nothing";
  // Still gives a stopped notice, which shows that the soft stop before it left the shaft counted
  // as running.
  drive(-1, 3, regulatorsMove + 2);
  EXPECT_EQ(log(), Lines{"usc 0 0"}) << "a replaced move counts as stopped";
  drive(1, 0, regulatorsMove + 3);
  drive(0, 0, regulatorsMove + 3);
  EXPECT_EQ(log(), (Lines{"usc 1 0", "usc 0 0"}));
  EXPECT_EQ(state(), leaf("speed")) << "the regulator's moves leave the state alone";
}

// --- kickback ---

TEST_F(RegulatorFootControl, AKickbackOutsideTheWindowMovesTheNeedleDownAtOnce) {
  makeStopped();
  (void)mss(6, 1);
  // Only the lamps change at first. The direction depends on where the needle is, so the move has
  // to wait for the answer of the window.
  EXPECT_EQ(log(), kInhibitLeds);
  EXPECT_EQ(state(), leaf("waitPos"));
  window(false);
  // False means the needle is outside the window, and the kick then takes it down at a speed of
  // 25.
  EXPECT_EQ(log(), Lines{"move USC_NeedleStopBottom 0 1 0 25"}) << "no condition check";
  EXPECT_EQ(state(), leaf("runKickback"));
  drive(0);
  EXPECT_EQ(log(), join({{"MSS 0"}, kReadyLeds}));
  EXPECT_EQ(state(), leaf("stop"));
}

TEST_F(RegulatorFootControl, AKickbackInsideTheWindowChecksItsConditionsAndMovesTheNeedleUp) {
  makeStopped();
  (void)mss(6, 1);
  (void)log();
  window(true);
  // Inside the window the kick goes up instead, and only this direction asks for the USC_Kickback
  // conditions.
  EXPECT_EQ(log(), (Lines{"check USC_Kickback", "move USC_NeedleStopTop 0 1 0 25"}));
  EXPECT_EQ(state(), leaf("runKickback"));
}

TEST_F(RegulatorFootControl, AFailedKickbackConditionEndsTheKickbackWithoutAMove) {
  makeStopped();
  partners().results["USC_Kickback"] = false;
  (void)mss(6, 1);
  (void)log();
  window(true);
  // The kick is answered like a stop, and no move was sent that would have to end first.
  EXPECT_EQ(log(), join({{"check USC_Kickback", "MSS 0"}, kReadyLeds}));
  EXPECT_EQ(state(), leaf("stop"));
}

TEST_F(RegulatorFootControl, AfterTheKickEndsTheMoveHasFiveHundredMilliseconds) {
  struct SCase {
    const char* what;
    bool moveEnds;
    Lines log;
  };
  const std::vector<SCase> cases{
      {"the move ends in time", true, join({{"MSS 0"}, kReadyLeds})},
      {"the time-out ends it", false, join({{"MSS 0"}, kReadyLeds, kReadyLeds})},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeStopped();
    (void)mss(6, 1);
    window(false);
    (void)mss(6, 0);
    // The end of the kick does not stop the move. It starts the 500 ms within which the move may
    // still finish.
    EXPECT_EQ(state(), leaf("waitEnd"));
    (void)log();
    // Time-outs fire on the framework's 10 ms ticks: 490 ms is surely
    // before the end, 510 ms surely after it.
    VirtualClock::advance(490);
    EXPECT_EQ(state(), leaf("waitEnd"));
    if (c.moveEnds) {
      drive(0);
    } else {
      // 490 + 20 = 510 ms, past the end of the wait, with no result from the drive.
      VirtualClock::advance(20);
    }
    EXPECT_EQ(state(), leaf("stop"));
    EXPECT_EQ(log(), c.log);
    release();
  }
}

TEST_F(RegulatorFootControl, AKickEndOutsideTheKickbackMoveAndAKickWhileSewingChangeNothing) {
  makeStopped();
  (void)mss(6, 0);
  EXPECT_EQ(state(), leaf("stop"));
  (void)mss(6, 1);
  (void)mss(6, 0);
  // The kickback goes on as if the end had not been sent: after the window's answer the control is
  // in runKickback and not in waitEnd.
  EXPECT_EQ(state(), leaf("waitPos")) << "the end before the move is dropped";
  window(false);
  EXPECT_EQ(state(), leaf("runKickback"));
  drive(0);
  (void)mss(1, 50);
  (void)log();
  (void)mss(6, 1);
  EXPECT_EQ(state(), leaf("speed"));
  EXPECT_EQ(log(), Lines{});
}

// --- the regulator's needle stop ---

TEST_F(RegulatorFootControl, TheToggleAsksForTheRegulatorsOtherNeedleStop) {
  makeStopped();
  // The qualified name picks the send of this one sender class out of the partners object, and the
  // call is made from the tester's side.
  onTester([this] { (void)partners().CMsgMSSToggleStopPositionSender::send(); });
  EXPECT_EQ(log(), Lines{"change 260 1"}) << "without a published value: the needle up";
  publishBool(260, true);
  // Given the opposite value on purpose. If 39 were read, the request would be "change 260 1"; the
  // 0 shows that the true of 260 was turned over.
  publishBool(39, false);
  onTester([this] { (void)partners().CMsgMSSToggleStopPositionSender::send(); });
  EXPECT_EQ(log(), Lines{"change 260 0"}) << "the regulator's parameter, not the sewing one";
}

// --- the action scripts ---

class RegulatorFootControlWithScripts : public RegulatorFootControl {
 protected:
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    RegulatorFootControl::SetUp();
    scripts_ = std::make_unique<usctest::CActionScripts>();
    // Written before a control is made, because the scripts are loaded at the making. The failing
    // start script and the waiting kickback script are the two the tests below depend on.
    scripts_->write({{"_action_startusc.xml", usctest::CActionScripts::failing()},
                     {"_action_stopusc.xml", usctest::CActionScripts::failing()},
                     {"_action_startkickback.xml", usctest::CActionScripts::waiting()}});
  }
  void TearDown() override {
    // The control's side is taken down first, and the script files are removed only afterwards.
    RegulatorFootControl::TearDown();
    scripts_.reset();
  }
  std::unique_ptr<usctest::CActionScripts> scripts_;
};

TEST_F(RegulatorFootControlWithScripts, AFailingStartScriptLeadsToTheConditionCheck) {
  makeStopped();
  EXPECT_FALSE(lines.has("Failed to load"));
  (void)mss(1, 50);
  VirtualClock::advance(10);
  EXPECT_EQ(state(), leaf("speed"));
  // A failing start script does not end the start here. The conditions are checked and sewing
  // begins as if it had succeeded.
  EXPECT_EQ(log(), join({{"MSS 1"}, kRunningLeds, {"check USC_Default", "assert USC_Default", "sew 1"}}));
}

TEST_F(RegulatorFootControlWithScripts, TheKickbackScriptRunsBeforeTheDirectionIsAsked) {
  makeStopped();
  (void)mss(6, 1);
  EXPECT_EQ(state(), leaf("kickback_runScript"));
  // This answer comes while the script still runs and is lost, so it has to be sent again once the
  // control is in waitPos.
  window(false);
  EXPECT_EQ(log("move"), Lines{}) << "not watching yet";
  VirtualClock::advance(100);
  EXPECT_EQ(state(), leaf("waitPos"));
  window(false);
  EXPECT_EQ(log("move"), Lines{"move USC_NeedleStopBottom 0 1 0 25"});
}

}  // namespace
}  // namespace upper_shaft_control_klv_test
