// The embroidery module's control, path by path: making and the first
// requests, starts with and without the action scripts, runs and speed
// changes, stops by the pedal and by the interface, the soft stop with its
// resume, sub modes, an unexpected soft-stop result, the lamps by the start
// inhibit and the speed limits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scripts/cmdi/cmdi_registration.h"
#include "shaftcontrol/usc/upper_shaft_control_emc.h"
#include "usc_fixture.h"

namespace upper_shaft_control_emc_test {
namespace {

using oxf::VirtualClock;
using usctest::Lines;
using usctest::join;
using usctest::kInhibitLeds;
using usctest::kReadyLeds;
using usctest::kRunningLeds;
using usctest::kLed5;

// The drive's reason of a soft stop and of a replaced move.
constexpr std::int32_t kSoftStop = 5;
// Comes with a drive result of -1, while the soft stop above comes with the plain stop result 0,
// so only the reason tells a soft stop from an ordinary one.
constexpr std::int32_t kReplaced = 3;

// Builds the full name that getActiveLeafName returns, so the tests can name a state by its last
// part, as in "stop" or "posSoft".
std::string leaf(const char* state) { return std::string("CUpperShaftControlEMC_") + state; }

// How many trace lines end with the text.
std::size_t countLines(vyxtest::CLineCapture& lines, const std::string& text) {
  // Matching the end of a line lets a test leave out whatever the trace puts in front of the text.
  // Callers that expect a count of one have to clear the capture between rounds of a loop.
  std::size_t found = 0;
  for (const std::string& line : lines.lines()) {
    // The length is checked first because the subtraction is unsigned: for a line shorter than the
    // text it would wrap to a huge start position, and compare would throw.
    if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++found;
  }
  return found;
}

// Fixture that brings an embroidery control into a known state. The helpers build on each other,
// from stopped to running to soft stopped, and each ends with an empty log, so a test compares
// only what its own steps cause. They return void because the ASSERT macros need that.
class EmbroideryControl : public usctest::UpperShaftControlRuntime {
 public:
  // Public because the case tables call it through a reference to this class. From inside a test,
  // which is a derived class, a protected member could not be reached that way.
  void onEmbroidery(std::function<void(USC::CUpperShaftControlEMC&)> job) {
    // Jobs write to locals of the test and the log is read right after the call, so the job must
    // have finished when onControl returns.
    onControl([&] { job(embroidery()); });
  }

 protected:
  // The cast to a reference throws std::bad_cast when the current control is of another class, so
  // a wrong variant number in create cannot go unnoticed.
  USC::CUpperShaftControlEMC& embroidery() { return dynamic_cast<USC::CUpperShaftControlEMC&>(control()); }
  std::string state() { return embroidery().getActiveLeafName(); }
  // Made, the embroidery limit published, stopped once: in stop, the log
  // empty.
  void makeStopped() {
    // Variant 1 gives the embroidery control. It starts in init and takes nothing but a stop or an
    // abort there, which is why the stop request below belongs to the making.
    ASSERT_NE(create(1), nullptr);
    // Without a limit the start sends no move at all. The 1000 is the base of the speeds expected
    // below: a pedal value of 50 gives 502, one of 20 gives 204.
    publish(308, 1000);  // EBY_SPEED_LIMIT
    (void)mss(0);
    ASSERT_EQ(state(), leaf("stop"));
    (void)log();
  }
  // Pedal at the value, the start script (when there is one) ended, the
  // conditions passed, the drive running.
  void makeRunning(std::uint32_t value = 50) {
    // A fresh control is made each time, so a test that loops has to release the old one before it
    // comes back here.
    makeStopped();
    (void)mss(1, value);
    // Gives a waiting start script time to end. Without scripts the control is already in run, and
    // the advance changes nothing.
    VirtualClock::advance(100);
    // Reporting the drive as running produces the started notice "usc 1 0". It is dropped with the
    // log below, and later stops can then produce their stopped notice.
    drive(1);
    ASSERT_EQ(state(), leaf("run"));
    (void)log();
  }
  // Running, stopped softly at the top, the drive's soft stop reported.
  void makeSoftStopped() {
    makeRunning();
    // The argument true asks for the soft variant. The control stays in posSoft until the drive
    // confirms with the soft-stop reason.
    onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.stopTop(true); });
    drive(0, kSoftStop);
    ASSERT_EQ(state(), leaf("softstop"));
    (void)log();
  }
};

// --- making and the first requests ---

TEST_F(EmbroideryControl, AMadeControlAnswersSevenAndWaitsForTheFirstStop) {
  ASSERT_NE(create(1, true), nullptr);
  EXPECT_EQ(log(), join({kInhibitLeds, {"item 66 0 0", "MSS 7"}}));
  EXPECT_EQ(state(), leaf("init"));
  // Starts, a speed change and the end of a kick are all dropped without an answer in init. They
  // are not kept for later either: after the stop the control is in stop, not running.
  for (const auto& [request, value] : {std::pair{1, 50U}, {2, 50U}, {3, 40U}, {6, 0U}}) {
    (void)mss(request, value);
    EXPECT_EQ(log(), Lines{}) << request;
    EXPECT_EQ(state(), leaf("init")) << request;
  }
  (void)mss(0);
  EXPECT_EQ(log(), join({{"MSS 0"}, kLed5}));
  EXPECT_EQ(state(), leaf("stop"));
}

TEST_F(EmbroideryControl, AnAbortBeforeTheFirstStopLeavesTheControlFailedForGood) {
  // No stop request follows the making here, so the abort reaches the control while it is still in
  // init.
  ASSERT_NE(create(1), nullptr);
  (void)mss(-1);
  EXPECT_EQ(state(), leaf("MSSFailed"));
  EXPECT_EQ(countLines(lines, "USC/Warning/Processing> could not start MSS"), 1U);
  // Neither a stop, which would normally lead out of init, nor a start or a second abort leaves
  // the failed state.
  for (const std::int32_t request : {0, 1, -1}) {
    (void)mss(request, 10);
    EXPECT_EQ(state(), leaf("MSSFailed")) << request;
  }
  // Still one line after the second abort, so the failure is handled once and not again on each
  // request.
  EXPECT_EQ(countLines(lines, "USC/Warning/Processing> could not start MSS"), 1U);
  EXPECT_EQ(log(), Lines{});
}

TEST_F(EmbroideryControl, AKickIsRefusedAndRequestsWithoutAStateAreTracedAndIgnored) {
  // The "ignored" lines looked for below are written at info level, so the level has to be raised
  // before the requests are sent.
  USC::getTraceSource().setLevel(TCSI::eTraceInfo);
  makeRunning();
  (void)mss(6, 1);
  EXPECT_EQ(log(), Lines{"MSS 0"}) << "a kick is answered at once";
  (void)mss(6, 0);
  (void)mss(8);
  EXPECT_EQ(log(), Lines{});
  EXPECT_TRUE(lines.has("USC/Info/Default> onMSSStopNozero ignored"));
  // None of these calls moves the embroidery control out of run or sends anything. Kickback,
  // fading and the other stop positions have no effect here.
  onEmbroidery([](USC::CUpperShaftControlEMC& c) {
    c.onTimerReceived();
    c.onKickbackPosition(true);
    c.stopBottom(false);
    c.stopPreselected(false);
    c.startKickback();
    c.startFading();
  });
  EXPECT_TRUE(lines.has("USC/Info/Default> onTimerReceived ignored"));
  EXPECT_TRUE(lines.has("USC/Info/Default> onKickbackPosition ignored"));
  EXPECT_EQ(log(), Lines{});
  EXPECT_EQ(state(), leaf("run"));
}

// --- starts ---

TEST_F(EmbroideryControl, AStartChecksTheConditionsAssertsTheRunSetAndRunsAtThePedalSpeed) {
  // Both start requests lead to the same run. The step they stand for makes no difference to this
  // control, only the pedal value does.
  for (const std::int32_t request : {1, 2}) {
    SCOPED_TRACE(request);
    makeStopped();
    (void)mss(request, 50);
    // The order matters: the answer and the lamps come first, then the conditions are checked, and
    // the move is sent only after they have passed. The division is in whole numbers, so 49750 /
    // 100 gives 497 and the speed is 502.
    EXPECT_EQ(log(), join({{"MSS 1"}, kRunningLeds, {"check USC_Default", "assert USC_Default", "move - 0 1 1 502"}}))
        << "(1000 - 5) * 50 / 100 + 5";
    EXPECT_EQ(state(), leaf("run"));
    // The started notice follows the drive's own report, not the sending of the move, which is why
    // it is missing from the log above.
    drive(1);
    EXPECT_EQ(log(), Lines{"usc 1 0"});
    // The next round makes a control of its own, so this one is given back first. Whatever the
    // release logs must not count towards that round.
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
  }
}

TEST_F(EmbroideryControl, FailedStartConditionsOrAStopWhileWaitingEndInStop) {
  struct SCase {
    const char* what;
    // True lets the check answer with a failure at once. False holds the answer back, so that the
    // action of the case meets a control still waiting for its conditions.
    bool fails;
    std::function<void(EmbroideryControl&)> act;
  };
  const std::vector<SCase> cases{
      {"failed conditions", true, [](EmbroideryControl&) {}},
      {"a pedal stop", false, [](EmbroideryControl& t) { (void)t.mss(0); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeStopped();
    if (c.fails) {
      partners().results["USC_Default"] = false;
    } else {
      partners().held.insert("USC_Default");
    }
    (void)mss(1, 50);
    c.act(*this);
    // Both ways out give the same log: the start is answered with "MSS 0" and the condition set is
    // ignored again, though it was never asserted as the run set.
    EXPECT_EQ(log(), join({{"MSS 1"}, kRunningLeds, {"check USC_Default", "MSS 0", "ignore USC_Default"}, kLed5}));
    EXPECT_EQ(state(), leaf("stop"));
    // The entries would otherwise carry over to the next round: a failure left in results would
    // end that start before the pedal stop is sent.
    partners().results.clear();
    partners().held.clear();
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
  }
}

TEST_F(EmbroideryControl, WithoutAPublishedLimitTheShaftDoesNotStart) {
  ASSERT_NE(create(1), nullptr);
  (void)mss(0);
  (void)log();
  (void)mss(1, 50);
  // Only the move is held back. The start itself goes through, so the state below is run even
  // though the shaft stands still.
  EXPECT_EQ(log("move"), Lines{});
  EXPECT_TRUE(lines.has("USC/Error/Default> No speed limit published yet: the shaft does not start"));
  EXPECT_EQ(state(), leaf("run"));
}

TEST_F(EmbroideryControl, TheMaximumIsTheLowestOfTheThreeLimitsPublished) {
  struct SCase {
    std::vector<std::pair<std::int32_t, std::int32_t>> published;
    std::uint32_t maximum;
  };
  // A limit that was not published is left out of the comparison and not taken as 0. With nothing
  // published the result is the special value for no limit.
  const std::vector<SCase> cases{
      {{{308, 600}, {49, 1000}, {352, 400}}, 400},
      {{{308, 600}}, 600},
      {{{49, 700}}, 700},
      {{{352, 900}, {308, 950}}, 900},
      {{}, USCI::IUpperShaftControl::kNoSpeedLimit},
  };
  ASSERT_NE(create(1), nullptr);
  for (const SCase& c : cases) {
    // Forgets the values of the round before. Otherwise the 400 published for 352 in the first
    // round would still win over the 600 of the second.
    usctest::resetLastValues();
    for (const auto& [id, value] : c.published) publish(id, value);
    std::uint32_t maximum = 0;
    onEmbroidery([&](USC::CUpperShaftControlEMC& e) { maximum = e.getMaxSpeed(); });
    EXPECT_EQ(maximum, c.maximum) << c.published.size();
  }
}

// --- running ---

TEST_F(EmbroideryControl, PedalAndLimitChangesResendTheRunOnlyWhileRunning) {
  makeRunning(50);
  (void)mss(3, 20);
  // (1000 - 5) * 20 / 100 + 5 = 204. The speed change sends the run move again, without a new
  // start or condition check.
  EXPECT_EQ(log(), Lines{"move - 0 1 1 204"});
  // The lower of 1000 and 800 now counts, and the move is sent again by the limit change alone,
  // with the pedal value 20 kept from before.
  publish(49, 800);
  EXPECT_EQ(log(), Lines{"move - 0 1 1 164"}) << "(800 - 5) * 20 / 100 + 5";
  (void)mss(0);
  // Ends the positioning move, so that the next limit arrives in stop and not while the control is
  // still in posMSS.
  drive(0);
  (void)log();
  publish(308, 500);
  EXPECT_EQ(log(), Lines{}) << "in stop a limit change does nothing";
}

TEST_F(EmbroideryControl, APedalStopLandsInTheStopWindowAndAPressBeforeItsEndRunsAgain) {
  makeRunning();
  (void)mss(0);
  EXPECT_EQ(log(), Lines{"move USC_NeedleStopTop 0 1 1 25"}) << "before any stopTop the window is the base's";
  EXPECT_EQ(state(), leaf("posMSS"));
  (void)mss(3, 20);
  // A speed change is enough to leave posMSS for run. The log below has no "MSS 1" and no
  // condition check, so this is a continuation and not a new start.
  EXPECT_EQ(state(), leaf("run"));
  EXPECT_EQ(log(), Lines{"move - 0 1 1 204"});
  (void)mss(0);
  drive(0);
  // The answer, the ignore and the lamps belong to entering stop. The stopped notice for the same
  // drive result comes after them.
  EXPECT_EQ(log(), join({{"move USC_NeedleStopTop 0 1 1 25", "MSS 0", "ignore USC_Default"}, kLed5, {"usc 0 0"}}));
  EXPECT_EQ(state(), leaf("stop"));
}

TEST_F(EmbroideryControl, AStopOfTheInterfaceOrAFailedRunConditionGoesOnceRoundToTheEmbroideryTop) {
  struct SCase {
    const char* what;
    std::function<void(EmbroideryControl&)> stop;
  };
  const std::vector<SCase> cases{
      {"stopTop (false)",
       [](EmbroideryControl& t) { t.onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.stopTop(false); }); }},
      {"a failed run condition", [](EmbroideryControl& t) { t.condition("EMB_Run", false); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeStopped();
    // Each round has a fresh control, so the name has to be set again, and before the start, so
    // that EMB_Run is the set the stop ignores at the end.
    onEmbroidery([](USC::CUpperShaftControlEMC& e) { e.setRunCondition("EMB_Run"); });
    (void)mss(1, 50);
    drive(1);
    (void)log();
    // Read before the stop, because the move to the top replaces the value in partners. The
    // control itself keeps this older Id, as checked below.
    const std::int32_t runMove = partners().lastMoveId;
    c.stop(*this);
    // The speed stays at the 502 of the run, where a pedal stop positions at 25.
    EXPECT_EQ(log(), Lines{"move EMC_NeedleStopTop 0 1 1 502"});
    EXPECT_EQ(state(), leaf("posEMC"));
    EXPECT_EQ(embroidery().getLastMoveId(), runMove) << "the move to the top is not kept as the last move";
    // The third argument gives the move the result belongs to. This Id matches the one the control
    // still holds, so it is the replaced reason that keeps the result from ending the positioning.
    drive(-1, kReplaced, runMove);
    EXPECT_EQ(state(), leaf("posEMC")) << "the replaced run changes nothing";
    drive(0);
    EXPECT_EQ(state(), leaf("stop")) << "the top move's end comes in as a later move's stop";
    EXPECT_EQ(log(), join({{"MSS 0", "ignore EMB_Run"}, kLed5, {"usc 0 0"}}));
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
  }
}

// --- the soft stop ---

TEST_F(EmbroideryControl, ASoftStopEndsSoftlyAtTheEmbroideryTopAndIsReported) {
  makeRunning();
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.stopTop(true); });
  EXPECT_EQ(log(), (Lines{"move EMC_NeedleStopTop 1 1 0 25", "ignore USC_Default", "ignore USC_Default"}))
      << "the transition's ignore, then the entry's";
  EXPECT_EQ(state(), leaf("posSoft"));
  // The soft move's Id is kept, unlike that of the plain move to the top, so the drive's soft-stop
  // result can be matched to it.
  EXPECT_EQ(embroidery().getLastMoveId(), partners().lastMoveId);
  drive(0, kSoftStop);
  EXPECT_EQ(state(), leaf("softstop"));
  // The second number is 1 for a soft stop, while a full stop is reported as "usc 0 0".
  EXPECT_EQ(log(), Lines{"usc 0 1"});
  drive(0, kSoftStop);
  EXPECT_EQ(state(), leaf("softstop")) << "a second soft-stop result is taken and dropped";
  EXPECT_EQ(log(), Lines{});
}

TEST_F(EmbroideryControl, AfterASoftStopAPedalStopPositionsInTheEmbroideryTopToo) {
  makeSoftStopped();
  (void)mss(0);
  EXPECT_EQ(state(), leaf("resumeToStop"));
  EXPECT_EQ(log(), Lines{"move EMC_NeedleStopTop 0 1 0 25"});
  // Entering resumeToStop is traced at error level, although it is the normal way from a soft stop
  // to a full one.
  EXPECT_TRUE(lines.has("USC/Error/Processing> resumeToStop"));
  drive(0);
  EXPECT_EQ(state(), leaf("stop"));
  EXPECT_EQ(log(), join({{"MSS 0", "ignore USC_Default"}, kLed5, {"usc 0 0"}}));
  (void)mss(1, 50);
  drive(1);
  (void)log();
  (void)mss(0);
  // The first stopTop put EMC_NeedleStopTop in place of the base's USC_NeedleStopTop. The name
  // survives the stop and the new start, so every later pedal stop of this control uses it.
  EXPECT_EQ(log(), Lines{"move EMC_NeedleStopTop 0 1 1 25"}) << "the stop window keeps its name";
}

TEST_F(EmbroideryControl, AStopWhileTheSoftMoveRunsGoesToTheStopWindowAtOnce) {
  makeRunning();
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.stopTop(true); });
  (void)log();
  // The soft move has not been reported as ended yet. The plain stop does not wait for that and
  // sends its own move at once.
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.stopTop(false); });
  EXPECT_EQ(state(), leaf("resumeToStop"));
  EXPECT_EQ(log(), Lines{"move EMC_NeedleStopTop 0 1 0 25"});
  drive(0, kSoftStop);
  EXPECT_EQ(state(), leaf("resumeToStop")) << "a late soft-stop result is dropped";
}

TEST_F(EmbroideryControl, AResumeWithoutAResumeScriptOnlyReleasesTheInhibit) {
  makeSoftStopped();
  // Sets the inhibit first, so that the resume has one to release. Without a script that release
  // and the lamps are all that is left to see.
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.disableStart(); });
  EXPECT_EQ(log(), join({{"inhibit 1"}, kInhibitLeds})) << "outside stop the receiver leaves the lamps";
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.resume(); });
  EXPECT_EQ(log(), join({{"inhibit 0"}, kReadyLeds}));
  EXPECT_EQ(state(), leaf("softstop"));
}

TEST_F(EmbroideryControl, ASoftStopWhileTheConditionsAreAwaitedIsDoneWhenThePass) {
  makeStopped();
  // Keeps the answer to the check back until condition is called, which leaves the control waiting
  // while the soft stop comes in.
  partners().held.insert("USC_Default");
  (void)mss(1, 50);
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.stopTop(true); });
  EXPECT_EQ(state(), leaf("waitCondSoft"));
  (void)log();
  condition("USC_Default", true);
  // The move to the top is the first move of this start, since no run move was sent. Only the
  // entry's ignore appears, because run was never left.
  EXPECT_EQ(log(), (Lines{"move EMC_NeedleStopTop 1 1 0 25", "ignore USC_Default"}));
  EXPECT_EQ(state(), leaf("posSoft"));
}

TEST_F(EmbroideryControl, AResumeWhileTheConditionsAreAwaitedStartsTheStartOver) {
  makeStopped();
  partners().held.insert("USC_Default");
  (void)mss(1, 50);
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.stopTop(true); });
  (void)log();
  // The new start checks the conditions again. With the set still held that check would wait as
  // well, and run would not be reached.
  partners().held.clear();
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.resume(); });
  // Neither "MSS 1" nor the running lamps appear again: the start is taken up at the condition
  // check.
  EXPECT_EQ(log(), join({kReadyLeds, {"check USC_Default", "assert USC_Default", "move - 0 1 1 502"}}));
  EXPECT_EQ(state(), leaf("run"));
}

// --- sub modes ---

TEST_F(EmbroideryControl, ASubModeIsEnteredAndLeftWhileSoftStopped) {
  makeSoftStopped();
  // A value other than 0 enters the sub mode and 0 leaves it, which takes effect only from
  // softstop.
  subMode(3);
  EXPECT_EQ(state(), leaf("submode"));
  EXPECT_TRUE(lines.has("USC/Error/Processing> Enter submode"));
  subMode(0);
  EXPECT_EQ(state(), leaf("softstop"));
  EXPECT_TRUE(lines.has("USC/Error/Processing> Leave submode"));
  EXPECT_EQ(log(), Lines{}) << "no move either way";
}

TEST_F(EmbroideryControl, AStopInASubModeMovesOnlyWhenTheSubModeIsLeft) {
  for (const bool byPedal : {true, false}) {
    SCOPED_TRACE(byPedal ? "by the pedal" : "by the interface");
    makeSoftStopped();
    subMode(3);
    if (byPedal) {
      (void)mss(0);
    } else {
      onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.stopTop(false); });
    }
    // The stop is remembered in this state instead of being carried out. The move follows when the
    // sub mode ends, and it is the one a stop from softstop sends.
    EXPECT_EQ(state(), leaf("stoppedInSubmode"));
    EXPECT_EQ(log(), Lines{});
    EXPECT_EQ(countLines(lines, "USC/Error/Processing> Leave submode"), 1U) << "leaving submode for the stop";
    subMode(0);
    EXPECT_EQ(state(), leaf("resumeToStop"));
    EXPECT_EQ(log(), Lines{"move EMC_NeedleStopTop 0 1 0 25"});
    drive(0);
    EXPECT_EQ(state(), leaf("stop"));
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
    // The count above expects exactly one line per round. Lines left from the pedal round would be
    // counted again in the second.
    lines.clear();
  }
}

TEST_F(EmbroideryControl, ASubModeOutsideTheSoftStopChangesNothing) {
  makeRunning();
  subMode(3);
  subMode(0);
  EXPECT_EQ(state(), leaf("run"));
  EXPECT_FALSE(lines.has("submode"));
}

// --- an unexpected soft-stop result ---

TEST_F(EmbroideryControl, ASoftStopResultNobodyWaitsForRestartsActive) {
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "in run" : "in stop");
    if (running) {
      makeRunning();
    } else {
      makeStopped();
    }
    // Uses the Id the control itself holds, so the result counts as its own even in stop, where it
    // has sent no move.
    drive(0, kSoftStop, embroidery().getLastMoveId());
    EXPECT_EQ(state(), leaf("stop"));
    EXPECT_EQ(countLines(lines, "USC/Error/Processing> Transition 11 Softstop at active"), 1U);
    // The soft-stopped notice is given only when the shaft had been reported as running. In stop
    // there is no such change to report, but the stop is entered anew and answered again.
    const Lines expected = running ? join({{"MSS 0"}, kLed5, {"usc 0 1"}}) : join({{"MSS 0"}, kLed5});
    EXPECT_EQ(log(), expected);
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
    lines.clear();
  }
}

// --- the lamps by the start inhibit ---

TEST_F(EmbroideryControl, InStopTheLampsFollowEveryStartInhibitItsOwnIncluded) {
  makeStopped();
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.disableStart(); });
  EXPECT_EQ(log(), join({{"inhibit 1"}, kInhibitLeds, kInhibitLeds})) << "the base's lamps, then the receiver's";
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.enableStart(); });
  // The ready lamps come from the base and kLed5 from the receiver, so the embroidery lamp picture
  // is the one that stays.
  EXPECT_EQ(log(), join({{"inhibit 0"}, kReadyLeds, kLed5}));
  // Here the inhibit comes from outside the control, so only the receiver sets the lamps, and they
  // change once.
  inhibit(true);
  EXPECT_EQ(log(), join({{"inhibit 1"}, kInhibitLeds}));
  (void)mss(1, 50);
  drive(1);
  (void)mss(0);
  drive(0);
  // Entering stop picks the lamps by the inhibit at that moment: kInhibitLeds instead of the usual
  // kLed5.
  EXPECT_EQ(log("led"), join({kRunningLeds, kInhibitLeds})) << "stop is entered with the inhibit held";
  inhibit(false);
  EXPECT_EQ(log(), join({{"inhibit 0"}, kLed5}));
}

TEST_F(EmbroideryControl, OutsideStopTheStartInhibitLeavesTheLampsAlone) {
  makeRunning();
  inhibit(true);
  inhibit(false);
  EXPECT_EQ(log(), (Lines{"inhibit 1", "inhibit 0"}));
}

// --- the action scripts ---

class EmbroideryControlWithScripts : public EmbroideryControl {
 protected:
  // Runs once for the whole suite. The commands used in the scripts have to be registered before a
  // control loads them.
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    EmbroideryControl::SetUp();
    // Written before any test makes its control, because the scripts are read when the control is
    // made. A test that needs others calls writeScripts before makeStopped.
    scripts_ = std::make_unique<usctest::CActionScripts>();
    writeScripts(waiting(), waiting());
  }
  void TearDown() override {
    // The base goes first, so the script files outlast everything that may still use them.
    EmbroideryControl::TearDown();
    scripts_.reset();
  }
  // The start and resume scripts the next control loads.
  void writeScripts(const std::string& start, const std::string& resume) {
    scripts_->write({{"_action_startusc.xml", start}, {"_action_resumeusc.xml", resume}});
  }
  static std::string waiting() { return usctest::CActionScripts::waiting(); }
  static std::string failing() { return usctest::CActionScripts::failing(); }

  std::unique_ptr<usctest::CActionScripts> scripts_;
};

TEST_F(EmbroideryControlWithScripts, TheStartScriptRunsFirstAndConditionResultsMeanwhileAreIgnored) {
  makeStopped();
  EXPECT_FALSE(lines.has("Failed to load"));
  (void)mss(1, 50);
  EXPECT_EQ(state(), leaf("runScript"));
  EXPECT_EQ(log(), join({{"MSS 1"}, kRunningLeds}));
  // Neither result counts before the script has ended: the failure does not stop the start, and
  // the pass does not shorten it. The control makes its own check afterwards.
  condition("USC_Default", false);
  condition("USC_Default", true);
  EXPECT_EQ(state(), leaf("runScript"));
  VirtualClock::advance(100);
  EXPECT_EQ(state(), leaf("run"));
  EXPECT_EQ(log(), (Lines{"check USC_Default", "assert USC_Default", "move - 0 1 1 502"}));
}

TEST_F(EmbroideryControlWithScripts, AFailingStartScriptEndsTheStart) {
  writeScripts(failing(), waiting());
  makeStopped();
  (void)mss(1, 50);
  VirtualClock::advance(10);
  EXPECT_EQ(state(), leaf("stop"));
  // There is no "check" line: the start ends before the conditions are asked for.
  EXPECT_EQ(log(), join({{"MSS 1"}, kRunningLeds, {"MSS 0", "ignore USC_Default"}, kLed5}));
}

TEST_F(EmbroideryControlWithScripts, ASoftStopDuringTheStartScriptAbortsTheScriptAndWithItTheStart) {
  makeStopped();
  (void)mss(1, 50);
  (void)log();
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.stopTop(true); });
  // One step of the clock is enough for the aborted script's end to arrive. The script would
  // otherwise have run on for longer.
  VirtualClock::advance(1);
  // The aborted script reports a failure, which moving takes as the end of
  // the start.
  EXPECT_EQ(state(), leaf("stop"));
  EXPECT_EQ(log(), join({{"MSS 0", "ignore USC_Default"}, kLed5}));
  // Goes well past the time the script would have needed, to show that no late end of it starts
  // the condition check.
  VirtualClock::advance(200);
  EXPECT_EQ(log("check"), Lines{});
}

TEST_F(EmbroideryControlWithScripts, AResumeRunsTheResumeScriptThenRunsOn) {
  makeSoftStopped();
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.resume(); });
  EXPECT_EQ(state(), leaf("resumeScript"));
  // The lamps and the run set are switched when the script starts. The move waits for its end.
  EXPECT_EQ(log(), join({kReadyLeds, kRunningLeds, {"assert USC_Default"}}));
  VirtualClock::advance(100);
  EXPECT_EQ(state(), leaf("run"));
  EXPECT_EQ(log(), Lines{"move - 0 1 1 502"});
  drive(1);
  EXPECT_EQ(log(), Lines{"usc 1 0"}) << "from the soft stop to running";
}

TEST_F(EmbroideryControlWithScripts, AFailingResumeScriptRunsOnAllTheSame) {
  // A failing resume script does not stop the resume, whereas a failing start script ends the
  // start.
  writeScripts(waiting(), failing());
  makeSoftStopped();
  onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.resume(); });
  VirtualClock::advance(100);
  EXPECT_EQ(state(), leaf("run"));
  EXPECT_EQ(log(), join({kReadyLeds, kRunningLeds, {"assert USC_Default", "move - 0 1 1 502"}}));
}

TEST_F(EmbroideryControlWithScripts, ASoftStopDuringTheResumeScriptWaitsForItAndStaysSoft) {
  makeSoftStopped();
  // Both calls go in one job, so the soft stop arrives before the script can make any progress.
  onEmbroidery([](USC::CUpperShaftControlEMC& c) {
    c.resume();
    c.stopTop(true);
  });
  EXPECT_EQ(state(), leaf("waitScriptSoft"));
  VirtualClock::advance(100);
  EXPECT_EQ(state(), leaf("posSoft"));
  EXPECT_EQ(log("move"), Lines{}) << "held at the top, no move";
}

TEST_F(EmbroideryControlWithScripts, AStopDuringTheResumeScriptWaitsForItAndMovesToTheTopTwice) {
  struct SCase {
    const char* what;
    std::function<void(EmbroideryControlWithScripts&)> stop;
  };
  const std::vector<SCase> cases{
      {"a pedal stop", [](EmbroideryControlWithScripts& t) { (void)t.mss(0); }},
      {"a failed run condition", [](EmbroideryControlWithScripts& t) { t.condition("USC_Default", false); }},
      {"stopTop (false)",
       [](EmbroideryControlWithScripts& t) {
         t.onEmbroidery([](USC::CUpperShaftControlEMC& c) { c.stopTop(false); });
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeSoftStopped();
    onEmbroidery([](USC::CUpperShaftControlEMC& e) { e.resume(); });
    (void)log();
    c.stop(*this);
    EXPECT_EQ(state(), leaf("waitStopScript"));
    VirtualClock::advance(100);
    EXPECT_EQ(state(), leaf("scriptStopped"));
    // Both moves are the same, so the second only repeats the target of the first.
    EXPECT_EQ(log("move"), (Lines{"move EMC_NeedleStopTop 0 1 0 25", "move EMC_NeedleStopTop 0 1 0 25"}))
        << "once on leaving waitStopScript, once on entering scriptStopped";
    drive(0);
    EXPECT_EQ(state(), leaf("stop"));
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
  }
}

TEST_F(EmbroideryControlWithScripts, ASoftStopResultDuringTheResumeScriptStopsThroughTheScriptsEnd) {
  makeSoftStopped();
  onEmbroidery([](USC::CUpperShaftControlEMC& c) {
    c.resume();
    c.stopTop(true);
  });
  // The result ends the wait at once, without the clock moving on. It leads directly to
  // scriptStopped, so only the move on entering that state is sent, not two.
  drive(0, kSoftStop, embroidery().getLastMoveId());
  EXPECT_EQ(state(), leaf("scriptStopped"));
  EXPECT_EQ(log("move"), Lines{"move EMC_NeedleStopTop 0 1 0 25"});
}

}  // namespace
}  // namespace upper_shaft_control_emc_test
