// The regulator's main statechart and its manager, on virtual time against a
// foot double on the point "uartKlv" and a machine double that writes down
// what the regulator says (sewing answers, the range, parameter 248, mode
// requests, message boxes) and answers as the case says: detection,
// initialisation, a foot that goes, the sewing requests in each state, the
// firmware update with its mode change and its boxes, prepare-terminate; the
// manager's run-mode entries, ProductionTest and a second terminate.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activity_fixture.h"
#include "core/mmu/bad_alloc.h"
#include "hex_image.h"
#include "main_statechart_fixture.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "regulator/asl/asl.h"
#include "regulator/asl/asl_configurations.h"
#include "regulator/asl/automatic_stitch_length_mgr.h"
#include "regulator/asl/download.h"
#include "regulator/asl/init_klv_foot.h"
#include "regulator/asl/mode.h"
#include "regulator/asl/update_table.h"
#include "sewing_fixture.h"
#include "support/msg_bus_runtime.h"
#include "ui/framework/uici/msg_uic_message_box.h"

namespace asl_test {
namespace {

using oxf::VirtualClock;
using vyxtest::asl::MainStatechart;
using vyxtest::asl::Texts;

// ---------------------------------------------------------------- detection

TEST_F(MainStatechart, BeforeTheCalibrationNothingIsAskedAndASewRequestIsDropped) {
  // Several detection periods pass, and still no request may reach the foot: the start alone is
  // not enough, the calibration has to come first.
  VirtualClock::advance(3000);
  EXPECT_EQ(state(), "CASL_waitStart");
  EXPECT_EQ(foot.requests(), Texts{});
  sew(1);
  EXPECT_EQ(seen(), Texts{}) << "no state takes it before the start";
}

TEST_F(MainStatechart, AnAnsweringFootIsInitialisedPublishedAndPolledEvery200Ms) {
  detect();
  EXPECT_EQ(countLines("4  KlvFootIsAvailable "), 1U);
  EXPECT_EQ(countLines("4 initializing"), 2U) << "entered again for the service information";
  // Drops the queries of the detection, so that the list holds just the polling: 1000 ms at one
  // query per 200 ms gives five times "J".
  foot.clearRequests();
  VirtualClock::advance(1000);
  EXPECT_EQ(foot.requests(), (Texts{"J", "J", "J", "J", "J"}));
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
  EXPECT_TRUE(asl->isFootAvailable());
}

TEST_F(MainStatechart, NoFootIsPublishedOnceAndAskedForEverySecond) {
  // Set before the calibration, so the foot is missing from the very first query.
  silent = true;
  calibrate();
  EXPECT_EQ(state(), "CASL_applicationIsNotStarted");
  VirtualClock::advance(5000);
  // In five seconds at one attempt per second the foot is missed several times. The parameter is
  // published on a change, not on each failed attempt.
  EXPECT_EQ(seen(), Texts{"248 false"}) << "once, however often it is not there";
  EXPECT_GE(countLines("4  KlvFootIsNotAvailable "), 1U);
  EXPECT_TRUE(asl->isUpdateAllowed());
  // Found again: initialised and published.
  silent = false;
  // Three seconds cover the wait for the next attempt and the whole initialisation. The resolution
  // of 0.03 in the range shows that the foot's own data was read.
  VirtualClock::advance(3000);
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
  EXPECT_EQ(seen(), (Texts{"248 true", "range 1000 4000 0.03"}));
}

TEST_F(MainStatechart, AFootThatGoesIsNoticedWithinASecondAndItsValuesAreEmptied) {
  detect();
  silent = true;
  // Time is measured from the moment the foot falls silent. seen() empties the log, so the loop
  // ends with the first message of any kind and the elapsed time is exact to 10 ms.
  const std::uint64_t from = VirtualClock::nowMs();
  while (seen().empty() && VirtualClock::nowMs() - from < 3000) VirtualClock::advance(10);
  EXPECT_LE(VirtualClock::nowMs() - from, 900U) << "200 ms poll, three silent 'J', three silent 'E'";
  EXPECT_EQ(state(), "CASL_applicationIsNotStarted");
  EXPECT_FALSE(asl->isFootAvailable());
}

// ---------------------------------------------------------------- sewing

TEST_F(MainStatechart, ASewRequestInIdleSewsLocksTheModeAndIsAnsweredWhenSewingEnds) {
  detect();
  sew(1);
  EXPECT_EQ(state(), "CASL_running");
  // The mode is locked as soon as sewing starts, and no answer is given yet: the request is
  // answered when the sewing is over.
  EXPECT_EQ(seen(), Texts{"lock"});
  EXPECT_EQ(countLines("4 ASL: StartSewing"), 1U);
  // The stop takes effect over time, so the clock has to advance. The answer comes before the
  // unlock.
  sew(0);
  VirtualClock::advance(3000);
  EXPECT_EQ(seen(), (Texts{"result 1 of the request", "unlock"}));
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
  EXPECT_EQ(countLines("4 Speed-control-device released: StopSewingWithKLV"), 1U);
}

TEST_F(MainStatechart, ASewRequestWithSwitchOffDuringAModeQueryWaitsForTheAnswer) {
  detect();
  // The mode query's answer is held on the line.
  uart.respondWith([](const std::string&) { return std::string(); });
  // The next poll is due after 200 ms. It is sent, but the line stays silent, which holds the
  // statechart in the middle of its query.
  VirtualClock::advance(200);
  EXPECT_EQ(state(), "CASL_checkingAvailability");
  // A request at this point may not start sewing before the foot has answered, so it is remembered
  // in a state of its own. Command 2 differs from command 1 in the extra switch-off, seen in the
  // trace.
  sew(2);
  EXPECT_EQ(state(), "CASL_klvSewingRequested");
  EXPECT_EQ(countLines("4 enableKlvSwitchOff "), 1U);
  // Supplies the held answer by hand. "a" lets the waiting request go on to sewing; "p" in a later
  // test reports the bootloader instead.
  uart.feed("a");
  VirtualClock::drain();
  EXPECT_EQ(state(), "CASL_running");
  EXPECT_EQ(seen(), Texts{"lock"});
}

// One situation: how to reach it from a fresh fixture, and the state and messages expected after a
// sew request in it. The prepare-terminate tests share the list but use just the way to reach the
// state.
struct SSewCase {
  const char* name;
  std::function<void(MainStatechart&)> reach;
  const char* state;
  Texts seen;
};

class SewRequests : public MainStatechart, public ::testing::WithParamInterface<SSewCase> {};

TEST_P(SewRequests, ARequestThatCannotBeServedIsAnsweredAtOnceWithItsId) {
  const SSewCase& c = GetParam();
  // Whatever the way there has published is thrown away next, so the expectation covers the answer
  // to this request alone.
  c.reach(*this);
  (void)seen();
  sew(1);
  // Being refused must not disturb the work in progress: the state named in the case is the one in
  // which the request arrived.
  EXPECT_EQ(state(), c.state);
  EXPECT_EQ(seen(), c.seen);
}

// Stands before the list of cases on purpose. Objects at namespace scope in one source file are
// built from top to bottom, and the cases copy this one while they are being built.
const Texts kOnlyTheAnswer = {"result 1 of the request"};

// The states that cannot serve a sew request, each reached from the start.
const std::vector<SSewCase> kBusyStates = {
        SSewCase{"NoFoot",
                 [](MainStatechart& t) {
                   // Besides the answer, this case expects a message box, because a missing foot
                   // is something the operator can put right.
                   t.silent = true;
                   t.calibrate();
                 },
                 "CASL_applicationIsNotStarted",
                 {"result 1 of the request", "box 1 Please check the stitch regulator foot."}},
        SSewCase{"Initialising",
                 [](MainStatechart& t) {
                   // The first version query is still unanswered.
                   t.foot.script('E', 0, "");
                   // The clock stops after 50 ms, before the silent query has run into its
                   // time-out, so the initialisation is still under way when the request arrives.
                   t.onAsl([&t] { t.asl->calibrate(t.phase.token()); });
                   VirtualClock::advance(50);
                 },
                 "CASL_gettingInfo", kOnlyTheAnswer},
        SSewCase{"AlreadySewing",
                 [](MainStatechart& t) {
                   // The first request is being served, the second is the one under test. It gets
                   // result 1 at once, while the sewing that was already running goes on.
                   t.calibrate();
                   t.sew(1);
                 },
                 "CASL_running", kOnlyTheAnswer},
        SSewCase{"WaitingForTheUpdate",
                 [](MainStatechart& t) {
                   // The need for an update has to be in place before the calibration, since the
                   // initialisation discovers it. The statechart then waits for the start of the
                   // regulator.
                   t.needUpdate();
                   t.calibrate();
                 },
                 "CASL_state_188", kOnlyTheAnswer},
        SSewCase{"TestingTheSensor",
                 [](MainStatechart& t) {
                   t.calibrate();
                   // The foot is found first; without one the self-test would end in a message box
                   // instead of running.
                   t.onAsl([&t] { t.asl->requestSensorTest(t.phase.token()); });
                   VirtualClock::drain();
                 },
                 "CASL_testingKLVSensor_running", kOnlyTheAnswer},
};

// Gives each case a readable name in the test report instead of its index. The test library
// accepts letters, digits and underscores here, and the names must be unique within a suite.
const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(States, SewRequests, ::testing::ValuesIn(kBusyStates), kCaseName);

// Prepare-terminate in each of them: every activity prepares, the phase is
// done once all are through, and the statechart ends in its last state.
class PrepareTerminate : public MainStatechart, public ::testing::WithParamInterface<SSewCase> {};

TEST_P(PrepareTerminate, EndsTheWorkOfEveryActivityAndIsDoneWhenAllAreThrough) {
  GetParam().reach(*this);
  // A recorder of its own, apart from the fixture's shared one, so that done counts this phase
  // alone.
  vyxtest::CPhaseRecorder own;
  onAsl([&] { asl->prepareTerminate(own.token()); });
  // Some cases are in the middle of a query or of sewing, so the activities need time to finish
  // before the token is released.
  VirtualClock::advance(3000);
  EXPECT_EQ(own.done, 1);
  EXPECT_EQ(own.fatal, 0);
  EXPECT_EQ(state(), "CASL_terminationPrepared");
  EXPECT_TRUE(asl->getInitKlvFoot().isTerminationPrepared());
  EXPECT_TRUE(asl->getDownload().isTerminationPrepared());
}

INSTANTIATE_TEST_SUITE_P(States, PrepareTerminate, ::testing::ValuesIn(kBusyStates), kCaseName);


TEST_F(MainStatechart, AStopInIdleIsDroppedAndInARequestedSewingAnsweredWhileTheQueryGoesOn) {
  detect();
  // There is nothing to stop, so neither an answer nor a change of state may follow.
  sew(0);
  EXPECT_EQ(seen(), Texts{});
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
  uart.respondWith([](const std::string&) { return std::string(); });
  VirtualClock::advance(200);
  sew(1);
  ASSERT_EQ(state(), "CASL_klvSewingRequested");
  // The waiting request is taken back and answered, but the query on the line is still open. The
  // statechart therefore returns to the state that waits for its answer, not to idle. There is no
  // "lock" in the log, because sewing never began.
  sew(0);
  EXPECT_EQ(state(), "CASL_checkingAvailability");
  EXPECT_EQ(seen(), kOnlyTheAnswer);
}

TEST_F(MainStatechart, ABootloaderAnswerToARequestedSewingIsTracedAnsweredAndInitialisesAgain) {
  detect();
  uart.respondWith([](const std::string&) { return std::string(); });
  VirtualClock::advance(200);
  sew(1);
  // The foot double has to answer again before the bootloader's reply is fed, since that reply
  // sets off a new initialisation with queries of its own.
  uart.respondWith([this](const std::string& request) { return foot.respond(request); });
  uart.feed("p");
  VirtualClock::drain();
  EXPECT_EQ(countLines("4 sewing was started, but KLV-foot is in Bootloadermode."), 1U);
  EXPECT_EQ(seen().front(), "result 1 of the request");
  // Each initialisation writes the line twice, so the first detection and the repeated one
  // together make four.
  EXPECT_EQ(countLines("4 initializing"), 4U) << "initialised again (and entered again for the information)";
}

TEST_F(MainStatechart, CommandThreeReachesRegulatedSewingInAnyState) {
  VirtualClock::advance(100);
  // Sent once before the start and once in idle. Both times the main statechart gives no answer
  // and keeps its state.
  sew(3);
  EXPECT_EQ(seen(), Texts{}) << "no answer of the main statechart";
  EXPECT_EQ(state(), "CASL_waitStart");
  detect();
  sew(3);
  EXPECT_EQ(seen(), Texts{});
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
}

// ---------------------------------------------------------------- self-test

TEST_F(MainStatechart, TheSelfTestRunsUntilThePrepareModeChangeStopsItAndPollingGoesOn) {
  detect();
  vyxtest::CPhaseRecorder entry;
  // The phase is done as soon as the test state is entered; the test itself goes on until it is
  // stopped.
  onAsl([&] { asl->requestSensorTest(entry.token()); });
  VirtualClock::advance(500);
  EXPECT_EQ(entry.done, 1);
  EXPECT_EQ(state(), "CASL_testingKLVSensor_running");
  EXPECT_EQ(countLines("4 testingKLVSensor"), 1U);
  onAsl([this] { asl->startKlvTest(); });
  VirtualClock::advance(500);
  EXPECT_EQ(asl->getKlvTestRequests(), 1U);
  vyxtest::CPhaseRecorder change;
  // The second token is released when the self-test has really stopped, which lets a mode change
  // wait for it.
  onAsl([&] { asl->prepareModeChange(change.token()); });
  VirtualClock::advance(3000);
  EXPECT_EQ(countLines("4 stopTestKlvSensor"), 1U);
  EXPECT_EQ(change.done, 1);
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
}

TEST_F(MainStatechart, WithoutAFootTheSelfTestAndTheRegulatorModeShowTheCheckFootBox) {
  silent = true;
  calibrate();
  (void)seen();
  vyxtest::CPhaseRecorder entry;
  // Two requests with tokens from one recorder: both must be released although neither can be
  // served, or the mode entry would hang. Hence done is 2 and the box appears twice.
  onAsl([&] {
    asl->requestSensorTest(entry.token());
    asl->requestRegulatorMode(entry.token());
  });
  VirtualClock::drain();
  EXPECT_EQ(entry.done, 2);
  const std::string box = "box 1 Please check the stitch regulator foot.";
  EXPECT_EQ(seen(), (Texts{box, box}));
  EXPECT_EQ(countLines("2 Display Message CheckFoot"), 2U);
}

// ---------------------------------------------------------------- the port

TEST_F(MainStatechart, APortHeldByAScriptIsTracedOnceAndLeavesTheFootMissing) {
  // Has to be set before the calibration, because the port is first taken for the first query.
  uart.lockRefused = true;
  calibrate();
  VirtualClock::advance(5000);
  EXPECT_EQ(foot.requests(), Texts{});
  // Five seconds bring repeated attempts to take the port, yet the line is written once. Toward
  // the outside the refused port looks the same as a missing foot.
  EXPECT_EQ(countLines("2 UartDevice is locked by another one: uartKlv"), 1U);
  EXPECT_EQ(state(), "CASL_applicationIsNotStarted");
  EXPECT_FALSE(asl->isFootAvailable());
}

TEST_F(MainStatechart, ACommandOutsideZeroToThreeIsIgnoredWithAnErrorLine) {
  detect();
  // The valid commands are 0 to 3. A 7 gets no answer at all, unlike a valid request that cannot
  // be served.
  sew(7);
  EXPECT_EQ(seen(), Texts{});
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
  EXPECT_EQ(countLines("2 CMsgASLSew with unknown Command 7 ignored"), 1U);
}

// ---------------------------------------------------------------- update

TEST_F(MainStatechart, ANeededUpdateWaitsInState188UntilTheStartAndThenAsksForTheUpdateMode) {
  needUpdate();
  // Run mode 6 without the sewing flag is a mode in which the foot may be detected, but in which
  // no download may interrupt the work.
  onAsl([this] {
    asl->setRunMode(6);
    asl->setKlvSewingMode(false);
  });
  calibrate();
  EXPECT_EQ(state(), "CASL_state_188") << "sub mode 5 in run mode 6: no update may start";
  EXPECT_EQ(seen(), (Texts{"248 true", "range 1000 4000 0.9"})) << "no Y resolution read yet: 0.9";
  // With run mode 2, the service flag and the explicit start the conditions are met. The
  // statechart asks for sub mode 104 of run mode 2, written by the double as "change 2 104", and
  // waits in CASL_state_187 for it.
  onAsl([this] {
    asl->setRunMode(2);
    asl->setServiceMode(true);
    asl->startRegulator();
  });
  VirtualClock::advance(500);
  EXPECT_EQ(state(), "CASL_state_187");
  EXPECT_EQ(seen(), Texts{"change 2 104"});
  EXPECT_TRUE(asl->isAutoUpdateRequested());
  // The machine control sets the mode: locked, the download runs and fails
  // (there is no firmware file), the box asks.
  onAsl([this] { asl->setAutoUpdateMode(true); });
  // The change is reported after the update flag has been set, since the download begins on this
  // message.
  systemModeChanged(2, 104);
  EXPECT_EQ(state(), "CASL_downloadingUpdateKLVSoftware");
  const Texts afterMode = seen();
  ASSERT_FALSE(afterMode.empty());
  EXPECT_EQ(afterMode.front(), "lock");
  // rfind() with position 0 tests just the beginning of the text, so the configured wording after
  // the box's number does not matter.
  EXPECT_EQ(afterMode.back().rfind("box 3 ", 0), 0U);
  // Another box's answer, and an answer other than 0 and 1, change nothing.
  answerBox(0, false);
  answerBox(2);
  EXPECT_EQ(state(), "CASL_downloadingUpdateKLVSoftware");
  EXPECT_EQ(countLines("2 Display Message KLV Update failed"), 1U);
  // Cancelled: back to the previous mode, the update no longer allowed.
  answerBox(0);
  EXPECT_EQ(state(), "CASL_startMode2");
  EXPECT_EQ(seen(), Texts{"unlock to previous"});
  EXPECT_FALSE(asl->isUpdateAllowed());
  // The flag is cleared before the old mode is reported, so that the statechart finds itself
  // outside the update mode and starts looking for the foot again.
  onAsl([this] { asl->setAutoUpdateMode(false); });
  systemModeChanged(2, 49);
  // Back in the previous mode the foot is looked for again.
  EXPECT_NE(state(), "CASL_startMode2");
  EXPECT_FALSE(asl->isUpdateAllowed());
}

// A firmware file for the newer application on the data root: the update
// runs through the update mode, writes the image into the foot's flash,
// starts the new application, returns to the previous mode, and the foot is
// initialised again and found up to date.
TEST_F(MainStatechart, AnUpdateWithItsFirmwareFileWritesTheFootAndReturnsToThePreviousMode) {
  // Three pages of 8 words from the byte address 0x0100.
  const vyxtest::asl::TBytes image = vyxtest::asl::imageBytes(48);
  // 48 bytes are 24 words, or three pages of 8. The file counts in bytes and the flash in words,
  // so the byte address 0x0100 becomes the word address 0x80.
  root().write("KLVApplication0107.hex", vyxtest::asl::hexData(0x0100, image) + vyxtest::asl::hexEnd());
  needUpdate();
  // All conditions for the update are set up before the calibration, so the statechart passes
  // straight through to the mode request without resting in CASL_state_188.
  onAsl([this] {
    asl->setRunMode(2);
    asl->setServiceMode(true);
    asl->startRegulator();
    asl->setAutoUpdateMode(true);
  });
  calibrate();
  ASSERT_EQ(state(), "CASL_state_187");
  EXPECT_EQ(seen(), (Texts{"248 true", "range 1000 4000 0.9", "change 2 104"}));
  foot.clearRequests();
  systemModeChanged(2, 104, 20000);
  EXPECT_EQ(countLines("4 CASL UpdatMode downloadingUpdateKLVSoftware"), 1U);
  EXPECT_EQ(foot.erasures(), 1U);
  for (std::uint16_t word = 0; word < 24; ++word) {
    // The lower byte comes first. Word 0 at 0x80 is made of the image bytes 0 and 1, and word 23
    // at 0x97 of the bytes 46 and 47.
    EXPECT_EQ(foot.word(static_cast<std::uint16_t>(0x80 + word)), image[2 * word] | image[2 * word + 1] << 8) << word;
  }
  EXPECT_TRUE(foot.application) << "the new application was started";
  EXPECT_EQ(state(), "CASL_startMode");
  EXPECT_EQ(seen(), (Texts{"lock", "unlock to previous"})) << "no box: the update did not fail";
  EXPECT_TRUE(asl->isUpdateAllowed());
  // The new application reports its version; back in the previous mode the
  // foot is initialised again, needs nothing and is polled.
  foot.versionE = "0107";
  // The new version is in place before the mode changes back. With the old one the repeated
  // initialisation would find the update needed once more.
  onAsl([this] { asl->setAutoUpdateMode(false); });
  systemModeChanged(2, 49);
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
  EXPECT_FALSE(asl->isSystemModeLocked());
  // Parameter 248 is missing from the list because availability never changed. The range is
  // published again, now with the resolution read from the application instead of the 0.9 used
  // before.
  EXPECT_EQ(seen(), (Texts{"range 1000 4000 0.03"})) << "the foot stayed available";
  EXPECT_EQ(countLines("2 Display Message KLV Update failed"), 0U);
}

TEST_F(MainStatechart, ARetriedUpdateThatFindsTheApplicationEndsAsDoneAndReturnsToThePreviousMode) {
  needUpdate();
  onAsl([this] {
    asl->setRunMode(2);
    asl->setServiceMode(true);
    asl->startRegulator();
    asl->setAutoUpdateMode(true);
  });
  calibrate();
  ASSERT_EQ(state(), "CASL_state_187");
  // No firmware file was written in this test, so the first attempt fails and leaves the box open
  // for an answer.
  systemModeChanged(2, 104);
  ASSERT_EQ(state(), "CASL_downloadingUpdateKLVSoftware");
  (void)seen();
  // Retried: the initialisation finds no further update for this run and
  // starts the application, which ends the update as done.
  answerBox(1);
  // One line for the first attempt and one for the retry.
  EXPECT_EQ(countLines("4 CASL UpdatMode init"), 2U);
  EXPECT_EQ(state(), "CASL_startMode");
  EXPECT_EQ(seen(), Texts{"unlock to previous"});
  EXPECT_TRUE(asl->isModeChangePending()) << "set by the action, after the update mode's exit";
  onAsl([this] { asl->setAutoUpdateMode(false); });
  // After the mode change is reported the pending state ends: the foot is initialised, polling
  // resumes and the mode is no longer locked.
  systemModeChanged(2, 49);
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
  EXPECT_FALSE(asl->isSystemModeLocked());
}

TEST_F(MainStatechart, AModeThatIsNotSetEndsTheUpdateAsFailed) {
  needUpdate();
  onAsl([this] {
    asl->setRunMode(2);
    asl->setServiceMode(true);
    asl->startRegulator();
  });
  calibrate();
  EXPECT_EQ(state(), "CASL_state_187");
  onAsl([this] { asl->setAutoUpdateMode(true); });
  (void)seen();
  // The machine control refuses the requested mode. Both the request and the permission are
  // cleared, so the statechart does not ask for the same mode again straight away.
  modeNotSet();
  EXPECT_EQ(countLines("4 onMsgMACRequestedSystemModeNotSet"), 1U);
  EXPECT_FALSE(asl->isAutoUpdateRequested());
  EXPECT_FALSE(asl->isUpdateAllowed()) << "the failure without a mode request clears it";
}

TEST_F(MainStatechart, ASilentFootInState188EndsTheUpdateAndTheNextNeedShowsTheRemoveFootBox) {
  needUpdate();
  calibrate();
  ASSERT_EQ(state(), "CASL_state_188");
  (void)seen();
  silent = true;
  // Stops in the first 10 ms step in which the foot counts as missing, after at most 3000 ms.
  // Waiting longer would spoil the case: a foot that is found missing by a further query makes the
  // update allowed again, as the next test shows.
  for (int i = 0; i < 300 && state() != "CASL_applicationIsNotStarted"; ++i) VirtualClock::advance(10);
  EXPECT_EQ(countLines("4 CASL UpdatMode idle"), 1U);
  EXPECT_FALSE(asl->isUpdateAllowed()) << "the update ended as failed";
  // Answering again at the next poll: the update is needed, not allowed.
  silent = false;
  VirtualClock::advance(3000);
  EXPECT_EQ(state(), "CASL_checkAction");
  // The foot's return is published as well, so the box is looked for at the end of the list, not
  // as its single entry.
  const Texts boxes = seen();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "box 1 " + asl->getConfigurations().getMsgRemoveFoot());
  EXPECT_EQ(countLines("2 Display Message MsgRemoveFoot"), 1U);
  // Closed without confirming: polling again, as when confirmed; the foot
  // answers, still needs the update, and the box comes again.
  answerBox(0);
  // The trace count adds up over the test: the first box, one more after answer 0 and a third
  // after answer 1. Either answer leads back to the same state as long as the update is still
  // needed.
  EXPECT_EQ(countLines("2 Display Message MsgRemoveFoot"), 2U);
  EXPECT_EQ(state(), "CASL_checkAction");
  answerBox(1);
  EXPECT_EQ(countLines("2 Display Message MsgRemoveFoot"), 3U);
}

TEST_F(MainStatechart, AFootFoundMissingAllowsTheUpdateAgain) {
  needUpdate();
  calibrate();
  silent = true;
  // Long enough for the silence to be noticed and for at least one further search to fail, which
  // is what gives the permission back.
  VirtualClock::advance(5000);
  EXPECT_EQ(state(), "CASL_applicationIsNotStarted");
  EXPECT_TRUE(asl->isUpdateAllowed());
  EXPECT_EQ(seen(), (Texts{"248 true", "range 1000 4000 0.9", "248 false"}));
}

// ---------------------------------------------------------------- termination

TEST_F(MainStatechart, PrepareTerminateEndsEveryActivityInEveryModeAndIsDoneWhenAllAreThrough) {
  detect();
  vyxtest::CPhaseRecorder own;
  onAsl([&] { asl->prepareTerminate(own.token()); });
  // From idle a second is enough, since at most a poll is under way.
  VirtualClock::advance(1000);
  EXPECT_EQ(own.done, 1);
  EXPECT_EQ(own.fatal, 0);
  EXPECT_EQ(state(), "CASL_terminationPrepared");
  EXPECT_TRUE(asl->getInitKlvFoot().isTerminationPrepared()) << "also outside regulated sewing";
  EXPECT_TRUE(asl->getDownload().isTerminationPrepared());
}

TEST_F(MainStatechart, APrepareModeChangeOutsideTheSelfTestIsDoneAtOnce) {
  detect();
  vyxtest::CPhaseRecorder own;
  onAsl([&] { asl->prepareModeChange(own.token()); });
  // Checked without advancing the clock: with no self-test to stop, the token has to be released
  // in the call itself.
  EXPECT_EQ(own.done, 1);
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
}

// ---------------------------------------------------------------- manager

class RegulatorManager : public MainStatechart {
 protected:
  void SetUp() override {
    MainStatechart::SetUp();
    // The manager's statechart is a third one beside the fixture's and the
    // link's: three readers' six reusable error events spill out of their
    // pool of 16, as a pool may.
    emptyBefore_ = MMU::CBadAlloc::setMemoryPoolEmptyCallback([](const char*, std::int32_t) {});
    onAsl([this] {
      manager = std::make_unique<ASL::CAutomaticStitchLengthMGR>();
      // The thread is handed over before the subsystem is created, because the objects made there
      // need one to run on.
      manager->setThread(aslThread());
      manager->doCreateSubSystem();
    });
  }
  void TearDown() override {
    onAsl([this] {
      // Given its thread by the test, not by the thread manager.
      manager->doTerminate();
      manager->setThread(nullptr);
      manager.reset();
    });
    (void)MMU::CBadAlloc::setMemoryPoolEmptyCallback(emptyBefore_);
    MainStatechart::TearDown();
  }
  // The callback found at the start, put back in TearDown() so that later tests report empty pools
  // as before.
  MMU::CBadAlloc::TMemoryPoolEmptyCallback emptyBefore_ = nullptr;
  std::unique_ptr<ASL::CAutomaticStitchLengthMGR> manager;
};

// One entry into a run mode: the first two fields are the input, the next three the flags expected
// afterwards. doneAtOnce tells whether the token is released inside the call or later, through
// events.
struct SEntryCase {
  std::int32_t runMode;
  std::int32_t subMode;
  bool serviceMode;
  bool klvSewingMode;
  bool autoUpdateMode;
  bool doneAtOnce;
};

TEST_F(RegulatorManager, TheRunModeEntrySetsTheFlagsBySubMode) {
  // The flags follow from both numbers. Sub mode 6 sets the sewing flag and sub mode 104 the
  // update flag in each run mode listed. The service flag needs run mode 2 with sub mode 5, 6 or
  // 49. Sub modes 5, 6 and 49 finish through events, the others at once.
  const std::vector<SEntryCase> cases = {
      {0, 0, false, false, false, true},  {0, 6, false, true, false, false}, {6, 6, false, true, false, false},
      {2, 6, true, true, false, false},   {6, 5, false, false, false, false}, {2, 5, true, false, false, false},
      {2, 49, true, false, false, false}, {2, 104, false, false, true, true}, {6, 104, false, false, true, true},
      {2, 7, false, false, false, true},
  };
  onAsl([this] {
    ASL::CASL* const main = manager->getASL();
    main->start(phase.token());
    manager->getMode()->start(phase.token());
  });
  // All cases run on the same manager, so an entry also has to clear what an earlier one has set:
  // 6/5 expects no sewing flag although the case before it, 2/6, had set it.
  for (const SEntryCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.runMode) + "/" + std::to_string(c.subMode));
    vyxtest::CPhaseRecorder own;
    bool doneInCall = false;
    onAsl([&] {
      manager->doEnterAnyRunMode(static_cast<SYMI::ERunModes>(c.runMode), c.subMode, own.token());
      // Read while the call still occupies the regulator's thread, before events posted by the
      // entry can be handled. This is what separates a release within the call from one that
      // follows shortly after.
      doneInCall = own.done == 1;
    });
    ASL::CASL* const main = manager->getASL();
    EXPECT_EQ(main->getRunMode(), c.runMode);
    EXPECT_EQ(main->isServiceMode(), c.serviceMode);
    EXPECT_EQ(main->isKlvSewingMode(), c.klvSewingMode);
    EXPECT_EQ(main->isAutoUpdateMode(), c.autoUpdateMode);
    EXPECT_EQ(doneInCall, c.doneAtOnce);
    EXPECT_EQ(own.done, 1) << "done once the events are through";
    // Leaves the mode again, as happens before a real change, so that the next case does not enter
    // on top of the previous one.
    onAsl([&] { manager->doPrepareModeChange(phase.token()); });
  }
}

TEST_F(RegulatorManager, ProductionTestStopsThePollingAndLeavesTheRunMode) {
  onAsl([this] {
    manager->getASL()->start(phase.token());
    manager->getMode()->start(phase.token());
    // The run mode is entered before the calibration, so the polling starts under known flags.
    manager->doEnterAnyRunMode(SYMI::eService, 5, phase.token());
    manager->doCalibrate(phase.token());
  });
  VirtualClock::advance(3000);
  ASSERT_TRUE(manager->getASL()->isPolling());
  vyxtest::CPhaseRecorder own;
  onAsl([&] { manager->doEnterProductionTestMode(1, own.token()); });
  EXPECT_EQ(own.done, 1);
  EXPECT_FALSE(manager->getASL()->isPolling());
  // Entering the production test does not count as a new run mode: the manager keeps reporting the
  // last one.
  EXPECT_EQ(manager->getASL()->getRunMode(), SYMI::eService);
  // Time for many polls and searches, so a timer left running would show up here.
  VirtualClock::advance(3000);
  EXPECT_FALSE(manager->getASL()->isPolling()) << "nothing starts it again during the production test";
  // The next run mode: the foot is looked for again, at the period the
  // polling had.
  onAsl([&] { manager->doEnterAnyRunMode(SYMI::eSewing, 0, own.token()); });
  EXPECT_TRUE(manager->getASL()->isPolling());
  EXPECT_EQ(manager->getASL()->getRunMode(), SYMI::eSewing);
}

TEST_F(RegulatorManager, TerminateTwiceDeletesNothingTheSecondTime) {
  onAsl([this] {
    manager->doTerminate();
    EXPECT_EQ(manager->getASL(), nullptr);
    EXPECT_EQ(manager->getMode(), nullptr);
    // The first call has set both pointers to null, and the second must cope with that. TearDown()
    // then calls doTerminate() a third time.
    manager->doTerminate();
  });
  EXPECT_EQ(manager->getASL(), nullptr);
}

}  // namespace
}  // namespace asl_test
