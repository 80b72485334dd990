// The upper shaft control's script commands, run by scripts on virtual time
// against the real manager and the real sewing control: a test thread plays
// the foot control, the main drive's results and condition checking, and
// notes what the control sends. Scripts run on the session thread
// ("SCRIPT") or on a second one ("OTHER").
#include "shaftcontrol/usci/usc_cmds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/script_fixture.h"
#include "shaftcontrol/usc/upper_shaft_control_emc.h"
#include "shaftcontrol/usc/upper_shaft_control_swc.h"
#include "shaftcontrol/usc/usc_fixture.h"
#include "shaftcontrol/usci/usc_cmds_support.h"

namespace usc_cmds_test {
namespace {

using oxf::VirtualClock;
using usctest::Lines;
using vyxtest::CXmlCommand;

using usctest::conditions;
using usctest::fading;
using usctest::getControl;
using usctest::kickback;
using usctest::stopResume;

// The moves as the partners note them: window, SoftStop, Direction,
// Rotations, Speed.
const std::string kStopTopMove = "move USC_NeedleStopTop 0 1 1 25";
// The dash stands in the window's place; the speed is 5, against 25 for the stop at the top.
const std::string kFadingMove = "move - 0 1 1 5";
// Compares whole lines, with no regard to their order or number, for logs that also hold lines the
// test does not care about.
bool has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The drive's reason of a soft stop.
constexpr std::int32_t kSoftStopReason = 5;

// One script started on a thread, and what it ended with.
struct CScriptRun {
  // The script reports into this recorder by reference, so a run must keep its address while the
  // script lives.
  vyxtest::CExecuterRecorder outcome;
  // Not owned here: the fixture lists the same executer in `executers_` and terminates it from
  // there.
  CMDI::CCmdExecuter* executer = nullptr;
  std::uint64_t began = 0;

  // "running", or "successful@<ms>" / "failed@<ms>" counted from the start.
  std::string result() {
    // A script still waiting has no outcome yet. More than one gives a text that matches no
    // expected result, so a command that reports its end twice fails the test.
    const std::vector<std::string> all = outcome.outcomes();
    if (all.empty()) return "running";
    if (all.size() != 1) return "outcomes: " + std::to_string(all.size());
    // The recorder notes absolute virtual time. With `began` at 1000, "failed@1300" becomes
    // "failed@300".
    const std::size_t at = all.front().find('@');
    return all.front().substr(0, at + 1) + std::to_string(std::stoull(all.front().substr(at + 1)) - began);
  }
};

// Joins the script side, with its session thread and executers, to the partners' side, which
// reports to the control and logs what it sends. A second script thread shows that a control
// belongs to one thread. The manager serves the whole suite, while controls are released after
// each test, so none is carried into the next.
class UscCommands : public vyxtest::ScriptRuns, public usctest::CPartnerSide {
 protected:
  static void SetUpTestSuite() { usctest::prepareControlScripts(); }
  static void TearDownTestSuite() { usctest::endControlScripts(); }
  // The base comes first because the threads are made through it; the partners start last, on a
  // thread of their own.
  void SetUp() override {
    ScriptRuns::SetUp();
    usctest::beginControlTest(store_);
    other_ = &thread("OTHER", 15);
    startPartners(thread("TESTER", 14));
  }
  void TearDown() override {
    // Commands first: they give their callbacks up while the control exists.
    for (CMDI::CCmdExecuter* executer : executers_) executer->terminate();
    // The drain lets whatever the terminations left queued run while the controls still exist.
    executers_.clear();
    VirtualClock::drain();
    // Each release names its own thread and runs there. A second control cannot be made while one
    // exists, so at least one of the two releases finds nothing, and both answers are dropped.
    other_->run([this] { (void)manager().releaseControl(otherThread()); });
    sessionRunner().run([this] {
      (void)manager().releaseControl(sessionThread());
      // Follows the releases, when neither thread has a control left.
      USC::detail::releaseParameterSet();
    });
    endPartners();
    // Work left over from the partners runs now, before the test's store is taken back.
    VirtualClock::drain();
    usctest::endControlTest(store_);
    ScriptRuns::TearDown();
  }
  // Dereferenced without a check: it holds between the suite's set-up, which installs the manager,
  // and its tear-down, which uninstalls it.
  static USCI::IUpperShaftControlMGR& manager() { return *USCI::IUpperShaftControlMGR::getInstance(); }
  oxf::OMThread* otherThread() { return other_->getReactiveThread(); }

  // Starts the script on the session thread (or on `on`); the run stays
  // until the end of the test.
  CScriptRun& begin(const std::vector<CXmlCommand>& commands, vyxtest::CRunner* on = nullptr) {
    // The vector holds pointers, so the returned reference and the recorder inside it stay valid
    // when a later `begin` makes the vector grow.
    CScriptRun& run = *runs_.emplace_back(std::make_unique<CScriptRun>());
    // Read before the start, so that a command that ends at once counts as 0 ms.
    run.began = VirtualClock::nowMs();
    run.executer = &start(vyxtest::script(commands), run.outcome, on);
    return run;
  }
  // Runs the script to its end (or to rest) and answers its result.
  std::string ran(const std::vector<CXmlCommand>& commands, vyxtest::CRunner* on = nullptr) {
    // No virtual time is advanced here: a command that finishes at once reads "@0", one that waits
    // reads "running".
    return begin(commands, on).result();
  }
  // Lets virtual time pass up to ms after the run's start.
  static void until(const CScriptRun& run, std::uint64_t ms) {
    // Times count from the run's start, not from the previous call: with a start at 1000 and the
    // clock at 1500, `until(run, 600)` advances 100 ms. The target must not lie in the past, as
    // the unsigned difference would wrap.
    VirtualClock::advance(static_cast<std::uint32_t>(run.began + ms - VirtualClock::nowMs()));
  }

  // The control of the session thread (null when there is none).
  USC::CUpperShaftControlSWC* sewing() {
    // The cast also gives null when the thread's control is of another variant, so tests of those
    // variants look their control up themselves.
    return dynamic_cast<USC::CUpperShaftControlSWC*>(manager().getControl(sessionThread()));
  }
  std::string state() { return sewing() != nullptr ? sewing()->getActiveLeafName() : "none"; }
  // False without a sewing control, so a check of it cannot pass merely because the control is
  // gone. Both slots count, since a wait can end by a start or by a stop.
  bool callbacksFree() {
    return sewing() != nullptr && sewing()->getStartedCB() == nullptr && sewing()->getStoppedCB() == nullptr;
  }

  // Made by a script, the limits published, stopped once by the foot
  // control: stopped, the log empty.
  void makeStopped() {
    // A failed ASSERT in this helper leaves the helper, not the test that called it. The script
    // must succeed, so no control may be left from an earlier round.
    ASSERT_EQ(ran({getControl("0")}), "successful@0");
    (void)mss(0);
    publishLimits();
    ASSERT_EQ(state(), "CUpperShaftControlSWC_stopZero");
    (void)log();
  }
  // Started by the pedal, the drive running.
  void makeRunning() {
    makeStopped();
    (void)mss(1, 50);
    // The pedal alone already brings the control to its speed state; this adds the drive's report
    // that the shaft runs.
    drive(1);
    ASSERT_EQ(state(), "CUpperShaftControlSWC_speed");
    (void)log();
  }
  // Running, then a failed run condition, ended by a soft stop: the control
  // waits before its slow move to the top.
  void makeSoftStopped() {
    makeRunning();
    // The set the control works with as long as no script has named others.
    condition("USC_Default", false);
    // The reason makes this a soft stop; the same report without it counts as a plain one.
    drive(0, kSoftStopReason);
    ASSERT_EQ(state(), "CUpperShaftControlSWC_waitCond");
    ASSERT_EQ(log("usc"), Lines{"usc 0 1"});
  }
  // Lets the next case start from no control.
  void releaseControl() {
    // Needed between the rounds of a loop: GetControl fails while a control exists, so the next
    // `makeStopped` would fail. Emptying the log drops what the release itself sent.
    sessionRunner().run([this] { (void)manager().releaseControl(sessionThread()); });
    (void)log();
  }

  // Set anew for each test; passing it as `on` runs a script away from the control's thread.
  vyxtest::CRunner* other_ = nullptr;

 private:
  usctest::CStore store_;
  // Lives as long as the fixture object, hence until after TearDown has terminated the executers
  // that report into these recorders.
  std::vector<std::unique_ptr<CScriptRun>> runs_;
};

// --- what a command starts with ---

TEST_F(UscCommands, ACommandMadeByTheFactoryStartsWithTheDefaultsThatAreNotZero) {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  // The cast checks that the name leads to the right class; a wrong or unknown name gives null and
  // stops the test before any field is read.
  std::unique_ptr<USCI::CCmdUSCGetControl> get(
      dynamic_cast<USCI::CCmdUSCGetControl*>(factory.create("CCmdUSCGetControl")));
  std::unique_ptr<USCI::CCmdUSCStartFading> fade(
      dynamic_cast<USCI::CCmdUSCStartFading*>(factory.create("CCmdUSCStartFading")));
  std::unique_ptr<USCI::CCmdUSCStopResume> stop(
      dynamic_cast<USCI::CCmdUSCStopResume*>(factory.create("CCmdUSCStopResume")));
  std::unique_ptr<USCI::CCmdUSCSetStartRunConditions> names(
      dynamic_cast<USCI::CCmdUSCSetStartRunConditions*>(factory.create("CCmdUSCSetStartRunConditions")));
  std::unique_ptr<USCI::CCmdUSCStartKickback> kick(
      dynamic_cast<USCI::CCmdUSCStartKickback*>(factory.create("CCmdUSCStartKickback")));
  ASSERT_TRUE(get && fade && stop && names && kick);
  EXPECT_EQ(get->ControlType, 1) << "the embroidery module";
  // A time-out left untouched is one millisecond: neither 0, which does not wait, nor -1, which
  // has no limit.
  EXPECT_EQ(fade->TimeoutMs, 1);
  EXPECT_EQ(stop->SoftStop, 1) << "a soft stop";
  EXPECT_EQ(stop->TimeoutMs, 1);
  EXPECT_EQ(names->StartCondition, "");
  EXPECT_EQ(names->RunCondition, "");
}

// --- making and releasing the control ---

TEST_F(UscCommands, GetControlMakesTheControlOfTheTypeForTheScriptsThreadOnlyOnce) {
  EXPECT_EQ(ran({getControl("0")}), "successful@0");
  // Kept to compare identity later: a failed request must not replace the control by another of
  // the same type.
  USC::CUpperShaftControlSWC* const first = sewing();
  ASSERT_NE(first, nullptr) << "the sewing control, bound to the script's thread";
  EXPECT_EQ(manager().getControl(otherThread()), nullptr);
  // The existing control decides before the type does: the same type, another valid one and one
  // without a variant all fail alike.
  for (const char* type : {"0", "1", "4"}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(ran({getControl(type)}), "failed@0") << "a control exists";
    EXPECT_EQ(sewing(), first) << "the first one stays";
  }
}

TEST_F(UscCommands, GetControlWithATypeThatNoVariantHasMakesNothing) {
  // The second value is the largest a signed 32-bit number holds, so a type far out of range is
  // refused like one just beyond those in use.
  for (const char* type : {"4", "2147483647"}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(ran({getControl(type)}), "failed@0");
    EXPECT_EQ(manager().getControl(sessionThread()), nullptr);
  }
  // A refused type must not count as an existing control, or this request would fail too.
  EXPECT_EQ(ran({getControl("0")}), "successful@0") << "nothing was kept in the way";
}

TEST_F(UscCommands, ANegativeTypeReleasesTheControlOnceWhateverItsValue) {
  for (const char* type : {"-1", "-7"}) {
    SCOPED_TRACE(type);
    ASSERT_EQ(ran({getControl("0")}), "successful@0");
    (void)log();
    // The log was emptied after the making, so the foot control's line checked below can come from
    // the release alone.
    EXPECT_EQ(ran({getControl(type)}), "successful@0");
    EXPECT_EQ(sewing(), nullptr);
    EXPECT_EQ(log("MSS"), Lines{"MSS 5"}) << "the released control told the foot control";
    EXPECT_EQ(ran({getControl(type)}), "failed@0") << "nothing left to release";
  }
}

TEST_F(UscCommands, AScriptOnAnotherThreadNeitherReleasesNorMakesAControlWhileOneExists) {
  ASSERT_EQ(ran({getControl("0")}), "successful@0");
  USC::CUpperShaftControlSWC* const made = sewing();
  // The two requests fail for different reasons: this thread has no control to release, and it may
  // not make one while the session thread has one.
  EXPECT_EQ(ran({getControl("-1")}, other_), "failed@0");
  EXPECT_EQ(ran({getControl("0")}, other_), "failed@0");
  EXPECT_EQ(sewing(), made);
  EXPECT_EQ(manager().getControl(otherThread()), nullptr);
}

TEST_F(UscCommands, AfterTheReleaseAScriptOnAnotherThreadMakesAControlOfItsOwn) {
  // Two scripts: the lamp messages of making and of releasing, together,
  // would be more than their pool holds while the tester has not taken them.
  ASSERT_EQ(ran({getControl("0")}), "successful@0");
  ASSERT_EQ(ran({getControl("-1")}), "successful@0");
  EXPECT_EQ(ran({getControl("0")}, other_), "successful@0");
  EXPECT_NE(manager().getControl(otherThread()), nullptr);
  // `sewing()` looks on the session thread, whereas the new control is bound to the other one.
  // Commands follow the same rule, as the next two scripts show.
  EXPECT_EQ(sewing(), nullptr) << "the script thread's scripts no longer find one";
  EXPECT_EQ(ran({conditions("A", "B")}), "failed@0");
  EXPECT_EQ(ran({conditions("A", "B")}, other_), "successful@0");
}

// --- commands without a control of their thread ---

struct SOperation {
  const char* what;
  CXmlCommand command;
};
// One list for both tests below. The commands that wait have no time limit, so a failure at 0 ms
// cannot be a time-out that ran out; it must come from the missing control.
const std::vector<SOperation>& operations() {
  static const std::vector<SOperation> all{
      {"conditions", conditions("SEW_Start", "SEW_Run")},
      {"kickback", kickback()},
      {"fading", fading("-1")},
      {"soft stop", stopResume("1", "-1")},
      {"stop", stopResume("0", "-1")},
      {"resume", stopResume("-1", "-1")},
  };
  return all;
}

TEST_F(UscCommands, WithoutAnyControlEveryOperationFailsAtOnce) {
  for (const SOperation& op : operations()) {
    SCOPED_TRACE(op.what);
    EXPECT_EQ(ran({op.command}), "failed@0");
  }
  EXPECT_EQ(log(), Lines{});
}

TEST_F(UscCommands, FromAnotherThreadEveryOperationFailsAtOnceAndRequestsNothing) {
  makeStopped();
  for (const SOperation& op : operations()) {
    SCOPED_TRACE(op.what);
    EXPECT_EQ(ran({op.command}, other_), "failed@0");
    // Gives a delayed request time to show; an empty log right after the failure would not rule
    // one out.
    VirtualClock::advance(1000);
    EXPECT_EQ(log(), Lines{}) << "no move, no condition check";
    EXPECT_EQ(state(), "CUpperShaftControlSWC_stopZero");
    EXPECT_TRUE(callbacksFree());
  }
  // The list names "SEW_Start", so the default still standing here proves that the other thread's
  // conditions command changed nothing.
  EXPECT_EQ(sewing()->getStartCondition(), "USC_Default");
}

// --- conditions and kickback ---

TEST_F(UscCommands, TheNamedSetsAreCheckedBeforeTheNextStartAndAssertedWhileItRuns) {
  makeStopped();
  EXPECT_EQ(ran({conditions("SEW_Start", "SEW_Run")}), "successful@0");
  EXPECT_EQ(sewing()->getStartCondition(), "SEW_Start");
  EXPECT_EQ(sewing()->getRunCondition(), "SEW_Run");
  // The names were set while the shaft stood, and this start is the first to use them: the start
  // set is checked, the run set asserted, and the default set no longer asked for.
  mss(1, 50);
  const Lines sent = log();
  EXPECT_TRUE(has(sent, "check SEW_Start"));
  EXPECT_TRUE(has(sent, "assert SEW_Run"));
  EXPECT_FALSE(has(sent, "check USC_Default"));
  EXPECT_EQ(state(), "CUpperShaftControlSWC_speed");
  // Names can also be set while the shaft runs, and an empty one replaces the old name instead of
  // leaving it as it was.
  EXPECT_EQ(ran({conditions("", "")}), "successful@0") << "empty names are names too";
  EXPECT_EQ(sewing()->getStartCondition(), "");
  EXPECT_EQ(sewing()->getRunCondition(), "");
}

TEST_F(UscCommands, AKickbackIsStartedAndNotWaitedFor) {
  makeStopped();
  // Success at 0 ms means that the kickback was accepted, not that it is done: the control is
  // still waiting for its position.
  EXPECT_EQ(ran({kickback()}), "successful@0");
  EXPECT_EQ(state(), "CUpperShaftControlSWC_waitPos") << "waits for the kickback window";
  window(false);
  // Read once after the window report, so it holds what the command sent at once as well as what
  // the report set off.
  const Lines sent = log();
  EXPECT_TRUE(has(sent, "check USC_Kickback"));
  EXPECT_TRUE(has(sent, "move USC_NeedleStopBottom 0 1 0 25"));
  EXPECT_EQ(state(), "CUpperShaftControlSWC_waitEnd");
}

// --- fading ---

TEST_F(UscCommands, FadingStartsTheShaftAndWaitsAsTheTimeOutSays) {
  struct SCase {
    const char* timeoutMs;
    // When the drive reports the shaft running (ms after the start), or 0
    // for never.
    std::uint32_t runsAt;
    const char* result;
  };
  // The rows cover both sides of the limit. With 300 ms and a report at 400 the command has failed
  // at 300, and the late report must not change that; with 0 it fails at once, although the shaft
  // is started.
  const std::vector<SCase> cases{
      {"-1", 2500, "successful@2500"},  // no limit
      {"500", 200, "successful@200"},
      {"300", 0, "failed@300"},
      {"300", 400, "failed@300"},
      {"0", 0, "failed@0"},  // requested, then failed
      {"0", 10, "failed@0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.timeoutMs) + " " + std::to_string(c.runsAt));
    makeStopped();
    CScriptRun& run = begin({fading(c.timeoutMs)});
    // Read before any time passes or the drive reports, so the request cannot depend on how the
    // wait ends.
    EXPECT_EQ(log("move"), Lines{kFadingMove}) << "the fading start is requested in every case";
    if (c.runsAt != 0) {
      until(run, c.runsAt);
      drive(1);
    }
    // Lies beyond the latest report, 2500 ms, and the longest limit, 500 ms, so each case has its
    // final result.
    until(run, 3000);
    EXPECT_EQ(run.result(), c.result);
    EXPECT_TRUE(callbacksFree());
    // Holds in the failed cases too: a time-out ends the command's wait, not the fading it asked
    // for.
    EXPECT_TRUE(sewing()->getFadingLimit().isFadingActive());
    releaseControl();
  }
}

TEST_F(UscCommands, FadingFailsWhenTheShaftReportsAStopInsteadOfRunning) {
  makeSoftStopped();
  CScriptRun& run = begin({fading("-1")});
  until(run, 500);
  // No fading move is in the list: the control first carries out the move to the top that its soft
  // stop left pending.
  EXPECT_EQ(log("move"), Lines{"move USC_NeedleStopTop 0 0 0 55"}) << "the control's slow move to the top";
  until(run, 600);
  // The wait has no limit, so it is this stop report, at 600 ms, that ends it as failed.
  drive(0);
  EXPECT_EQ(run.result(), "failed@600");
  EXPECT_TRUE(callbacksFree());
}

// --- stop and resume ---

TEST_F(UscCommands, AStopWaitsForTheStopThatItsSoftStopValueAsksFor) {
  struct SCase {
    const char* what;
    const char* softStop;
    const char* timeoutMs;
    // The drive's stop results: when (ms after the start) and whether soft.
    std::vector<std::pair<std::uint32_t, bool>> stops;
    const char* result;
  };
  // With "1" the first stop decides: a plain one at 10 ms fails at once. With "0" a soft stop is
  // passed over and the plain one at 20 ends the wait. With "2" neither the soft stop at 10 nor
  // the plain one at 20 ends it, so it fails at its limit of 100.
  const std::vector<SCase> cases{
      {"soft, the sewing control's plain stop", "1", "-1", {{10, false}}, "failed@10"},
      {"soft, a soft stop", "1", "-1", {{10, true}}, "successful@10"},
      {"soft, no stop", "1", "50", {}, "failed@50"},
      {"plain, a plain stop", "0", "-1", {{10, false}}, "successful@10"},
      {"plain, a soft stop first", "0", "-1", {{10, true}, {20, false}}, "successful@20"},
      {"plain, no stop", "0", "40", {}, "failed@40"},
      {"plain, no waiting", "0", "0", {{10, false}}, "failed@0"},
      {"another value, a soft then a plain stop", "2", "100", {{10, true}, {20, false}}, "failed@100"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeRunning();
    CScriptRun& run = begin({stopResume(c.softStop, c.timeoutMs)});
    EXPECT_EQ(log("move"), Lines{kStopTopMove}) << "a stop at the top, never soft for the sewing control";
    for (const auto& [at, soft] : c.stops) {
      until(run, at);
      drive(0, soft ? kSoftStopReason : 0);
    }
    // Well past the longest limit, 100 ms, so a late report or a second outcome would show in the
    // result.
    until(run, 1000);
    EXPECT_EQ(run.result(), c.result);
    EXPECT_TRUE(callbacksFree());
    releaseControl();
  }
}

TEST_F(UscCommands, AResumeWaitsForTheShaftToRunAgain) {
  struct SCase {
    const char* what;
    const char* timeoutMs;
    // The drive after the soft stop: 1 the shaft runs again at 10 ms, 0 the
    // control's move to the top ends at 600 ms, -1 nothing.
    std::int32_t drive;
    const char* result;
  };
  // The drive reports at 10 ms in the "no waiting" row too, where the command has already failed
  // at 0 and must stay so.
  const std::vector<SCase> cases{
      {"runs again", "-1", 1, "successful@10"},
      {"a stop instead", "-1", 0, "failed@600"},
      {"no waiting", "0", 1, "failed@0"},
      {"nothing within the time-out", "300", -1, "failed@300"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeSoftStopped();
    CScriptRun& run = begin({stopResume("-1", c.timeoutMs)});
    EXPECT_EQ(log("move"), Lines{}) << "the sewing control has nothing to resume";
    if (c.drive == 1) {
      until(run, 10);
      drive(1);
    } else if (c.drive == 0) {
      // By then the control has begun its own slow move to the top; the report is the end of that
      // move and counts as a stop, not as a resumed run.
      until(run, 600);
      drive(0);
    }
    until(run, 1000);
    EXPECT_EQ(run.result(), c.result);
    EXPECT_TRUE(callbacksFree());
    releaseControl();
  }
}

// --- waits that end otherwise ---

TEST_F(UscCommands, AWaitAbortedOrEndedWithItsScriptGivesTheCallbacksUp) {
  struct SCase {
    const char* what;
    CXmlCommand command;
    bool ended;
  };
  const std::vector<SCase> cases{
      {"fading aborted", fading("-1"), false},
      {"stop aborted", stopResume("0", "-1"), false},
      {"fading, its script ended", fading("-1"), true},
      {"stop, its script ended", stopResume("1", "-1"), true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeRunning();
    CScriptRun& run = begin({c.command});
    // Proves that the command really waits and holds a callback; without this, the check at the
    // end would pass for a command that never registered one.
    ASSERT_FALSE(callbacksFree());
    if (c.ended) {
      terminate(*run.executer);
      // TearDown terminates each executer still listed, and this one has already been ended.
      executers_.erase(std::find(executers_.begin(), executers_.end(), run.executer));
    } else {
      // The abort is asked for through a session variable, and the drain lets the script act on
      // it. No time passes, hence "failed@0".
      run.executer->setSessionVariable("$abort", 1.0);
      VirtualClock::drain();
      EXPECT_EQ(run.result(), "failed@0");
    }
    EXPECT_TRUE(callbacksFree());
    // The control's notices reach no command any more.
    drive(0);
    drive(1);
    releaseControl();
  }
}

TEST_F(UscCommands, AWaitDeletedWhileItWaitsGivesTheCallbacksUp) {
  struct SCase {
    const char* what;
    std::function<CMDI::ICmd*()> make;
  };
  const std::vector<SCase> cases{
      {"fading", [] { return new USCI::CCmdUSCStartFading(); }},
      {"stop", [] {
         auto* stop = new USCI::CCmdUSCStopResume();
         // Replaces the default of 1, so the wait is for a plain stop.
         stop->SoftStop = 0;
         return stop;
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeRunning();
    CMDI::ICmd* command = nullptr;
    // Made and later deleted on the session thread, the one the control is bound to.
    sessionRunner().run([&] { command = c.make(); });
    // Both commands share this base, which carries the time-out; it must be set before the start,
    // as the default of 1 ms would end the wait by itself.
    auto* wait = dynamic_cast<USCI::ACmdUSCMachineWait*>(command);
    ASSERT_NE(wait, nullptr);
    wait->TimeoutMs = -1;
    ScriptRuntime::start(*command);
    ASSERT_FALSE(callbacksFree());
    ASSERT_EQ(recorder().last(), vyxtest::eCmdRunning);
    // Neither an abort nor the end of a script comes first, so deleting the command must by itself
    // take its callbacks out of the control.
    sessionRunner().run([&] { delete command; });
    EXPECT_TRUE(callbacksFree());
    // A stop and a run are both reported, so a callback left in either slot would be called after
    // its command is gone.
    drive(0);
    drive(1);
    releaseControl();
  }
}

// --- the soft stop of the variants that have one ---

TEST_F(UscCommands, TheEmbroideryControlStopsSoftlyAtItsTopAndThenPlainly) {
  ASSERT_EQ(ran({getControl("1")}), "successful@0");
  auto* embroidery = dynamic_cast<USC::CUpperShaftControlEMC*>(manager().getControl(sessionThread()));
  ASSERT_NE(embroidery, nullptr);
  (void)mss(0);
  publish(308, 1000);  // EBY_SPEED_LIMIT
  (void)mss(1, 50);
  drive(1);
  (void)log();
  CScriptRun& soft = begin({stopResume("1", "-1")});
  // The first number after the window is SoftStop: 1 here, where the sewing control sends 0 for
  // the same command.
  EXPECT_EQ(log("move"), Lines{"move EMC_NeedleStopTop 1 1 0 25"});
  until(soft, 10);
  drive(0, kSoftStopReason);
  EXPECT_EQ(soft.result(), "successful@10");
  EXPECT_STREQ(embroidery->getActiveLeafName(), "CUpperShaftControlEMC_softstop");
  // Checked on the control itself, since `callbacksFree` knows sewing controls only.
  EXPECT_EQ(embroidery->getStartedCB(), nullptr);
  EXPECT_EQ(embroidery->getStoppedCB(), nullptr);
  // The shaft already stands softly, yet a plain stop is requested again, now with SoftStop 0.
  CScriptRun& plain = begin({stopResume("0", "-1")});
  EXPECT_EQ(log("move"), Lines{"move EMC_NeedleStopTop 0 1 0 25"});
  // Counts from this second run's start, which lies 10 ms after the first one's, so the clock goes
  // to 30 ms after the first start.
  until(plain, 20);
  drive(0);
  EXPECT_EQ(plain.result(), "successful@20");
  EXPECT_STREQ(embroidery->getActiveLeafName(), "CUpperShaftControlEMC_stop");
}

TEST_F(UscCommands, ThePaintToolIsLiftedAndLoweredAgainThroughTheCommands) {
  static const std::string kDown = "PG_NeedleDown";
  static const std::string kUp = "PG_NeedleUp";
  // Plays the position report for a named window, entered or left, from the tester's thread.
  const auto edge = [this](const std::string& window, bool inWindow) {
    onTester([&] { (void)partners().CMsgUMSPositionWindowReachedSender::send(window, inWindow, 1, 0); });
  };
  ASSERT_EQ(ran({getControl("3")}), "successful@0");
  (void)mss(0);
  (void)mss(1, 50);
  edge(kDown, true);
  EXPECT_EQ(log("move"), Lines{"move PG_NeedleDown 1 1 0 100"});
  CScriptRun& lift = begin({stopResume("1", "-1")});
  EXPECT_EQ(log("move"), Lines{"move PG_NeedleUp 1 1 0 100"});
  // The needle leaves the lower window before it enters the upper one; the result is read after
  // both reports.
  until(lift, 10);
  edge(kDown, false);
  edge(kUp, true);
  EXPECT_EQ(lift.result(), "successful@10");
  CScriptRun& lower = begin({stopResume("-1", "-1")});
  // Unlike the sewing control, which sends no move on a resume, this one lowers the needle again.
  EXPECT_EQ(log("move"), Lines{"move PG_NeedleDown 1 1 0 100"});
  until(lower, 10);
  edge(kUp, false);
  edge(kDown, true);
  EXPECT_EQ(lower.result(), "successful@10");
}

}  // namespace
}  // namespace usc_cmds_test
