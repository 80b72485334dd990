// The regulator's main statechart as a table of event sequences: each case
// reaches a state the way the running machine does (the foot answering, the
// machine control and the user as the case says), then the foot falls
// silent and the case hands the statechart its events (as its callbacks,
// timer and message handlers post them, or as the machine sends its
// messages); what counts is the state it comes to, the messages it sent,
// its trace lines, whether its poll timer runs and whether the life-cycle
// phase of a token-carrying event was confirmed. Every state meets the
// events of its own rows, its parents' rows (where the state has none) and
// the ones it drops, prepare-mode-change and prepare-terminate among them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "main_statechart_fixture.h"
#include "regulator/asl/asl_events.h"

namespace asl_event_table_test {
namespace {

using oxf::VirtualClock;
using vyxtest::asl::MainStatechart;
using vyxtest::asl::Texts;

using TStep = std::function<void(MainStatechart&)>;

// ---------------------------------------------------------------- reaching

const std::map<std::string, TStep>& reachers() {
  // Maps the name of a starting state to the steps that bring a fresh fixture there. The map is
  // built at the first call, and recipes that build on another one look it up only when they run,
  // when the map is complete. The keys are also the values of SRow::from and the test names of
  // PrepareTerminateFrom, so they may hold only letters, digits and underscores, and a renamed key
  // has to be changed in kRows too.
  static const std::map<std::string, TStep> all = {
      {"waitStart", [](MainStatechart&) { VirtualClock::advance(100); }},
      {"applicationIsNotStarted",
       [](MainStatechart& t) {
         // The silence has to come first: with an answering foot the same calibration ends in
         // idle, as the next entry shows.
         t.silent = true;
         t.calibrate();
       }},
      {"idle", [](MainStatechart& t) { t.calibrate(); }},
      {"checkingAvailability",
       [](MainStatechart& t) {
         // Calibrating needs a foot that answers, the open query one that does not, hence the
         // order. Within the 200 ms the poll timer starts a query; an answer 'a' would lead
         // straight back to idle.
         t.calibrate();
         t.hush();
         VirtualClock::advance(200);
       }},
      {"klvSewingRequested",
       [](MainStatechart& t) {
         t.calibrate();
         t.hush();
         VirtualClock::advance(200);
         // The request has to arrive while the query is open; made from idle it would go directly
         // to CASL_running.
         t.sew(1);
       }},
      {"gettingInfo",
       [](MainStatechart& t) {
         // The first version query is still unanswered.
         t.foot.script('E', 0, "");
         // The calibration is given only 50 ms, so the case starts while the query is still open.
         // Once the query had failed, the statechart would have moved on to
         // CASL_applicationIsNotStarted.
         t.onAsl([&t] { t.asl->calibrate(t.phase.token()); });
         VirtualClock::advance(50);
       }},
      {"running",
       [](MainStatechart& t) {
         t.calibrate();
         t.sew(1);
       }},
      {"stopping",
       [](MainStatechart& t) {
         t.calibrate();
         t.sew(1);
         // Silenced before the stop to hold the statechart in CASL_stopping: a sewing activity
         // that reports done leads on to idle.
         t.hush();
         t.sew(0);
       }},
      {"state_188",
       [](MainStatechart& t) {
         // The foot has to need the update before the calibration looks at it; otherwise the
         // calibration ends in idle.
         t.needUpdate();
         t.calibrate();
       }},
      {"state_187",
       [](MainStatechart& t) {
         t.needUpdate();
         // Run mode 2 together with the service mode lets the statechart pass through
         // CASL_state_188: there the foot's next mode answer requests the update mode and leads to
         // CASL_state_187. Without them the way would end in CASL_state_188, as in the entry
         // before.
         t.onAsl([&t] {
           t.asl->setRunMode(2);
           t.asl->setServiceMode(true);
           t.asl->startRegulator();
         });
         t.calibrate();
       }},
      {"updateInit",
       [](MainStatechart& t) {
         reachers().at("state_187")(t);
         // With the automatic update on, the report of system mode 104, the one asked for by
         // "change 2 104", takes the statechart from CASL_state_187 into the update.
         t.onAsl([&t] { t.asl->setAutoUpdateMode(true); });
         // The silent foot leaves the first query of the update open, which holds the statechart
         // in CASL_init; the downloading entry leaves this out and gets through.
         t.hush();
         t.systemModeChanged(2, 104, 0);
         // Only the way in needs the automatic update; the events of the case meet the statechart
         // with it off.
         t.onAsl([&t] { t.asl->setAutoUpdateMode(false); });
       }},
      {"downloading",
       [](MainStatechart& t) {
         reachers().at("state_187")(t);
         t.onAsl([&t] { t.asl->setAutoUpdateMode(true); });
         t.systemModeChanged(2, 104);
         t.onAsl([&t] { t.asl->setAutoUpdateMode(false); });
       }},
      {"startMode",
       [](MainStatechart& t) {
         reachers().at("downloading")(t);
         // Answer 1 ends the update as done, answer 0 in the next entry as failed, which is what
         // separates CASL_startMode from CASL_startMode2.
         t.answerBox(1);
       }},
      {"startMode2",
       [](MainStatechart& t) {
         reachers().at("downloading")(t);
         t.answerBox(0);
       }},
      {"checkAction",
       [](MainStatechart& t) {
         // A failed wait for the update clears the permission; the next
         // report that the foot needs one shows the remove-foot box.
         reachers().at("state_188")(t);
         // The failure ends the update in CASL_applicationIsNotStarted with the poll timer
         // running. During the 3 s the foot, which still answers, is found, initialised and
         // reported as needing the update once more.
         t.post(new ASL::evASLCommandFailed());
         VirtualClock::advance(3000);
       }},
      {"selfTest",
       [](MainStatechart& t) {
         t.calibrate();
         t.onAsl([&t] { t.asl->requestSensorTest(t.phase.token()); });
         VirtualClock::drain();
       }},
      {"selfTestStopping",
       [](MainStatechart& t) {
         // Stopped while a test command waits for the silent foot.
         reachers().at("selfTest")(t);
         // A running test without an open command stops at once and returns to idle. Only a
         // command left waiting for the foot keeps the stop pending, so the silence comes before
         // startKlvTest().
         t.hush();
         t.onAsl([&t] { t.asl->startKlvTest(); });
         VirtualClock::drain();
         t.onAsl([&t] { t.asl->prepareModeChange(t.phase.token()); });
         VirtualClock::drain();
       }},
      {"terminationPrepared",
       [](MainStatechart& t) {
         t.calibrate();
         t.onAsl([&t] { t.asl->prepareTerminate(t.phase.token()); });
         VirtualClock::advance(1000);
       }},
  };
  return all;
}

// ---------------------------------------------------------------- events

// The confirmations of the token-carrying events of a case.
vyxtest::CPhaseRecorder& caseTokens() {
  // One recorder for the whole program, because the steps in kRows are built once and shared by
  // the cases. It is kept apart from the fixture's phase, so confirmations given on the way to the
  // starting state are not counted. A case has to set done to 0 before it runs its steps.
  static vyxtest::CPhaseRecorder recorder;
  return recorder;
}

// Makes a step that posts a TEvent built from copies of args. The event is created when the step
// runs, not when the table is built, so one step can stand in many rows: ev<ASL::evASLModeIs>('a')
// posts a new mode event with 'a' each time.
template <class TEvent, class... TArgs>
TStep ev(TArgs... args) {
  return [=](MainStatechart& t) { t.post(new TEvent(args...)); };
}
// Like ev, but the event carries a token of caseTokens(), drawn when the step runs. A statechart
// that drops the event still has to confirm it: Idle_RegulatorModeIsDropped stays in idle and
// expects 1.
template <class TEvent>
TStep tokenEv() {
  return [](MainStatechart& t) { t.post(new TEvent(caseTokens().token())); };
}

// 'a' is the foot double's answer while its application runs, 'p' its answer in the bootloader
// mode.
const TStep kModeA = ev<ASL::evASLModeIs>('a');
const TStep kModeP = ev<ASL::evASLModeIs>('p');
const TStep kDone = ev<ASL::evASLCommandDone>();
const TStep kFailed = ev<ASL::evASLCommandFailed>();
const TStep kTimeout = ev<ASL::evASLCommandTimeout>();
const TStep kApplicationStarted = ev<ASL::evASLApplicationStarted>();
const TStep kDownloadNecessary = ev<ASL::evASLDownloadIsNecessary>();
const TStep kDownloadFailed = ev<ASL::evASLDownloadFailed>();
const TStep kStartDownload = ev<ASL::evASLdoStartDownload>();
const TStep kTimeElapsed = ev<ASL::evASLTimeElapsed>();
const TStep kDoStart = ev<ASL::evASLDoStart>();
const TStep kStartKlvTest = ev<ASL::evASLStartKLVTest>();
const TStep kCalibrate = ev<ASL::evASLDoCalibrate>();
const TStep kTestSensor = tokenEv<ASL::evASLTestKlvSensor>();
const TStep kEnterRegulator = tokenEv<ASL::evASLDoEnterStitchRegulatorMode>();
const TStep kPrepareModeChange = tokenEv<ASL::evASLDoPrepareModeChange>();
const TStep kPrepareTerminate = tokenEv<ASL::evASLDoPrepareTerminate>();
// The machine's messages.
const TStep kSew0 = [](MainStatechart& t) { t.sew(0); };
const TStep kSew1 = [](MainStatechart& t) { t.sew(1); };
// Leads from idle to CASL_running as 1 does, but with the enableKlvSwitchOff line.
const TStep kSew2 = [](MainStatechart& t) { t.sew(2); };
// 49 is not the update mode 104: CASL_state_187 drops this report, while CASL_startMode and
// CASL_startMode2 take it as the return from the update.
const TStep kModeChanged = [](MainStatechart& t) { t.systemModeChanged(2, 49, 0); };
// Changes how CASL_state_188 takes the next event: kModeA alone stays there, after this step it
// requests the update mode. kKlvSewingMode does the same for kDoStart.
const TStep kServiceMode = [](MainStatechart& t) {
  t.onAsl([&t] {
    t.asl->setRunMode(2);
    t.asl->setServiceMode(true);
  });
};
const TStep kKlvSewingMode = [](MainStatechart& t) { t.onAsl([&t] { t.asl->setKlvSewingMode(true); }); };

// ---------------------------------------------------------------- the table

constexpr int kAny = -1;

// One case: reach from, run steps, compare. The trailing fields may be left out, with different
// effect: traces, polling and confirmed are then not checked, but seen is.
struct SRow {
  const char* name;
  const char* from;
  std::vector<TStep> steps;
  const char* state;
  // Compared as a whole and in order, so a row without it demands that no message was sent.
  Texts seen = {};
  // Lines of the source that each appear at least once ("4 running").
  Texts traces = {};
  // The poll timer afterwards: 1 running, 0 stopped, kAny not asked.
  int polling = kAny;
  // Confirmed phases of the case's token-carrying events.
  int confirmed = kAny;
};

// These texts and the steps above have to be defined before kRows, which copies them while the
// file's globals are initialised from top to bottom.
const Texts kAnswer = {"result 1 of the request"};
const Texts kCheckFoot = {"box 1 Please check the stitch regulator foot."};
const Texts kAnswerAndUnlock = {"result 1 of the request", "unlock"};

// Rows are grouped by starting state; name becomes the test's name, so it has to be unique and
// made of letters, digits and underscores. The last row joins steps that are tested singly above:
// kTimeElapsed opens the query, kSew1 waits for its answer, kModeA brings "lock" and CASL_running,
// kSew0 leads to CASL_stopping, and kDone brings the result, "unlock" and idle. Its polling is 1
// because the timer runs again in idle.
const std::vector<SRow> kRows = {
    // -- CASL_waitStart: only the calibration starts the work.
    {"WaitStart_Calibrate", "waitStart", {kCalibrate}, "CASL_applicationIsNotStarted", {}, {"4 applicationIsNotStarted"}, 1},
    {"WaitStart_SewIsDropped", "waitStart", {kSew1}, "CASL_waitStart"},
    {"WaitStart_FailureIsDropped", "waitStart", {kFailed, kModeA}, "CASL_waitStart"},
    {"WaitStart_PrepareModeChange", "waitStart", {kPrepareModeChange}, "CASL_waitStart", {}, {}, kAny, 1},

    // -- CASL_applicationIsNotStarted
    {"NotStarted_TimeoutRecoversQuietly", "applicationIsNotStarted", {kTimeout}, "CASL_applicationIsNotStarted", {}, {}, 1},
    {"NotStarted_TimeElapsedAsksAgain", "applicationIsNotStarted", {kTimeElapsed}, "CASL_applicationIsNotStarted", {}, {}, 1},
    {"NotStarted_FailureInitialises", "applicationIsNotStarted", {kFailed}, "CASL_gettingInfo", {}, {"4 initializing", "4 gettingInfo"}, 0},
    {"NotStarted_ModeTakenByTheParent", "applicationIsNotStarted", {kModeP}, "CASL_gettingInfo", {}, {"4 initializing"}, 0},
    {"NotStarted_Sew", "applicationIsNotStarted", {kSew1}, "CASL_applicationIsNotStarted",
     {"result 1 of the request", kCheckFoot[0]}, {"2 Display Message CheckFoot"}},
    {"NotStarted_SelfTest", "applicationIsNotStarted", {kTestSensor}, "CASL_applicationIsNotStarted", kCheckFoot, {}, kAny, 1},
    {"NotStarted_RegulatorMode", "applicationIsNotStarted", {kEnterRegulator}, "CASL_applicationIsNotStarted", kCheckFoot, {}, kAny, 1},
    {"NotStarted_StartKlvTest", "applicationIsNotStarted", {kStartKlvTest}, "CASL_applicationIsNotStarted", kCheckFoot},
    {"NotStarted_PrepareModeChange", "applicationIsNotStarted", {kPrepareModeChange}, "CASL_applicationIsNotStarted", {}, {}, 1, 1},

    // -- CASL_checkAction: the remove-foot box answered either way.
    {"CheckAction_Confirmed", "checkAction", {kStartDownload}, "CASL_applicationIsNotStarted", {}, {}, 1},
    {"CheckAction_Closed", "checkAction", {kDownloadFailed}, "CASL_applicationIsNotStarted", {}, {}, 1},
    {"CheckAction_ModeTakenByTheParent", "checkAction", {kModeA}, "CASL_gettingInfo", {}, {"4 initializing"}, 0},
    {"CheckAction_Sew", "checkAction", {kSew1}, "CASL_checkAction", kAnswer},
    {"CheckAction_PrepareModeChange", "checkAction", {kPrepareModeChange}, "CASL_checkAction", {}, {}, kAny, 1},

    // -- CASL_applicationIsStarted_idle
    {"Idle_TimeElapsedQueries", "idle", {kTimeElapsed}, "CASL_checkingAvailability", {}, {}, 0},
    {"Idle_Sew", "idle", {kSew1}, "CASL_running", {"lock"}, {"4 ASL: StartSewing", "4 sewingWithKlv", "4 running"}, 0},
    {"Idle_SewWithSwitchOff", "idle", {kSew2}, "CASL_running", {"lock"}, {"4 enableKlvSwitchOff "}, 0},
    {"Idle_StopIsDropped", "idle", {kSew0}, "CASL_applicationIsStarted_idle", {}, {}, 1},
    {"Idle_SelfTest", "idle", {kTestSensor}, "CASL_testingKLVSensor_running", {}, {"4 testingKLVSensor"}, 0},
    {"Idle_RegulatorModeIsDropped", "idle", {kEnterRegulator}, "CASL_applicationIsStarted_idle", {}, {}, 1, 1},
    {"Idle_ModeTakenByTheGrandparent", "idle", {kModeA}, "CASL_gettingInfo", {}, {"4 initializing"}, 0},
    {"Idle_PrepareModeChange", "idle", {kPrepareModeChange}, "CASL_applicationIsStarted_idle", {}, {}, 1, 1},

    // -- CASL_checkingAvailability
    {"Checking_ModeA", "checkingAvailability", {kModeA}, "CASL_applicationIsStarted_idle", {}, {}, 1},
    {"Checking_ModeP", "checkingAvailability", {kModeP}, "CASL_gettingInfo", {}, {"4 initializing"}, 0},
    {"Checking_Failure", "checkingAvailability", {kFailed}, "CASL_gettingInfo", {}, {"4 initializing"}, 0},
    {"Checking_Timeout", "checkingAvailability", {kTimeout}, "CASL_gettingInfo", {}, {"4 initializing"}, 0},
    {"Checking_Sew", "checkingAvailability", {kSew1}, "CASL_klvSewingRequested", {}, {"4 klvSewingRequested"}},
    {"Checking_StopIsDropped", "checkingAvailability", {kSew0}, "CASL_checkingAvailability"},
    {"Checking_TimeElapsedIsDropped", "checkingAvailability", {kTimeElapsed}, "CASL_checkingAvailability", {}, {}, 0},
    {"Checking_PrepareModeChange", "checkingAvailability", {kPrepareModeChange}, "CASL_checkingAvailability", {}, {}, kAny, 1},

    // -- CASL_klvSewingRequested
    {"Requested_ModeA", "klvSewingRequested", {kModeA}, "CASL_running", {"lock"}, {"4 running"}},
    {"Requested_ModeP", "klvSewingRequested", {kModeP}, "CASL_gettingInfo", kAnswer,
     {"4 sewing was started, but KLV-foot is in Bootloadermode.", "4 initializing"}},
    {"Requested_Failure", "klvSewingRequested", {kFailed}, "CASL_gettingInfo", kAnswer, {"4 initializing"}},
    {"Requested_Timeout", "klvSewingRequested", {kTimeout}, "CASL_gettingInfo", kAnswer, {"4 initializing"}},
    {"Requested_Stop", "klvSewingRequested", {kSew0}, "CASL_checkingAvailability", kAnswer},
    {"Requested_SewAgain", "klvSewingRequested", {kSew1}, "CASL_klvSewingRequested", kAnswer},
    {"Requested_PrepareModeChange", "klvSewingRequested", {kPrepareModeChange}, "CASL_klvSewingRequested", {}, {}, kAny, 1},

    // -- CASL_initializing (at CASL_gettingInfo)
    {"Initialising_ApplicationStarted", "gettingInfo", {kApplicationStarted}, "CASL_gettingInfo",
     {"248 true", "range 1000 4000 0.9"}, {"4  KlvFootIsAvailable ", "4 gettingInfo"}},
    {"Initialising_DoneWithoutTheFootTimer", "gettingInfo", {kDone}, "CASL_applicationIsStarted_idle", {},
     {"4 applicationIsStarted"}, 1},
    {"Initialising_Failure", "gettingInfo", {kFailed}, "CASL_applicationIsNotStarted", {"248 false"},
     {"4  KlvFootIsNotAvailable ", "4 applicationIsNotStarted"}, 1},
    {"Initialising_DownloadNecessary", "gettingInfo", {kDownloadNecessary}, "CASL_state_188",
     {"248 true", "range 1000 4000 0.9"}, {"4 UpdatMode"}, 1},
    {"Initialising_Sew", "gettingInfo", {kSew1}, "CASL_gettingInfo", kAnswer},
    {"Initialising_PrepareModeChange", "gettingInfo", {kPrepareModeChange}, "CASL_gettingInfo", {}, {}, kAny, 1},

    // -- CASL_state_188
    {"State188_TimeElapsedAsks", "state_188", {kTimeElapsed}, "CASL_state_188", {}, {}, 1},
    {"State188_ModeOutsideTheServiceMode", "state_188", {kModeA}, "CASL_state_188", {}, {}, 1},
    {"State188_ModeInTheServiceModeRequestsTheUpdateMode", "state_188", {kServiceMode, kModeA}, "CASL_state_187",
     {"change 2 104"}, {}, 0},
    {"State188_StartWithoutAModeIsDropped", "state_188", {kDoStart}, "CASL_state_188", {}, {}, 1},
    {"State188_StartInTheRegulatorMode", "state_188", {kKlvSewingMode, kDoStart}, "CASL_state_187", {"change 0 104"},
     {}, 0},
    {"State188_FailureEndsTheUpdate", "state_188", {kFailed}, "CASL_applicationIsNotStarted", {},
     {"4 CASL UpdatMode idle", "4 applicationIsNotStarted"}, 1},
    {"State188_TimeoutEndsTheUpdate", "state_188", {kTimeout}, "CASL_applicationIsNotStarted", {},
     {"4 CASL UpdatMode idle"}, 1},
    {"State188_Sew", "state_188", {kSew1}, "CASL_state_188", kAnswer},
    {"State188_PrepareModeChange", "state_188", {kPrepareModeChange}, "CASL_state_188", {}, {}, 1, 1},

    // -- CASL_state_187
    {"State187_StartDownload", "state_187", {kStartDownload}, "CASL_init", {}, {"4 CASL UpdatMode init"}},
    {"State187_DoneReturnsToThePreviousMode", "state_187", {kDone}, "CASL_startMode", {"unlock to previous"}},
    {"State187_FailedReturnsToThePreviousMode", "state_187", {kDownloadFailed}, "CASL_startMode2", {"unlock to previous"}},
    {"State187_AnotherModeIsDropped", "state_187", {kModeChanged}, "CASL_state_187"},
    {"State187_Sew", "state_187", {kSew1}, "CASL_state_187", kAnswer},
    {"State187_PrepareModeChange", "state_187", {kPrepareModeChange}, "CASL_state_187", {}, {}, kAny, 1},

    // -- CASL_init
    {"UpdateInit_DownloadNecessary", "updateInit", {kDownloadNecessary}, "CASL_downloadingUpdateKLVSoftware", {},
     {"4 CASL UpdatMode downloadingUpdateKLVSoftware"}},
    {"UpdateInit_ApplicationStartedEndsAsDone", "updateInit", {kApplicationStarted}, "CASL_startMode",
     {"unlock to previous"}, {"4 CASL UpdatMode downloadingUpdateKLVSoftware"}},
    {"UpdateInit_FailureEndsAsFailed", "updateInit", {kFailed}, "CASL_startMode2", {"unlock to previous"},
     {"4 CASL UpdatMode idle"}},
    {"UpdateInit_TimeoutEndsAsFailed", "updateInit", {kTimeout}, "CASL_startMode2", {"unlock to previous"},
     {"4 CASL UpdatMode idle"}},
    {"UpdateInit_Sew", "updateInit", {kSew1}, "CASL_init", kAnswer},
    {"UpdateInit_PrepareModeChange", "updateInit", {kPrepareModeChange}, "CASL_init", {}, {}, kAny, 1},

    // -- CASL_downloadingUpdateKLVSoftware
    {"Downloading_FailureAsksTheUser", "downloading", {kFailed}, "CASL_downloadingUpdateKLVSoftware",
     {"box 3 The update of the stitch regulator foot failed."}, {"2 Display Message KLV Update failed"}},
    {"Downloading_TimeoutEndsAsFailed", "downloading", {kTimeout}, "CASL_startMode2", {"unlock to previous"}},
    {"Downloading_StartDownloadAgain", "downloading", {kStartDownload}, "CASL_init", {}, {"4 CASL UpdatMode init"}},
    {"Downloading_DoneEndsAsDone", "downloading", {kDone}, "CASL_startMode", {"unlock to previous"}},
    {"Downloading_Sew", "downloading", {kSew1}, "CASL_downloadingUpdateKLVSoftware", kAnswer},
    {"Downloading_PrepareModeChange", "downloading", {kPrepareModeChange}, "CASL_downloadingUpdateKLVSoftware", {},
     {}, kAny, 1},

    // -- CASL_startMode, CASL_startMode2
    {"StartMode_ModeChangedInitialises", "startMode", {kModeChanged}, "CASL_gettingInfo", {}, {"4 initializing"}, 0},
    {"StartMode_Sew", "startMode", {kSew1}, "CASL_startMode", kAnswer},
    {"StartMode_PrepareModeChange", "startMode", {kPrepareModeChange}, "CASL_startMode", {}, {}, kAny, 1},
    {"StartMode2_ModeChangedPollsAgain", "startMode2", {kModeChanged}, "CASL_applicationIsNotStarted", {},
     {"4 applicationIsNotStarted"}, 1},
    {"StartMode2_Sew", "startMode2", {kSew1}, "CASL_startMode2", kAnswer},
    {"StartMode2_PrepareModeChange", "startMode2", {kPrepareModeChange}, "CASL_startMode2", {}, {}, kAny, 1},

    // -- CASL_testingKLVSensor
    {"SelfTest_StartAgain", "selfTest", {kStartKlvTest}, "CASL_testingKLVSensor_running"},
    {"SelfTest_PrepareModeChangeStopsAnIdleTestAtOnce", "selfTest", {kPrepareModeChange},
     "CASL_applicationIsStarted_idle", {}, {"4 stopTestKlvSensor"}, 1, 1},
    {"SelfTest_Done", "selfTest", {kDone}, "CASL_applicationIsStarted_idle", {}, {"4 applicationIsStarted"}, 1},
    {"SelfTest_Failure", "selfTest", {kFailed}, "CASL_applicationIsStarted_idle", kCheckFoot,
     {"2 Display Message CheckFoot"}, 1},
    {"SelfTest_Sew", "selfTest", {kSew1}, "CASL_testingKLVSensor_running", kAnswer},
    {"SelfTestStopping_Done", "selfTestStopping", {kDone}, "CASL_applicationIsStarted_idle", {}, {}, 1},
    {"SelfTestStopping_PrepareModeChangeIsDropped", "selfTestStopping", {kPrepareModeChange},
     "CASL_testingKLVSensor_stopping", {}, {}, kAny, 1},
    {"SelfTestStopping_StartKlvTestIsDropped", "selfTestStopping", {kStartKlvTest}, "CASL_testingKLVSensor_stopping"},

    // -- CASL_sewingWithKlv
    {"Running_Stop", "running", {kSew0}, "CASL_stopping", {}, {"4 Speed-control-device released: StopSewingWithKLV"}},
    {"Running_Done", "running", {kDone}, "CASL_applicationIsStarted_idle", kAnswerAndUnlock, {}, 1},
    {"Running_Failure", "running", {kFailed}, "CASL_applicationIsStarted_idle", kAnswerAndUnlock, {}, 1},
    {"Running_Timeout", "running", {kTimeout}, "CASL_applicationIsStarted_idle", kAnswerAndUnlock, {}, 1},
    {"Running_SewAgain", "running", {kSew1}, "CASL_running", kAnswer},
    {"Running_PrepareModeChange", "running", {kPrepareModeChange}, "CASL_running", {}, {}, kAny, 1},
    {"Stopping_Done", "stopping", {kDone}, "CASL_applicationIsStarted_idle", kAnswerAndUnlock, {}, 1},
    {"Stopping_StopAgainIsDropped", "stopping", {kSew0}, "CASL_stopping"},
    {"Stopping_PrepareModeChange", "stopping", {kPrepareModeChange}, "CASL_stopping", {}, {}, kAny, 1},

    // -- CASL_terminationPrepared: nothing more happens.
    {"Terminated_Sew", "terminationPrepared", {kSew1}, "CASL_terminationPrepared"},
    {"Terminated_Calibrate", "terminationPrepared", {kCalibrate, kModeA}, "CASL_terminationPrepared", {}, {}, 0},
    {"Terminated_PrepareModeChange", "terminationPrepared", {kPrepareModeChange}, "CASL_terminationPrepared", {}, {},
     kAny, 1},

    // -- a sequence through several states: a sewing request during the
    // query, the foot in its application, sewing done.
    {"Sequence_SewDuringTheQueryUpToTheAnswer", "idle", {kTimeElapsed, kSew1, kModeA, kSew0, kDone},
     "CASL_applicationIsStarted_idle", {"lock", "result 1 of the request", "unlock"},
     {"4 klvSewingRequested", "4 running"}, 1},
};

class EventSequences : public MainStatechart, public ::testing::WithParamInterface<SRow> {};

TEST_P(EventSequences, LeadToTheirStateMessagesAndTraces) {
  const SRow& row = GetParam();
  // at() throws for a name without an entry, so a misspelt from fails its case instead of testing
  // another state.
  reachers().at(row.from)(*this);
  // From here on the foot gives no answer, so the mode and result events come from the steps
  // alone. For entries such as idle or running, which leave the foot answering, this is what keeps
  // the state still.
  hush();
  (void)seen();
  // Together with the discarded seen() above, this drops what the way in has left behind, so
  // row.seen and row.traces speak of the steps only.
  clearLines();
  // The recorder outlives the case, so the count of the row before must go.
  caseTokens().done = 0;
  for (const TStep& step : row.steps) step(*this);
  EXPECT_EQ(state(), row.state);
  EXPECT_EQ(seen(), row.seen);
  // A line may come more than once, and other lines may stand beside it; unlike seen, traces is no
  // complete list.
  for (const std::string& line : row.traces) EXPECT_GE(countLines(line), 1U) << line;
  if (row.polling != kAny) {
    EXPECT_EQ(asl->isPolling(), row.polling == 1) << "the poll timer";
  }
  if (row.confirmed != kAny) {
    // An exact count: a lost confirmation fails the row as well as a double one.
    EXPECT_EQ(caseTokens().done, row.confirmed) << "confirmed phases";
  }
}

INSTANTIATE_TEST_SUITE_P(MainStatechart, EventSequences, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Prepare-terminate from every state: the phase is confirmed once every
// owned activity is through, and the statechart rests in its last state.
class PrepareTerminateFrom : public MainStatechart, public ::testing::WithParamInterface<std::string> {};

// Starts from every entry of reachers() and gives the order its own recorder, so that
// confirmations of earlier phases, such as the calibration's, stay out of the count. The foot is
// left as the entry leaves it, answering or silent.
TEST_P(PrepareTerminateFrom, EveryStateEndsEveryActivityAndConfirmsOnce) {
  reachers().at(GetParam())(*this);
  vyxtest::CPhaseRecorder own;
  onAsl([&] { asl->prepareTerminate(own.token()); });
  VirtualClock::advance(3000);
  EXPECT_EQ(own.fatal, 0);
  // These two drop the event: before the calibration no work has started, and after an earlier
  // termination nothing is left to end. The token must still be confirmed, but waitStart does not
  // move to the last state, so the checks below do not apply.
  if (GetParam() == "waitStart" || GetParam() == "terminationPrepared") {
    EXPECT_EQ(own.done, 1) << "dropped: confirmed at once";
    return;
  }
  // Several activities end, yet the phase may be confirmed only once; own.done would show 2
  // otherwise.
  EXPECT_EQ(own.done, 1);
  EXPECT_EQ(state(), "CASL_terminationPrepared");
  // Asks two of the owned activities themselves, since the state alone does not tell that they
  // took part in the termination.
  EXPECT_TRUE(asl->getInitKlvFoot().isTerminationPrepared());
  EXPECT_TRUE(asl->getDownload().isTerminationPrepared());
}

// Taken from the map, so a new entry is tested for termination without a second list to maintain;
// std::map gives the names in sorted order.
std::vector<std::string> everyReacher() {
  std::vector<std::string> names;
  for (const auto& [name, reach] : reachers()) names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(MainStatechart, PrepareTerminateFrom, ::testing::ValuesIn(everyReacher()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace asl_event_table_test
