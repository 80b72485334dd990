// The sensor value message's last value and the script command that waits
// for the upper thread sensor, run by scripts on virtual time against a
// sender of sensor values.
#include "sensors/utoi/uto_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"

namespace uto_cmd_test {
namespace {

using oxf::VirtualClock;
using vyxtest::CXmlCommand;
using vyxtest::value;

// The time-out travels as text, which is how a case can pass "-1". `set` chooses what ends the
// wait: true waits for a value other than 0, false for 0.
CXmlCommand check(const std::string& timeoutMs, bool set) {
  return {"CCmdUTOCheckSensorValueChanged", value("TimeoutMs", timeoutMs) + value("UTOSensorValueSet", set ? "1" : "0")};
}

// Runs the command by script while the "TESTER" thread plays the sensor. The sender is made, used
// and destroyed on that thread. The last value outlives a single test, so it is reset before and
// after each one; otherwise a 1 left by one test would end the next wait for the thread at 0 ms.
class UtoCommand : public vyxtest::ScriptRuns {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    UTOI::registerCommands();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    UTOI::detail::resetLastValue();
    MSGI::startMessageDelivery();
    tester_ = &thread("TESTER", 15);
    sender_ = makeOn<UTOI::CMsgUTOSensorValueChanged::CMsgUTOSensorValueChangedSender>(*tester_);
  }
  void TearDown() override {
    tester_->run([this] { sender_.reset(); });
    UTOI::detail::resetLastValue();
    ScriptRuns::TearDown();
  }
  void send(std::uint32_t v) {
    tester_->run([&] { (void)sender_->send(v); });
  }
  // The command's outcome "<outcome>@<ms after the start>", with the values
  // sent at their times while it runs.
  std::string ran(const CXmlCommand& command, std::uint32_t forMs,
                  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& values = {}) {
    vyxtest::CExecuterRecorder outcome;
    const std::uint64_t began = VirtualClock::nowMs();
    start(vyxtest::script({command}), outcome);
    std::uint32_t now = 0;
    // The times count from the start of the script and must ascend, since `at - now` is unsigned.
    // With {50, 1} and {80, 0} the clock advances by 50, then by 30, and the rest of 2000 is 1920.
    // `forMs` must likewise not lie before the last time.
    for (const auto& [at, v] : values) {
      VirtualClock::advance(at - now);
      now = at;
      send(v);
    }
    VirtualClock::advance(forMs - now);
    const std::vector<std::string> outcomes = outcome.outcomes();
    // A command that is still waiting, or one that reported twice, yields a text that equals no
    // expected outcome, so the case fails and shows the count.
    if (outcomes.size() != 1) return "outcomes: " + std::to_string(outcomes.size());
    const std::string& o = outcomes.front();
    const std::size_t at = o.find('@');
    // The recorder notes the absolute virtual time. Subtracting the start makes it relative: begun
    // at 5000, "successful@5100" becomes "successful@100".
    return o.substr(0, at) + "@" + std::to_string(std::stoull(o.substr(at + 1)) - began);
  }

  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<UTOI::CMsgUTOSensorValueChanged::CMsgUTOSensorValueChangedSender> sender_;
};

TEST_F(UtoCommand, TheLastValueIsThatOfTheLastMessageDelivered) {
  EXPECT_EQ(UTOI::CMsgUTOSensorValueChanged::getLastValue(), 0u);
  send(3);
  EXPECT_EQ(UTOI::CMsgUTOSensorValueChanged::getLastValue(), 3u);
  send(0);
  EXPECT_EQ(UTOI::CMsgUTOSensorValueChanged::getLastValue(), 0u);
}

TEST_F(UtoCommand, EachWaitEndsAsTheSensorSays) {
  struct SCase {
    const char* what;
    std::vector<std::uint32_t> before;
    CXmlCommand command;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> during;
    const char* outcome;
  };
  const std::vector<SCase> cases{
      {"nothing delivered counts as no thread", {}, check("500", false), {}, "successful@0"},
      {"no thread within the time", {}, check("500", true), {}, "failed@500"},
      {"the thread before the time", {}, check("500", true), {{100, 1}}, "successful@100"},
      {"any value but 0 is the thread", {}, check("500", true), {{100, 7}}, "successful@100"},
      {"the thread seen already", {1}, check("500", true), {}, "successful@0"},
      {"a value that says the same is passed over", {1}, check("500", false), {{50, 1}, {80, 0}}, "successful@80"},
      {"a time-out of 0 waits without limit", {}, check("0", true), {{900, 1}}, "successful@900"},
      {"so does a negative one", {}, check("-1", true), {{1500, 1}}, "successful@1500"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one runtime, so the value left by the case before must go first. The values
    // in `before` are sent ahead of the script and reach the command only as the last value.
    UTOI::detail::resetLastValue();
    for (const std::uint32_t v : c.before) send(v);
    EXPECT_EQ(ran(c.command, 2000, c.during), c.outcome);
  }
}

TEST_F(UtoCommand, AMessageAfterTheEndIsIgnored) {
  vyxtest::CExecuterRecorder outcome;
  start(vyxtest::script({check("100", true)}), outcome);
  // The wait has failed at 100 ms, so the value sent at 200 ms finds the command ended. It must
  // neither add a second outcome nor turn the first into a success.
  VirtualClock::advance(200);
  send(1);
  VirtualClock::advance(100);
  ASSERT_EQ(outcome.outcomes().size(), 1u);
  EXPECT_EQ(outcome.outcomes().front().rfind("failed", 0), 0u);
}

}  // namespace
}  // namespace uto_cmd_test
