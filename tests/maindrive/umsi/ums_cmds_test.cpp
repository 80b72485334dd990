// The main drive's script commands, run by scripts on virtual time against
// the real window subscriptions, the real start inhibit of the position
// controller and the real before-start vote; a test thread plays the drive
// (window edges, start requests) and notes what the commands send.
#include "maindrive/umsi/ums_cmds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "maindrive/ums/start_gates.h"
#include "maindrive/umsi/umsi_statics.h"
#include "maindrive/umsi/window_manager.h"
#include "parameters/pari/param_cmd.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "support/string_log.h"

namespace ums_cmds_test {
namespace {

using oxf::VirtualClock;
using vyxtest::CXmlCommand;
using vyxtest::value;
using Texts = std::vector<std::string>;

// Window names live as long as the process (messages refer to them).
const std::string kWindow = "FFY_Enable";
const std::string kOtherWindow = "NPX_Enable";

// Joins the attributes in the order given and appends more, which carries an already built nested
// element. Values are inserted as they come, so the callers quote texts themselves and pass
// numbers bare.
CXmlCommand command(const char* type, std::initializer_list<std::pair<const char*, std::string>> attributes,
                    const std::string& more = "") {
  std::string body;
  for (const auto& [name, text] : attributes) body += value(name, text);
  return {type, body + more};
}
CXmlCommand windowState(const std::string& variable, bool permanently) {
  return command("CCmdUMSWindowStateToVariable", {{"WindowName", vyxtest::quoted(kWindow)},
                                                  {"Variable", vyxtest::quoted(variable)},
                                                  {"UpdatePermanently", permanently ? "1" : "0"}});
}
// The time-out is passed as text in these builders, which lets the case tables hold it as the
// script would: "-1" waits without limit, "0" does not wait.
CXmlCommand checkDisable(const std::string& timeoutMs, bool set) {
  return command("CCmdUMSCheckDriveDisable", {{"TimeoutMs", timeoutMs}, {"Set", set ? "1" : "0"}});
}
CXmlCommand disableStart(bool disable) { return command("CCmdUMSDisableStart", {{"Disable", disable ? "1" : "0"}}); }
// A null nestedCommand leaves the Commands element out altogether, which is how the tests build a
// delay that has nothing to run.
CXmlCommand delayStart(const std::string& timeoutMs, const CXmlCommand* nestedCommand) {
  return command("CCmdUMSDelayStart", {{"TimeoutMs", timeoutMs}},
                 nestedCommand != nullptr ? vyxtest::nested("Commands", *nestedCommand) : "");
}
// The limit is quoted because it may be the name of a variable as well as a number. UseBrake is
// fixed to 1, hence the "brake" at the end of the expected log lines.
CXmlCommand maxSpeed(const std::string& limit, bool permanent = false) {
  return command("CCmdUMSPositionSetMaxSpeed", {{"WindowName", vyxtest::quoted(kWindow)},
                                                {"MaxSpeed", vyxtest::quoted(limit)},
                                                {"UseBrake", "1"},
                                                {"Permanent", permanent ? "1" : "0"}});
}
CXmlCommand checkDriveState(const std::string& timeoutMs, std::int32_t state) {
  return command("CCmdUMSCheckDriveState", {{"TimeoutMs", timeoutMs}, {"State", std::to_string(state)}});
}
// Built like delayStart, but the element that takes the nested command has another name for each
// command: Commands, CommandBeforeStart and NestedCommands.
CXmlCommand beforeStart(const std::string& timeoutMs, const CXmlCommand* nestedCommand) {
  return command("CCmdUMSBeforeStart", {{"TimeoutMs", timeoutMs}},
                 nestedCommand != nullptr ? vyxtest::nested("CommandBeforeStart", *nestedCommand) : "");
}
CXmlCommand lockDrive(const std::string& timeoutMs, const CXmlCommand* nestedCommand) {
  return command("CCmdUMSLockDrive", {{"TimeoutMs", timeoutMs}},
                 nestedCommand != nullptr ? vyxtest::nested("NestedCommands", *nestedCommand) : "");
}
// Needs no attributes. It is nested where a test wants the inner commands of a delay, a voter or a
// lock to fail.
const CXmlCommand kFail{"CCmdFail", ""};

// Soft stop, direction and rotations are the same for all moves, so a request with the default
// speed is logged as "move 'FFY_Enable' soft -1 2 600". Only type, window, time-out and speed vary
// between the tests.
CXmlCommand move(const char* type, const std::string& window, const std::string& timeoutMs,
                 const std::string& speed = "600") {
  return command(type, {{"WindowName", vyxtest::quoted(window)},
                        {"SoftStop", "1"},
                        {"Direction", "-1"},
                        {"Rotations", "2"},
                        {"Speed", speed},
                        {"TimeoutMs", timeoutMs}});
}
CXmlCommand moveToWindow(const std::string& timeoutMs) { return move("CCmdUMSMoveToWindow", kWindow, timeoutMs); }
CXmlCommand startMove(const std::string& timeoutMs) { return move("CCmdUMSStartMoveToWindow", kWindow, timeoutMs); }
CXmlCommand checkResult(std::int32_t result, const std::string& timeoutMs) {
  return command("CCmdUMSCheckResult", {{"Result", std::to_string(result)}, {"TimeoutMs", timeoutMs}});
}
CXmlCommand windowReached(const std::string& window, bool in, std::int32_t direction, const std::string& timeoutMs) {
  return command("CCmdUMSPositionWindowReached", {{"WindowName", vyxtest::quoted(window)},
                                                  {"InWindow", in ? "1" : "0"},
                                                  {"Direction", std::to_string(direction)},
                                                  {"TimeoutMs", timeoutMs}});
}
CXmlCommand contextRegister(const std::string& window, bool doRegister) {
  return command("CCmdUMSContextWindowRegister",
                 {{"WindowName", vyxtest::quoted(window)}, {"Register", doRegister ? "1" : "0"}});
}
CXmlCommand contextReached(bool in, const std::string& timeoutMs) {
  return command("CCmdUMSContextWindowReached", {{"InWindow", in ? "1" : "0"}, {"TimeoutMs", timeoutMs}});
}
// The name is a prefix: the command leaves its point in the variables <name>_refspeed,
// <name>_realspeed and <name>_dac, and calculate reads the last two of them for both of its
// points.
CXmlCommand getSpeed(const std::string& name, std::int32_t refSpeed) {
  return command("CCmdUMSCalibrationGetSpeed",
                 {{"Name", vyxtest::quoted(name)}, {"RefSpeed", std::to_string(refSpeed)}});
}
CXmlCommand calculate(const std::string& first, const std::string& second) {
  return command("CCmdUMSCalibrationCalculate",
                 {{"Name1", vyxtest::quoted(first)}, {"Name2", vyxtest::quoted(second)}});
}
CXmlCommand step55rpm(std::int32_t increment) {
  return command("CCmdUMSCalibration55rpm", {{"Increment", std::to_string(increment)}});
}

// The drive's side: window edges, start requests, and what reaches the drive.
class CDrive final : public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                     public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                     public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver,
                     public UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver,
                     public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver,
                     public UMSI::CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver,
                     public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver {
 public:
  // Subscribes to the three parameters that the calibration commands change. In the log they
  // appear by Id: 265 is the offset, 266 the factor and 290 the value for 55 rpm.
  CDrive() {
    for (const std::int32_t id : {PARI::SRC_CALIBRATION_SPEED_OFFSET, PARI::SRC_CALIBRATION_SPEED_FACTOR,
                                  PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE}) {
      setParamFilter(id, true);
    }
  }
  // Keeps the request's sequence number, since a move command accepts just results that carry it
  // as their Id. answer() sends it back, if wanted with an offset.
  void onCMsgUMSMoveToWindow(UMSI::CMsgUMSMoveToWindow& m) override {
    lastMove = static_cast<std::int32_t>(m.getSequenceNumber());
    note("move '" + m.getWindowName() + "'" + (m.isSoftStop() ? " soft " : " ") + std::to_string(m.getDirection()) +
         " " + std::to_string(m.getRotations()) + " " + std::to_string(m.getSpeed()));
  }
  // Logs the value the change message carries under TEMP, as "change 266=495". A message without
  // such a value is logged as "none" and so fails the comparison with an expected number.
  void onMessage(PARI::CMsgPARChangeParameter& m) override {
    const PARI::CVariant* value = m.getParameter()->getValue(PARI::TEMP, true);
    note("change " + std::to_string(m.getParameter()->getId()) + "=" +
         (value != nullptr ? std::to_string(value->getLong()) : std::string("none")));
  }
  // Remembers the number of the latest hold or release, so that a test can answer in place of the
  // inhibit. Nothing is noted, so these messages do not disturb the expected logs.
  void onCMsgUMSDisableStart(UMSI::CMsgUMSDisableStart& m) override {
    lastRequest = static_cast<std::int32_t>(m.getSequenceNumber());
  }
  void onCMsgUMSImmediatelyBeforeStartOk(UMSI::CMsgUMSImmediatelyBeforeStartOk&) override { note("ok"); }
  void onCMsgUMSImmediatelyBeforeStartFailed(UMSI::CMsgUMSImmediatelyBeforeStartFailed&) override {
    note("refused");
  }
  void onCMsgUMSPositionSetMaxSpeed(UMSI::CMsgUMSPositionSetMaxSpeed& m) override {
    note("limit " + m.getWindowName() + " " + std::to_string(m.getSpeedRpm()) + (m.isUseBrake() ? " brake" : ""));
  }
  void onCMsgUMSPositionRegisterWindow(UMSI::CMsgUMSPositionRegisterWindow& m) override {
    note(m.getWindowName() + (m.isAdd() ? " wanted" : " dropped"));
  }
  // Prefixes the entry with the virtual milliseconds since began. A start confirmed 20 ms after
  // the script's start reads "20:ok", whatever the clock showed before.
  void note(const std::string& what) { log.add(std::to_string(VirtualClock::nowMs() - began) + ":" + what); }

  // These senders are used on the drive's thread by way of onDrive, the thread on which the whole
  // object is made and destroyed.
  UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
  UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender starts;
  UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender results;
  UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender driveStates;
  UMSI::CMsgUMSResult::CMsgUMSResultSender moveResults;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
  // The real gate for starts, which also answers requests to disable them. It remembers a start
  // under way, so tests replace it with a new one to forget that, or detach it to give the answers
  // themselves.
  std::unique_ptr<UMS::CDisableStartManager> inhibit = std::make_unique<UMS::CDisableStartManager>();
  vyxtest::CStringLog log;
  std::uint64_t began = 0;
  std::int32_t lastRequest = 0;
  std::int32_t lastMove = 0;
};

// Another follower of the window, so that its state is known.
class CFollower final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  // Empty on purpose: what counts is the registration. While this object follows a window, the
  // window's last state is kept, and a command that subscribes later finds it.
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached&) override {}
};

// Another holder of the start inhibit.
class CHolder final : public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender {};

// Runs scripts on virtual time against a simulated drive on its own thread. Tests describe a
// script, a list of timed actions and the expected outcome with its millisecond, and then compare
// what the drive has logged.
class UmsCommands : public vyxtest::ScriptRuns {
 protected:
  // Once for the whole suite, and before the first script: scripts name their commands by type,
  // and the types have to be known by then.
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    UMSI::registerCommands();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    // Holds, window states and parameter values are remembered outside the fixture. They are
    // forgotten before the new drive exists and again in TearDown, so that no test sees what an
    // earlier one has left.
    UMSI::detail::forgetStartDisables();
    UMSI::CWindowManager::instance().forgetLastStates();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    drive_ = &thread("UMS", 13);
    // The receivers and senders are made on the drive's thread. The start time is taken here too,
    // for tests that start a script themselves and do not go through ran().
    drive_->run([this] {
      drive = std::make_unique<CDrive>();
      follower = std::make_unique<CFollower>();
      holder = std::make_unique<CHolder>();
      drive->began = VirtualClock::nowMs();
    });
  }
  void TearDown() override {
    // The scripts go first, while the drive is still there to hear what their commands send at
    // their end. The clock is drained next, and only then are the drive's objects destroyed.
    for (CMDI::CCmdExecuter* executer : executers_) executer->terminate();
    executers_.clear();
    VirtualClock::drain();
    // State 0 is sent while the sender still exists, so that a test which left the shaft moving
    // hands on a drive at rest.
    drive_->run([this] {
      (void)drive->driveStates.send(0);
      drive.reset();
      follower.reset();
      holder.reset();
    });
    UMSI::detail::forgetStartDisables();
    UMSI::CWindowManager::instance().forgetLastStates();
    PARI::detail::forgetLastParameterValues();
    ScriptRuns::TearDown();
  }

  // The job has finished when this returns. The helpers below depend on that, because their
  // lambdas capture parameters and locals by reference.
  void onDrive(std::function<void()> job) { drive_->run(std::move(job)); }
  void edge(bool in) { edgeOf(kWindow, in, 1); }
  void edgeOf(const std::string& window, bool in, std::int32_t direction) {
    onDrive([&] { (void)drive->windows.send(window, in, direction, 4000); });
  }
  // A result of the last move request the drive saw (or of another one, by
  // the offset to its Id).
  void answer(std::int32_t state, std::int32_t idOffset = 0) {
    // With the offset 0 the result belongs to the last move request; with 1 or -1 it carries a
    // neighbouring Id and must be ignored by the command under test.
    onDrive([&] { (void)drive->moveResults.send(drive->lastMove + idOffset, state, 1, 0); });
  }
  void publish(std::int32_t id, std::int32_t value) {
    onDrive([&] { (void)drive->parameters.send(PARI::makeParameter(id, new PARI::CVariant(value))); });
  }
  // The factory calibration and a measured speed, published.
  void publishCalibration(std::int32_t measured, std::int32_t divisor = 10) {
    // With these defaults the output value for 100 rpm is 55000 / 10 = 5500, and each rpm more
    // adds 525 before the division. The measured speed is what getSpeed reads; the divisor can be
    // set to 0 to provoke a failure.
    publish(PARI::VYX_CURRENT_SPEED, measured);
    publish(PARI::SRC_CALIBRATION_SPEED_FACTOR, 525);
    publish(PARI::SRC_CALIBRATION_SPEED_OFFSET, 55000);
    publish(PARI::SRC_CALIBRATION_SPEED_DIVISOR, divisor);
    publish(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, 3070);
  }
  // Opens a vote before a start. CDrive logs its outcome as "ok" or "refused", at once if no voter
  // is subscribed.
  void requestStart() {
    onDrive([&] { (void)drive->starts.send(); });
  }
  void driveState(std::int32_t state) {
    onDrive([&] { (void)drive->driveStates.send(state); });
  }
  // Unlike answer(), this uses a fixed Id and not the one of the last request. The lock tests send
  // no move of their own and vary just the state and the reason.
  void moveResult(std::int32_t state, std::int32_t reason) {
    onDrive([&] { (void)drive->moveResults.send(7, state, 0, reason); });
  }
  // A start passed the inhibit gate and has not come back to rest.
  void startUnderWay() {
    // Called for its side effect: a start that finds no hold is let through and counts as under
    // way from then on. The answer itself is not needed.
    onDrive([&] { (void)drive->inhibit->isStartDisabled(); });
  }
  // No start under way, no hold, the shaft at rest.
  void atRest() {
    // The new inhibit forgets a start under way, then the holds go, then the shaft is reported at
    // rest. The log is emptied last, so nothing of this shows up in the case that follows. A later
    // startUnderWay() builds on this state.
    onDrive([&] { drive->inhibit = std::make_unique<UMS::CDisableStartManager>(); });
    UMSI::detail::forgetStartDisables();
    driveState(0);
    (void)drive->log.take();
  }

  // Runs the script with the actions at their times (ms after its start)
  // for forMs; answers "successful@<ms>" or "failed@<ms>", or "running".
  using TActions = std::vector<std::pair<std::uint32_t, std::function<void()>>>;
  // Starts the script, advances the clock from action to action and then up to forMs, and turns
  // the recorded outcome into text relative to the start. The executer of an ended script is kept,
  // so its variables and commands can still be read.
  std::string ran(const std::vector<CXmlCommand>& commands, std::uint32_t forMs, const TActions& actions = {}) {
    // The recorder is owned by the fixture and not by this call, because the executer stays in use
    // after the return and still refers to it.
    vyxtest::CExecuterRecorder& outcome = *recorders_.emplace_back(std::make_unique<vyxtest::CExecuterRecorder>());
    const std::uint64_t began = VirtualClock::nowMs();
    // Set before the script starts, since commands already send in their first step and those
    // entries must read "0:".
    onDrive([&] { drive->began = began; });
    CMDI::CCmdExecuter* const mine = &start(vyxtest::script(commands), outcome);
    std::uint32_t now = 0;
    // The actions must be in ascending order of time. The difference is unsigned, so an action
    // earlier than its predecessor would wrap around to a huge advance. For the same reason forMs
    // must not lie before the last action.
    for (const auto& [at, action] : actions) {
      VirtualClock::advance(at - now);
      now = at;
      action();
    }
    VirtualClock::advance(forMs - now);
    const Texts outcomes = outcome.outcomes();
    // No outcome within forMs. The answer carries no time, and a table expects the plain "running"
    // for it.
    if (outcomes.empty()) {
      // Stopped, so it does not run on into the next case.
      const auto kept = std::find(executers_.begin(), executers_.end(), mine);
      // An action may have terminated this script already and taken it from the list, as the tests
      // of aborted voters do. It is looked up first so that it is not terminated a second time.
      if (kept != executers_.end()) {
        terminate(*mine);
        executers_.erase(kept);
      }
      return "running";
    }
    // A script has to report its end once. More reports give a text that matches no expected
    // outcome and shows their number.
    if (outcomes.size() != 1) return "outcomes: " + std::to_string(outcomes.size());
    const std::string& o = outcomes.front();
    const std::size_t at = o.find('@');
    // The recorder notes the absolute virtual time. If the script began at 1000 and ended at 1040,
    // "successful@1040" becomes "successful@40".
    return o.substr(0, at) + "@" + std::to_string(std::stoull(o.substr(at + 1)) - began);
  }
  // Looks for the whole entry, time prefix included, and leaves the log as it is. take() in
  // contrast empties it.
  bool logged(const std::string& entry) {
    const Texts all = drive->log.entries();
    return std::find(all.begin(), all.end(), entry) != all.end();
  }
  // Reads from the executer started last that is still in the list, so it is meant for a script
  // that has ended; one answered as "running" has been removed. A variable that was never set
  // reads as NaN.
  double variableOfLast(const std::string& name) { return vyxtest::variableOf(*executers_.back(), name); }
  // A command of the last script's root, by its place.
  template <class T>
  T& commandOfLast(std::size_t index) {
    // A wrong index or a wrong type throws, by at() or by the cast of the reference, and so fails
    // the test instead of reading another command.
    return dynamic_cast<T&>(*executers_.back()->getRootCommand()->getCommands().at(index));
  }
  // The drive's log without the window subscriptions.
  Texts movesAndChanges() {
    // Empties the whole log, the filtered lines included. A second call therefore shows only what
    // was sent after the first.
    Texts kept;
    for (const std::string& line : drive->log.take()) {
      if (line.find("wanted") == std::string::npos && line.find("dropped") == std::string::npos) kept.push_back(line);
    }
    return kept;
  }

  vyxtest::CRunner* drive_ = nullptr;
  std::unique_ptr<CDrive> drive;
  std::unique_ptr<CFollower> follower;
  std::unique_ptr<CHolder> holder;

 private:
  // Kept until the executers that tell them have gone.
  std::vector<std::unique_ptr<vyxtest::CExecuterRecorder>> recorders_;
};

// ------------------------------------------------------------ window state to variable

TEST_F(UmsCommands, TheWindowStateOfAFollowedWindowIsWrittenAtOnce) {
  struct Case {
    bool in;
    double written;
  };
  for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
    // Registered before the edge: the window is followed when the edge arrives, so its state is
    // known and the command can write it without waiting.
    onDrive([&] { follower->registerWindow(kWindow, 0); });
    edge(c.in);
    EXPECT_EQ(ran({windowState("w", false)}, 10), "successful@0") << c.in;
    EXPECT_EQ(variableOfLast("w"), c.written) << c.in;
    // Both steps are needed for the next case: without a follower and without a remembered state,
    // the second window state comes from its own edge alone.
    onDrive([&] { follower->unregisterWindow(kWindow); });
    UMSI::CWindowManager::instance().forgetLastStates();
  }
}

TEST_F(UmsCommands, TheFirstFollowerOfAWindowWaitsForItsNextEdge) {
  // Nobody follows the window before the command does, so there is no state to write at 0. The
  // edge at 40 delivers the first one and ends the command.
  EXPECT_EQ(ran({windowState("w", false)}, 100, {{40, [this] { edge(true); }}}), "successful@40");
  EXPECT_EQ(variableOfLast("w"), 1);
  EXPECT_TRUE(logged("0:FFY_Enable wanted"));
}

TEST_F(UmsCommands, OnlyAPermanentUpdateFollowsTheLaterEdges) {
  struct Case {
    bool permanently;
    double afterSecondEdge;
  };
  // The edge at 10 writes 1 and ends the command in both cases; the wait then runs until 10 + 90 =
  // 100. The edge at 50 falls into that wait and sets the variable to 0 only if the update is
  // permanent.
  for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
    // The script goes on after the command has ended.
    EXPECT_EQ(ran({windowState("w", c.permanently), vyxtest::wait("90")}, 200,
                  {{10, [this] { edge(true); }}, {50, [this] { edge(false); }}}),
              "successful@100")
        << c.permanently;
    EXPECT_EQ(variableOfLast("w"), c.afterSecondEdge) << c.permanently;
    UMSI::CWindowManager::instance().forgetLastStates();
  }
}

// ------------------------------------------------------------ check drive disable

TEST_F(UmsCommands, TheDisableCheckComparesOrWaitsForTheState) {
  struct Case {
    const char* timeoutMs;
    bool wanted;
    std::uint32_t disableAt;  // 0: the inhibit is never set
    const char* outcome;
  };
  // Starts are not disabled at first, so a check for false succeeds at 0 even if a hold follows at
  // 30. A check for true compares once with "0", fails after its time with "100" and waits on with
  // "-1".
  const Case cases[] = {
      {"0", false, 0, "successful@0"},   {"0", true, 0, "failed@0"},       {"100", true, 0, "failed@100"},
      {"100", true, 30, "successful@30"}, {"-1", true, 0, "running"},        {"-1", true, 250, "successful@250"},
      {"100", false, 30, "successful@0"},
  };
  for (const Case& c : cases) {
    TActions actions;
    // A time of 0 means that no action is added at all, not that the hold comes at 0.
    if (c.disableAt != 0) actions.emplace_back(c.disableAt, [this] { onDrive([this] { holder->send(true); }); });
    EXPECT_EQ(ran({checkDisable(c.timeoutMs, c.wanted)}, 300, actions), c.outcome)
        << c.timeoutMs << " " << c.wanted << " " << c.disableAt;
    // Ends the hold before the next case. In the cases without a hold this is a release by someone
    // who holds nothing, which changes nothing.
    onDrive([this] { holder->send(false); });
  }
}

TEST_F(UmsCommands, TheDisableCheckWaitsForTheReleaseOfTheLastHolder) {
  // The hold is there before either script starts: the first check finds it at once, the second
  // has to wait until it is released at 50.
  onDrive([this] { holder->send(true); });
  EXPECT_EQ(ran({checkDisable("0", true)}, 10), "successful@0");
  EXPECT_EQ(ran({checkDisable("200", false)}, 300, {{50, [this] { onDrive([this] { holder->send(false); }); }}}),
            "successful@50");
}

// ------------------------------------------------------------ disable start

TEST_F(UmsCommands, ADisableSucceedsWhenNoStartIsUnderWayAndFailsWhenOneIs) {
  struct Case {
    bool startUnderWay;
    const char* outcome;
  };
  for (const Case& c : {Case{false, "successful@0"}, Case{true, "failed@0"}}) {
    // A new inhibit for each case, since the start let through in one case would otherwise still
    // be under way in the next.
    onDrive([&] {
      drive->inhibit = std::make_unique<UMS::CDisableStartManager>();
      if (c.startUnderWay) (void)drive->inhibit->isStartDisabled();
    });
    EXPECT_EQ(ran({disableStart(true)}, 10), c.outcome) << c.startUnderWay;
    // The hold counts in both cases: a failed disable reports that a start is under way, but does
    // not take its own hold back. It is therefore forgotten explicitly afterwards.
    EXPECT_TRUE(UMSI::CMsgUMSDisableStart::getLastSet()) << c.startUnderWay;
    UMSI::detail::forgetStartDisables();
  }
}

TEST_F(UmsCommands, AHoldingSessionReleasesItsHold) {
  // One script checks the state between its own steps, so success of the whole run proves both
  // that the hold is in force after the first command and that it is gone after the third.
  EXPECT_EQ(ran({disableStart(true), checkDisable("0", true), disableStart(false), checkDisable("0", false)}, 10),
            "successful@0");
  EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
}

TEST_F(UmsCommands, TheCommandsOfOneSessionAreOneHolder) {
  // Two disables followed by one release leave nothing held. If each command were a requester of
  // its own, the release would not match a hold and the last check would fail.
  EXPECT_EQ(ran({disableStart(true), disableStart(true), checkDisable("0", true), disableStart(false),
                 checkDisable("0", false)},
                10),
            "successful@0");
  EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
}

TEST_F(UmsCommands, AReleaseSucceedsWhileAnotherHolderKeepsStartsDisabled) {
  // The outside hold is older than the script. The session's release ends just its own hold and
  // still succeeds, while starts stay disabled until the holder releases too.
  onDrive([this] { holder->send(true); });
  EXPECT_EQ(ran({disableStart(true), disableStart(false)}, 10), "successful@0");
  EXPECT_TRUE(UMSI::CMsgUMSDisableStart::getLastSet());
  onDrive([this] { holder->send(false); });
  EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
}

TEST_F(UmsCommands, ADisableHearsOnlyTheAnswerToItsOwnRequest) {
  // The test answers in place of the position controller: answers to other
  // requests do not end the command, its own does.
  onDrive([this] { drive->inhibit->detachFromChannel(); });
  // Only the state 0 in the answer makes the command succeed; both 1 and 2 make it fail.
  struct Case {
    std::int32_t state;
    const char* outcome;
  };
  for (const Case& c : {Case{0, "successful@30"}, Case{1, "failed@30"}, Case{2, "failed@30"}}) {
    // The first two answers carry other Ids, one past the request's and -7. The state 0 at 10
    // would end the command as successful and the 1 at 20 as failed if the Id were not compared.
    EXPECT_EQ(ran({disableStart(true)}, 100,
                  {{10, [this] { onDrive([this] { drive->results.send(0, drive->lastRequest + 1); }); }},
                   {20, [this] { onDrive([this] { drive->results.send(1, -7); }); }},
                   {30, [&] { onDrive([&] { drive->results.send(c.state, drive->lastRequest); }); }}}),
              c.outcome)
        << c.state;
    UMSI::detail::forgetStartDisables();
  }
}

TEST_F(UmsCommands, ADisableWithoutAnAnswerWaitsUntilItIsAborted) {
  onDrive([this] { drive->inhibit->detachFromChannel(); });
  // The command has no time-out of its own: after 10 seconds of virtual time without an answer it
  // still waits, and ran() has to stop it.
  EXPECT_EQ(ran({disableStart(true)}, 10000), "running");
}

// ------------------------------------------------------------ delay start

TEST_F(UmsCommands, ADelayWithoutCommandsEndsAtOnceAndDelaysNothing) {
  // The delay is over at 0, before the start is asked for at 5. The confirmation in the same
  // millisecond shows that no voter was left behind.
  EXPECT_EQ(ran({delayStart("-1", nullptr)}, 10, {{5, [this] { requestStart(); }}}), "successful@0");
  EXPECT_TRUE(logged("5:ok"));
}

TEST_F(UmsCommands, AStartRequestedWhileTheCommandsRunWaitsForThem) {
  struct Case {
    const char* timeoutMs;
    CXmlCommand nestedCommand;
    std::uint32_t requestAt;  // 0: no start is asked for
    const char* outcome;
    const char* vote;
    std::uint32_t scriptRunsMs = 0;  // the script goes on this long beside the delay
  };
  const Case cases[] = {
      // Slow: the start waits for the end of the commands.
      {"-1", vyxtest::wait("100"), 20, "successful@100", "100:ok"},
      // No start request: the end of the commands still confirms.
      {"-1", vyxtest::wait("100"), 0, "successful@100", "100:ok"},
      {"500", vyxtest::wait("100"), 20, "successful@100", "100:ok"},
      // Timed out: refused TimeoutMs after the request.
      {"50", vyxtest::wait("100"), 20, "failed@70", "70:refused"},
      // Not allowed to delay: fails at the request, votes at the end.
      {"0", vyxtest::wait("100"), 20, "failed@150", "100:ok", 150},
      // ... unless the failed script ends and aborts it: the start is refused.
      {"0", vyxtest::wait("100"), 20, "failed@20", "20:refused"},
      // Failing commands refuse the start.
      {"-1", vyxtest::sequence({vyxtest::wait("30"), kFail}), 20, "failed@30", "30:refused"},
  };
  for (const Case& c : cases) {
    TActions actions;
    if (c.requestAt != 0) actions.emplace_back(c.requestAt, [this] { requestStart(); });
    const CXmlCommand delay = delayStart(c.timeoutMs, &c.nestedCommand);
    // With scriptRunsMs the delay runs beside a wait, which keeps the script alive after the delay
    // has failed. In that case the delay fails at 20, its commands go on and confirm at 100, and
    // the script reports the failure at 150, when the wait ends.
    const CXmlCommand step =
        c.scriptRunsMs == 0 ? delay : vyxtest::parallel(delay, vyxtest::wait(std::to_string(c.scriptRunsMs)));
    EXPECT_EQ(ran({step}, 300, actions), c.outcome)
        << c.timeoutMs << " " << c.requestAt;
    // The log must hold the one vote and nothing else, so a second answer to the same start would
    // fail here as well.
    EXPECT_EQ(drive->log.entries(), Texts{c.vote}) << c.timeoutMs << " " << c.requestAt;
    (void)drive->log.take();
    // However the delay ended, its voter has to be gone; a voter left over would hold up the start
    // of the next case.
    EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), 0u);
  }
}

// ------------------------------------------------------------ position set max speed

TEST_F(UmsCommands, TheSpeedLimitIsANumberOrAVariable) {
  struct Case {
    std::vector<CXmlCommand> before;
    const char* limit;
    const char* outcome;
    const char* sent;  // empty: nothing sent
    const char* trace;  // empty: none looked for
  };
  // Fractions are cut off, and a number may be followed by text: "800rpm" gives 800. A variable
  // takes precedence over a number of the same spelling, so "300" gives 450 once a variable of
  // that name exists. Negative values and values too large fail with a trace.
  const Case cases[] = {
      {{}, "1200.7", "successful@0", "0:limit FFY_Enable 1200 brake", ""},
      {{}, "800rpm", "successful@0", "0:limit FFY_Enable 800 brake", ""},
      {{vyxtest::setVariable("speed", "950.9")}, "speed", "successful@0", "0:limit FFY_Enable 950 brake", ""},
      {{vyxtest::setVariable("300", "450")}, "300", "successful@0", "0:limit FFY_Enable 450 brake", ""},
      {{}, "abc", "failed@0", "", "CCmdUMSPositionSetMaxSpeed: MaxSpeed-Variable: abc not defined!"},
      {{}, "", "failed@0", "", "CCmdUMSPositionSetMaxSpeed: MaxSpeed-Variable:  not defined!"},
      {{}, "-5", "failed@0", "", "CCmdUMSPositionSetMaxSpeed: MaxSpeed-Variable: -5 out of range!"},
      {{vyxtest::setVariable("huge", "1e12")}, "huge", "failed@0", "", "MaxSpeed-Variable: huge out of range!"},
  };
  for (const Case& c : cases) {
    std::vector<CXmlCommand> commands = c.before;
    commands.push_back(maxSpeed(c.limit));
    EXPECT_EQ(ran(commands, 10), c.outcome) << c.limit;
    Texts limits;
    // The log also holds the command's subscription to the window, which exists even when no limit
    // is sent. Only the limit lines are compared.
    for (const std::string& line : drive->log.entries()) {
      if (line.find("limit") != std::string::npos) limits.push_back(line);
    }
    EXPECT_EQ(limits, *c.sent == '\0' ? Texts{} : Texts{c.sent}) << c.limit;
    if (*c.trace != '\0') {
      EXPECT_TRUE(traced(c.trace)) << c.limit;
    }
    (void)drive->log.take();
  }
}

TEST_F(UmsCommands, APermanentLimitIsSentWithAWarning) {
  // Asking for a permanent limit is no failure: the command warns, sends the limit like any other
  // and succeeds.
  EXPECT_EQ(ran({maxSpeed("600", true)}, 10), "successful@0");
  EXPECT_TRUE(traced("Permanent not Supported in this Version"));
  EXPECT_TRUE(logged("0:limit FFY_Enable 600 brake"));
}

TEST_F(UmsCommands, TheLimitsWindowIsReportedWhileTheCommandExists) {
  vyxtest::CExecuterRecorder outcome;
  start(vyxtest::script({maxSpeed("600")}), outcome);
  // The script has ended by now, but its executer and with it the command still exist. The
  // subscription to the window belongs to the command's lifetime and not to its run.
  VirtualClock::advance(10);
  EXPECT_EQ(outcome.outcomes().size(), 1u);
  EXPECT_TRUE(logged("0:FFY_Enable wanted"));
  EXPECT_FALSE(logged("FFY_Enable dropped"));
  // Destroys the command at 10, which is when the window is given up. Popping the executer keeps
  // TearDown from terminating it again.
  terminate(*executers_.back());
  executers_.pop_back();
  EXPECT_TRUE(logged("10:FFY_Enable dropped"));
}

// ------------------------------------------------------------ check drive state

TEST_F(UmsCommands, TheDriveStateCheckComparesOrWaitsForTheState) {
  struct Case {
    const char* timeoutMs;
    std::int32_t wanted;
    std::vector<std::pair<std::uint32_t, std::int32_t>> states;  // sent at ms
    const char* outcome;
  };
  // The last known state, 0 at the beginning of each case, is compared first. Only if it differs
  // does the time-out matter, so the last case succeeds at 0 although the drive moves from 10 to
  // 40.
  const Case cases[] = {
      {"0", 0, {}, "successful@0"},
      {"100", 0, {}, "successful@0"},
      {"0", 1, {}, "failed@0"},
      {"100", 1, {}, "failed@100"},
      {"100", 1, {{30, 1}}, "successful@30"},
      // Other states do not end the wait.
      {"100", 1, {{20, 0}, {60, 1}}, "successful@60"},
      {"100", 1, {{20, 0}}, "failed@100"},
      {"-1", 1, {}, "running"},
      {"-1", 1, {{250, 1}}, "successful@250"},
      {"100", 0, {{10, 1}, {40, 0}}, "successful@0"},
  };
  for (const Case& c : cases) {
    TActions actions;
    // The copy under its own name is needed because a structured binding cannot be captured
    // directly in C++17; it also lets the action outlive this loop.
    for (const auto& [at, state] : c.states) actions.emplace_back(at, [this, state = state] { driveState(state); });
    EXPECT_EQ(ran({checkDriveState(c.timeoutMs, c.wanted)}, 300, actions), c.outcome)
        << c.timeoutMs << " " << c.wanted << " " << c.states.size();
    // The last drive state outlives the script. A case that ended with 1 would make the next one
    // start with a moving drive.
    driveState(0);
  }
}

TEST_F(UmsCommands, AMovingDriveIsSeenAtOnce) {
  // Sent before any of the scripts, so the checks rely on the remembered state: 1 is found at
  // once, 0 is missed at once, and the third check waits for the change at 70.
  driveState(1);
  EXPECT_EQ(ran({checkDriveState("0", 1)}, 10), "successful@0");
  EXPECT_EQ(ran({checkDriveState("0", 0)}, 10), "failed@0");
  EXPECT_EQ(ran({checkDriveState("100", 0)}, 200, {{70, [this] { driveState(0); }}}), "successful@70");
}

// ------------------------------------------------------------ before start

TEST_F(UmsCommands, TheBeforeStartVoterHoldsTheNextStartForItsCommand) {
  // Here the nested command begins with the start request and the time-out with the command
  // itself: slow asked for at 20 ends at 20 + 100 = 120, and a time-out of 80 strikes at 80. The
  // start delay counts the other way round, with commands running from the script's start and the
  // time from the request.
  struct Case {
    const char* timeoutMs;
    const CXmlCommand* nestedCommand;  // may be null
    std::uint32_t requestAt;           // 0: no start is asked for
    const char* outcome;
    Texts votes;
  };
  const CXmlCommand slow = vyxtest::wait("100");
  const CXmlCommand failing = vyxtest::sequence({vyxtest::wait("30"), kFail});
  const Case cases[] = {
      // Not allowed to wait: fails without becoming a voter.
      {"0", &slow, 20, "failed@0", {"20:ok"}},
      // Without a command the start is confirmed at once.
      {"-1", nullptr, 20, "successful@20", {"20:ok"}},
      // Slow: the start waits for the command.
      {"-1", &slow, 20, "successful@120", {"120:ok"}},
      {"500", &slow, 20, "successful@120", {"120:ok"}},
      // Failing: the start is refused.
      {"-1", &failing, 20, "failed@50", {"50:refused"}},
      // Timed out while the command runs: refused at the time-out.
      {"80", &slow, 20, "failed@80", {"80:refused"}},
      // Timed out with no start: the denial is still given.
      {"50", &slow, 0, "failed@50", {"50:refused"}},
      // Nothing happens without a start.
      {"-1", &slow, 0, "running", {}},
  };
  for (const Case& c : cases) {
    TActions actions;
    if (c.requestAt != 0) actions.emplace_back(c.requestAt, [this] { requestStart(); });
    EXPECT_EQ(ran({beforeStart(c.timeoutMs, c.nestedCommand)}, 300, actions), c.outcome)
        << c.timeoutMs << " " << c.requestAt;
    // Compares the full list of votes and empties it for the next case. An empty list means that
    // the start was never decided because none was asked for.
    EXPECT_EQ(drive->log.take(), c.votes) << c.timeoutMs << " " << c.requestAt;
    EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), 0u);
  }
}

TEST_F(UmsCommands, AnEndedBeforeStartVoterNoLongerHoldsStarts) {
  // The voter ends with the first start; the next one passes at once.
  EXPECT_EQ(ran({beforeStart("-1", nullptr), vyxtest::wait("100")}, 200,
                {{20, [this] { requestStart(); }}, {60, [this] { requestStart(); }}}),
            "successful@120");
  // The voter ends at 20, so the script's wait runs until 120. The second request at 60 falls into
  // that wait and is confirmed in the same millisecond, so no voter is asked any more.
  EXPECT_EQ(drive->log.take(), (Texts{"20:ok", "60:ok"}));
}

TEST_F(UmsCommands, AnAbortedVoterLeavesTheVoteAndRefusesTheStartThatWaitsForIt) {
  struct Case {
    bool beforeStart;  // else the start delay
    bool startWaits;
    Texts votes;  // after the abort at 20 and a start asked for at 30
  };
  const Case cases[] = {
      {false, false, {"30:ok"}},
      {false, true, {"20:refused", "30:ok"}},
      {true, false, {"30:ok"}},
      {true, true, {"20:refused", "30:ok"}},
  };
  for (const Case& c : cases) {
    const CXmlCommand longWait = vyxtest::wait("1000");
    // The abort is itself an action, carried out while ran() is advancing the clock. It removes
    // the executer from the list, and ran() then finds nothing left to stop.
    TActions actions{{20, [this] {
                        terminate(*executers_.back());
                        executers_.pop_back();
                      }},
                     {30, [this] { requestStart(); }}};
    // Put in front and not appended, since ran() needs the actions in the order of their times.
    if (c.startWaits) actions.insert(actions.begin(), {10, [this] { requestStart(); }});
    const CXmlCommand voter = c.beforeStart ? beforeStart("-1", &longWait) : delayStart("-1", &longWait);
    // An aborted script records no outcome, so it reads as "running" too. What the abort did is
    // visible in the votes: a start already waiting is refused at 20, and one asked for at 30
    // passes at once.
    EXPECT_EQ(ran({voter}, 40, actions), "running") << c.beforeStart << " " << c.startWaits;
    EXPECT_EQ(drive->log.take(), c.votes) << c.beforeStart << " " << c.startWaits;
    EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), 0u);
  }
}

// ------------------------------------------------------------ lock drive

TEST_F(UmsCommands, ALockAtRestRunsItsCommandsWithStartsDisabled) {
  struct Case {
    const char* timeoutMs;
    const CXmlCommand* nestedCommand;  // may be null
    const char* outcome;
  };
  // The nested command sees the starts disabled.
  const CXmlCommand disabled = checkDisable("0", true);
  // Waits before it checks, to show that the hold lasts through the commands and not just at their
  // beginning. Its 40 ms exceed the time-out of 1 ms it is used with.
  const CXmlCommand slowlyDisabled = vyxtest::sequence({vyxtest::wait("40"), checkDisable("0", true)});
  const Case cases[] = {
      {"1", &disabled, "successful@0"},
      {"0", &disabled, "successful@0"},
      // The time-out runs only while the shaft moves.
      {"1", &slowlyDisabled, "successful@40"},
      {"1", &kFail, "failed@0"},
      // Without commands it releases and succeeds.
      {"1", nullptr, "successful@0"},
      {"-1", nullptr, "successful@0"},
  };
  for (const Case& c : cases) {
    // Each case starts with a new inhibit, no holds and the shaft at rest, so the lock gets its
    // hold granted at once.
    atRest();
    EXPECT_EQ(ran({lockDrive(c.timeoutMs, c.nestedCommand)}, 100), c.outcome) << c.timeoutMs;
    // Checked after successes and failures alike: whatever the nested commands return, the lock
    // gives its hold back.
    EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet()) << c.timeoutMs;
  }
}

TEST_F(UmsCommands, ALockWhileTheShaftMovesWaitsForRest) {
  struct Case {
    const char* timeoutMs;
    TActions drive;  // what the drive does meanwhile
    const char* outcome;
    bool releasedAtEnd;
  };
  const CXmlCommand disabled = checkDisable("0", true);
  // The start under way keeps the lock waiting until rest is known, either from a drive state 0 or
  // from a move result. For the result it matters whether the shaft was reported moving: state -1
  // with reason 4 counts as rest at 30, but not after the drive state 1 at 20.
  const Case cases[] = {
      // Not allowed to wait: released at once.
      {"0", {}, "failed@0", true},
      {"100", {{20, [this] { driveState(1); }}, {40, [this] { driveState(0); }}}, "successful@40", true},
      {"-1", {{250, [this] { driveState(0); }}}, "successful@250", true},
      {"100", {{20, [this] { driveState(1); }}}, "failed@100", true},
      {"-1", {}, "running", true},
      // The start under way is refused or aborted at its gates: no drive
      // state follows, its result tells that the shaft stayed at rest.
      {"100", {{30, [this] { moveResult(-1, 4); }}}, "successful@30", true},
      {"100", {{30, [this] { moveResult(0, 0); }}}, "successful@30", true},
      // A move that goes on is no rest.
      {"100", {{30, [this] { moveResult(1, 0); }}}, "failed@100", true},
      {"100", {{30, [this] { moveResult(-1, 3); }}}, "failed@100", true},
      {"100", {{20, [this] { driveState(1); }}, {30, [this] { moveResult(-1, 4); }}}, "failed@100", true},
  };
  for (const Case& c : cases) {
    // The order matters: atRest() replaces the inhibit and would wipe out the start that
    // startUnderWay() lets through.
    atRest();
    startUnderWay();
    // The nested check succeeds only while starts are disabled. A success at 40 or 250 therefore
    // also shows that the hold was in force when rest was reached and the commands began.
    EXPECT_EQ(ran({lockDrive(c.timeoutMs, &disabled)}, 300, c.drive), c.outcome) << c.timeoutMs << " " << c.outcome;
    EXPECT_EQ(!UMSI::CMsgUMSDisableStart::getLastSet(), c.releasedAtEnd) << c.timeoutMs << " " << c.outcome;
  }
}

TEST_F(UmsCommands, ALockThatTimesOutReleasesAndLetsItsCommandsFinish) {
  atRest();
  startUnderWay();
  // Rest at 20, the commands take 100 ms, the time-out of 50 ms ends the lock.
  const CXmlCommand slow = vyxtest::sequence({vyxtest::wait("100"), vyxtest::setVariable("done", "1")});
  // The commands begin at 20 and set the variable at 120, long after the lock has failed at 50.
  // The wait beside the lock keeps the script alive until 200, so the failure is reported there,
  // and the look at 60 finds the hold already gone.
  EXPECT_EQ(ran({vyxtest::parallel(lockDrive("50", &slow), vyxtest::wait("200"))}, 300,
                {{20, [this] { driveState(0); }},
                 {60, [] { EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet()); }}}),
            "failed@200");
  // The variable is the commands' last step, so the value 1 proves that they were not cut off by
  // the lock's time-out.
  EXPECT_EQ(variableOfLast("done"), 1);
  EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
}

TEST_F(UmsCommands, AnAbortedLockReleasesTheStarts) {
  atRest();
  startUnderWay();
  const CXmlCommand disabled = checkDisable("0", true);
  // At 20 the lock waits for rest and holds starts disabled. ran() aborts it at 50, since it has
  // no outcome, and the abort alone has to release the hold.
  EXPECT_EQ(ran({lockDrive("-1", &disabled)}, 50, {{20, [] { EXPECT_TRUE(UMSI::CMsgUMSDisableStart::getLastSet()); }}}),
            "running");
  EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
}

// ------------------------------------------------------------ move to window

TEST_F(UmsCommands, AMoveWaitsForTheEndOfItsOwnRequest) {
  struct Case {
    const char* timeoutMs;
    // (ms, state, offset of the result's Id from the request's)
    std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>> results;
    const char* outcome;
  };
  // Only the states 0 and -1 with the request's own Id end the move. The offsets 1 and -1 give
  // foreign Ids, so a foreign success at 10 neither ends the wait nor extends it: without an own
  // result the move fails at its time-out of 100.
  const Case cases[] = {
      {"100", {{10, 1, 0}, {50, 0, 0}}, "successful@50"},
      {"100", {{10, 1, 0}, {40, -1, 0}}, "failed@40"},
      // Started is no end.
      {"100", {{10, 1, 0}}, "failed@100"},
      {"-1", {{10, 1, 0}}, "running"},
      {"-1", {{10, 1, 0}, {250, 0, 0}}, "successful@250"},
      // Results of other requests change nothing.
      {"100", {{10, 0, 1}, {20, -1, -1}, {60, 0, 0}}, "successful@60"},
      {"100", {{10, 0, 1}}, "failed@100"},
      // States other than 0 and -1 keep it waiting.
      {"100", {{10, 7, 0}, {30, 0, 0}}, "successful@30"},
      // 0 is a short wait of 10 ms.
      {"0", {{5, 0, 0}}, "successful@5"},
      {"0", {{20, 0, 0}}, "failed@10"},
  };
  for (const Case& c : cases) {
    TActions actions;
    for (const auto& [at, state, offset] : c.results) {
      actions.emplace_back(at, [this, state = state, offset = offset] { answer(state, offset); });
    }
    EXPECT_EQ(ran({moveToWindow(c.timeoutMs)}, 300, actions), c.outcome) << c.timeoutMs << " " << c.results.size();
    // One request per command, sent at the start. Results, whether own or foreign, never cause a
    // second one.
    EXPECT_EQ(movesAndChanges(), Texts{"0:move 'FFY_Enable' soft -1 2 600"}) << c.timeoutMs;
  }
}

TEST_F(UmsCommands, AMoveWithTimeoutZeroReadsTenAfterwards) {
  EXPECT_EQ(ran({moveToWindow("0")}, 50), "failed@10");
  // The command does not just wait 10 ms, it replaces its own TimeoutMs. The value is read back
  // from the command object, which still exists because the script has ended and was not stopped.
  EXPECT_EQ(commandOfLast<UMSI::CCmdUMSMoveToWindow>(0).TimeoutMs, 10);
}

TEST_F(UmsCommands, ALateResultOfAnEarlierMoveDoesNotEndTheNextOne) {
  std::int32_t first = 0;
  EXPECT_EQ(ran({moveToWindow("100"), moveToWindow("100")}, 300,
                {{10, [&] {
                    // The Id must be saved before the answer: the answer ends the first move, the
                    // second one is sent, and lastMove then belongs to that. The saved Id is used
                    // at 20 for a success that comes too late and must not end the second move.
                    onDrive([&] { first = drive->lastMove; });
                    answer(0);
                  }},
                 {20, [&] { onDrive([&] { (void)drive->moveResults.send(first, 0, 0, 0); }); }},
                 {40, [this] { answer(-1); }}}),
            "failed@40");
  EXPECT_EQ(movesAndChanges().size(), 2u);
}

// ------------------------------------------------------------ start move and check result

TEST_F(UmsCommands, AStartedMoveEndsAtTheStartAndTheCheckSeesHowTheMoveEnded) {
  struct Case {
    std::int32_t result;
    const char* checkTimeoutMs;
    TActions drive;  // after the script's start
    const char* outcome;
  };
  // The start move ends with the first result at 10, and the check begins there. Its time-out
  // counts from then, so "200" without a further result fails at 10 + 200 = 210.
  const Case cases[] = {
      // The check sees the stored 1 and waits for the end.
      {0, "200", {{10, [this] { answer(1); }}, {50, [this] { answer(0); }}}, "successful@50"},
      {0, "200", {{10, [this] { answer(1); }}, {50, [this] { answer(-1); }}}, "failed@50"},
      {0, "-1", {{10, [this] { answer(1); }}, {250, [this] { answer(0); }}}, "successful@250"},
      {0, "200", {{10, [this] { answer(1); }}}, "failed@210"},
      // The first result decides, also one that is not awaited.
      {-1, "200", {{10, [this] { answer(1); }}, {50, [this] { answer(0); }}}, "failed@50"},
      // Not allowed to wait: compared at once.
      {0, "0", {{10, [this] { answer(1); }}}, "failed@10"},
      {1, "0", {{10, [this] { answer(1); }}}, "successful@10"},
      // A result of another request reaches neither the context nor the check.
      {0, "200", {{10, [this] { answer(1); }}, {30, [this] { answer(0, 1); }}, {60, [this] { answer(0); }}},
       "successful@60"},
      // Refused before the start: the start fails.
      {0, "0", {{10, [this] { answer(-1); }}}, "failed@10"},
      // A start that ends at once at rest counts as started.
      {0, "0", {{10, [this] { answer(0); }}}, "successful@10"},
  };
  for (const Case& c : cases) {
    // Start and check are two commands of one session: the state passes from one to the other
    // through that session, not through the command itself.
    EXPECT_EQ(ran({startMove("100"), checkResult(c.result, c.checkTimeoutMs)}, 400, c.drive), c.outcome)
        << c.result << " " << c.checkTimeoutMs;
    EXPECT_EQ(movesAndChanges(), Texts{"0:move 'FFY_Enable' soft -1 2 600"}) << c.result << " " << c.checkTimeoutMs;
  }
}

TEST_F(UmsCommands, AStartedMoveWaitsAtMostItsTimeout) {
  struct Case {
    const char* timeoutMs;
    const char* outcome;
    std::int32_t readsAfterwards;
  };
  // The answer at 5 has the state 7, which is neither a start nor an end, so the time-out decides.
  // As with the full move, 0 is replaced by 10, while 50 and -1 stay as they are.
  for (const Case& c : {Case{"0", "failed@10", 10}, Case{"50", "failed@50", 50}, Case{"-1", "running", -1}}) {
    EXPECT_EQ(ran({startMove(c.timeoutMs)}, 300, {{5, [this] { answer(7); }}}), c.outcome) << c.timeoutMs;
    // A script that was still running has been stopped and removed by ran(), so its command can no
    // longer be read.
    if (std::string(c.outcome) != "running") {
      EXPECT_EQ(commandOfLast<UMSI::CCmdUMSStartMoveToWindow>(0).TimeoutMs, c.readsAfterwards) << c.timeoutMs;
    }
  }
}

TEST_F(UmsCommands, ACheckWithoutAMoveSeesTheStateZero) {
  // A session that has sent no move compares with 0. The other results fail, at once with "0" or,
  // as 1 never arrives, at the end of the 50 ms.
  EXPECT_EQ(ran({checkResult(0, "0")}, 10), "successful@0");
  EXPECT_EQ(ran({checkResult(-1, "0")}, 10), "failed@0");
  EXPECT_EQ(ran({checkResult(1, "50")}, 100), "failed@50");
}

TEST_F(UmsCommands, EachSessionKeepsTheResultOfItsOwnMove) {
  // The first session's move has started; a second session has sent no
  // move and still sees 0; the first session's later check sees its own 1.
  vyxtest::CExecuterRecorder first;
  // Its move is confirmed at 10 and its check comes 100 ms later, at 110. In between the second
  // session runs twice, so its moves and checks fall into the first session's wait.
  start(vyxtest::script({startMove("100"), vyxtest::wait("100"), checkResult(1, "0")}), first);
  VirtualClock::advance(10);
  answer(1);
  EXPECT_EQ(ran({checkResult(0, "0")}, 10), "successful@0");
  // A move of the second session leaves the first one's state alone.
  EXPECT_EQ(ran({startMove("100")}, 10, {{5, [this] { answer(-1); }}}), "failed@5");
  // The two short runs have brought the clock to 30 since the first script began; this goes past
  // 110, where its check is due.
  VirtualClock::advance(100);
  EXPECT_EQ(first.outcomes().size(), 1u);
  // Only the beginning is compared, because this recorder is read directly and its outcome ends
  // with the absolute time.
  EXPECT_EQ(first.outcomes().front().rfind("successful", 0), 0u) << first.outcomes().front();
}

TEST_F(UmsCommands, TheSliderScalesTheSpeedOfAMoveWithoutWindow) {
  struct Case {
    std::int32_t slider;  // -1000: never published
    const char* speed;
    const char* sent;
  };
  // The slider runs the speed from 100 up to the given one: 50 percent of 900 gives 100 + 0.5 x
  // (900 - 100) = 500, and 25 percent of 1300 gives 400. Positions beyond 0 to 100 count as the
  // nearer end, a missing position counts as 0, and a speed below 100 such as 60 is sent
  // unchanged.
  const Case cases[] = {
      {0, "900", "0:move '' soft -1 2 100"},     {100, "900", "0:move '' soft -1 2 900"},
      {50, "900", "0:move '' soft -1 2 500"},    {25, "1300", "0:move '' soft -1 2 400"},
      {150, "900", "0:move '' soft -1 2 900"},   {-20, "900", "0:move '' soft -1 2 100"},
      {50, "60", "0:move '' soft -1 2 60"},      {-1000, "900", "0:move '' soft -1 2 100"},
      {100, "4294967295", "0:move '' soft -1 2 4294967295"},
  };
  for (const Case& c : cases) {
    // Needed for the case without a position, which would otherwise still see the one published by
    // the case before.
    PARI::detail::forgetLastParameterValues();
    if (c.slider != -1000) publish(PARI::VYX_SSU_SLIDER_POS, c.slider);
    // This window name stands for the slider and not for a window: the request goes out with an
    // empty name and the scaled speed. The answer at 5 merely ends the command.
    EXPECT_EQ(ran({move("CCmdUMSStartMoveToWindow", "VYX_SSU_SLIDER_POS", "100", c.speed)}, 10,
                  {{5, [this] { answer(1); }}}),
              "successful@5")
        << c.slider << " " << c.speed;
    EXPECT_EQ(movesAndChanges(), Texts{c.sent}) << c.slider << " " << c.speed;
  }
}

// ------------------------------------------------------------ position window reached

TEST_F(UmsCommands, AWindowWaitEndsAtTheAwaitedEdge) {
  struct Case {
    bool in;
    std::int32_t direction;
    const char* timeoutMs;
    std::vector<std::tuple<std::uint32_t, bool, std::int32_t>> edges;  // (ms, in, direction)
    const char* outcome;
  };
  // Both the side and the direction must fit. In the third case the edge at 10 has the wrong
  // direction and the one at 30 the wrong side, so the wait ends at 50. With "0" there is no time
  // limit; instead the first edge ends the wait, as a failure if it does not fit.
  const Case cases[] = {
      // Direction 0 takes either direction.
      {true, 0, "100", {{10, true, -1}}, "successful@10"},
      {true, 0, "100", {{10, true, 1}}, "successful@10"},
      {true, 1, "100", {{10, true, -1}, {30, false, 1}, {50, true, 1}}, "successful@50"},
      {false, -1, "-1", {{10, false, 1}, {250, false, -1}}, "successful@250"},
      {true, 1, "100", {{10, false, 1}}, "failed@100"},
      {true, 0, "-1", {{10, false, 1}}, "running"},
      // 0: the first edge decides.
      {true, 0, "0", {{10, false, 1}, {20, true, 1}}, "failed@10"},
      {true, 1, "0", {{10, true, -1}}, "failed@10"},
      {true, 0, "0", {{10, true, -1}}, "successful@10"},
  };
  for (const Case& c : cases) {
    TActions actions;
    for (const auto& [at, in, direction] : c.edges) {
      actions.emplace_back(at, [this, in = in, direction = direction] { edgeOf(kWindow, in, direction); });
    }
    EXPECT_EQ(ran({windowReached(kWindow, c.in, c.direction, c.timeoutMs)}, 300, actions), c.outcome)
        << c.in << " " << c.direction << " " << c.timeoutMs << " " << c.edges.size();
    // Subscribed for the wait, unsubscribed at its end (a wait still
    // running, when the script is stopped at 300).
    const std::string outcome = c.outcome;
    // The time of the unsubscription follows from the outcome: "successful@50" must be matched by
    // a window dropped at 50. Without an end it is the moment at which ran() stops the script.
    const std::string endsAt = outcome == "running" ? "300" : outcome.substr(outcome.find('@') + 1);
    Texts log = drive->log.take();
    log.resize(std::min<std::size_t>(log.size(), 2));
    EXPECT_EQ(log, (Texts{"0:FFY_Enable wanted", endsAt + ":FFY_Enable dropped"})) << c.outcome;
    (void)drive->log.take();
    // The edges of this case must not serve the next one as a known state, which would end its
    // wait at 0.
    UMSI::CWindowManager::instance().forgetLastStates();
  }
}

TEST_F(UmsCommands, AWindowWithAKnownStateEndsTheWaitAtOnce) {
  // The follower keeps the window's state known over all three scripts, so the edge sent once
  // before them is enough.
  onDrive([&] { follower->registerWindow(kWindow, 0); });
  edgeOf(kWindow, true, -1);
  EXPECT_EQ(ran({windowReached(kWindow, true, 0, "100")}, 200), "successful@0");
  // The known state is "in" and does not fit. With a time-out the command goes on waiting and
  // fails at 100; with "0" in the next script the known state is the one that decides, so it fails
  // at 0.
  EXPECT_EQ(ran({windowReached(kWindow, false, 0, "100")}, 200), "failed@100");
  EXPECT_EQ(ran({windowReached(kWindow, false, 0, "0")}, 200), "failed@0");
  onDrive([&] { follower->unregisterWindow(kWindow); });
}

// ------------------------------------------------------------ session window context

TEST_F(UmsCommands, TheContextWaitEndsAtAnEdgeOfAnyOfItsWindows) {
  struct Case {
    bool in;
    const char* timeoutMs;
    std::vector<std::pair<std::uint32_t, std::pair<const std::string*, bool>>> edges;
    const char* outcome;
  };
  // The context holds two windows, and an edge of either one can end the wait. The side still has
  // to fit: leaving a window does not end a wait for entering one.
  const Case cases[] = {
      {true, "100", {{20, {&kOtherWindow, true}}}, "successful@20"},
      {true, "100", {{20, {&kWindow, false}}, {40, {&kWindow, true}}}, "successful@40"},
      {false, "100", {{20, {&kWindow, true}}, {40, {&kOtherWindow, false}}}, "successful@40"},
      {true, "100", {{20, {&kWindow, false}}}, "failed@100"},
      // 0 and less wait without limit.
      {true, "0", {}, "running"},
      {true, "-1", {{250, {&kOtherWindow, true}}}, "successful@250"},
  };
  for (const Case& c : cases) {
    TActions actions;
    for (const auto& [at, e] : c.edges) {
      // Takes a pointer to one of the two global names, so nothing that belongs to this loop is
      // used when the action runs.
      actions.emplace_back(at, [this, window = e.first, in = e.second] { edgeOf(*window, in, 1); });
    }
    // The windows are registered by commands of their own and awaited by a third, which names no
    // window and depends on the session for them.
    const std::vector<CXmlCommand> script = {contextRegister(kWindow, true), contextRegister(kOtherWindow, true),
                                             contextReached(c.in, c.timeoutMs)};
    EXPECT_EQ(ran(script, 300, actions), c.outcome)
        << c.in << " " << c.timeoutMs << " " << c.edges.size();
    UMSI::CWindowManager::instance().forgetLastStates();
  }
}

TEST_F(UmsCommands, AContextWithoutWindowsNeverCallsBack) {
  EXPECT_EQ(ran({contextReached(true, "100")}, 300, {{20, [this] { edgeOf(kWindow, true, 1); }}}), "failed@100");
  // Registering and unregistering again must leave the context as empty as never registering. The
  // edge at 20 would otherwise end the wait as a success.
  EXPECT_EQ(ran({contextRegister(kWindow, true), contextRegister(kWindow, false), contextReached(true, "100")}, 300,
                {{20, [this] { edgeOf(kWindow, true, 1); }}}),
            "failed@100");
}

TEST_F(UmsCommands, TheContextKeepsItsWindowsFromCommandToCommandUntilTheSessionEnds) {
  vyxtest::CExecuterRecorder outcome;
  const std::uint64_t began = VirtualClock::nowMs();
  onDrive([&] { drive->began = began; });
  // Registered once, then awaited twice in a row. The second wait can only see the edge at 20 if
  // the subscription survives the end of the first one at 10.
  start(vyxtest::script({contextRegister(kWindow, true), contextReached(true, "100"), contextReached(false, "100")}),
        outcome);
  EXPECT_TRUE(logged("0:FFY_Enable wanted"));
  VirtualClock::advance(10);
  edgeOf(kWindow, true, 1);
  VirtualClock::advance(10);
  edgeOf(kWindow, false, 1);
  VirtualClock::advance(10);
  // Compared with an absolute time, since this test reads the recorder itself: entering at 10 ends
  // the first wait, leaving at 20 the second and with it the script.
  EXPECT_EQ(outcome.outcomes(), Texts{"successful@" + std::to_string(began + 20)});
  // The script has ended; its session still holds the window.
  EXPECT_FALSE(logged("FFY_Enable dropped"));
  // The clock stands at 30 here, 10 ms after the script's end. The window is given up only now,
  // together with the session.
  terminate(*executers_.back());
  executers_.pop_back();
  EXPECT_TRUE(logged("30:FFY_Enable dropped"));
}

TEST_F(UmsCommands, EachSessionHasItsOwnWindowContext) {
  // The first session waits on its context, which holds no window; the
  // second subscribes its own: the edge ends nothing in the first.
  vyxtest::CExecuterRecorder first;
  start(vyxtest::script({contextReached(true, "100")}), first);
  // The second session succeeds with its edge at 20, which also proves that the edge was delivered
  // while the first one was waiting for the same side.
  EXPECT_EQ(ran({contextRegister(kWindow, true), contextReached(true, "100")}, 50,
                {{20, [this] { edgeOf(kWindow, true, 1); }}}),
            "successful@20");
  VirtualClock::advance(100);
  // Past its 100 ms the first session has failed. A context shared between sessions would have
  // given it the edge and a success.
  EXPECT_EQ(first.outcomes().size(), 1u);
  EXPECT_EQ(first.outcomes().front().rfind("failed", 0), 0u);
}

// ------------------------------------------------------------ speed calibration

TEST_F(UmsCommands, ACalibrationPointRecordsTheReferenceTheMeasuredSpeedAndItsOutputValue) {
  struct Case {
    std::int32_t refSpeed;
    std::int32_t measured;
    double dac;
  };
  // ((R - 100) x 525 + 55000) / 10, truncated toward 0.
  const Case cases[] = {{500, 480, 26500}, {1000, 1010, 52750}, {100, 99, 5500}, {55, 60, 3137}, {0, 0, 250}};
  // For 55 rpm the first term is negative: -45 x 525 + 55000 = 31375, and 31375 / 10 is cut to
  // 3137. The value is computed from the reference speed; the measured speed is only stored beside
  // it.
  for (const Case& c : cases) {
    publishCalibration(c.measured);
    EXPECT_EQ(ran({getSpeed("p", c.refSpeed)}, 10), "successful@0") << c.refSpeed;
    EXPECT_EQ(variableOfLast("p_refspeed"), c.refSpeed);
    EXPECT_EQ(variableOfLast("p_realspeed"), c.measured);
    EXPECT_EQ(variableOfLast("p_dac"), c.dac) << c.refSpeed;
  }
}

TEST_F(UmsCommands, TwoPointsGiveTheSameFactorAndOffsetInEitherOrder) {
  TCSI::CTraceSource& umsi = UMSI::getTraceSource();
  // The trace source is shared by the whole process. Info is needed for the two calibration lines
  // checked at the end, and the level is set back there so that later tests do not get them.
  umsi.setLevel(TCSI::eTraceInfo);
  for (const bool slowFirst : {true, false}) {
    // The speed 480.9 is used as 480. The factor is (52750 - 26500) x 10 / (1010 - 480) = 262500 /
    // 530, cut to 495.
    const std::vector<CXmlCommand> points = {vyxtest::setVariable("slow_dac", "26500"),
                                             vyxtest::setVariable("slow_realspeed", "480.9"),
                                             vyxtest::setVariable("fast_dac", "52750"),
                                             vyxtest::setVariable("fast_realspeed", "1010")};
    std::vector<CXmlCommand> commands = points;
    // Passing the points the other way round must change neither the results nor their order in
    // the log. The trace likewise lists the slower point first.
    commands.push_back(slowFirst ? calculate("slow", "fast") : calculate("fast", "slow"));
    publishCalibration(0);
    EXPECT_EQ(ran(commands, 10), "successful@0") << slowFirst;
    // The faster point is exact: (1010 - 100) x 495 + 77050 = 527500.
    EXPECT_EQ(movesAndChanges(), (Texts{"0:change 266=495", "0:change 265=77050"})) << slowFirst;
  }
  EXPECT_TRUE(traced("UMSI/Info/Processing> Calibrationdata: realSpeed1: 480 realSpeed2: 1010"));
  EXPECT_TRUE(traced("UMSI/Info/Processing>                  factor: 495 offset: 77050"));
  umsi.setLevel(TCSI::eTraceWarning);
}

TEST_F(UmsCommands, TheCalibrationLinesAreWrittenOnlyAtInfoLevel) {
  // The same points as in the test before, but without raising the trace level. The calculation
  // succeeds, and the lines are missing only because of the level.
  publishCalibration(0);
  EXPECT_EQ(ran({vyxtest::setVariable("a_dac", "26500"), vyxtest::setVariable("a_realspeed", "480"),
                 vyxtest::setVariable("b_dac", "52750"), vyxtest::setVariable("b_realspeed", "1010"),
                 calculate("a", "b")},
                10),
            "successful@0");
  EXPECT_FALSE(traced("Calibrationdata"));
}

TEST_F(UmsCommands, ACalculationThatCannotFitFailsAndChangesNothing) {
  struct Case {
    std::vector<CXmlCommand> variables;
    std::int32_t divisor;  // 0: published as 0; -1: not published
    const char* trace;     // empty: no text of its own
  };
  const auto set = [](const char* name, const char* number) { return vyxtest::setVariable(name, number); };
  // The speeds 700 and 700.7 count as equal because both are cut to 700. In the last case the
  // difference still fits, 20001000 x 10 = 200010000, but the product 220000000 x 10 exceeds
  // 2147483647. Each step is therefore checked on its own.
  const Case cases[] = {
      // Equal points.
      {{set("a_dac", "26500"), set("a_realspeed", "480"), set("b_dac", "26500"), set("b_realspeed", "1010")}, 10, ""},
      {{set("a_dac", "26500"), set("a_realspeed", "700"), set("b_dac", "52750"), set("b_realspeed", "700.7")}, 10, ""},
      // Missing points.
      {{}, 10, "CCmdUMSCalibrationCalculate: no calibration point variable a_dac"},
      {{set("a_dac", "26500"), set("a_realspeed", "480"), set("b_dac", "52750")},
       10,
       "CCmdUMSCalibrationCalculate: no calibration point variable b_realspeed"},
      // The divisor.
      {{set("a_dac", "26500"), set("a_realspeed", "480"), set("b_dac", "52750"), set("b_realspeed", "1010")},
       0,
       "CCmdUMSCalibrationCalculate: divisor (parameter 267) is 0"},
      {{set("a_dac", "26500"), set("a_realspeed", "480"), set("b_dac", "52750"), set("b_realspeed", "1010")},
       -1,
       "CCmdUMSCalibrationCalculate: parameter 267 not published"},
      // Beyond 32 bits.
      {{set("a_dac", "-2000000000"), set("a_realspeed", "480"), set("b_dac", "2000000000"), set("b_realspeed", "1010")},
       10,
       "CCmdUMSCalibrationCalculate: (dac2 - dac1) x divisor beyond 32 bits"},
      {{set("a_dac", "199999000"), set("a_realspeed", "480"), set("b_dac", "220000000"), set("b_realspeed", "1010")},
       10,
       "CCmdUMSCalibrationCalculate: divisor x dac2 beyond 32 bits"},
  };
  for (const Case& c : cases) {
    PARI::detail::forgetLastParameterValues();
    // A negative divisor in the table leaves the parameter unpublished, which the command reports
    // differently from a published 0.
    if (c.divisor >= 0) publish(PARI::SRC_CALIBRATION_SPEED_DIVISOR, c.divisor);
    std::vector<CXmlCommand> commands = c.variables;
    commands.push_back(calculate("a", "b"));
    EXPECT_EQ(ran(commands, 10), "failed@0") << c.trace;
    // Factor and offset belong together, so a failure must send neither of them.
    EXPECT_EQ(movesAndChanges(), Texts{}) << c.trace;
    if (*c.trace != '\0') {
      EXPECT_TRUE(traced(c.trace)) << c.trace;
    }
  }
}

TEST_F(UmsCommands, APointThatCannotBeTakenFailsAndNamesTheCause) {
  struct Case {
    std::int32_t unpublished;  // 0: all published
    std::int32_t divisor;
    std::int32_t refSpeed;
    const char* trace;
  };
  // The limits in numbers: (5000000 - 100) x 525 = 2624947500 is already beyond 32 bits. For
  // 4090500 the product 2147460000 still fits, but with the offset of 55000 the sum does not.
  const Case cases[] = {
      {PARI::VYX_CURRENT_SPEED, 10, 500, "CCmdUMSCalibrationGetSpeed: parameter 158 not published"},
      {PARI::SRC_CALIBRATION_SPEED_OFFSET, 10, 500, "CCmdUMSCalibrationGetSpeed: parameter 265 not published"},
      {0, 0, 500, "CCmdUMSCalibrationGetSpeed: divisor (parameter 267) is 0"},
      {0, 10, 5000000, "CCmdUMSCalibrationGetSpeed: (RefSpeed - 100) x factor beyond 32 bits"},
      {0, 10, 4090500, "CCmdUMSCalibrationGetSpeed: output value beyond 32 bits"},
  };
  for (const Case& c : cases) {
    PARI::detail::forgetLastParameterValues();
    // Sets everything, with the divisor of the case. For a missing parameter this is undone again,
    // because a published value cannot be withdrawn singly but just forgotten together with the
    // others.
    publishCalibration(500, c.divisor);
    if (c.unpublished != 0) {
      // The others published again after all were forgotten.
      PARI::detail::forgetLastParameterValues();
      for (const std::int32_t id : {PARI::VYX_CURRENT_SPEED, PARI::SRC_CALIBRATION_SPEED_FACTOR,
                                    PARI::SRC_CALIBRATION_SPEED_OFFSET, PARI::SRC_CALIBRATION_SPEED_DIVISOR}) {
        // Any value other than 0 would do here, since the command fails on the missing parameter
        // and calculates nothing.
        if (id != c.unpublished) publish(id, id == PARI::SRC_CALIBRATION_SPEED_DIVISOR ? 10 : 500);
      }
    }
    EXPECT_EQ(ran({getSpeed("p", c.refSpeed)}, 10), "failed@0") << c.trace;
    EXPECT_TRUE(traced(c.trace)) << c.trace;
    // NaN stands for a variable that does not exist: a failed point must not leave an output value
    // that a later calculation could take up.
    EXPECT_TRUE(std::isnan(variableOfLast("p_dac"))) << c.trace;
  }
}

TEST_F(UmsCommands, TheValueFor55RpmMovesByTheStepFromTheLastPublishedValue) {
  // Publishes 3070 as the value for 55 rpm, on which both steps below are based.
  publishCalibration(0);
  EXPECT_EQ(ran({step55rpm(5)}, 10), "successful@0");
  EXPECT_EQ(ran({step55rpm(-20)}, 10), "successful@0");
  // Nothing applied the first change: both build on 3070.
  EXPECT_EQ(movesAndChanges(), (Texts{"0:change 290=3075", "0:change 290=3050"}));
  // Now the first change counts as applied, and the next step starts from it: 3075 + 5 = 3080.
  publish(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, 3075);
  EXPECT_EQ(ran({step55rpm(5)}, 10), "successful@0");
  EXPECT_EQ(movesAndChanges(), Texts{"0:change 290=3080"});
  // The largest 32-bit value, so a step of 1 cannot be represented. The command has to fail
  // instead of wrapping to a negative number.
  publish(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, 2147483647);
  EXPECT_EQ(ran({step55rpm(1)}, 10), "failed@0");
  EXPECT_TRUE(traced("CCmdUMSCalibration55rpm: 55 rpm value beyond 32 bits"));
  PARI::detail::forgetLastParameterValues();
  EXPECT_EQ(ran({step55rpm(1)}, 10), "failed@0");
  EXPECT_TRUE(traced("CCmdUMSCalibration55rpm: parameter 290 not published"));
  // Covers both failures, the overflow and the missing parameter: neither has sent a change.
  EXPECT_EQ(movesAndChanges(), Texts{});
}

}  // namespace
}  // namespace ums_cmds_test
