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
#include <utility>
#include <vector>

#include "maindrive/ums/start_gates.h"
#include "maindrive/umsi/window_manager.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "support/string_log.h"

namespace {

using oxf::VirtualClock;
using vyxtest::CXmlCommand;
using vyxtest::value;
using Texts = std::vector<std::string>;

// Window names live as long as the process (messages refer to them).
const std::string kWindow = "FFY_Enable";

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
CXmlCommand checkDisable(const std::string& timeoutMs, bool set) {
  return command("CCmdUMSCheckDriveDisable", {{"TimeoutMs", timeoutMs}, {"Set", set ? "1" : "0"}});
}
CXmlCommand disableStart(bool disable) { return command("CCmdUMSDisableStart", {{"Disable", disable ? "1" : "0"}}); }
CXmlCommand delayStart(const std::string& timeoutMs, const CXmlCommand* nestedCommand) {
  return command("CCmdUMSDelayStart", {{"TimeoutMs", timeoutMs}},
                 nestedCommand != nullptr ? vyxtest::nested("Commands", *nestedCommand) : "");
}
CXmlCommand maxSpeed(const std::string& limit, bool permanent = false) {
  return command("CCmdUMSPositionSetMaxSpeed", {{"WindowName", vyxtest::quoted(kWindow)},
                                                {"MaxSpeed", vyxtest::quoted(limit)},
                                                {"UseBrake", "1"},
                                                {"Permanent", permanent ? "1" : "0"}});
}
CXmlCommand checkDriveState(const std::string& timeoutMs, std::int32_t state) {
  return command("CCmdUMSCheckDriveState", {{"TimeoutMs", timeoutMs}, {"State", std::to_string(state)}});
}
CXmlCommand beforeStart(const std::string& timeoutMs, const CXmlCommand* nestedCommand) {
  return command("CCmdUMSBeforeStart", {{"TimeoutMs", timeoutMs}},
                 nestedCommand != nullptr ? vyxtest::nested("CommandBeforeStart", *nestedCommand) : "");
}
CXmlCommand lockDrive(const std::string& timeoutMs, const CXmlCommand* nestedCommand) {
  return command("CCmdUMSLockDrive", {{"TimeoutMs", timeoutMs}},
                 nestedCommand != nullptr ? vyxtest::nested("NestedCommands", *nestedCommand) : "");
}
const CXmlCommand kFail{"CCmdFail", ""};

// The drive's side: window edges, start requests, and what reaches the drive.
class CDrive final : public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver,
                     public UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver,
                     public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver,
                     public UMSI::CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver,
                     public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver {
 public:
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
  void note(const std::string& what) { log.add(std::to_string(VirtualClock::nowMs() - began) + ":" + what); }

  UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
  UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender starts;
  UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender results;
  UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender driveStates;
  UMSI::CMsgUMSResult::CMsgUMSResultSender moveResults;
  std::unique_ptr<UMS::CDisableStartManager> inhibit = std::make_unique<UMS::CDisableStartManager>();
  vyxtest::CStringLog log;
  std::uint64_t began = 0;
  std::int32_t lastRequest = 0;
};

// Another follower of the window, so that its state is known.
class CFollower final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached&) override {}
};

// Another holder of the start inhibit.
class CHolder final : public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender {};

class UmsCommands : public vyxtest::ScriptRuns {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    UMSI::registerCommands();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    UMSI::detail::forgetStartDisables();
    UMSI::CWindowManager::instance().forgetLastStates();
    MSGI::startMessageDelivery();
    drive_ = &thread("UMS", 13);
    drive_->run([this] {
      drive = std::make_unique<CDrive>();
      follower = std::make_unique<CFollower>();
      holder = std::make_unique<CHolder>();
      drive->began = VirtualClock::nowMs();
    });
  }
  void TearDown() override {
    for (CMDI::CCmdExecuter* executer : executers_) executer->terminate();
    executers_.clear();
    VirtualClock::drain();
    drive_->run([this] {
      (void)drive->driveStates.send(0);
      drive.reset();
      follower.reset();
      holder.reset();
    });
    UMSI::detail::forgetStartDisables();
    UMSI::CWindowManager::instance().forgetLastStates();
    ScriptRuns::TearDown();
  }

  void onDrive(std::function<void()> job) { drive_->run(std::move(job)); }
  void edge(bool in) {
    onDrive([&] { (void)drive->windows.send(kWindow, in, 1, 4000); });
  }
  void requestStart() {
    onDrive([&] { (void)drive->starts.send(); });
  }
  void driveState(std::int32_t state) {
    onDrive([&] { (void)drive->driveStates.send(state); });
  }
  void moveResult(std::int32_t state, std::int32_t reason) {
    onDrive([&] { (void)drive->moveResults.send(7, state, 0, reason); });
  }
  // A start passed the inhibit gate and has not come back to rest.
  void startUnderWay() {
    onDrive([&] { (void)drive->inhibit->isStartDisabled(); });
  }
  // No start under way, no hold, the shaft at rest.
  void atRest() {
    onDrive([&] { drive->inhibit = std::make_unique<UMS::CDisableStartManager>(); });
    UMSI::detail::forgetStartDisables();
    driveState(0);
    (void)drive->log.take();
  }

  // Runs the script with the actions at their times (ms after its start)
  // for forMs; answers "successful@<ms>" or "failed@<ms>", or "running".
  using TActions = std::vector<std::pair<std::uint32_t, std::function<void()>>>;
  std::string ran(const std::vector<CXmlCommand>& commands, std::uint32_t forMs, const TActions& actions = {}) {
    vyxtest::CExecuterRecorder& outcome = *recorders_.emplace_back(std::make_unique<vyxtest::CExecuterRecorder>());
    const std::uint64_t began = VirtualClock::nowMs();
    onDrive([&] { drive->began = began; });
    CMDI::CCmdExecuter* const mine = &start(vyxtest::script(commands), outcome);
    std::uint32_t now = 0;
    for (const auto& [at, action] : actions) {
      VirtualClock::advance(at - now);
      now = at;
      action();
    }
    VirtualClock::advance(forMs - now);
    const Texts outcomes = outcome.outcomes();
    if (outcomes.empty()) {
      // Stopped, so it does not run on into the next case.
      const auto kept = std::find(executers_.begin(), executers_.end(), mine);
      if (kept != executers_.end()) {
        terminate(*mine);
        executers_.erase(kept);
      }
      return "running";
    }
    if (outcomes.size() != 1) return "outcomes: " + std::to_string(outcomes.size());
    const std::string& o = outcomes.front();
    const std::size_t at = o.find('@');
    return o.substr(0, at) + "@" + std::to_string(std::stoull(o.substr(at + 1)) - began);
  }
  bool logged(const std::string& entry) {
    const Texts all = drive->log.entries();
    return std::find(all.begin(), all.end(), entry) != all.end();
  }
  double variableOfLast(const std::string& name) { return vyxtest::variableOf(*executers_.back(), name); }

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
    onDrive([&] { follower->registerWindow(kWindow, 0); });
    edge(c.in);
    EXPECT_EQ(ran({windowState("w", false)}, 10), "successful@0") << c.in;
    EXPECT_EQ(variableOfLast("w"), c.written) << c.in;
    onDrive([&] { follower->unregisterWindow(kWindow); });
    UMSI::CWindowManager::instance().forgetLastStates();
  }
}

TEST_F(UmsCommands, TheFirstFollowerOfAWindowWaitsForItsNextEdge) {
  EXPECT_EQ(ran({windowState("w", false)}, 100, {{40, [this] { edge(true); }}}), "successful@40");
  EXPECT_EQ(variableOfLast("w"), 1);
  EXPECT_TRUE(logged("0:FFY_Enable wanted"));
}

TEST_F(UmsCommands, OnlyAPermanentUpdateFollowsTheLaterEdges) {
  struct Case {
    bool permanently;
    double afterSecondEdge;
  };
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
  const Case cases[] = {
      {"0", false, 0, "successful@0"},   {"0", true, 0, "failed@0"},       {"100", true, 0, "failed@100"},
      {"100", true, 30, "successful@30"}, {"-1", true, 0, "running"},        {"-1", true, 250, "successful@250"},
      {"100", false, 30, "successful@0"},
  };
  for (const Case& c : cases) {
    TActions actions;
    if (c.disableAt != 0) actions.emplace_back(c.disableAt, [this] { onDrive([this] { holder->send(true); }); });
    EXPECT_EQ(ran({checkDisable(c.timeoutMs, c.wanted)}, 300, actions), c.outcome)
        << c.timeoutMs << " " << c.wanted << " " << c.disableAt;
    onDrive([this] { holder->send(false); });
  }
}

TEST_F(UmsCommands, TheDisableCheckWaitsForTheReleaseOfTheLastHolder) {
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
    onDrive([&] {
      drive->inhibit = std::make_unique<UMS::CDisableStartManager>();
      if (c.startUnderWay) (void)drive->inhibit->isStartDisabled();
    });
    EXPECT_EQ(ran({disableStart(true)}, 10), c.outcome) << c.startUnderWay;
    EXPECT_TRUE(UMSI::CMsgUMSDisableStart::getLastSet()) << c.startUnderWay;
    UMSI::detail::forgetStartDisables();
  }
}

TEST_F(UmsCommands, AHoldingSessionReleasesItsHold) {
  EXPECT_EQ(ran({disableStart(true), checkDisable("0", true), disableStart(false), checkDisable("0", false)}, 10),
            "successful@0");
  EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
}

TEST_F(UmsCommands, TheCommandsOfOneSessionAreOneHolder) {
  EXPECT_EQ(ran({disableStart(true), disableStart(true), checkDisable("0", true), disableStart(false),
                 checkDisable("0", false)},
                10),
            "successful@0");
  EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
}

TEST_F(UmsCommands, AReleaseSucceedsWhileAnotherHolderKeepsStartsDisabled) {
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
  struct Case {
    std::int32_t state;
    const char* outcome;
  };
  for (const Case& c : {Case{0, "successful@30"}, Case{1, "failed@30"}, Case{2, "failed@30"}}) {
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
  EXPECT_EQ(ran({disableStart(true)}, 10000), "running");
}

// ------------------------------------------------------------ delay start

TEST_F(UmsCommands, ADelayWithoutCommandsEndsAtOnceAndDelaysNothing) {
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
    const CXmlCommand step =
        c.scriptRunsMs == 0 ? delay : vyxtest::parallel(delay, vyxtest::wait(std::to_string(c.scriptRunsMs)));
    EXPECT_EQ(ran({step}, 300, actions), c.outcome)
        << c.timeoutMs << " " << c.requestAt;
    EXPECT_EQ(drive->log.entries(), Texts{c.vote}) << c.timeoutMs << " " << c.requestAt;
    (void)drive->log.take();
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
    for (const std::string& line : drive->log.entries()) {
      if (line.find("limit") != std::string::npos) limits.push_back(line);
    }
    EXPECT_EQ(limits, *c.sent == '\0' ? Texts{} : Texts{c.sent}) << c.limit;
    if (*c.trace != '\0') EXPECT_TRUE(traced(c.trace)) << c.limit;
    (void)drive->log.take();
  }
}

TEST_F(UmsCommands, APermanentLimitIsSentWithAWarning) {
  EXPECT_EQ(ran({maxSpeed("600", true)}, 10), "successful@0");
  EXPECT_TRUE(traced("Permanent not Supported in this Version"));
  EXPECT_TRUE(logged("0:limit FFY_Enable 600 brake"));
}

TEST_F(UmsCommands, TheLimitsWindowIsReportedWhileTheCommandExists) {
  vyxtest::CExecuterRecorder outcome;
  start(vyxtest::script({maxSpeed("600")}), outcome);
  VirtualClock::advance(10);
  EXPECT_EQ(outcome.outcomes().size(), 1u);
  EXPECT_TRUE(logged("0:FFY_Enable wanted"));
  EXPECT_FALSE(logged("FFY_Enable dropped"));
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
    for (const auto& [at, state] : c.states) actions.emplace_back(at, [this, state = state] { driveState(state); });
    EXPECT_EQ(ran({checkDriveState(c.timeoutMs, c.wanted)}, 300, actions), c.outcome)
        << c.timeoutMs << " " << c.wanted << " " << c.states.size();
    driveState(0);
  }
}

TEST_F(UmsCommands, AMovingDriveIsSeenAtOnce) {
  driveState(1);
  EXPECT_EQ(ran({checkDriveState("0", 1)}, 10), "successful@0");
  EXPECT_EQ(ran({checkDriveState("0", 0)}, 10), "failed@0");
  EXPECT_EQ(ran({checkDriveState("100", 0)}, 200, {{70, [this] { driveState(0); }}}), "successful@70");
}

// ------------------------------------------------------------ before start

TEST_F(UmsCommands, TheBeforeStartVoterHoldsTheNextStartForItsCommand) {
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
    EXPECT_EQ(drive->log.take(), c.votes) << c.timeoutMs << " " << c.requestAt;
    EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), 0u);
  }
}

TEST_F(UmsCommands, AnEndedBeforeStartVoterNoLongerHoldsStarts) {
  // The voter ends with the first start; the next one passes at once.
  EXPECT_EQ(ran({beforeStart("-1", nullptr), vyxtest::wait("100")}, 200,
                {{20, [this] { requestStart(); }}, {60, [this] { requestStart(); }}}),
            "successful@120");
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
    TActions actions{{20, [this] {
                        terminate(*executers_.back());
                        executers_.pop_back();
                      }},
                     {30, [this] { requestStart(); }}};
    if (c.startWaits) actions.insert(actions.begin(), {10, [this] { requestStart(); }});
    const CXmlCommand voter = c.beforeStart ? beforeStart("-1", &longWait) : delayStart("-1", &longWait);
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
    atRest();
    EXPECT_EQ(ran({lockDrive(c.timeoutMs, c.nestedCommand)}, 100), c.outcome) << c.timeoutMs;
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
    atRest();
    startUnderWay();
    EXPECT_EQ(ran({lockDrive(c.timeoutMs, &disabled)}, 300, c.drive), c.outcome) << c.timeoutMs << " " << c.outcome;
    EXPECT_EQ(!UMSI::CMsgUMSDisableStart::getLastSet(), c.releasedAtEnd) << c.timeoutMs << " " << c.outcome;
  }
}

TEST_F(UmsCommands, ALockThatTimesOutReleasesAndLetsItsCommandsFinish) {
  atRest();
  startUnderWay();
  // Rest at 20, the commands take 100 ms, the time-out of 50 ms ends the lock.
  const CXmlCommand slow = vyxtest::sequence({vyxtest::wait("100"), vyxtest::setVariable("done", "1")});
  EXPECT_EQ(ran({vyxtest::parallel(lockDrive("50", &slow), vyxtest::wait("200"))}, 300,
                {{20, [this] { driveState(0); }},
                 {60, [] { EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet()); }}}),
            "failed@200");
  EXPECT_EQ(variableOfLast("done"), 1);
  EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
}

TEST_F(UmsCommands, AnAbortedLockReleasesTheStarts) {
  atRest();
  startUnderWay();
  const CXmlCommand disabled = checkDisable("0", true);
  EXPECT_EQ(ran({lockDrive("-1", &disabled)}, 50, {{20, [] { EXPECT_TRUE(UMSI::CMsgUMSDisableStart::getLastSet()); }}}),
            "running");
  EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
}

}  // namespace
