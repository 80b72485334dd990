// Regulated sewing from the start request to the report: the start with and
// without shot mode and with 0 or 4 securing stitches, the stops (request,
// raised presser foot, securing stitches, switch-off after the standing
// time), the needle's stop position, the measurement stop answering before
// the needle, foot and drive failures in each state, late reports of the
// sensor data, and prepare-terminate. The foot answers '1' with a frame and
// 'J' as the case says; the drive double answers every move with State 0
// unless the case holds its answers back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sewing_fixture.h"

namespace sew_with_klv_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// The drive double's texts: window name, soft or hard stop, rotations, "x ", speed. A request
// without a window name is written as "run", so this one is a plain speed request of 100, which
// the double never answers by itself.
constexpr const char* kRun100 = "run soft 0x 100";
constexpr const char* kOneShot = "ASL_OneShot soft 1x 400";
constexpr const char* kBottom = "USC_NeedleStopBottom soft 1x 100";
constexpr const char* kTop = "USC_NeedleStopTop soft 1x 100";
constexpr const char* kBigWindow = "USCT_BigWindow hard 0x 100";

// Takes one CSewWithKlv through whole runs. Requests are made through onAsl, and moves, changes
// and reports are read by taking the logs, so each check sees just what was added since the last
// take. A bare take throws away entries that a later check must not see.
class RegulatedSewing : public vyxtest::asl::KlvSewing {
 protected:
  void SetUp() override {
    KlvSewing::SetUp();
    // The last published parameter values outlive a fixture. A needle stop position left by
    // another test would turn the expected USC_NeedleStopBottom of a stop into USC_NeedleStopTop,
    // hence the clearing before and after each test.
    PARI::detail::forgetLastParameterValues();
    footAnswers("a");
  }
  void TearDown() override {
    PARI::detail::forgetLastParameterValues();
    KlvSewing::TearDown();
  }

 public:
  // The foot: '1' starts the measurement (the answer is a first frame),
  // 'J' is answered with `stop` ("" is silence).
  void footAnswers(std::string stop, bool measurementAnswers = true) {
    uart.respondWith([stop, measurementAnswers](const std::string& request) -> std::string {
      // The length 3 is needed: without it the string would end at the first zero byte and the
      // frame would lose both of its counts.
      if (request == "1") return measurementAnswers ? std::string("s\0\0", 3) : std::string();
      if (request == "J") return stop;
      return {};
    });
  }
  // Queues regulated sewing on the owner's runner; `securing` stitches
  // are pending before the start.
  void startSewing(bool shotMode, bool securing = false, bool switchOff = false) {
    // The settings come before the command is queued. Securing stitches set here stay pending for
    // the run, whereas setSecuringStitches(true) on a running sequence makes it stop and sew them.
    // Shot mode is set on both the sequence and the sensor data.
    onAsl([&] {
      sensorData->setStitchLength(2500);
      sew->setShotMode(shotMode);
      sensorData->setShotMode(shotMode);
      sensorData->setSwitchOffEnabled(switchOff);
      sew->setSecuringStitches(securing);
      ownerRunner->addToCmdList(sew.get(), &foot);
    });
  }
  void onSew(void (ASL::CSewWithKlv::*request)()) {
    onAsl([&] { (sew.get()->*request)(); });
  }
  void window(std::uint16_t id) {
    onAsl([&] { sensorData->onPositionNotification(id); });
  }
  // Lets the read time-outs of the foot link run out.
  void waitOutTimeouts(std::uint32_t timeoutMs) {
    // An unanswered command is written three times before it counts as timed out, so three waits
    // are needed, each 10 ms longer than the time-out.
    for (int i = 0; i < 3; ++i) VirtualClock::advance(timeoutMs + 10);
  }
  Texts moves() { return drive().moves.take(); }
  Texts changes() { return drive().changes.take(); }
  // The run's reports land in the log of `foot` because startSewing passes it along with the
  // command.
  Texts reports() { return foot.log.take(); }
};

// ---------------------------------------------------------------- start

struct SStartCase {
  const char* name;
  bool shotMode;
  bool securing;
  Texts moves;
  Texts changes;
  // Securing stitches still to sew after the start: continuous sewing keeps all 4 for the stop,
  // shot mode has sewn them by then.
  std::uint32_t remaining;
};

TEST_F(RegulatedSewing, TheStartSewsTheStartStitchesOrRunsTheDriveThenStartsTheMeasurement) {
  const std::vector<SStartCase> table = {
      {"continuous", false, false, {kRun100}, {}, 0},
      {"continuous, securing pending", false, true, {kRun100}, {}, 4},
      {"shot", true, false, {kOneShot}, {"292 false"}, 0},
      {"shot, securing", true, true, {kOneShot, kOneShot, kOneShot, kOneShot}, {"292 false"}, 0},
  };
  for (const SStartCase& c : table) {
    SCOPED_TRACE(c.name);
    startSewing(c.shotMode, c.securing);
    EXPECT_TRUE(sew->isSewingActive());
    EXPECT_EQ(moves(), c.moves);
    EXPECT_EQ(changes(), c.changes);
    EXPECT_EQ(sew->getRemainingSecuringStitches(), c.remaining);
    EXPECT_EQ(uart.takeWrites(), Texts{"1"}) << "the measurement starts";
    EXPECT_TRUE(sensorData->isEnabled());
    EXPECT_TRUE(sensorData->isActive()) << "the first frame is awaited";
    // End the run for the next case.
    onSew(&ASL::CSewWithKlv::stopSewing);
    EXPECT_EQ(reports(), Texts{"done"});
    EXPECT_TRUE(sew->isIdle());
    (void)moves();
    (void)changes();
    (void)uart.takeWrites();
  }
  // The lines are not cleared between cases, so this is one execute line for each of the four
  // runs.
  EXPECT_EQ(countLines("4 CSewWithKlv: execute"), 4U);
}

TEST_F(RegulatedSewing, EachStartStitchIsSentOnlyAfterThePreviousReachedItsWindow) {
  // With the answers held back each move stays open until driveAnswers(0), so a stitch sent too
  // early would show up in the log.
  drive().answerAtOnce = false;
  startSewing(true, true);
  EXPECT_EQ(moves(), Texts{kOneShot});
  // One stitch is out already and each of these three answers releases one more, 1 + 3 = 4. The
  // fourth answer, after the loop, releases none and ends the start stitches.
  for (int i = 0; i < 3; ++i) {
    driveAnswers(0);
    EXPECT_EQ(moves(), Texts{kOneShot}) << i;
    EXPECT_TRUE(sew->isSewingStartStitches());
  }
  EXPECT_TRUE(changes().empty());
  driveAnswers(0);
  EXPECT_TRUE(moves().empty()) << "four in all: the first counts as a securing stitch";
  EXPECT_EQ(changes(), Texts{"292 false"});
  EXPECT_TRUE(sew->isSewingActive());
}

TEST_F(RegulatedSewing, FramesBecomeSpeedsWhileTheMeasurementRuns) {
  startSewing(false);
  // The start leaves the sequence in window 0, where a frame gives no speed. Window 1 lets the
  // frames below count.
  window(1);
  (void)moves();
  // Two counts of 0.125 mm each make the 0.25 mm a frame.
  for (int i = 0; i < 3; ++i) frame(2, 0);
  // 0.25 mm a frame at 2.5 mm: 100 (the minimum), 150, 225 rpm.
  EXPECT_EQ(moves(), (Texts{kRun100, "run soft 0x 150", "run soft 0x 225"}));
  // Only the three frames fed here leave this line; the frame that answered '1' does not.
  EXPECT_EQ(countLines("4 s received"), 3U);
  EXPECT_TRUE(sew->isSewingActive());
}

// ---------------------------------------------------------------- stop

struct SStopCase {
  const char* name;
  bool securingAtStart;
  // Gets the fixture as an argument, so the table can hold plain lambdas that work on the running
  // test.
  std::function<void(RegulatedSewing&)> stop;
  Texts moves;
};

TEST_F(RegulatedSewing, AStopPositionsTheNeedleSewsWhatIsPendingAndMovesOutOfTheSafetyCircuit) {
  const std::vector<SStopCase> table = {
      {"stop", false, [](RegulatedSewing& t) { t.onSew(&ASL::CSewWithKlv::stopSewing); }, {kBottom, kBigWindow}},
      {"stop drops pending securing stitches", true,
       [](RegulatedSewing& t) { t.onSew(&ASL::CSewWithKlv::stopSewing); }, {kBottom, kBigWindow}},
      {"securing stitches requested", false,
       [](RegulatedSewing& t) { t.onAsl([&t] { t.sew->setSecuringStitches(true); }); },
       {kBottom, kOneShot, kOneShot, kOneShot, kOneShot, kBottom, kBigWindow}},
      {"presser foot raised", false,
       [](RegulatedSewing& t) { t.onSew(&ASL::CSewWithKlv::stopWithPresserFootUp); }, {kTop, kBigWindow}},
      {"needle stop up published", false,
       [](RegulatedSewing& t) {
         // The stop position is not passed with the stop: the sequence takes it from the last
         // published parameter value, so this must be remembered before stopSewing is called.
         PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(
             new PARI::CParameter(PARI::KLV_NEEDLE_STOP_POSITION_IS_UP, new PARI::CVariant(true))));
         t.onSew(&ASL::CSewWithKlv::stopSewing);
       },
       {kTop, kBigWindow}},
  };
  for (const SStopCase& c : table) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so a position published by one case would otherwise
    // hold for the cases after it.
    PARI::detail::forgetLastParameterValues();
    startSewing(false, c.securingAtStart);
    (void)moves();
    c.stop(*this);
    EXPECT_EQ(moves(), c.moves);
    EXPECT_EQ(changes(), Texts{"292 false"});
    EXPECT_EQ(reports(), Texts{"done"});
    // The '1' of the start is still in the list because nothing has taken the writes since then.
    EXPECT_EQ(uart.takeWrites(), (Texts{"1", "J"}));
    EXPECT_TRUE(sew->isIdle());
    EXPECT_FALSE(sensorData->isEnabled());
  }
  // Counted over all cases: the raised presser foot and the published needle position each lead to
  // USC_NeedleStopTop, but each by its own branch with its own line.
  EXPECT_EQ(countLines("4 >>> doStop: presserFootPositionIsUp"), 1U);
  EXPECT_EQ(countLines("4 >>> doStop: needleStopPositionIsUp"), 1U);
}

TEST_F(RegulatedSewing, SettingSecuringStitchesOffPostsNothingAndOnlyClearsTheCount) {
  startSewing(false, true);
  // The counterpart with true makes a running sequence stop, sew four stitches and position the
  // needle again. With false the 4 pending stitches are dropped and the run goes on.
  onAsl([&] { sew->setSecuringStitches(false); });
  EXPECT_EQ(sew->getRemainingSecuringStitches(), 0U);
  EXPECT_TRUE(sew->isSewingActive());
}

TEST_F(RegulatedSewing, AfterTheSwitchOffTimeOfStandingFabricTheNeedleGoesUpAndSewingStops) {
  // Securing stitches are left pending on purpose, to show at the end that the switch-off drops
  // them.
  startSewing(false, true, true);
  (void)moves();
  // Window 0: no speed, the fabric counts as standing.
  frame(0, 0);
  ASSERT_TRUE(sew->isSewingPassive());
  const std::uint64_t passiveSince = VirtualClock::nowMs();
  // 78 steps of 100 ms are 7800 ms, just short of the switch-off time of about 8 s, so the
  // sequence must still be passive.
  for (int i = 0; i < 78; ++i) {
    VirtualClock::advance(100);
    frame(0, 0);
  }
  EXPECT_TRUE(sew->isSewingPassive()) << VirtualClock::nowMs() - passiveSince;
  // One moving frame: active again, the time counts anew.
  window(1);
  // Had the time run on from the first standstill, the second one would end after a few steps and
  // miss the lower bound of 7900 ms below.
  frame(2, 0);
  EXPECT_TRUE(sew->isSewingActive());
  window(0);
  frame(0, 0);
  ASSERT_TRUE(sew->isSewingPassive());
  const std::uint64_t again = VirtualClock::nowMs();
  // The limit of 9000 ms ends the loop if the switch-off never comes, so the test fails instead of
  // hanging.
  while (sew->isSewingPassive() && VirtualClock::nowMs() - again < 9000) {
    VirtualClock::advance(100);
    frame(0, 0);
  }
  const std::uint64_t elapsed = VirtualClock::nowMs() - again;
  EXPECT_GT(elapsed, 7900U);
  EXPECT_LE(elapsed, 8100U);
  EXPECT_EQ(countLines("4 switchOffTime"), 1U);
  const Texts all = moves();
  // Guards the step back by two from the end below, which needs at least two entries. Only the
  // last two count, as speed requests of the run come before them.
  ASSERT_GE(all.size(), 2U);
  EXPECT_EQ((Texts{all.end() - 2, all.end()}), (Texts{"USC_NeedleStopTop soft 0x 100", kBigWindow}))
      << "no securing stitches, no second needle move";
  EXPECT_EQ(reports(), Texts{"done"});
}

TEST_F(RegulatedSewing, TheMeasurementStopMayAnswerBeforeTheNeedleArrives) {
  drive().answerAtOnce = false;
  startSewing(false);
  driveAnswers(1);  // an intermediate report changes nothing
  (void)moves();
  onSew(&ASL::CSewWithKlv::stopSewing);
  EXPECT_TRUE(sew->isStopping());
  // The foot answers 'J' at once while the needle's answer is held back, so the result is stored
  // until the needle has arrived.
  EXPECT_EQ(sew->getStopResult(), ASL::CSewWithKlv::eDone);
  EXPECT_EQ(countLines("4 stopping: CStopMeasurement Done"), 1U);
  driveAnswers(0);  // the needle is down
  EXPECT_TRUE(sew->isDisablingSecurityCircuit()) << "the recorded result is taken at once";
  EXPECT_EQ(moves(), (Texts{kBottom, kBigWindow}));
  // The report waits for the move to USCT_BigWindow too, not just for the needle and the foot.
  EXPECT_TRUE(reports().empty());
  driveAnswers(0);
  EXPECT_EQ(reports(), Texts{"done"});
}

struct SStopAnswerCase {
  const char* name;
  std::string answer;
  Texts writes;
  Texts reports;
  std::string line;
};

TEST_F(RegulatedSewing, TheMeasurementStopsAnswerDecidesTheReport) {
  const std::vector<SStopAnswerCase> table = {
      {"acknowledge", "\x06", {"1", "J"}, {"done"}, "4 stoppedSewingWithKlv CommandDone"},
      {"application", "a", {"1", "J"}, {"done"}, "4 stoppedSewingWithKlv CommandDone"},
      {"bootloader", "p", {"1", "J"}, {"done"}, "2 KLV-FOOT reset."},
      {"negative acknowledge", "\x15", {"1", "J", "J", "J"}, {"failed"},
       "2 KLV-Command execution command CSewWithKlv failed."},
      {"'s'", "s", {"1", "J", "J", "J"}, {"failed"}, "2 KLV-Command execution command CSewWithKlv failed."},
      {"silence", "", {"1", "J", "J", "J"}, {"timeout"},
       "2 KLV-Command execution command CSewWithKlv failed: Command Timeout."},
  };
  for (const SStopAnswerCase& c : table) {
    SCOPED_TRACE(c.name);
    // Two of the cases expect the same line exactly once, so the lines of the case before must go.
    clearLines();
    footAnswers(c.answer);
    startSewing(false);
    onSew(&ASL::CSewWithKlv::stopSewing);
    // Only silence needs the clock. An answer that is not accepted leads to the next 'J' without
    // waiting, up to three in all.
    if (c.answer.empty()) waitOutTimeouts(ASL::CKLVReader::kDefaultTimeoutMs);
    EXPECT_EQ(uart.takeWrites(), c.writes);
    EXPECT_EQ(reports(), c.reports);
    EXPECT_EQ(countLines(c.line), 1U);
    EXPECT_TRUE(sew->isIdle());
    (void)moves();
    (void)changes();
  }
}

TEST_F(RegulatedSewing, AReportOfTheSensorDataAfterTheStopBeganIsNotTheStopsResult) {
  // The foot refuses the stop so that the two results differ: if the late commandDone were taken
  // for the stop's result, the report would be "done" instead of "failed".
  footAnswers("\x15");
  startSewing(false);
  // The stop, and behind it in the queue a report of the running frame read.
  onAsl([&] {
    sew->stopSewing();
    sew->commandDone();
  });
  EXPECT_EQ(countLines("4 late report of a cancelled command dropped"), 1U);
  EXPECT_EQ(reports(), Texts{"failed"}) << "the stop measurement's own answer";
}

// ---------------------------------------------------------------- failures

struct SFailureCase {
  const char* name;
  bool shotMode;
  bool measurementAnswers;
  std::function<void(RegulatedSewing&)> reach;  // brings the sequence into the state
  std::function<void(RegulatedSewing&)> fail;
  std::function<void(RegulatedSewing&)> finish;  // what the drive and the foot still do
  Texts moves;  // after the start
  Texts reports;
};

TEST_F(RegulatedSewing, FootAndDriveFailuresInEachStateEndTheRunWithOneReport) {
  const auto nothing = [](RegulatedSewing&) {};
  // State -1 with reason 1 is the blocking error.
  const auto blocking = [](RegulatedSewing& t) { t.driveAnswers(-1, 1); };
  const auto answerMoves = [](RegulatedSewing& t) {
    // The flag is set first: the answer to the open move may make the sequence send the next one,
    // such as USCT_BigWindow after the needle stop, and that one must be answered as well.
    t.drive().answerAtOnce = true;
    t.driveAnswers(0);
  };
  const std::vector<SFailureCase> table = {
      {"drive: start stitch", true, true, nothing, blocking, nothing, {}, {"done"}},
      {"drive: start stitch stopping", true, true,
       [](RegulatedSewing& t) { t.onSew(&ASL::CSewWithKlv::stopSewing); }, blocking, nothing, {kBottom},
       {"done"}},
      {"drive: starting the measurement", false, false, nothing, blocking,
       [](RegulatedSewing& t) {
         t.drive().answerAtOnce = true;
         // The foot leaves '1' unanswered in this case, so the start measurement has to run out of
         // its repeats before the run ends with "timeout".
         t.waitOutTimeouts(400);
       },
       {kBigWindow}, {"timeout"}},
      {"drive: measuring", false, true, nothing, blocking, answerMoves, {kBigWindow}, {"done"}},
      {"drive: standing fabric", false, true,
       [](RegulatedSewing& t) {
         // Has to follow startSewing, which sets the switch-off to false. The frame without
         // movement in window 0 then makes the sequence passive.
         t.onAsl([&t] { t.sensorData->setSwitchOffEnabled(true); });
         t.frame(0, 0);
       },
       blocking, answerMoves, {kBigWindow}, {"done"}},
      {"drive: stopping", false, true, [](RegulatedSewing& t) { t.onSew(&ASL::CSewWithKlv::stopSewing); },
       blocking, answerMoves, {kBottom, kBigWindow}, {"done"}},
      {"drive: moving out of the safety circuit", false, true,
       [](RegulatedSewing& t) {
         // After the stop the answer 0 puts the needle in place, so the drive fails on
         // USCT_BigWindow. The run ends with that failure and needs no further answer.
         t.onSew(&ASL::CSewWithKlv::stopSewing);
         t.driveAnswers(0);
       },
       blocking, nothing, {kBottom, kBigWindow}, {"done"}},
      {"foot: frames", false, true,
       [](RegulatedSewing& t) {
         // Three frames with a letter other than 's' make the sequence give up measuring. The
         // drive still works, so the needle is positioned first, and the report is "done" all the
         // same.
         for (int i = 0; i < 3; ++i) t.frame(0, 0, 'x');
       },
       nothing, answerMoves, {kBottom, kBigWindow}, {"done"}},
      {"drive: cancelled", false, true,
       [](RegulatedSewing& t) {
         for (int i = 0; i < 3; ++i) t.frame(0, 0, 'x');
       },
       blocking, answerMoves, {kBottom, kBigWindow}, {"done"}},
  };
  for (const SFailureCase& c : table) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, since some of the finish steps switch the answers on.
    drive().answerAtOnce = false;
    footAnswers("a", c.measurementAnswers);
    startSewing(c.shotMode);
    // The start's own move.
    if (c.shotMode) {
      // Taking the log here also removes the start's move, so the case's list holds only what
      // follows it.
      EXPECT_EQ(moves().front(), kOneShot);
    }
    if (!c.shotMode) {
      EXPECT_EQ(moves().front(), kRun100);
    }
    c.reach(*this);
    c.fail(*this);
    c.finish(*this);
    EXPECT_EQ(moves(), c.moves);
    EXPECT_EQ(reports(), c.reports);
    EXPECT_TRUE(sew->isIdle());
    (void)changes();
    (void)uart.takeWrites();
  }
  // Eight of the nine cases fail by the drive; "foot: frames" does not.
  EXPECT_EQ(countLines("4 onMsgUMSResult: eUMSError_Blocking"), 8U);
}

struct SResultCase {
  std::int32_t state;
  std::int32_t reason;
  bool blocks;
  std::string line;
};

TEST_F(RegulatedSewing, DriveResultsBlockByTheirReason) {
  // The reason counts only with state -1: reasons 0, 3 and 5 do not block there, and state 1 with
  // reason 1 changes nothing. State 7 is ignored as well, but leaves a line.
  const std::vector<SResultCase> table = {
      {-1, 0, false, ""},
      {-1, 3, false, ""},
      {-1, 5, false, ""},
      {1, 1, false, ""},
      {7, 1, false, "4 onMsgUMSResult: State 7 ignored"},
      {-1, 2, true, "4 onMsgUMSResult: eUMSError_Current"},
      {-1, 4, true, "4 onMsgUMSResult: eUMSError_Startdisabled"},
      {-1, 6, true, "4 onMsgUMSResult: eUMSError_Exception"},
      {-1, 9, true, "4 onMsgUMSResult: Reason 9"},
  };
  drive().answerAtOnce = false;
  for (const SResultCase& c : table) {
    SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.reason));
    clearLines();
    startSewing(false);
    driveAnswers(c.state, c.reason);
    EXPECT_EQ(sew->isMainDriveBlocked(), c.blocks);
    EXPECT_EQ(sew->isSewingActive(), !c.blocks);
    if (!c.line.empty()) {
      EXPECT_EQ(countLines(c.line), 1U);
    }
    // A blocked drive ends the run by itself, while after the other results it goes on and has to
    // be stopped.
    if (!c.blocks) onSew(&ASL::CSewWithKlv::stopSewing);
    // Answers the open move and those that follow it, then holds the answers back again for the
    // next case.
    drive().answerAtOnce = true;
    driveAnswers(0);
    drive().answerAtOnce = false;
    EXPECT_EQ(reports(), Texts{"done"});
    (void)moves();
    (void)changes();
    (void)uart.takeWrites();
  }
}

TEST_F(RegulatedSewing, PrepareTerminateWhileMeasuringEndsEverythingWithoutAReport) {
  vyxtest::CPhaseRecorder terminate;
  startSewing(false);
  (void)moves();
  onAsl([&] { sew->prepareTerminate(terminate.token()); });
  EXPECT_TRUE(sew->isTerminationPrepared());
  EXPECT_EQ(terminate.done, 1);
  // A stop requested after the termination must have no effect: no needle move and no report to
  // the owner.
  onSew(&ASL::CSewWithKlv::stopSewing);
  EXPECT_TRUE(moves().empty());
  EXPECT_TRUE(reports().empty());
}

}  // namespace
}  // namespace sew_with_klv_test
