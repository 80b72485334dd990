// The safety circuit's messages and commands: the request sent only on a
// change, the state every time, the last values and observables, and the
// two commands that wait for them.
#include "shaftcontrol/ussi/uss_msgs.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "shaftcontrol/ussi/cmd_uss_check.h"

namespace uss_msgs_test {
namespace {

using oxf::VirtualClock;
using vyxtest::CXmlCommand;
using vyxtest::value;
using Texts = std::vector<std::string>;

class CSetSender final : public USSI::CMsgUSSSet::CMsgUSSSetSender {};
class CStateSender final : public USSI::CMsgUSSState::CMsgUSSStateSender {};

// What reached the receivers of both channels, in order: "set:1", "state:0".
class CBoth final : public USSI::CMsgUSSSet::CMsgUSSSetReceiver, public USSI::CMsgUSSState::CMsgUSSStateReceiver {
 public:
  void onCMsgUSSSet(USSI::CMsgUSSSet& m) override { add(std::string("set:") + (m.getActivate() ? "1" : "0")); }
  void onCMsgUSSState(USSI::CMsgUSSState& m) override { add(std::string("state:") + (m.isActive() ? "1" : "0")); }
  // Empties the list as well, so each call answers what came since the last one. The lock is
  // needed because the receivers belong to the watcher's thread while the test thread reads.
  Texts take() {
    std::lock_guard lk(m_);
    return std::exchange(seen_, {});
  }

 private:
  void add(std::string s) {
    std::lock_guard lk(m_);
    seen_.push_back(std::move(s));
  }
  std::mutex m_;
  Texts seen_;
};

// Senders live on one thread and the receiver on another, each made and destroyed on its own. The
// last values are static and decide whether a request is sent at all, so each test starts and ends
// with them reset.
class SafetyMessages : public vyxtest::ScriptRuns {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    USSI::registerCommands();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    USSI::detail::resetLastValues();
    MSGI::startMessageDelivery();
    sender_ = &thread("USS", 11);
    sender_->run([this] {
      sets_ = std::make_unique<CSetSender>();
      states_ = std::make_unique<CStateSender>();
    });
    watcher_ = &thread("WATCHER", 12);
    watcher_->run([this] { seen_ = std::make_unique<CBoth>(); });
  }
  // Senders and receiver go first, on their own threads, while the base fixture is still up.
  void TearDown() override {
    sender_->run([this] {
      sets_.reset();
      states_.reset();
    });
    watcher_->run([this] { seen_.reset(); });
    USSI::detail::resetLastValues();
    ScriptRuns::TearDown();
  }
  // Answers the sequence number of the request; 0 means that it repeated the last value and was
  // not sent.
  std::uint32_t request(bool activate) {
    std::uint32_t sequence = 0;
    sender_->run([&] { sequence = sets_->send(activate); });
    return sequence;
  }
  void publish(bool active) {
    sender_->run([&] { (void)states_->send(active); });
  }

  vyxtest::CRunner* sender_ = nullptr;
  vyxtest::CRunner* watcher_ = nullptr;
  std::unique_ptr<CSetSender> sets_;
  std::unique_ptr<CStateSender> states_;
  std::unique_ptr<CBoth> seen_;
};

TEST_F(SafetyMessages, TheRequestIsSentOnlyWhenItChangesTheStateEveryTime) {
  EXPECT_EQ(request(false), 0u) << "a first request of false is not sent";
  EXPECT_NE(request(true), 0u);
  EXPECT_EQ(request(true), 0u);
  EXPECT_NE(request(false), 0u);
  publish(false);
  publish(false);
  publish(true);
  // Of the four requests (false, true, true, false) two changed the value and arrived; all three
  // states arrived, the repeated false included.
  EXPECT_EQ(seen_->take(), (Texts{"set:1", "set:0", "state:0", "state:0", "state:1"}));
}

TEST_F(SafetyMessages, TheLastValuesAndTheObservablesFollowTheDeliveries) {
  // There is no observable before the first delivery, whereas the last values can be read at any
  // time and start as false.
  EXPECT_EQ(USSI::detail::getSetObservable(), nullptr);
  EXPECT_EQ(USSI::detail::getStateObservable(), nullptr);
  EXPECT_FALSE(USSI::CMsgUSSSet::getLastActivate());
  EXPECT_FALSE(USSI::CMsgUSSState::getLastActive());
  publish(true);
  // Each channel makes its own observable, so a state delivery leaves the request's missing.
  EXPECT_EQ(USSI::detail::getSetObservable(), nullptr) << "only the state was delivered";
  ASSERT_NE(USSI::detail::getStateObservable(), nullptr);
  EXPECT_TRUE(USSI::detail::getStateObservable()->value);
  EXPECT_TRUE(USSI::CMsgUSSState::getLastActive());
  publish(false);
  EXPECT_FALSE(USSI::detail::getStateObservable()->value);
  EXPECT_FALSE(USSI::CMsgUSSState::getLastActive());
  (void)request(true);
  ASSERT_NE(USSI::detail::getSetObservable(), nullptr);
  EXPECT_TRUE(USSI::detail::getSetObservable()->value);
  EXPECT_TRUE(USSI::CMsgUSSSet::getLastActivate());
}

// Values are given as a script writes them. A time-out of "0" compares once without waiting, "-1"
// waits without limit.
CXmlCommand checkSet(const std::string& timeoutMs, const std::string& activate) {
  return {"CCmdUSSCheckSet", value("TimeoutMs", timeoutMs) + value("Activate", activate)};
}
CXmlCommand checkState(const std::string& timeoutMs, const std::string& active) {
  return {"CCmdUSSCheckState", value("TimeoutMs", timeoutMs) + value("Active", active)};
}

TEST_F(SafetyMessages, TheCheckCommandsCompareOrWaitForTheirValue) {
  struct SCase {
    const char* name;
    bool state;  // CCmdUSSCheckState, else CCmdUSSCheckSet
    bool before;
    const char* awaited;
    const char* timeoutMs;
    // Values sent at these times after the start.
    std::vector<std::pair<std::uint32_t, bool>> arriving;
    const char* outcome;
    std::uint32_t atMs;
  };
  // In the row with a repeated unwanted state, false arrives at 100 ms and true at 200. The later
  // true does not end the wait, and the command fails at its limit of 500.
  const std::vector<SCase> cases{
      {"state already holds, no waiting", true, true, "1", "0", {}, "successful", 0},
      {"state already holds", true, false, "0", "500", {}, "successful", 0},
      {"state differs, no time to wait", true, false, "1", "0", {}, "failed", 0},
      {"state arrives", true, false, "1", "500", {{100, true}}, "successful", 100},
      {"a repeated unwanted state leaves it to its time-out", true, false, "1", "500",
       {{100, false}, {200, true}}, "failed", 500},
      {"request already holds", false, true, "1", "0", {}, "successful", 0},
      {"request differs, no time to wait", false, false, "1", "0", {}, "failed", 0},
      {"request arrives", false, false, "1", "500", {{300, true}}, "successful", 300},
      {"request never comes", false, false, "1", "500", {}, "failed", 500},
      {"request without limit", false, false, "1", "-1", {{9000, true}}, "successful", 9000},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts from false; a request of true left from the round before would keep the
    // next one from being sent.
    USSI::detail::resetLastValues();
    if (c.state) {
      // A state is published even when false, so the command finds a delivered value. A false
      // request would not be sent, so the reset alone stands for it.
      publish(c.before);
    } else if (c.before) {
      (void)request(true);
    }
    // Lives for one round only, so the command must have reported before the round ends.
    vyxtest::CExecuterRecorder outcome;
    const std::uint64_t began = VirtualClock::nowMs();
    start(vyxtest::script({c.state ? checkState(c.timeoutMs, c.awaited) : checkSet(c.timeoutMs, c.awaited)}),
          outcome);
    std::uint32_t now = 0;
    for (const auto& [at, v] : c.arriving) {
      // Arrival times count from the start, the clock moves by differences: for 100 and 200 it
      // advances 100 twice, then 9800 to the end.
      VirtualClock::advance(at - now);
      now = at;
      if (c.state) {
        publish(v);
      } else {
        (void)request(v);
      }
    }
    // Ends each round 10000 ms after its start, past the latest arrival at 9000 and the longest
    // limit of 500.
    VirtualClock::advance(10000 - now);
    // The clock runs on from round to round, so the expected time is the start plus the offset.
    EXPECT_EQ(outcome.outcomes(), Texts{std::string(c.outcome) + "@" + std::to_string(began + c.atMs)});
  }
}

TEST_F(SafetyMessages, AnAbortEndsTheWaitAndLaterValuesReachNoCommand) {
  vyxtest::CExecuterRecorder outcome;
  CMDI::CCmdExecuter& executer = start(vyxtest::script({checkState("-1", "1")}), outcome);
  VirtualClock::advance(100);
  executer.setSessionVariable("$abort", 1);
  VirtualClock::drain();
  // The very value the command was waiting for; it must not turn the failure into a success or add
  // a second outcome.
  publish(true);
  VirtualClock::advance(100);
  // Written as absolute time, so it relies on the clock standing at 0 when the script starts.
  EXPECT_EQ(outcome.outcomes(), Texts{"failed@100"});
}

TEST_F(SafetyMessages, TheFactoryMakesBothCommandsByTheirClassNames) {
  for (const char* name : {"CCmdUSSCheckSet", "CCmdUSSCheckState"}) {
    // The caller owns what the factory makes, and an unknown name would show here as null.
    std::unique_ptr<CMDI::ICmd> made(CMDI::getCmdFactory().createCommand(name));
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->getClassName(), name);
  }
}

}  // namespace
}  // namespace uss_msgs_test
