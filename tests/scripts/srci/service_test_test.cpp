// The service-test interface: the three messages' send lines, the last test
// response, the command that waits for a test state, and the start-up's
// question for a preferred mode without a service-test manager.
#include "scripts/srci/service_test_msgs.h"

#include <gtest/gtest.h>

#include <atomic>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "scripts/srci/cmd_src_check_test_response.h"
#include "scripts/srci/src_mgr.h"
#include "system/sym/manager_slot.h"

namespace service_test_test {
namespace {

using vyxtest::CXmlCommand;
using vyxtest::value;
using Outcomes = std::vector<std::string>;

// The class name is part of what is tested: SendLinesNameTheCodeInWords expects a send line to end
// in the sender's class name, so renaming one of these three also means changing kSenders.
class CCommandSender final : public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender {};
class CResponseSender final : public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender {};
class CConfirmationSender final
    : public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender {};

// Both values travel as text, as a script carries them. As the cases below show, a timeout of "-1"
// waits without limit and "0" looks once without waiting.
CXmlCommand checkResponse(const std::string& timeoutMs, const std::string& response) {
  return {"CCmdSRCCheckTestResponse", value("TimeoutMs", timeoutMs) + value("Response", response)};
}

// Fixture with three senders that live on their own TESTER thread; tests reach them through run()
// on that thread, while the scripts under test run elsewhere.
class ServiceTest : public vyxtest::ScriptRuns {
 protected:
  static void SetUpTestSuite() {
    // Done before any test body, because scripts and the factory test make the command by its
    // class name.
    CMDI::registerCommands();
    SRCI::registerCCmdSRCCheckTestResponse();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    // The last response outlives a test, so it is set back to 0 here; otherwise a state sent by an
    // earlier test could end a wait at once.
    SRCI::detail::resetLastTestResponse();
    MSGI::startMessageDelivery();
    tester_ = &thread("TESTER", 15);
    tester_->run([this] {
      commands_ = std::make_unique<CCommandSender>();
      responses_ = std::make_unique<CResponseSender>();
      confirmations_ = std::make_unique<CConfirmationSender>();
    });
  }
  void TearDown() override {
    // The senders go on the thread that made them, and before the base class tears down the
    // runtime they belong to.
    tester_->run([this] {
      commands_.reset();
      responses_.reset();
      confirmations_.reset();
    });
    // The channels are shared by the whole process, so a level raised by one test would otherwise
    // still hold in the next.
    for (MSGI::IMsgChannel* channel : channels()) channel->getTraceSource().resetLevel();
    ScriptRuns::TearDown();
  }

  // The order is a contract: Case::message and kSenders use the same indices, 0 command, 1
  // response, 2 confirmation.
  static std::array<MSGI::IMsgChannel*, 3> channels() {
    return {&SRCI::CMsgSRCTestCommand::channel(), &SRCI::CMsgSRCTestResponse::channel(),
            &SRCI::CMsgSRCTestUserConfirmed::channel()};
  }
  // The test station answers with a test state now.
  void respond(std::int32_t response) {
    // The lambda captures the parameter by reference, so this relies on run() returning only after
    // the send is done.
    tester_->run([&] { responses_->send(response); });
  }

  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CCommandSender> commands_;
  std::unique_ptr<CResponseSender> responses_;
  std::unique_ptr<CConfirmationSender> confirmations_;
};

// --- messages ---

TEST_F(ServiceTest, SendLinesNameTheCodeInWords) {
  for (MSGI::IMsgChannel* channel : channels()) channel->getTraceSource().setLevel(TCSI::eTraceInfo);
  struct Case {
    int message;  // 0 command, 1 response, 2 confirmation
    std::int32_t code;
    const char* text;
  };
  // The same code reads differently for each message: 2 is "Stop" as a command, "Stepping" as a
  // response and unknown as a confirmation. Codes outside a message's range, negative ones too,
  // must still give a line that shows the number.
  constexpr std::array<Case, 13> cases{{
      {0, 0, "Start"},
      {0, 1, "Step"},
      {0, 2, "Stop"},
      {0, 7, "unknown value 7"},
      {1, 0, "Not yet started"},
      {1, 1, "Running"},
      {1, 2, "Stepping"},
      {1, 3, "Passed"},
      {1, 4, "Failed"},
      {1, -1, "unknown value -1"},
      {2, 0, "OK"},
      {2, 1, "Cancelled"},
      {2, 2, "unknown value 2"},
  }};
  constexpr std::array<const char*, 3> kSenders{"CCommandSender", "CResponseSender", "CConfirmationSender"};
  for (const Case& c : cases) {
    // A fresh capture for each case, so that the count of exactly one send line covers this send
    // alone.
    lines_.emplace();
    std::uint32_t sequence = 0;
    tester_->run([&] {
      switch (c.message) {
        case 0: sequence = commands_->send(c.code); break;
        case 1: sequence = responses_->send(c.code); break;
        default: sequence = confirmations_->send(c.code); break;
      }
    });
    std::vector<std::string> sent;
    for (const std::string& line : lines_->lines()) {
      if (line.find(" >>> ") != std::string::npos) sent.push_back(line);
    }
    ASSERT_EQ(sent.size(), 1u) << c.text;
    const std::string& line = sent.front();
    // Start and end of the line are checked apart. With sequence 5 and response code 1 it starts
    // with the channel name and "/Info/Processing> 5 >>> class " and ends with "CResponseSender:
    // Running"; a namespace in between is left open.
    const std::string head = std::string(channels()[static_cast<std::size_t>(c.message)]->getName()) +
                             "/Info/Processing> " + std::to_string(sequence) + " >>> class ";
    EXPECT_EQ(line.rfind(head, 0), 0u) << line;
    const std::string tail = std::string(kSenders[static_cast<std::size_t>(c.message)]) + ": " + c.text;
    // The min() keeps the start position from wrapping below zero when the line is shorter than
    // the tail; the comparison then fails normally instead of substr() throwing.
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), tail.size())), tail) << line;
  }
}

// The value must be kept by the sending itself, as no receiver is there to do it; the second
// response shows that a newer state replaces the older one.
TEST_F(ServiceTest, TheLastResponseIsKeptAlsoWithoutReceiver) {
  EXPECT_EQ(SRCI::getLastTestResponse(), 0);
  respond(SRCI::eTestPassed);
  EXPECT_EQ(SRCI::CMsgSRCTestResponse::getReceiverCount(), 0u);
  EXPECT_EQ(SRCI::getLastTestResponse(), SRCI::eTestPassed);
  respond(SRCI::eTestRunning);
  EXPECT_EQ(SRCI::getLastTestResponse(), SRCI::eTestRunning);
}

// --- waiting for a test state ---

TEST_F(ServiceTest, TheCommandEndsByTheLastResponseItsTimeOrAnArrivingResponse) {
  struct Case {
    const char* name;
    std::int32_t before;  // sent before the script, -1 none
    const char* timeoutMs;
    const char* awaited;
    std::vector<std::pair<std::uint32_t, std::int32_t>> arriving;  // at ms after the start
    const char* outcome;
    // Counted from the script's start, not from the clock's zero.
    std::uint32_t atMs;
  };
  // In "the awaited state arrives", 1 at 100 ms does not match and 3 at 200 ms does, so the script
  // succeeds at 200 of its 500 ms. In "another state does not end it", neither 1 nor 4 matches and
  // the failure still comes at 500: an arriving response does not restart the time.
  const std::vector<Case> cases{
      {"nothing delivered yet counts as 0", -1, "500", "0", {}, "successful", 0},
      {"the last response already holds", 3, "500", "3", {}, "successful", 0},
      {"no time to wait", 1, "0", "3", {}, "failed", 0},
      {"another state does not end it", 1, "500", "3", {{100, 1}, {200, 4}}, "failed", 500},
      {"the awaited state arrives", 1, "500", "3", {{100, 1}, {200, 3}}, "successful", 200},
      {"without limit", 1, "-1", "3", {{5000, 2}, {9000, 3}}, "successful", 9000},
  };
  for (const Case& c : cases) {
    // All cases share one test, so the state left by the case before must go; with before = -1 the
    // last response then really is 0.
    SRCI::detail::resetLastTestResponse();
    if (c.before >= 0) respond(c.before);
    vyxtest::CExecuterRecorder outcome;
    // The clock runs on from case to case, 10000 ms each, so expected times are built on this
    // reading.
    const std::uint64_t began = oxf::VirtualClock::nowMs();
    start(vyxtest::script({checkResponse(c.timeoutMs, c.awaited)}), outcome);
    std::uint32_t now = 0;
    for (const auto& [at, response] : c.arriving) {
      // The table holds times since the start, the clock takes differences: 5000 and 9000 become
      // steps of 5000 and 4000.
      oxf::VirtualClock::advance(at - now);
      now = at;
      respond(response);
    }
    // Fills each case up to 10000 ms, past the latest expected end at 9000, so a late or second
    // outcome would show up in the list.
    oxf::VirtualClock::advance(10000 - now);
    EXPECT_EQ(outcome.outcomes(), Outcomes{std::string(c.outcome) + "@" + std::to_string(began + c.atMs)})
        << c.name;
  }
}

// Sends the response "Passed" right after the next read of the last
// response, on the reading thread (once).
class CPassedAfterNextRead {
 public:
  // The flag is cleared before the hook is set, since a read on another thread may call the hook
  // at once.
  CPassedAfterNextRead() {
    sent_ = false;
    SRCI::detail::setAfterLastResponseReadHook(&onRead);
  }
  ~CPassedAfterNextRead() { SRCI::detail::setAfterLastResponseReadHook(nullptr); }
  // A copy's destructor would take the hook away while the first object still counts on it.
  CPassedAfterNextRead(const CPassedAfterNextRead&) = delete;
  CPassedAfterNextRead& operator=(const CPassedAfterNextRead&) = delete;

 private:
  static void onRead() {
    // exchange() sets the flag before the send, so a further read, even one caused by this send,
    // sends nothing more.
    if (!sent_.exchange(true)) CResponseSender().send(SRCI::eTestPassed);
  }
  // Static because the hook is a plain function without an object, atomic because it runs on the
  // reading thread while the test thread resets it.
  static inline std::atomic<bool> sent_{false};
};

// Covers the gap between looking and waiting: the command reads 1, and 3 is sent before it goes
// on. A command that began to listen only after its look would miss the 3 and fail at 500 ms.
TEST_F(ServiceTest, AResponseSentJustAfterTheCommandLookedEndsTheWait) {
  respond(SRCI::eTestRunning);
  vyxtest::CExecuterRecorder outcome;
  {
    CPassedAfterNextRead sending;
    start(vyxtest::script({checkResponse("500", "3")}), outcome);
    // The read has to happen while the hook is still set, so the script is run before this scope
    // ends.
    oxf::VirtualClock::drain();
  }
  // Longer than the 500 ms timeout, so a missed response would turn up as "failed".
  oxf::VirtualClock::advance(1000);
  ASSERT_EQ(outcome.outcomes().size(), 1u);
  EXPECT_EQ(outcome.outcomes().front().rfind("successful@", 0), 0u) << outcome.outcomes().front();
}

// The first command ends with the 3; the second then waits for 4 without limit until the abort at
// 100 ms ends the script.
TEST_F(ServiceTest, AResponseWhileTheCommandDoesNotRunIsIgnoredAndAnAbortEndsTheWait) {
  vyxtest::CExecuterRecorder outcome;
  CMDI::CCmdExecuter& executer =
      start(vyxtest::script({checkResponse("-1", "3"), checkResponse("-1", "4")}), outcome);
  respond(SRCI::eTestPassed);
  oxf::VirtualClock::advance(100);
  executer.setSessionVariable("$abort", 1);
  oxf::VirtualClock::drain();
  // This is the very state the second command waited for, but it comes after the abort, so the
  // outcome must stay the single "failed@100".
  respond(SRCI::eTestFailed);
  oxf::VirtualClock::drain();
  EXPECT_EQ(outcome.outcomes(), Outcomes{"failed@100"});
}

TEST_F(ServiceTest, AFactoryMadeCommandWaitsOneMillisecondForRunning) {
  std::unique_ptr<CMDI::ICmd> made(CMDI::getCmdFactory().createCommand("CCmdSRCCheckTestResponse"));
  // The cast gives null for a missing command or one of another type, and the assertion then stops
  // before its fields are read.
  auto* command = dynamic_cast<SRCI::CCmdSRCCheckTestResponse*>(made.get());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->timeoutMs, 1);
  EXPECT_EQ(command->response, SRCI::eTestRunning);
}

// --- preferred mode ---

class CModeAnswer final : public SRCI::IPTCPreferredModeCB {
 public:
  void onPreferredMode(std::int32_t prefers, std::int32_t subMode, std::int32_t runMode) override {
    answers.push_back({prefers, subMode, runMode});
  }
  std::vector<std::array<std::int32_t, 3>> answers;
};

// Manager and source in one object. It answers inside the call, with three different numbers so
// that swapped arguments would be noticed.
class CTestStation final : public SRCI::ISRCMGR, public SRCI::IPTCPreferredModeSource {
 public:
  SRCI::IPTCPreferredModeSource& getPreferredModeSource() override { return *this; }
  void askPreferredMode(SRCI::IPTCPreferredModeCB& callback) override { callback.onPreferredMode(1, 2, 3); }
  unsigned getDefaultPriority() const override { return 15; }
  void doCreateSubSystem() override {}
  void doInitialize(SYMI::TConfirmationTokenPtr) override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  void doTerminate() override {}
};

TEST(PreferredMode, WithoutAServiceTestManagerThereIsNoPreference) {
  // The first half only means something while the manager slot is empty.
  ASSERT_EQ(SRCI::ISRCMGR::instance(), nullptr);
  CModeAnswer answer;
  SRCI::askPreferredMode(answer);
  // Without a manager the callback is still called, within the call, with zeros; a caller need not
  // handle a missing answer.
  EXPECT_EQ(answer.answers, (std::vector<std::array<std::int32_t, 3>>{{0, 0, 0}}));
  CTestStation station;
  // The station lives on the stack, so the slot must be cleared again before this test ends.
  SYM::TManagerSlot<SRCI::ISRCMGR>::keep(&station, "test/cteststation");
  SRCI::askPreferredMode(answer);
  SYM::TManagerSlot<SRCI::ISRCMGR>::clear(&station);
  EXPECT_EQ(answer.answers, (std::vector<std::array<std::int32_t, 3>>{{0, 0, 0}, {1, 2, 3}}));
  EXPECT_STREQ(station.getName(), "SRC");
}

}  // namespace
}  // namespace service_test_test
