// The mode controller on virtual time, with a system manager double and a
// main-drive double: one change in order, the refusals (locked, under way,
// motor running, out of range), the previous-mode stack, the stitch
// regulator's presser foot and the termination.
#include "machine/mac/mode_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <memory>
#include <string>

#include "mode_controller_fixture.h"

namespace mode_controller_test {
namespace {

using mactest::Lines;
using Pair = MAC::CModePair;

// Most tests bring the controller into a first mode with startIn, send requests through the
// fixture and read the outcome from the message log, the traced lines and the active state. Taking
// the log also empties it, so each comparison covers only what came in since the take before.
class ModeController : public mactest::ModeControllerRuntime {};

TEST_F(ModeController, OneChangeRestrictsStartsSwitchesPublishesAndReleases) {
  startIn(SYMI::eSewing);
  request(SYMI::eService, SYMI::eSubModeIdle);
  // The lines are compared in order. The motor start is disabled before the system manager is
  // asked for the change, and it is enabled again only after the new mode has been published.
  EXPECT_EQ(log.take(),
            (Lines{"disable true", "change Service::Idle", "changed Service::Idle", "disable false"}));
  EXPECT_TRUE(traced("Switching to mode 'Service::Idle'"));
  EXPECT_EQ(current(), (Pair{SYMI::eService, SYMI::eSubModeIdle}));
  std::int32_t run = 0;
  std::int32_t sub = 0;
  // The last published mode is read back without any message. Service is 2 and Idle is 1, so the
  // zeros set above would fail the checks if the call left them untouched.
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(run, sub);
  EXPECT_EQ(run, SYMI::eService);
  EXPECT_EQ(sub, SYMI::eSubModeIdle);
  EXPECT_STREQ(state().c_str(), "CModeController_InMode");
}

// The first mode has no predecessor, so nothing is pushed and the return right after it finds the
// stack empty. The messages of startIn itself do not show up in the log, so the refusal is its
// only line.
TEST_F(ModeController, TheFirstModeGoesWithoutRestrictionOrStackEntry) {
  startIn(SYMI::eEmbroidery);
  previous();
  EXPECT_EQ(log.take(), (Lines{"notset 8/161"}));
  EXPECT_TRUE(traced("Can't switch to previous mode (we are still in the first mode yet)"));
}

TEST_F(ModeController, RequestsBeforeTheFirstModeAreRefused) {
  request(SYMI::eService, 1);
  previous();
  onMac([this] { controller_->enterPreviousRunMode(); });
  // The line "master" is there before the first request and is still in the log because no startIn
  // came first. Each of the three requests gets an answer of its own, and both kinds of return are
  // answered with the pair 8/161.
  EXPECT_EQ(log.take(), (Lines{"master", "notset 2/1", "notset 8/161", "notset 8/161"}));
  EXPECT_STREQ(state().c_str(), "CModeController_wait");
}

TEST_F(ModeController, AMotorThatRunsKeepsTheModeAndAnswersTheRequest) {
  startIn(SYMI::eSewing);
  // The drive double answers the start inhibit with this state: 0 lets the change go on, 1 counts
  // as running.
  drive_->state = 1;
  request(SYMI::eService, SYMI::eSubModeIdle);
  // The motor can be judged only after the start has been disabled, so a refusal at this point has
  // to enable it again. Without the last line the motor would stay blocked although the mode did
  // not change.
  EXPECT_EQ(log.take(), (Lines{"disable true", "notset 2/1", "disable false"}));
  EXPECT_TRUE(traced("Can't switch mode (main motor is running)"));
  EXPECT_EQ(current(), (Pair{SYMI::eSewing, 0}));
  // The mode before stays pushed: going back re-enters it.
  drive_->state = 0;
  // The return runs the whole sequence although Sewing is already the current mode, whereas a
  // direct request for the current mode is merely confirmed.
  previous();
  EXPECT_EQ(log.take(), (Lines{"disable true", "change Sewing", "changed Sewing", "disable false"}));
}

// A drive state that the controller does not know must not let a change through. State 5 takes the
// same path as state 1: the request is answered as not set, the start is enabled again and the
// mode stays.
TEST_F(ModeController, AnUnexpectedDriveStateIsTracedAndTakenAsRunning) {
  startIn(SYMI::eSewing);
  drive_->state = 5;
  request(SYMI::eSetup, 0);
  EXPECT_EQ(log.take(), (Lines{"disable true", "notset 3/0", "disable false"}));
  EXPECT_TRUE(traced("Unexpected State 5 of CMsgUMSDisableStartResult"));
  EXPECT_EQ(current(), (Pair{SYMI::eSewing, 0}));
}

// With no drive there is nobody to answer the start inhibit. The change must not wait for that
// answer: both disable lines are missing from the log and the change still completes.
TEST_F(ModeController, WithoutADriveChangesGoOnWithoutAnAnswer) {
  onTester([this] { drive_.reset(); });
  startIn(SYMI::eSewing);
  request(SYMI::eSetup, 0);
  EXPECT_EQ(log.take(), (Lines{"change Setup", "changed Setup"}));
  EXPECT_EQ(current(), (Pair{SYMI::eSetup, 0}));
}

// A request for the mode already entered publishes it once more, so the requester hears of it.
// Neither the drive nor the system manager is asked.
TEST_F(ModeController, TheCurrentModeIsConfirmedWithoutAChange) {
  startIn(SYMI::eService, 38);
  request(SYMI::eService, 38);
  EXPECT_EQ(log.take(), (Lines{"changed Service::SensorKnobs"}));
}

// The lock count runs 1, 2, 1 up to the first request, which is therefore refused. The next two
// unlocks take it to 0 and then leave it there. If it fell to -1, the later pair of lock and
// unlock would end at -1 instead of 0.
TEST_F(ModeController, LocksCountLevelsAndAnUnlockWithoutALockStaysAtZero) {
  startIn(SYMI::eSewing);
  lock(true);
  lock(true);
  lock(false);
  request(SYMI::eService, 1);
  // No disable line comes before the refusal, so the lock is checked before the drive is asked.
  EXPECT_EQ(log.take(), (Lines{"notset 2/1"}));
  EXPECT_TRUE(traced("Changing Runmode to Service::Idle is not allowed - pending CMsgAllowChangeRunMode(false)"));
  previous();
  EXPECT_EQ(log.take(), (Lines{"notset 8/161"}));
  EXPECT_TRUE(
      traced("Changing Runmode to previous Mode is not allowed - pending CMsgAllowChangeRunMode(false)"));
  lock(false);
  lock(false);
  EXPECT_EQ(lockCount(), 0);
  EXPECT_TRUE(traced("Unlock of run-mode changes without a lock ignored"));
  lock(true);
  lock(false);
  request(SYMI::eService, 1);
  EXPECT_EQ(log.take(), (Lines{"disable true", "change Service::Idle", "changed Service::Idle", "disable false"}));
}

// Each lock object holds one level for as long as it lives. The pointers let the test end the two
// lives separately: the request is refused with two objects and again with one, and goes through
// once the second is destroyed.
TEST_F(ModeController, TwoLockObjectsBlockChangesUntilBothAreGone) {
  startIn(SYMI::eSewing);
  std::unique_ptr<MACI::CMsgMACLockSystemMode::CLockSystemMode> first;
  std::unique_ptr<MACI::CMsgMACLockSystemMode::CLockSystemMode> second;
  onTester([&] {
    first = std::make_unique<MACI::CMsgMACLockSystemMode::CLockSystemMode>();
    second = std::make_unique<MACI::CMsgMACLockSystemMode::CLockSystemMode>();
  });
  request(SYMI::eSetup, 0);
  onTester([&] { first.reset(); });
  request(SYMI::eSetup, 0);
  EXPECT_EQ(log.take(), (Lines{"notset 3/0", "notset 3/0"}));
  onTester([&] { second.reset(); });
  request(SYMI::eSetup, 0);
  EXPECT_EQ(current(), (Pair{SYMI::eSetup, 0}));
}

TEST_F(ModeController, RequestsWhileAChangeIsUnderWayAreRefusedNotQueued) {
  struct SCase {
    const char* what;
    // This decides where the change gets stuck. A silent drive holds it while the controller waits
    // to hear about the motor. A drive that answers lets it go on to the system manager, which is
    // kept from answering in both cases.
    bool driveSilent;
    const char* state;
    const char* runModeWarning;
    // The two states word their warnings for the returns differently, so each case carries its own
    // texts.
    const char* previousWarning;
    const char* previousRunWarning;
  };
  const std::array<SCase, 2> cases{{
      {"waiting for the drive", true, "CModeController_OkForModeChange",
       "Mode Change to Setup is not possible while a mode-change is in progress",
       "Mode Change to previous mode is not possible while a mode-change is in progress",
       "Mode Change to previous run mode is not possible while a mode-change is in progress"},
      {"waiting for the system manager", false, "CModeController_ChangingMode",
       "Mode Change to Setup is not possible while a mode-change is in progress",
       "Change Mode to previous Mode is not possible while a mode-change is in progress",
       "Change Mode to previous RunMode is not possible while a mode-change is in progress"},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The change of the case before is still under way at this point, so the next case needs a
    // fresh controller.
    restart();
    startIn(SYMI::eSewing);
    drive_->silent = c.driveSilent;
    system_->answerAtOnce = false;
    request(SYMI::eService, 1);
    ASSERT_STREQ(state().c_str(), c.state);
    // Drops the lines of the stuck change, which leaves only the answers to the three requests
    // below.
    log.take();
    request(SYMI::eSetup, 0);
    previous();
    onMac([this] { controller_->enterPreviousRunMode(); });
    EXPECT_EQ(log.take(), (Lines{"notset 3/0", "notset 8/161", "notset 8/161"}));
    EXPECT_TRUE(traced(c.runModeWarning));
    EXPECT_TRUE(traced(c.previousWarning));
    EXPECT_TRUE(traced(c.previousRunWarning));
  }
}

TEST_F(ModeController, ModesOutsideTheEnterableOnesAreRefusedAsNumbers) {
  startIn(SYMI::eSewing);
  struct SCase {
    std::int32_t run;
    std::int32_t sub;
    const char* line;
    const char* answer;
  };
  // The rows cover run modes outside the range on both sides, -1 as well as 7 and 8, and run modes
  // that can be entered but come with a sub mode that cannot, as in 0/161 and 2/500.
  constexpr std::array<SCase, 5> cases{{
      {7, 0, "Mode change to 7/0 is not possible", "notset 7/0"},
      {8, 161, "Mode change to 8/161 is not possible", "notset 8/161"},
      {0, 161, "Mode change to 0/161 is not possible", "notset 0/161"},
      {-1, 0, "Mode change to -1/0 is not possible", "notset -1/0"},
      {2, 500, "Mode change to 2/500 is not possible", "notset 2/500"},
  }};
  // One startIn serves all rows, because a refusal changes neither the mode nor the state. The
  // single answer line also shows that the drive is not asked for such a request.
  for (const SCase& c : cases) {
    request(c.run, c.sub);
    EXPECT_EQ(log.take(), (Lines{c.answer}));
    EXPECT_TRUE(traced(c.line)) << c.line;
  }
  EXPECT_EQ(current(), (Pair{SYMI::eSewing, 0}));
}

// ---------------------------------------------------------------- the stack

TEST_F(ModeController, PreviousModeReturnsAndThenFindsTheStackEmpty) {
  startIn(SYMI::eSewing);
  request(SYMI::eService, 1);
  // The return pops Sewing and does not push Service::Idle in its place. Otherwise the second
  // return below would go back to Service instead of finding the stack empty.
  previous();
  EXPECT_EQ(current(), (Pair{SYMI::eSewing, 0}));
  log.take();
  previous();
  EXPECT_EQ(log.take(), (Lines{"notset 8/161"}));
}

TEST_F(ModeController, PreviousRunModeSkipsEntriesOfTheCurrentRunMode) {
  startIn(SYMI::eSewing);
  request(SYMI::eService, 1);
  request(SYMI::eService, 80);
  // The stack now holds 0/0 with 2/1 on top, and the current mode is 2/80. The entry 2/1 has the
  // same run mode as the current one and is dropped, then 0/0 is entered, which leaves the stack
  // empty.
  onMac([this] { controller_->enterPreviousRunMode(); });
  EXPECT_EQ(current(), (Pair{SYMI::eSewing, 0}));
  // The start value cannot be mistaken for the expected 0 if the size is never read.
  std::size_t left = 99;
  onMac([&] { left = controller_->getPreviousModeStack().size(); });
  EXPECT_EQ(left, 0u);
}

// The answer is the same 8/161 as for a return to the previous mode, so only the traced text tells
// the two apart.
TEST_F(ModeController, PreviousRunModeWithAnEmptyStackIsAnswered) {
  startIn(SYMI::eSewing);
  onMac([this] { controller_->enterPreviousRunMode(); });
  EXPECT_EQ(log.take(), (Lines{"notset 8/161"}));
  EXPECT_TRUE(traced("Can't switch to previous run mode (we are still in the first mode yet)"));
}

TEST_F(ModeController, ARefusedReturnPutsThePoppedModeBack) {
  startIn(SYMI::eSewing);
  request(SYMI::eService, 1);
  drive_->state = 1;
  // The return has already popped Sewing when the drive reports a running motor. Unless the entry
  // is put back, the second return would have nothing to go to.
  previous();
  EXPECT_EQ(current(), (Pair{SYMI::eService, 1}));
  drive_->state = 0;
  log.take();
  previous();
  EXPECT_EQ(log.take(), (Lines{"disable true", "change Sewing", "changed Sewing", "disable false"}));
}

TEST(PreviousModeStack, APushedPairMovesToTheTopAndTheStackKeepsTwentyNine) {
  MAC::CPreviousModeStack stack;
  stack.push({0, 0});
  stack.push({2, 1});
  // Pushing a pair that is already in the stack moves it up instead of storing it twice, so the
  // size stays 2 and 0/0 comes out before 2/1.
  stack.push({0, 0});
  ASSERT_EQ(stack.size(), 2u);
  EXPECT_EQ(stack.pop(), (Pair{0, 0}));
  EXPECT_EQ(stack.pop(), (Pair{2, 1}));
  EXPECT_TRUE(stack.isEmpty());
  // The sub modes 0 to 39 are all different, so no push merges with an earlier one. Of the 40
  // pairs 29 remain, and the last one pushed, 2/39, is still on top.
  for (std::int32_t i = 0; i < 40; ++i) stack.push({2, i});
  EXPECT_EQ(stack.size(), 29u);
  EXPECT_EQ(stack.pop(), (Pair{2, 39}));
}

TEST_F(ModeController, FortyChangesLeaveTwentyNineModesToGoBackTo) {
  startIn(SYMI::eSewing);
  // The first change pushes Sewing and the others push Service 1 to 39, which makes 40 different
  // entries. The limit of the stack therefore holds for changes made through the controller too.
  for (std::int32_t i = 1; i <= 40; ++i) request(SYMI::eService, i);
  std::size_t kept = 0;
  onMac([&] { kept = controller_->getPreviousModeStack().size(); });
  EXPECT_EQ(kept, 29u);
}

// ---------------------------------------------------------------- presser foot

TEST_F(ModeController, TheStitchRegulatorFootFollowsSewingAndEmbroideryOnly) {
  // The foot moves the mode in the first three rows only. Putting it on leads to sub mode 6 from
  // Embroidery and Sewing alike, and taking it off leads to Sewing from sub mode 5.
  struct SCase {
    const char* what;
    Pair start;
    bool installed;
    Pair after;
  };
  const std::array<SCase, 5> cases{{
      {"installed in Embroidery", {SYMI::eEmbroidery, 0}, true, {SYMI::eStitchRegulator, 6}},
      {"installed in Sewing", {SYMI::eSewing, 0}, true, {SYMI::eStitchRegulator, 6}},
      {"removed in StitchRegulator", {SYMI::eStitchRegulator, 5}, false, {SYMI::eSewing, 0}},
      {"installed in Service", {SYMI::eService, 1}, true, {SYMI::eService, 1}},
      {"removed in Sewing", {SYMI::eSewing, 0}, false, {SYMI::eSewing, 0}},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    startIn(c.start.runMode, c.start.subMode);
    publishKlvFoot(c.installed);
    EXPECT_EQ(current(), c.after);
  }
}

TEST_F(ModeController, TheFootIsLookedAtAgainOnTheNextModeEntered) {
  startIn(SYMI::eService, 1);
  publishKlvFoot(true);
  EXPECT_EQ(current(), (Pair{SYMI::eService, 1}));
  // The foot reported in Service had no effect there but was not forgotten. Entering Sewing looks
  // at it again and a second change follows, so a requester of Sewing can end up in
  // StitchRegulator.
  request(SYMI::eSewing, 0);
  EXPECT_EQ(current(), (Pair{SYMI::eStitchRegulator, 6}));
}

TEST_F(ModeController, TheFootChangesNothingWhileLocked) {
  startIn(SYMI::eSewing);
  lock(true);
  publishKlvFoot(true);
  EXPECT_EQ(current(), (Pair{SYMI::eSewing, 0}));
  // The log stays empty, without even a refusal, because the foot's change was not requested by
  // anyone who would wait for an answer.
  EXPECT_EQ(log.take(), Lines{});
}

// ---------------------------------------------------------------- termination

TEST_F(ModeController, TerminationWaitsForTheMotorAndAsksTheSystemManager) {
  startIn(SYMI::eSewing);
  drive_->state = 1;
  onMac([this] { controller_->terminateSystem(); });
  // The refusal enables the start again and sends no answer line, since a termination is not a
  // mode request. The controller goes back to its mode and can be asked again, as happens below.
  EXPECT_EQ(log.take(), (Lines{"disable true", "disable false"}));
  EXPECT_TRUE(traced("Can't terminate (main motor is running)"));
  EXPECT_STREQ(state().c_str(), "CModeController_InMode");
  drive_->state = 0;
  onMac([this] { controller_->terminateSystem(); });
  // The lines are compared sorted, so the test does not depend on whether the start is enabled
  // again before or after the system manager is asked.
  EXPECT_EQ(takeSorted(), (Lines{"disable false", "disable true", "terminate"}));
  EXPECT_STREQ(state().c_str(), "CModeController_Terminate");
}

TEST_F(ModeController, AUICalibrationFirstModeWaitsForTheSecondInitialMode) {
  onMac([this] { controller_->enterInitialRunMode(SYMI::eUICalibration, 0); });
  EXPECT_STREQ(state().c_str(), "CModeController_UICalibrationActive");
  // The system manager is asked for the calibration, but no changed line follows. The controller
  // waits in a state of its own until a second initial mode arrives, and only that one is
  // published.
  EXPECT_EQ(log.take(), (Lines{"master", "change UICalibration"}));
  onMac([this] { controller_->enterInitialRunMode(SYMI::eSewing, 0); });
  EXPECT_EQ(log.take(), (Lines{"change Sewing", "changed Sewing"}));
}

}  // namespace

namespace {

// These tests are about requestStop, which ends the run in every case they try: with a running
// motor, a silent drive or no mode entered yet. The last test sets a plain termination against it.
class ModeControllerStop : public mactest::ModeControllerRuntime {};

TEST_F(ModeControllerStop, TheUsersStopRequestEndsTheRunWhereATerminationWouldBeRefused) {
  struct SCase {
    const char* name;
    // Without a mode the controller goes straight to the system manager and does not ask the drive
    // at all, so that row has no disable lines.
    bool inMode;
    Lines lines;
  };
  const SCase cases[] = {
      {"in a mode, the motor standing", true, {"disable false", "disable true", "terminate"}},
      {"before the first mode", false, {"terminate"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    if (c.inMode) startIn(SYMI::eSewing);
    (void)log.take();
    onMac([this] { controller_->requestStop(); });
    oxf::VirtualClock::drain();
    EXPECT_EQ(takeSorted(), c.lines);
    EXPECT_EQ(state(), "CModeController_Terminate");
    EXPECT_FALSE(traced("The main motor is running: stopped before the end"));
  }
}

TEST_F(ModeControllerStop, TheUsersStopRequestStopsARunningMotorWithTheNeedleUpBeforeTheEnd) {
  startIn(SYMI::eSewing);
  (void)log.take();
  drive_->state = 1;
  onMac([this] { controller_->requestStop(); });
  oxf::VirtualClock::drain();
  Lines lines = log.take();
  // The order has to be checked before the sort below destroys it. If the move were missing, its
  // position would be the end of the log and the comparison would fail.
  const auto move = std::find(lines.begin(), lines.end(), "move USC_NeedleStopTop 1 0 25");
  // The end comes only once the stop move has ended at rest.
  EXPECT_LT(move - lines.begin(), std::find(lines.begin(), lines.end(), "terminate") - lines.begin());
  std::sort(lines.begin(), lines.end());
  // The start is disabled twice: the first answer says the motor is running, and the second, after
  // the stop move, says that it stands.
  EXPECT_EQ(lines, (Lines{"disable false", "disable true", "disable true", "move USC_NeedleStopTop 1 0 25", "terminate"}));
  EXPECT_EQ(state(), "CModeController_Terminate");
  EXPECT_TRUE(traced("The main motor is running: stopped before the end"));
  EXPECT_FALSE(traced("Can't terminate (main motor is running)"));
}

TEST_F(ModeControllerStop, AMotorThatDoesNotStopEndsTheRunAfterThreeStops) {
  startIn(SYMI::eSewing);
  (void)log.take();
  drive_->state = 1;
  // The drive still answers the stop moves, but the motor goes on running after each of them.
  drive_->stops = false;
  onMac([this] { controller_->requestStop(); });
  oxf::VirtualClock::drain();
  const Lines lines = log.take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "move USC_NeedleStopTop 1 0 25"), 3);
  // One question comes first and one more follows each of the three stop moves, which makes four.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "disable true"), 4);
  // The end after the last stop move.
  const auto lastMove = std::find(lines.rbegin(), lines.rend(), "move USC_NeedleStopTop 1 0 25");
  const auto end = std::find(lines.rbegin(), lines.rend(), "terminate");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "terminate"), 1);
  // Both positions are counted from the back of the log, so the smaller one is the later line.
  EXPECT_LT(end - lines.rbegin(), lastMove - lines.rbegin());
  EXPECT_EQ(state(), "CModeController_Terminate");
  EXPECT_TRUE(traced("Can't stop the main motor: the run ends all the same"));
}

TEST_F(ModeControllerStop, AStopMoveTheDriveNeverAnswersEndsTheRunAfterThreeStops) {
  startIn(SYMI::eSewing);
  (void)log.take();
  drive_->state = 1;
  drive_->answersMoves = false;
  // Each call empties the log, so it counts only the moves sent since the call before.
  const auto moves = [this] {
    const Lines lines = log.take();
    return std::count(lines.begin(), lines.end(), "move USC_NeedleStopTop 1 0 25");
  };
  onMac([this] { controller_->requestStop(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(moves(), 1);
  EXPECT_EQ(state(), "CModeController_OkForTermination");
  // Each move is waited for three seconds, then taken as not reached.
  oxf::VirtualClock::advance(2999);
  EXPECT_EQ(moves(), 0);
  oxf::VirtualClock::advance(1);
  EXPECT_EQ(moves(), 1);
  EXPECT_TRUE(traced("The stop move of the main motor was not answered in time"));
  oxf::VirtualClock::advance(3000);
  EXPECT_EQ(moves(), 1);
  EXPECT_EQ(state(), "CModeController_OkForTermination");
  // The moves went out at 0, 3000 and 6000 ms. The third wait ends at 9000 ms, and with no tries
  // left the run ends there.
  oxf::VirtualClock::advance(3000);
  const Lines lines = log.take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "terminate"), 1);
  EXPECT_EQ(state(), "CModeController_Terminate");
  EXPECT_TRUE(traced("Can't stop the main motor: the run ends all the same"));
}

// The question whether the motor stands (the start inhibit) left without an
// answer, at the stop's first question or at the one after its stop move:
// each wait for it ends after three seconds and asks again, as a stop is
// tried again and as often; then the run ends all the same.
TEST_F(ModeControllerStop, ADriveThatNeverSaysWhetherTheMotorStandsEndsTheRunAfterThreeQuestionsMore) {
  struct SCase {
    const char* name;
    std::int32_t driveState;
    bool silentFromTheStart;
    // The number of stop moves sent before the drive falls silent. Each one uses up a try and adds
    // one question, so the counts below are worked out from it.
    std::int32_t moves;
  };
  const SCase cases[] = {
      {"silent from the first question", 0, true, 0},
      {"silent after the stop move", 1, false, 1},
  };
  const auto count = [](const Lines& lines, const char* line) { return std::count(lines.begin(), lines.end(), line); };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    startIn(SYMI::eSewing);
    (void)log.take();
    drive_->state = c.driveState;
    drive_->silent = c.silentFromTheStart;
    // Set for both rows, but it matters only in the second, since the first never gets as far as a
    // stop move.
    drive_->silentAfterMove = true;
    onMac([this] { controller_->requestStop(); });
    oxf::VirtualClock::drain();
    Lines lines = log.take();
    EXPECT_EQ(count(lines, "move USC_NeedleStopTop 1 0 25"), c.moves);
    EXPECT_EQ(count(lines, "disable true"), 1 + c.moves);
    EXPECT_EQ(state(), "CModeController_OkForTermination");
    // A stop move and an unanswered question draw on the same tries, so the row with one move has
    // one round less. Both rows come to kStopTries + 1 questions in all.
    for (int question = 1; question <= MAC::CModeController::kStopTries - c.moves; ++question) {
      SCOPED_TRACE(question);
      oxf::VirtualClock::advance(2999);
      EXPECT_EQ(count(log.take(), "disable true"), 0);
      oxf::VirtualClock::advance(1);
      EXPECT_EQ(count(log.take(), "disable true"), 1);
      EXPECT_EQ(state(), "CModeController_OkForTermination");
    }
    EXPECT_TRUE(traced("The drive did not say in time whether the main motor stands: asked again"));
    // The last question gets its full three seconds as well. When they are over, no further
    // question goes out and the system manager is asked to terminate.
    oxf::VirtualClock::advance(2999);
    EXPECT_EQ(state(), "CModeController_OkForTermination");
    oxf::VirtualClock::advance(1);
    lines = log.take();
    EXPECT_EQ(count(lines, "terminate"), 1);
    EXPECT_EQ(count(lines, "disable true"), 0);
    EXPECT_EQ(state(), "CModeController_Terminate");
    EXPECT_TRUE(traced("The drive never said whether the main motor stands: the run ends all the same"));
  }
}

// The motor runs as in the tests above, but terminateSystem gives up on the drive's answer and
// returns to the mode. Changes to the handling of requestStop must keep this difference.
TEST_F(ModeControllerStop, APlainTerminationIsStillRefusedWhileTheMotorRuns) {
  startIn(SYMI::eSewing);
  drive_->state = 1;
  onMac([this] { controller_->terminateSystem(); });
  oxf::VirtualClock::drain();
  const Lines lines = takeSorted();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "terminate"), 0) << "the system manager is not asked";
  EXPECT_EQ(state(), "CModeController_InMode");
  EXPECT_TRUE(traced("Can't terminate (main motor is running)"));
}

}  // namespace
}  // namespace mode_controller_test
