// The paint tool's control, path by path: the first stop, the start through
// the two condition checks and the start condition's 1000 ms window, the
// tool lowered, lifted softly and lowered again, the edges of both windows
// in each state, the stops, the lamps by the start inhibit and the state
// lines it traces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shaftcontrol/usc/upper_shaft_control_pigmo.h"
#include "usc_fixture.h"

namespace upper_shaft_control_pigmo_test {
namespace {

using oxf::VirtualClock;
using usctest::Lines;
using usctest::join;
using usctest::kInhibitLeds;
using usctest::kRunningLeds;
using usctest::kLed5;

// The window names outlive the messages that refer to them.
const std::string kDown = "PG_NeedleDown";
const std::string kUp = "PG_NeedleUp";
// The condition set of the first check. The partners' results and held are keyed by this same
// text, so tests use it to fail the check or to hold back its answer.
const std::string kInitialCheck = "EBY_InitialCheckPigmotoolMode";
// The moves as the partners note them.
const std::string kLower = "move PG_NeedleDown 1 1 0 100";
// Lift and raise aim at the same window and differ in the first figure alone: 1 for the soft stop,
// 0 for a stop.
const std::string kLift = "move PG_NeedleUp 1 1 0 100";
const std::string kRaise = "move PG_NeedleUp 0 1 0 100";
// Sent on arrival in the up window. Its second figure is 0 where the raise has 1, which is how the
// tests tell the two apart.
const std::string kStopAtUp = "move PG_NeedleUp 0 0 0 100";

// The statechart reports its leaf with the class name in front, so the short names used in the
// tests are completed here.
std::string leaf(const char* state) { return std::string("CUpperShaftControlPigmo_state_") + state; }

// Leaving moving for stop, after the transition's own actions: the stop
// notice, the answer and the lamps of no start inhibit.
const Lines kEnterStop = join({{"usc 0 0", "MSS 0"}, kLed5});

// The make helpers build on each other: stopped, lowering, down, lifted. They check the state
// reached and empty the log, so a test sees just the notes of its own steps. A failed ASSERT
// leaves only the helper it stands in, so the first failure reported is the one to read.
class PaintToolControl : public usctest::UpperShaftControlRuntime {
 public:
  // Public, like edge(), because the case tables call both through a PaintToolControl reference,
  // and a test class derived from this one may not reach protected members that way.
  void onPaintTool(std::function<void(USC::CUpperShaftControlPigmo&)> job) {
    onControl([&] { job(paintTool()); });
  }
  // An edge of one of the tool's windows.
  void edge(const std::string& window, bool inWindow) {
    // Sent from the tester's thread, as a message from a partner would be, and not by a direct
    // call on the control.
    onTester([&] { (void)partners().CMsgUMSPositionWindowReachedSender::send(window, inWindow, 1, 0); });
  }

 protected:
  // The cast to a reference throws std::bad_cast if the control at hand is another variant, so
  // these helpers need a control made with type 3.
  USC::CUpperShaftControlPigmo& paintTool() { return dynamic_cast<USC::CUpperShaftControlPigmo&>(control()); }
  std::string state() { return paintTool().getActiveLeafName(); }
  void makeStopped() {
    // Type 3 is the paint tool. The stop request that follows is needed too, because a start is
    // dropped until the first stop has been taken.
    ASSERT_NE(create(3), nullptr);
    (void)mss(0);
    ASSERT_EQ(state(), leaf("Stop"));
    (void)log();
  }
  // Started: both checks passed, the tool on its way down.
  void makeLowering() {
    makeStopped();
    (void)mss(1, 50);
    // With nothing held the partners answer at once, so one start request runs through both checks
    // and already ends in the lowering state.
    ASSERT_EQ(state(), leaf("PosNeedleDown"));
    (void)log();
  }
  void makeDown() {
    makeLowering();
    edge(kDown, true);
    ASSERT_EQ(state(), leaf("NeedleDown"));
    (void)log();
  }
  void makeLifted() {
    makeDown();
    // The soft stop has to come before the edges. From NeedleDown, entering the up window without
    // it would end in Stop and not in NeedleUp.
    onPaintTool([](USC::CUpperShaftControlPigmo& c) { c.stopTop(true); });
    edge(kDown, false);
    edge(kUp, true);
    ASSERT_EQ(state(), leaf("NeedleUp"));
    (void)log();
  }
  // Lets a loop make a fresh control in its next round, since there may be one at a time. Notes
  // and trace lines are both emptied, or a line traced in one round could satisfy the next.
  void release() {
    onControl([this] { (void)manager.releaseControl(controlThread()); });
    (void)log();
    lines.clear();
  }
};

// --- making and the first requests ---

TEST_F(PaintToolControl, AMadeControlSubscribesItsWindowsAnswersSevenAndWaitsForTheFirstStop) {
  ASSERT_NE(create(3, true), nullptr);
  EXPECT_EQ(log(), join({kInhibitLeds, {"item 66 0 0", "MSS 7"}}));
  EXPECT_EQ(state(), leaf("Init"));
  // This variant offers neither a machine state observer nor a kickback position, so callers have
  // to expect null from both.
  EXPECT_EQ(paintTool().getMachineStateObserver(), nullptr);
  EXPECT_EQ(paintTool().getKickbackPosition(), nullptr);
  (void)mss(1, 50);
  EXPECT_EQ(log(), Lines{}) << "a start before the first stop is dropped";
  (void)mss(0);
  EXPECT_EQ(log(), join({{"usc 0 0"}, kEnterStop})) << "stopped on leaving Init and on entering Stop";
  EXPECT_EQ(state(), leaf("Stop"));
  EXPECT_TRUE(lines.has("USC/Warning/Processing> enter state_Stop"));
}

TEST_F(PaintToolControl, AnAbortBeforeTheFirstStopLeavesTheControlFailedForGood) {
  ASSERT_NE(create(3), nullptr);
  (void)mss(-1);
  EXPECT_EQ(state(), leaf("MMSFailed"));
  // The notice belongs to leaving Init and so comes on an abort as well. The answer and the lamps
  // belong to entering Stop and are missing here.
  EXPECT_EQ(log(), Lines{"usc 0 0"}) << "the exit of Init";
  (void)mss(0);
  (void)mss(1, 50);
  EXPECT_EQ(state(), leaf("MMSFailed"));
  EXPECT_EQ(log(), Lines{});
}

TEST_F(PaintToolControl, AKickIsRefusedAndRequestsWithoutAStateAreTracedAndIgnored) {
  // The lines about ignored requests are traced at info level and need this setting. The state
  // lines are warnings, which other tests find without it.
  USC::getTraceSource().setLevel(TCSI::eTraceInfo);
  makeDown();
  (void)mss(6, 1);
  // The kick is the one request here that gets an answer; the requests after it leave no note at
  // all.
  EXPECT_EQ(log(), Lines{"MSS 0"});
  (void)mss(8);
  (void)mss(-1);
  (void)mss(3, 90);
  publish(308, 500);
  onPaintTool([](USC::CUpperShaftControlPigmo& c) {
    c.startFading();
    c.stopBottom(false);
    c.stopPreselected(false);
    c.onKickbackPosition(false);
  });
  EXPECT_EQ(log(), Lines{});
  EXPECT_EQ(state(), leaf("NeedleDown"));
  EXPECT_TRUE(lines.has("USC/Info/Default> onMSSStopNozero ignored"));
  EXPECT_TRUE(lines.has("USC/Info/Default> onKickbackPosition ignored"));
}

// --- the start ---

TEST_F(PaintToolControl, AStartChecksTheToolThenTheStartConditionThenLowersTheTool) {
  makeStopped();
  (void)mss(1, 50);
  // The run set appears three times: asserted on entering the start conditions, ignored on leaving
  // them, and asserted again for the lowering. The first check has to pass before any of this, and
  // the move comes last.
  EXPECT_EQ(log(), join({{"MSS 1"}, kRunningLeds,
                         {"check " + kInitialCheck, "assert USC_Default", "ignore USC_Default", "assert USC_Default",
                          kLower}}));
  EXPECT_EQ(state(), leaf("PosNeedleDown"));
  for (const char* line : {"enter state_Moving", "enter state_InitialConditions", "enter state_StartConditions",
                           "enter state_PosNeedleDown"}) {
    EXPECT_TRUE(lines.has(std::string("USC/Warning/Processing> ") + line)) << line;
  }
  // Reported as running on this edge and not with the move: until the window is reached, the log
  // holds no usc notice.
  edge(kDown, true);
  EXPECT_EQ(log(), Lines{"usc 1 0"}) << "the tool is down";
  EXPECT_TRUE(lines.has("USC/Warning/Processing> enter state_NeedleDown"));
}

TEST_F(PaintToolControl, AFailedToolCheckRaisesTheToolAndStops) {
  makeStopped();
  // Makes the partners answer this set's check with a failure.
  partners().results[kInitialCheck] = false;
  (void)mss(1, 50);
  // The run set is ignored twice although it was never asserted, so leaving must cope with a set
  // that is not active. The raise goes out before Stop is entered, and no assert or lowering
  // appears.
  EXPECT_EQ(log(), join({{"MSS 1"},
                         kRunningLeds,
                         {"check " + kInitialCheck, "MSS 0", "ignore USC_Default", "ignore USC_Default", kRaise},
                         kEnterStop}));
  EXPECT_EQ(state(), leaf("Stop"));
}

TEST_F(PaintToolControl, TheStartConditionHasOneSecondAndItsFailuresMeanwhileAreDropped) {
  makeStopped();
  // Holds back the answer to the run set, so the control stays in the start conditions until the
  // test or the clock moves it.
  partners().held.insert("USC_Default");
  (void)mss(1, 50);
  EXPECT_EQ(state(), leaf("StartConditions"));
  (void)log();
  // A failed result does not end the wait; the control goes on waiting for a pass until its time
  // is up.
  condition("USC_Default", false);
  // Checks both sides of the limit: at 999 ms the control still waits, and one more millisecond
  // makes 1000 and stops it.
  VirtualClock::advance(999);
  EXPECT_EQ(state(), leaf("StartConditions"));
  VirtualClock::advance(1);
  EXPECT_EQ(state(), leaf("Stop"));
  EXPECT_EQ(log(), join({{"ignore USC_Default", "MSS 0", "ignore USC_Default"}, kEnterStop}))
      << "the start set ignored, Moving left, Stop entered; no move";
  VirtualClock::advance(2000);
  EXPECT_EQ(log(), Lines{}) << "the timer is stopped";
}

TEST_F(PaintToolControl, AStartConditionPassingInTimeLowersTheTool) {
  makeStopped();
  partners().held.insert("USC_Default");
  (void)mss(1, 50);
  VirtualClock::advance(999);
  (void)log();
  partners().held.clear();
  // Delivers a pass by hand at 999 ms, the last millisecond before the window closes.
  condition("USC_Default", true);
  EXPECT_EQ(log(), (Lines{"ignore USC_Default", "assert USC_Default", kLower}));
  // Now 1999 ms after the start, well past the 1000 ms. A timer left running would have stopped
  // the control by now.
  VirtualClock::advance(1000);
  EXPECT_EQ(state(), leaf("PosNeedleDown")) << "the timer went with the start conditions";
}

// --- lowering and lifting ---

TEST_F(PaintToolControl, TheToolIsLiftedSoftlyAndLoweredAgain) {
  makeDown();
  onPaintTool([](USC::CUpperShaftControlPigmo& c) { c.stopTop(true); });
  EXPECT_EQ(log(), Lines{kLift});
  EXPECT_EQ(state(), leaf("PosNeedleUp"));
  // The order of a real lift: the tool leaves the lower window before it reaches the upper one.
  // Leaving the lower one changes nothing during the lift.
  edge(kDown, false);
  EXPECT_EQ(state(), leaf("PosNeedleUp"));
  edge(kUp, true);
  EXPECT_EQ(state(), leaf("NeedleUp"));
  // A soft stop is reported as 0 1, a full stop as 0 0. It gets no MSS answer, because the machine
  // still counts as moving.
  EXPECT_EQ(log(), Lines{"usc 0 1"});
  // Goes straight back to lowering: the run set is asserted again, but the first check is not
  // repeated.
  onPaintTool([](USC::CUpperShaftControlPigmo& c) { c.resume(); });
  EXPECT_EQ(log(), (Lines{"assert USC_Default", kLower}));
  EXPECT_EQ(state(), leaf("PosNeedleDown"));
  edge(kUp, false);
  edge(kDown, true);
  EXPECT_EQ(log(), Lines{"usc 1 0"});
}

TEST_F(PaintToolControl, LeavingAWindowWhileHeldThereEitherMovesAgainOrOnlyWaits) {
  makeLifted();
  // The tool should be held up, so losing the up window sends a fresh lift.
  edge(kUp, false);
  EXPECT_EQ(state(), leaf("PosNeedleUp"));
  EXPECT_EQ(log(), Lines{kLift}) << "lifted again";
  // Resumes from the lift itself, as the tool has not reached the up window again.
  onPaintTool([](USC::CUpperShaftControlPigmo& c) { c.resume(); });
  edge(kDown, true);
  (void)log();
  // Unlike the up window, losing the lower one sends no move: the state falls back to lowering and
  // waits for the next edge.
  edge(kDown, false);
  EXPECT_EQ(state(), leaf("PosNeedleDown"));
  EXPECT_EQ(log(), Lines{}) << "no new move down";
}

TEST_F(PaintToolControl, EnteringTheUpWindowInAnyStateButTheLiftStops) {
  struct SCase {
    // Used for the trace alone, so keep it in step with what reach does.
    const char* state;
    // Leads from Stop into the state under test. The log is emptied afterwards, so its own notes
    // do not matter.
    std::function<void(PaintToolControl&)> reach;
  };
  const std::vector<SCase> cases{
      {"CheckConditions",
       [](PaintToolControl& t) {
         // With the answer held back the control stays in the first check, where the case needs
         // it.
         t.partners().held.insert(kInitialCheck);
         (void)t.mss(1, 50);
       }},
      {"WaitCondSoft",
       [](PaintToolControl& t) {
         t.partners().held.insert(kInitialCheck);
         (void)t.mss(1, 50);
         t.onPaintTool([](USC::CUpperShaftControlPigmo& c) { c.stopTop(true); });
       }},
      {"PosNeedleDown", [](PaintToolControl& t) { (void)t.mss(1, 50); }},
      {"NeedleDown",
       [](PaintToolControl& t) {
         (void)t.mss(1, 50);
         t.edge(kDown, true);
       }},
      {"PosStop",
       [](PaintToolControl& t) {
         (void)t.mss(1, 50);
         t.onPaintTool([](USC::CUpperShaftControlPigmo& c) { c.stopTop(false); });
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.state);
    makeStopped();
    c.reach(*this);
    (void)log();
    // The lift is left out of the cases because there this edge means success and leads to
    // NeedleUp.
    edge(kUp, true);
    EXPECT_EQ(state(), leaf("Stop"));
    EXPECT_EQ(log(), join({{"MSS 0", "ignore USC_Default", kStopAtUp}, kEnterStop}))
        << "Moving left, the stop at the up window, Stop entered";
    // What is held belongs to the partners and outlasts the control. Left in place, it would keep
    // the later cases stuck in the first check.
    partners().held.clear();
    release();
  }
}

TEST_F(PaintToolControl, ASoftStopWhileTheChecksRunLiftsTheToolWhenTheyPass) {
  makeStopped();
  partners().held.insert(kInitialCheck);
  (void)mss(1, 50);
  // Taken while the answer is outstanding: the wish to lift is kept as a state of its own, and
  // nothing moves yet.
  onPaintTool([](USC::CUpperShaftControlPigmo& c) { c.stopTop(true); });
  EXPECT_EQ(state(), leaf("WaitCondSoft"));
  (void)log();
  condition(kInitialCheck, true);
  EXPECT_EQ(state(), leaf("PosNeedleUp"));
  // The lift is the sole note: on this path the run set is neither asserted nor waited for.
  EXPECT_EQ(log(), Lines{kLift}) << "lifted instead of lowered";
}

// --- stops ---

TEST_F(PaintToolControl, AStopRequestRaisesTheToolAtOnceFromRunAndFromTheSoftStop) {
  for (const bool lifted : {false, true}) {
    SCOPED_TRACE(lifted ? "lifted" : "down");
    if (lifted) {
      makeLifted();
    } else {
      makeDown();
    }
    (void)mss(0);
    // Stop is entered within the request: the raise is sent, but its arrival in the up window is
    // not waited for.
    EXPECT_EQ(state(), leaf("Stop"));
    EXPECT_EQ(log(), join({{"MSS 0", "ignore USC_Default", kRaise}, kEnterStop}));
    release();
  }
}

TEST_F(PaintToolControl, AStopOfTheInterfaceRaisesTheToolAndStopsInTheUpWindow) {
  for (const bool lifted : {false, true}) {
    SCOPED_TRACE(lifted ? "lifted" : "down");
    if (lifted) {
      makeLifted();
    } else {
      makeDown();
    }
    // A plain stop through the interface waits in PosStop, where a stop request would enter Stop
    // at once. The MSS answer therefore comes only with the window.
    onPaintTool([](USC::CUpperShaftControlPigmo& c) { c.stopTop(false); });
    EXPECT_EQ(state(), leaf("PosStop"));
    EXPECT_EQ(log(), Lines{kRaise});
    EXPECT_TRUE(lines.has("USC/Warning/Processing> enter state_PosStop"));
    // A lifted tool is already in the up window. It has to leave first so that the next line is a
    // real entry.
    if (lifted) edge(kUp, false);
    edge(kUp, true);
    EXPECT_EQ(state(), leaf("Stop"));
    EXPECT_EQ(log(), join({{"MSS 0", "ignore USC_Default", kStopAtUp}, kEnterStop}));
    release();
  }
}

TEST_F(PaintToolControl, AStopRequestWhileCheckingOrPositioningToStopHasNoEffect) {
  for (const bool checking : {true, false}) {
    SCOPED_TRACE(checking ? "checking" : "positioning to stop");
    makeStopped();
    partners().held.insert(kInitialCheck);
    (void)mss(1, 50);
    if (!checking) {
      // The second round needs the tool past both checks: the hold is lifted, the first check
      // passed by hand, and the plain stop then leads to PosStop.
      partners().held.clear();
      condition(kInitialCheck, true);
      onPaintTool([](USC::CUpperShaftControlPigmo& c) { c.stopTop(false); });
    }
    // Copied before the request, since the two rounds wait in different states.
    const std::string before = state();
    (void)log();
    (void)mss(0);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(log(), Lines{});
    partners().held.clear();
    release();
  }
}

TEST_F(PaintToolControl, TheDrivesResultsAreNotFollowed) {
  makeLowering();
  // The same results matter to the sewing control, where 0 5 is a soft stop and -1 3 a lost
  // control. Here the window edges alone tell where the tool is.
  for (const auto& [state, reason] : {std::pair{1, 0}, {0, 0}, {0, 5}, {-1, 3}, {-1, 1}}) {
    drive(state, reason);
    // The loop's binding hides the fixture's state(), hence the explicit this.
    EXPECT_EQ(this->state(), leaf("PosNeedleDown")) << state << " " << reason;
  }
  EXPECT_EQ(log(), Lines{}) << "no notice, no move";
}

// --- the lamps ---

TEST_F(PaintToolControl, OnlyStopShowsTheStartInhibitOnTheLamps) {
  makeStopped();
  inhibit(true);
  EXPECT_EQ(log(), join({{"inhibit 1"}, kInhibitLeds}));
  inhibit(false);
  EXPECT_EQ(log(), join({{"inhibit 0"}, kLed5}));
  // The inhibit affects the lamps and not the start: the request below is still taken and lights
  // the running lamps.
  inhibit(true);
  (void)mss(1, 50);
  (void)log();
  inhibit(false);
  EXPECT_EQ(log(), Lines{"inhibit 0"}) << "outside stop the lamps stay";
  (void)mss(0);
  EXPECT_EQ(log("led"), kLed5);
  inhibit(true);
  (void)mss(1, 50);
  (void)mss(0);
  // Three lamp sets in order: the inhibit arrives in Stop, the start shows running, and the stop
  // reads the inhibit still in force.
  EXPECT_EQ(log("led"), join({kInhibitLeds, kRunningLeds, kInhibitLeds}))
      << "in Stop, then Moving, then Stop entered with the inhibit held";
  inhibit(false);
}

}  // namespace
}  // namespace upper_shaft_control_pigmo_test
