// The machine controller's script commands, run by scripts on virtual time
// against the real mode controller with a system manager double and a
// main-drive double; the test plays the machine controller manager's part
// in the calibration and prepare phases.
#include "machine/maci/mode_cmds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "machine/mac/mode_controller_fixture.h"
#include "scripts/cmdi/cmdi_registration.h"

namespace mode_cmds_test {
namespace {

using oxf::VirtualClock;
using mactest::Lines;
using vyxtest::CXmlCommand;
using vyxtest::quoted;
using vyxtest::value;

// Both names go in as quoted attributes; in the cases below "*" leaves that part of the mode as it
// is, so "Setup" with "*" changes the run mode alone.
CXmlCommand change(const std::string& run, const std::string& sub) {
  return {"CCmdMACChangeSystemMode", value("RunMode", quoted(run)) + value("SubMode", quoted(sub))};
}
// The check and its negation take the same attributes, so the class name is passed in. The
// time-out is in milliseconds: "0" tests once and "-1" waits without limit.
CXmlCommand check(const char* type, const std::string& timeout, const std::string& run, const std::string& sub) {
  return {type, value("TimeoutMs", timeout) + value("RunMode", quoted(run)) + value("SubMode", quoted(sub))};
}
// A permanent command goes on following the mode after it has set the variable; otherwise the
// value is set once.
CXmlCommand toVariable(const std::string& run, const std::string& sub, const std::string& variable,
                       bool permanent) {
  return {"CCmdMACCheckSystemModeToVariable", value("RunMode", quoted(run)) + value("SubMode", quoted(sub)) +
                                                  value("Variable", quoted(variable)) +
                                                  value("Permanent", permanent ? "1" : "0")};
}
// A null argument leaves its attribute or block out of the XML altogether, which lets a test see
// how the command behaves without it. The nested text is copied here, so the pointer need only be
// valid for the call.
CXmlCommand lockAround(const CXmlCommand* nested, const char* back = nullptr) {
  std::string body;
  if (back != nullptr) body += value("BackToPreviousMode", back);
  if (nested != nullptr) body += vyxtest::nested("NestedCommands", *nested);
  return {"CCmdMACLockSystemMode", body};
}
// Fails in the same millisecond, because a time-out of 0 tests once and the mode is not Setup. A
// test that uses it must therefore not be in Setup at that moment.
CXmlCommand failing() { return check("CCmdMACCheckSystemMode", "0", "Setup", "*"); }
// The sub mode is fixed to "*", so the run mode alone decides whether a change matches; notMode
// turns the match round to changes into another run mode.
CXmlCommand prepare(const std::string& timeout, const std::string& run, bool notMode, const CXmlCommand& nested) {
  return {"CCmdMACPrepareModeChange", value("TimeoutMs", timeout) + value("RunMode", quoted(run)) +
                                          value("SubMode", quoted("*")) +
                                          value("NotSystemMode", notMode ? "1" : "0") +
                                          vyxtest::nested("NestedCommands", nested)};
}
// A null refuse leaves RefuseOnFail out, so those cases run with the command's default.
CXmlCommand delay(const std::string& timeout, const char* refuse, const CXmlCommand& nested) {
  std::string body = value("TimeoutMs", timeout);
  if (refuse != nullptr) body += value("RefuseOnFail", refuse);
  return {"CCmdMACDelayModeChange", body + vyxtest::nested("NestedCommands", nested)};
}
// With post set, the command waits for the message sent with true and lets the one sent with false
// pass.
CXmlCommand calibrate(bool post) { return {"CCmdMACWaitSystemDoCalibrate", value("PostCalibrate", post ? "1" : "0")}; }

// Something the test does at a moment of the run.
struct SAt {
  // Counted from the start of the run, not from the action before. Actions must be listed in
  // rising order: ran() subtracts unsigned values, so 100 after 200 would wrap to an advance of
  // 4294967196 ms.
  std::uint32_t ms;
  std::function<void()> action;
};

// Runs a script through ran() and compares one string that holds both the outcome and its moment.
// Since time is virtual, the milliseconds are exact and a test can expect "failed@2000" without
// tolerance.
class ModeCommands : public mactest::ModeControllerRuntime {
 protected:
  // Scripts name their commands by class, so both sets have to be registered before the first
  // script is loaded; once for the suite is enough.
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    MACI::registerCommands();
  }

  // Runs the script for the time, doing the actions at their moments;
  // answers "<outcome>@<ms since the start>" or how many outcomes came.
  std::string ran(const std::vector<CXmlCommand>& commands, std::uint32_t forMs, const std::vector<SAt>& actions = {},
                  bool deleteWhenDone = false) {
    vyxtest::CExecuterRecorder outcome;
    // Virtual time runs on between the runs of one test, so the start is noted here and taken off
    // the recorded outcome. The phase answers get the same start, which makes both kinds of times
    // comparable.
    began_ = VirtualClock::nowMs();
    phases.since = began_;
    CMDI::CCmdExecuter* executer = loadExecuter(vyxtest::script(commands));
    // An executer that deletes itself is not kept, as the stored pointer would dangle. The others
    // stay in executers_, where a test can still read their variables after the run.
    if (!deleteWhenDone) executers_.push_back(executer);
    execute(*executer, &outcome, deleteWhenDone);
    std::uint32_t now = 0;
    for (const SAt& at : actions) {
      // Advances by the difference to the moment reached so far: actions at 100 and 200 give two
      // steps of 100 ms.
      VirtualClock::advance(at.ms - now);
      now = at.ms;
      at.action();
    }
    // Runs out the rest of the time, so forMs must not lie before the last action. With a last
    // action at 200 and forMs 1000 this advances 800 ms.
    VirtualClock::advance(forMs - now);
    const Lines outcomes = outcome.outcomes();
    // No outcome means the script is still running, and more than one would mean it reported
    // twice; both come back as a count that no expected "<outcome>@<ms>" equals.
    if (outcomes.size() != 1) return "outcomes: " + std::to_string(outcomes.size());
    const std::string& o = outcomes.front();
    const std::size_t at = o.find('@');
    // The recorder notes absolute virtual time: with a start at 1000, "successful@1600" becomes
    // "successful@600".
    return o.substr(0, at) + "@" + std::to_string(std::stoull(o.substr(at + 1)) - began_);
  }
  SAt at(std::uint32_t ms, std::function<void()> action) { return {ms, std::move(action)}; }
  // The modes are captured by value because the action runs later, from within ran().
  std::function<void()> asks(std::int32_t run, std::int32_t sub) {
    return [this, run, sub] { request(run, sub); };
  }
  // Sends the prepare message straight from the tester's thread, without asking the mode
  // controller, so the current mode stays as it is. The token is made when the action runs, a new
  // one for each message.
  std::function<void()> prepares(std::int32_t run, std::int32_t sub) {
    return [this, run, sub] {
      onTester([&] { (void)requester_->CMsgMACPrepareModeChangeSender::send(run, sub, phases.token()); });
    };
  }
  // Compares whole entries, so "notset 2/1" does not count a longer line that contains it.
  std::size_t count(const std::string& entry) {
    const Lines all = log.entries();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), entry));
  }

  // Collects how the tokens handed out by the test were answered, as "done@<ms>" or "fatal@<ms>"
  // from the start that ran() sets.
  mactest::CPhaseAnswers phases;
  // Absolute virtual time of the latest start; a test with a second answer recorder sets that
  // recorder's start from it.
  std::uint64_t began_ = 0;
};

// ---------------------------------------------------------------- change

TEST_F(ModeCommands, ChangeEndsAsItsTargetSays) {
  // A null trace means that no trace line is looked for; an empty sent list means that the command
  // ended without any message.
  struct SCase {
    const char* what;
    CXmlCommand command;
    const char* outcome;
    Lines sent;
    const char* trace;
  };
  // A target that already holds ends in success with nothing sent, and an invalid name fails
  // before anything is sent. In a real change "disable true" comes first and "disable false" last,
  // so the order of the entries is part of what is tested.
  const std::vector<SCase> cases{
      {"any modes: nothing to do", change("*", "*"), "successful@0", {}, nullptr},
      {"the current modes", change("Sewing", "Default"), "successful@0", {}, nullptr},
      {"an end marker names nothing", change("LAST_RUNMODE", "Idle"), "failed@0", {},
       "CCmdMACChangeSystemMode: RunMode: LAST_RUNMODE is not valid RunMode!"},
      {"a sub mode in lower case names nothing", change("Service", "idle"), "failed@0", {},
       "CCmdMACChangeSystemMode: SubMode: idle is not valid SubMode!"},
      {"another mode", change("Service", "Idle"), "successful@0",
       {"disable true", "change Service::Idle", "changed Service::Idle", "disable false"}, nullptr},
      {"a run mode with the current sub mode", change("Setup", "*"), "successful@0",
       {"disable true", "change Setup", "changed Setup", "disable false"}, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A case may leave the controller in Service or Setup, so each one begins with a new
    // controller in Sewing; otherwise "the current modes" would depend on the case before.
    restart();
    startIn(SYMI::eSewing);
    EXPECT_EQ(ran({c.command}, 100), c.outcome);
    EXPECT_EQ(log.take(), c.sent);
    if (c.trace != nullptr) {
      EXPECT_TRUE(traced(c.trace));
    }
  }
}

TEST_F(ModeCommands, ChangeAsksTenTimesAndFailsTwoSecondsAfterTheFirstRefusal) {
  startIn(SYMI::eSewing);
  lock(true);
  // The tries are 200 ms apart: the ten refusals fall at 0, 200 and so on to 1800, and the command
  // gives up one interval later, at 2000.
  EXPECT_EQ(ran({change("Service", "Idle")}, 3000), "failed@2000");
  EXPECT_EQ(count("notset 2/1"), 10u);
}

TEST_F(ModeCommands, ChangeSucceedsOnTheRetryAfterTheLockWasReleased) {
  startIn(SYMI::eSewing);
  lock(true);
  // The lock is released between two tries. Those at 0, 200 and 400 are refused, which gives the
  // three entries, and the one at 600 succeeds.
  EXPECT_EQ(ran({change("Service", "Idle")}, 3000, {at(500, [this] { lock(false); })}), "successful@600");
  EXPECT_EQ(count("notset 2/1"), 3u);
  EXPECT_EQ(current(), (MAC::CModePair{SYMI::eService, SYMI::eSubModeIdle}));
}

// ---------------------------------------------------------------- previous

TEST_F(ModeCommands, PreviousSucceedsOnAnyReportAndFailsOnTheRefusedReturn) {
  startIn(SYMI::eSewing);
  // Nothing came before the first mode, so the return is refused and the command fails at once.
  EXPECT_EQ(ran({{"CCmdMACChangeToPreviousSystemMode", ""}}, 100), "failed@0");
  // Makes Sewing the previous mode, which gives the next command something to return to.
  request(SYMI::eService, 1);
  EXPECT_EQ(ran({{"CCmdMACChangeToPreviousSystemMode", ""}}, 100), "successful@0");
  EXPECT_EQ(current(), (MAC::CModePair{SYMI::eSewing, 0}));
  // A report of another party's change counts as well.
  request(SYMI::eService, 1);
  // With the drive silent the requested return does not complete, so the report sent by hand at
  // 200 is what ends the command, although its mode 3/0 is not the Sewing it asked for.
  drive_->silent = true;
  EXPECT_EQ(ran({{"CCmdMACChangeToPreviousSystemMode", ""}}, 500,
                {at(200, [this] {
                  onTester([this] { (void)requester_->CMsgMACSystemModeChangedSender::send(3, 0); });
                })}),
            "successful@200");
}

TEST_F(ModeCommands, UnlockAndPreviousReleasesALevelAndReturns) {
  startIn(SYMI::eSewing);
  request(SYMI::eService, 1);
  // The return has to get past this lock, so reaching Sewing shows that the command gave up the
  // level before it asked for the change.
  lock(true);
  EXPECT_EQ(ran({{"CCmdMACUnlockAndChangeToPreviousSystemMode", ""}}, 100), "successful@0");
  EXPECT_EQ(current(), (MAC::CModePair{SYMI::eSewing, 0}));
}

// ---------------------------------------------------------------- lock

TEST_F(ModeCommands, LockHoldsChangesWhileItsNestedCommandRuns) {
  startIn(SYMI::eSewing);
  const CXmlCommand wait = vyxtest::wait("300");
  // The request at 100 falls inside the 300 ms of the nested wait and is refused once. The lock
  // command itself ends together with its nested command, at 300.
  EXPECT_EQ(ran({lockAround(&wait)}, 1000, {at(100, asks(SYMI::eSetup, 0))}), "successful@300");
  EXPECT_EQ(count("notset 3/0"), 1u);
  // The same request as the refused one now goes through, which shows that the level was given
  // back.
  request(SYMI::eSetup, 0);
  EXPECT_EQ(current(), (MAC::CModePair{SYMI::eSetup, 0}));
}

TEST_F(ModeCommands, LockWithoutNestedCommandsFailsAndLocksNothing) {
  startIn(SYMI::eSewing);
  EXPECT_EQ(ran({lockAround(nullptr)}, 100), "failed@0");
  // The command must fail before it takes a level; one left behind here would have no nested
  // command whose end could release it.
  EXPECT_EQ(lockCount(), 0);
}

TEST_F(ModeCommands, LockEndsAsItsNestedCommandOrAsTheReturn) {
  struct SCase {
    const char* what;
    const char* back;
    bool nestedFails;
    const char* outcome;
    MAC::CModePair after;
  };
  // When a return is asked for, its result replaces that of the nested command: the failing nested
  // command with "1" still ends as successful, because the change back to Sewing worked.
  const std::vector<SCase> cases{
      {"nested fails, no return", nullptr, true, "failed@0", {SYMI::eService, 1}},
      {"nested fails, return", "1", true, "successful@0", {SYMI::eSewing, 0}},
      {"nested succeeds, return", "1", false, "successful@0", {SYMI::eSewing, 0}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    startIn(SYMI::eSewing);
    // Sets up Sewing as the previous mode and Service as the current one, so the two possible ends
    // differ in the mode checked afterwards.
    request(SYMI::eService, 1);
    const CXmlCommand nested = c.nestedFails ? failing() : vyxtest::wait("0");
    EXPECT_EQ(ran({lockAround(&nested, c.back)}, 100), c.outcome);
    EXPECT_EQ(current(), c.after);
    EXPECT_EQ(lockCount(), 0);
  }
}

TEST_F(ModeCommands, AnAbortedLockReleasesItsLevel) {
  startIn(SYMI::eSewing);
  const CXmlCommand wait = vyxtest::wait("1000");
  vyxtest::CExecuterRecorder outcome;
  CMDI::CCmdExecuter& executer = start(vyxtest::script({lockAround(&wait)}), outcome);
  VirtualClock::advance(100);
  // Stops the script 100 ms into a wait of 1000, so the level is still held and the normal end of
  // the nested command cannot release it.
  executer.terminate();
  // Queued work of the termination runs first, then the executer is destroyed; after both steps no
  // level may remain.
  VirtualClock::drain();
  executers_.clear();
  EXPECT_EQ(lockCount(), 0);
}

// ---------------------------------------------------------------- checks

TEST_F(ModeCommands, ChecksWaitAsTheirTimeOutSays) {
  struct SCase {
    const char* what;
    CXmlCommand command;
    // Each entry is {ms, {run mode, sub mode}}, a change requested at that moment of the run.
    std::vector<std::pair<std::uint32_t, std::pair<std::int32_t, std::int32_t>>> changes;
    const char* outcome;
  };
  // Service::Idle is 2/1, so the report 2/5 does not end the wait for Idle and the time-out at 500
  // does. The list "Sewing, Embroidery" matches if one of its names does. As "*" matches any mode,
  // its negation can't succeed.
  const std::vector<SCase> cases{
      {"0: tests once", check("CCmdMACCheckSystemMode", "0", "Service", "*"), {}, "failed@0"},
      {"500: nothing reported", check("CCmdMACCheckSystemMode", "500", "Service", "*"), {}, "failed@500"},
      {"500: a matching report", check("CCmdMACCheckSystemMode", "500", "Service", "*"), {{200, {2, 1}}},
       "successful@200"},
      {"500: a report that does not match", check("CCmdMACCheckSystemMode", "500", "Service", "Idle"),
       {{200, {2, 5}}}, "failed@500"},
      {"-1: waits without limit", check("CCmdMACCheckSystemMode", "-1", "Setup", ""), {{5000, {3, 0}}},
       "successful@5000"},
      {"matches already", check("CCmdMACCheckSystemMode", "0", "Sewing, Embroidery", "*"), {}, "successful@0"},
      {"not: any mode never succeeds", check("CCmdMACCheckNotSystemMode", "0", "*", "*"), {}, "failed@0"},
      {"not: another run mode", check("CCmdMACCheckNotSystemMode", "0", "Service", "*"), {}, "successful@0"},
      {"not: waits until the mode is left", check("CCmdMACCheckNotSystemMode", "1000", "Sewing", ""),
       {{300, {1, 0}}}, "successful@300"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    startIn(SYMI::eSewing);
    std::vector<SAt> actions;
    for (const auto& [ms, mode] : c.changes) actions.push_back(at(ms, asks(mode.first, mode.second)));
    // The run must last longer than the latest change, at 5000, or the wait without limit would
    // show no outcome.
    EXPECT_EQ(ran({c.command}, 6000, actions), c.outcome);
  }
}

TEST_F(ModeCommands, CheckTracesInvalidNamesWithItsClassName) {
  startIn(SYMI::eSewing);
  // Mode names are case-sensitive: "sewing" is refused as a name and not treated as a mode that
  // doesn't match.
  EXPECT_EQ(ran({check("CCmdMACCheckSystemMode", "0", "sewing", "*")}, 100), "failed@0");
  EXPECT_TRUE(traced("CCmdMACCheckSystemMode: RunMode: sewing is not a valid RunMode!"));
}

TEST_F(ModeCommands, ToVariableSetsZeroBeforeAnyModeAndFollowsWhenPermanent) {
  // No mode has been set yet, so nothing matches; the command still succeeds and writes 0 to the
  // variable.
  EXPECT_EQ(ran({toVariable("Sewing,Embroidery", "*", "once", false)}, 100), "successful@0");
  ASSERT_EQ(executers_.size(), 1u);
  EXPECT_EQ(vyxtest::variableOf(*executers_.back(), "once"), 0.0);

  startIn(SYMI::eSewing);
  // The wait of 1000 keeps the script alive past the 100 ms of the run, hence no outcome yet. The
  // permanent command needs the living script to go on updating its variable.
  EXPECT_EQ(ran({toVariable("Service", "*", "service", true), vyxtest::wait("1000")}, 100), "outcomes: 0");
  CMDI::CCmdExecuter& run = *executers_.back();
  EXPECT_EQ(vyxtest::variableOf(run, "service"), 0.0);
  // Entering Service sets the variable to 1 and leaving it sets it back to 0, without the script
  // running the command again.
  request(SYMI::eService, 1);
  EXPECT_EQ(vyxtest::variableOf(run, "service"), 1.0);
  request(SYMI::eSewing, 0);
  EXPECT_EQ(vyxtest::variableOf(run, "service"), 0.0);
}

TEST_F(ModeCommands, SubSystemCheckFailsWithoutARegisteredManager) {
  EXPECT_EQ(ran({{"CCmdMACCheckSubSystemRegistered", value("Name", quoted("MAC"))}}, 100), "failed@0");
}

// ---------------------------------------------------------------- calibration

TEST_F(ModeCommands, TheCalibrationTokenIsHeldUntilTheSessionEnds) {
  // The message at 100 ends the calibrate command, and the wait of 500 then ends the script at
  // 600. The script deletes itself when done, and the token is answered at that same moment, not
  // when the message was received.
  EXPECT_EQ(ran({calibrate(false), vyxtest::wait("500")}, 1000,
                {at(100, [this] {
                  onTester([this] { (void)requester_->CMsgMACSystemDoCalibrateSender::send(phases.token(), false); });
                  EXPECT_EQ(phases.log.entries(), Lines{}) << "held while the script runs";
                })},
                true),
            "successful@600");
  EXPECT_EQ(phases.log.entries(), (Lines{"done@600"}));
}

TEST_F(ModeCommands, AFailedScriptEndsTheCalibrationWithAFatalError) {
  // The message comes at 100, the wait ends at 200 ms after it and the failing check follows at
  // once: script and token both end at 300, the token with a fatal error.
  EXPECT_EQ(ran({calibrate(false), vyxtest::wait("200"), failing()}, 1000,
                {at(100, [this] {
                  onTester([this] { (void)requester_->CMsgMACSystemDoCalibrateSender::send(phases.token(), false); });
                })},
                true),
            "failed@300");
  EXPECT_EQ(phases.log.entries(), (Lines{"fatal@300"}));
}

TEST_F(ModeCommands, PostCalibrationWaitsPastTheCalibrationMessage) {
  // A recorder of its own keeps the answer to the calibration message apart from that to the
  // post-calibration one.
  mactest::CPhaseAnswers calibration;
  EXPECT_EQ(ran({calibrate(true)}, 1000,
                {at(100,
                    [&] {
                      // ran() sets the start of the fixture's recorder alone, so this one gets the
                      // same start by hand before its token is made.
                      calibration.since = began_;
                      onTester([&] {
                        (void)requester_->CMsgMACSystemDoCalibrateSender::send(calibration.token(), false);
                      });
                    }),
                 at(200,
                    [this] {
                      onTester([this] { (void)requester_->CMsgMACSystemDoCalibrateSender::send(phases.token(), true); });
                    })},
                true),
            "successful@200");
  // The message that the command lets pass is confirmed at once, at 100, since nothing holds its
  // token; the script goes on waiting for the one at 200.
  EXPECT_EQ(calibration.log.entries(), (Lines{"done@100"}));
  EXPECT_EQ(phases.log.entries(), (Lines{"done@200"}));
}

// ---------------------------------------------------------------- prepare and delay

TEST_F(ModeCommands, PrepareHoldsTheMatchingChangeWhileItsNestedCommandRuns) {
  struct SCase {
    const char* what;
    CXmlCommand command;
    // The prepare messages to send, as {ms, {run mode, sub mode}}; the fixture's member of the
    // same name holds the answers to them.
    std::vector<std::pair<std::uint32_t, std::pair<std::int32_t, std::int32_t>>> phases;
    const char* outcome;
    Lines answers;
  };
  // A change that doesn't match is confirmed at once: "done@100" for 0/0. The matching one at 200
  // is held for the nested 300 ms and confirmed at 500. The time-out limits the wait for a match,
  // so 300 runs out although a change came at 100.
  const std::vector<SCase> cases{
      {"no time to wait", prepare("0", "Embroidery", false, vyxtest::wait("300")), {}, "failed@0", {}},
      {"into Embroidery", prepare("-1", "Embroidery", false, vyxtest::wait("300")),
       {{100, {0, 0}}, {200, {1, 0}}}, "successful@500", {"done@100", "done@500"}},
      {"away from Embroidery", prepare("-1", "Embroidery", true, vyxtest::wait("300")),
       {{100, {1, 0}}, {200, {2, 1}}}, "successful@500", {"done@100", "done@500"}},
      {"the nested command fails", prepare("-1", "Embroidery", false, failing()), {{100, {1, 0}}}, "failed@100",
       {"fatal@100"}},
      {"no matching change in time", prepare("300", "Embroidery", false, vyxtest::wait("300")), {{100, {0, 0}}},
       "failed@300", {"done@100"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture lives through the whole loop, so answers left from the case before are cleared
    // first.
    phases.log.take();
    std::vector<SAt> actions;
    for (const auto& [ms, mode] : c.phases) actions.push_back(at(ms, prepares(mode.first, mode.second)));
    EXPECT_EQ(ran({c.command}, 2000, actions), c.outcome);
    EXPECT_EQ(phases.log.take(), c.answers);
  }
}

TEST_F(ModeCommands, DelayHoldsAChangePreparedWhileItsNestedCommandRuns) {
  struct SCase {
    const char* what;
    CXmlCommand command;
    const char* outcome;
    Lines answers;
  };
  // Fails at 500, well after the change prepared at 100, so the change is already being held when
  // the failure comes.
  const CXmlCommand failsLater = vyxtest::sequence({vyxtest::wait("500"), failing()});
  // The time-out counts from the arrival of the change, not from the start of the script: 100 +
  // 1000 gives "fatal@1100", while the nested wait runs on to 3000. A command that failed for lack
  // of nested commands holds nothing, so its change is confirmed at 100.
  const std::vector<SCase> cases{
      {"0: the change fails at once", delay("0", nullptr, vyxtest::wait("500")), "successful@500", {"fatal@100"}},
      {"until the nested command ends", delay("-1", nullptr, vyxtest::wait("500")), "successful@500",
       {"done@500"}},
      {"the time-out fails the change", delay("1000", nullptr, vyxtest::wait("3000")), "successful@3000",
       {"fatal@1100"}},
      {"a failure lets the change go on", delay("-1", "0", failsLater), "failed@500", {"done@500"}},
      {"RefuseOnFail fails the change", delay("-1", "1", failsLater), "failed@500", {"fatal@500"}},
      {"without nested commands", {"CCmdMACDelayModeChange", value("TimeoutMs", "100")}, "failed@0",
       {"done@100"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    phases.log.take();
    // The change comes at 100 in each case, while the nested command runs; 4000 ms leave room for
    // the longest one, which ends at 3000.
    EXPECT_EQ(ran({c.command}, 4000, {at(100, prepares(1, 0))}), c.outcome);
    EXPECT_EQ(phases.log.take(), c.answers);
  }
}

}  // namespace
}  // namespace mode_cmds_test
