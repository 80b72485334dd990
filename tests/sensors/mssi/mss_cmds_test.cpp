// The script commands on the foot control's requests, run by scripts on
// virtual time against a requester and a recorder of the answers.
#include "sensors/mssi/mss_cmds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"

namespace mss_cmds_test {
namespace {

using oxf::VirtualClock;
using vyxtest::CXmlCommand;
using vyxtest::value;
using Texts = std::vector<std::string>;

// Every answer with its virtual time: "<ms>:<Id>:<State>".
class CAnswers final : public MSSI::CMsgMSSResult::CMsgMSSResultReceiver {
 public:
  // The receiver is made on the TESTER thread while take() is called from the test body, so both
  // sides hold the lock.
  void onCMsgMSSResult(MSSI::CMsgMSSResult& m) override {
    std::lock_guard lk(m_);
    seen_.push_back(std::to_string(VirtualClock::nowMs()) + ":" + std::to_string(m.getId()) + ":" +
                    std::to_string(m.getState()));
  }
  Texts take() {
    std::lock_guard lk(m_);
    // Handing over the list empties it, so each take() shows just the answers that came since the
    // one before.
    return std::exchange(seen_, {});
  }

 private:
  std::mutex m_;
  Texts seen_;
};

class CRequester final : public MSSI::CMsgMSSSet::CMsgMSSSetSender {};
class CPublisher final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {};

// Joins the attributes into the body of one command. Texts go in as the script should read them: a
// string value brings its own quotation marks, a number comes bare.
CXmlCommand command(const char* type, std::initializer_list<std::pair<const char*, std::string>> attributes) {
  std::string body;
  for (const auto& [name, text] : attributes) body += value(name, text);
  return {type, body};
}

class MssCommands : public vyxtest::ScriptRuns {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    MSSI::registerCommands();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    // The last request is kept outside the fixture and outlives a test. Left standing, it could
    // let a command such as CCmdMSSGet match a request of the test before.
    MSSI::detail::resetLastRequest();
    MSGI::startMessageDelivery();
    tester_ = &thread("TESTER", 15);
    tester_->run([this] {
      answers_ = std::make_unique<CAnswers>();
      requests_ = std::make_unique<CRequester>();
      publisher_ = std::make_unique<CPublisher>();
    });
  }
  void TearDown() override {
    // The receiver and the senders go on the thread that made them, while the base fixture still
    // stands.
    tester_->run([this] {
      answers_.reset();
      requests_.reset();
      publisher_.reset();
    });
    MSSI::detail::resetLastRequest();
    ScriptRuns::TearDown();
  }
  // Returns the serial of the request sent, which is the Id its answers must carry. The lambda
  // writes to a local, so run() has to be finished with it before it returns.
  std::uint32_t request(std::int32_t state, std::uint32_t v) {
    std::uint32_t serial = 0;
    tester_->run([&] { serial = requests_->send(state, v); });
    return serial;
  }
  void publish(std::int32_t id, std::int32_t v, std::int32_t minimum, std::int32_t maximum) {
    tester_->run([&] {
      (void)publisher_->send(PARI::TParameterConstPtr(new PARI::CParameter(
          id, new PARI::CVariant(v), new PARI::CVariant(minimum), new PARI::CVariant(maximum))));
    });
  }
  // Starts the script and sends each request at its time in ms after the start, then lets the
  // clock run on to forMs. The times must ascend and not pass forMs, as the unsigned differences
  // would wrap. Requests at 50 and 80 with forMs 1000 advance the clock by 50, 30 and 920. The
  // outcome counts its time from the start of the script, as in "failed@50".
  std::string ran(const std::vector<CXmlCommand>& commands, std::uint32_t forMs,
                  const std::vector<std::pair<std::uint32_t, std::pair<std::int32_t, std::uint32_t>>>& requests = {}) {
    vyxtest::CExecuterRecorder outcome;
    const std::uint64_t began = VirtualClock::nowMs();
    start(vyxtest::script(commands), outcome);
    std::uint32_t now = 0;
    for (const auto& [at, r] : requests) {
      VirtualClock::advance(at - now);
      now = at;
      (void)request(r.first, r.second);
    }
    VirtualClock::advance(forMs - now);
    return vyxtest::outcomeSince(outcome, began);
  }

  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CAnswers> answers_;
  std::unique_ptr<CRequester> requests_;
  std::unique_ptr<CPublisher> publisher_;
};

// The request comes at 100 ms, well inside the time-out of 1000, and is answered with State 1. The
// wait of 500 ms then ends at 600, where Result 0 goes out and the command is done.
TEST_F(MssCommands, TheTestCommandAnswersTheRequestAtOnceAndItsResultAfterTheWait) {
  const std::uint64_t began = VirtualClock::nowMs();
  EXPECT_EQ(ran({command("CCmdMSSTest", {{"State", "1"}, {"Result", "0"}, {"TimeoutMs", "1000"}, {"WaitMs", "500"},
                                         {"WaitState", "0"}})},
                2000, {{100, {1, 40}}}),
            "successful@600");
  const Texts answers = answers_->take();
  ASSERT_EQ(answers.size(), 2u);
  // The Id stands between the first and the last colon: "700:12:1" gives "12". Both answers must
  // carry the same one, and not 0, which stands for no request.
  const std::string serial = answers[0].substr(answers[0].find(':') + 1, answers[0].rfind(':') - answers[0].find(':') - 1);
  EXPECT_EQ(answers[0], std::to_string(began + 100) + ":" + serial + ":1");
  EXPECT_EQ(answers[1], std::to_string(began + 600) + ":" + serial + ":0");
  EXPECT_NE(serial, "0");
}

TEST_F(MssCommands, EachCommandEndsAsItsRuleSays) {
  struct SCase {
    const char* what;
    // The times given here are not used: these requests go out one after the other before the
    // script starts. Those in during are sent at their times.
    std::vector<std::pair<std::uint32_t, std::pair<std::int32_t, std::uint32_t>>> before;
    CXmlCommand command;
    std::vector<std::pair<std::uint32_t, std::pair<std::int32_t, std::uint32_t>>> during;
    const char* outcome;
  };
  // A time-out of -1 sets no limit, and a Value of -1 matches whatever value the request has. A
  // time-out of 0 still leaves CCmdMSSTest 10 ms, while CCmdMSSGet and
  // CCmdMSSGetStateChangeToVariable fail at 0 ms when nothing matches.
  const std::vector<SCase> cases{
      {"test: no request within the 10 ms of a time-out of 0", {},
       command("CCmdMSSTest", {{"State", "1"}, {"Result", "0"}, {"TimeoutMs", "0"}, {"WaitMs", "0"}, {"WaitState", "0"}}),
       {}, "failed@10"},
      {"test: another State fails", {},
       command("CCmdMSSTest", {{"State", "1"}, {"Result", "0"}, {"TimeoutMs", "-1"}, {"WaitMs", "0"}, {"WaitState", "0"}}),
       {{50, {3, 10}}}, "failed@50"},
      {"test: another State is passed over with WaitState", {},
       command("CCmdMSSTest", {{"State", "1"}, {"Result", "0"}, {"TimeoutMs", "-1"}, {"WaitMs", "0"}, {"WaitState", "1"}}),
       {{50, {3, 10}}, {80, {1, 10}}}, "successful@80"},
      {"get: the last request matches already", {{0, {3, 55}}},
       command("CCmdMSSGet", {{"State", "3"}, {"Value", "55"}, {"TimeoutMs", "0"}}), {}, "successful@0"},
      {"get: the State alone with Value -1", {},
       command("CCmdMSSGet", {{"State", "1"}, {"Value", "-1"}, {"TimeoutMs", "500"}}), {{100, {1, 77}}},
       "successful@100"},
      {"get: another Value keeps it waiting", {},
       command("CCmdMSSGet", {{"State", "1"}, {"Value", "50"}, {"TimeoutMs", "500"}}), {{100, {1, 77}}}, "failed@500"},
      {"get: no time to wait", {}, command("CCmdMSSGet", {{"State", "1"}, {"Value", "-1"}, {"TimeoutMs", "0"}}), {},
       "failed@0"},
      {"wait: the requests keep their State", {{0, {3, 20}}},
       command("CCmdMSSWait", {{"State", "3"}, {"Value", "-1"}, {"InRange", "1"}, {"TimeoutMs", "300"}}),
       {{100, {3, 30}}}, "successful@300"},
      {"wait: another State and Value fails", {{0, {3, 20}}},
       command("CCmdMSSWait", {{"State", "3"}, {"Value", "20"}, {"InRange", "1"}, {"TimeoutMs", "300"}}),
       {{100, {0, 0}}}, "failed@100"},
      {"wait: out of range from the start", {{0, {3, 20}}},
       command("CCmdMSSWait", {{"State", "3"}, {"Value", "-1"}, {"InRange", "0"}, {"TimeoutMs", "300"}}), {},
       "failed@0"},
      {"state change: a repeated State is passed over", {{0, {3, 20}}},
       command("CCmdMSSGetStateChangeToVariable", {{"State", "\"s\""}, {"Id", "\"i\""}, {"TimeoutMs", "500"}}),
       {{100, {3, 25}}, {200, {0, 0}}}, "successful@200"},
      {"state change: no time to wait", {},
       command("CCmdMSSGetStateChangeToVariable", {{"State", "\"s\""}, {"Id", "\"i\""}, {"TimeoutMs", "0"}}), {},
       "failed@0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases must not see each other's requests. "get: no time to wait" follows a case that sent
    // State 1 with Value 77, which would match its State 1 and Value -1 at once.
    MSSI::detail::resetLastRequest();
    for (const auto& [at, r] : c.before) (void)request(r.first, r.second);
    EXPECT_EQ(ran({c.command}, 1000, c.during), c.outcome);
  }
}

TEST_F(MssCommands, TheStateChangeLandsInTheVariablesAndTheResultAnswersTheLastRequest) {
  vyxtest::CExecuterRecorder outcome;
  start(vyxtest::script({command("CCmdMSSResult", {{"State", "7"}}),
                         command("CCmdMSSGetStateChangeToVariable",
                                 {{"State", "\"s\""}, {"Id", "\"i\""}, {"TimeoutMs", "-1"}}),
                         command("CCmdMSSResult", {{"State", "1"}})}),
        outcome);
  // The first CCmdMSSResult has to answer before there is a request, so that its Id is 0. The
  // script then stands in the state change command, which the request sent now ends.
  VirtualClock::advance(50);
  const std::uint32_t serial = request(1, 60);
  VirtualClock::advance(50);
  ASSERT_EQ(outcome.outcomes().size(), 1u);
  EXPECT_EQ(outcome.outcomes().front().rfind("successful", 0), 0u);
  const Texts answers = answers_->take();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].substr(answers[0].find(':')), ":0:7") << "no request yet: Id 0";
  EXPECT_EQ(answers[1].substr(answers[1].find(':')), ":" + std::to_string(serial) + ":1");
}

TEST_F(MssCommands, TheSliderCalibrationTakesItsPointOrFailsWithoutRoom) {
  struct SCase {
    bool upper;
    std::int32_t minCorrection, maxCorrection, position;
    const char* outcome;
  };
  // The first two cases take a lower and an upper point. In the third the corrections of 200 and
  // 100 add up to more than the range of 255, so no room is left between them.
  for (const SCase& c : {SCase{false, 0, 0, 10, "successful@0"}, SCase{true, 0, 0, 90, "successful@0"},
                         SCase{false, 200, 100, 50, "failed@0"}}) {
    SCOPED_TRACE(c.position);
    // The three parameters are published before the script starts, as the command ends at 0 ms and
    // has no time to wait for them.
    publish(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, c.minCorrection, 0, 255);
    publish(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, c.maxCorrection, 0, 255);
    publish(PARI::VYX_SSU_SLIDER_POS, c.position, 0, 100);
    EXPECT_EQ(ran({command("CCmdMSSCalibrationSlider", {{"Upper", c.upper ? "1" : "0"}})}, 100), c.outcome);
  }
}

}  // namespace
}  // namespace mss_cmds_test
