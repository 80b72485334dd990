// The key and LED script commands, run by scripts on virtual time while a
// tester presses keys and switches LEDs: each check ends as its state, its
// time-out and what arrives say; the variable copy follows its LED when
// asked to; an aborted command ignores what comes.
#include "machine/kici/kic_cmds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/kici/kici_statics.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"

namespace kic_cmds_test {
namespace {

using KICI::CMsgKICActivateLED;
using KICI::CMsgKICKeyStateChanged;
using oxf::VirtualClock;
using vyxtest::CXmlCommand;
using vyxtest::value;
using Texts = std::vector<std::string>;

// Something the tester does at a time: a key (code, pressed) or an LED (id,
// on).
struct SEvent {
  std::uint32_t atMs;
  bool isLED;
  std::int32_t number;
  bool on;
};
SEvent key(std::uint32_t atMs, std::int32_t code, bool pressed) { return {atMs, false, code, pressed}; }
SEvent led(std::uint32_t atMs, std::int32_t id, bool on) { return {atMs, true, id, on}; }

CXmlCommand checkKey(std::int32_t code, bool pressed, std::int32_t timeoutMs) {
  return {"CCmdKICCheckKeyState", value("TimeoutMs", std::to_string(timeoutMs)) +
                                      value("KeyCode", std::to_string(code)) +
                                      value("KeyPressed", pressed ? "1" : "0")};
}
CXmlCommand checkLED(std::int32_t id, bool activated, std::int32_t timeoutMs) {
  return {"CCmdKICCheckLEDState", value("TimeoutMs", std::to_string(timeoutMs)) +
                                      value("LEDID", std::to_string(id)) +
                                      value("Activated", activated ? "1" : "0")};
}
CXmlCommand ledToVariable(std::int32_t id, const char* variable, bool permanently) {
  return {"CCmdKICLEDStateToVariable", value("LEDID", std::to_string(id)) +
                                           value("Variable", vyxtest::quoted(variable)) +
                                           value("UpdatePermanently", permanently ? "1" : "0")};
}

class KicCommands : public vyxtest::ScriptRuns {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    KICI::registerCommands();
    KICI::registerMessages();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    forget();
    MSGI::startMessageDelivery();
    tester_ = &thread("TESTER", 15);
    tester_->run([this] {
      keys_ = std::make_unique<CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender>();
      leds_ = std::make_unique<CMsgKICActivateLED::CMsgKICActivateLEDSender>();
    });
  }
  void TearDown() override {
    tester_->run([this] {
      keys_.reset();
      leds_.reset();
    });
    ScriptRuns::TearDown();
    forget();
  }
  static void forget() {
    KICI::detail::forgetLastKeyStates();
    KICI::detail::forgetLastLEDStates();
  }
  void act(const SEvent& e) {
    tester_->run([&] {
      if (e.isLED) {
        (void)leds_->send(e.number, e.on);
      } else {
        (void)keys_->send(e.number, e.on);
      }
    });
  }
  // Runs the script for `forMs` with the events at their times; answers its
  // outcome with the time it came, from the script's start.
  std::string ran(const std::vector<CXmlCommand>& commands, std::uint32_t forMs,
                  const std::vector<SEvent>& events = {}, CMDI::CCmdExecuter** executer = nullptr) {
    vyxtest::CExecuterRecorder outcome;
    const std::uint64_t began = VirtualClock::nowMs();
    CMDI::CCmdExecuter& started = start(vyxtest::script(commands), outcome);
    if (executer != nullptr) *executer = &started;
    std::uint32_t now = 0;
    for (const SEvent& e : events) {
      VirtualClock::advance(e.atMs - now);
      now = e.atMs;
      act(e);
    }
    VirtualClock::advance(forMs - now);
    return vyxtest::outcomeSince(outcome, began);
  }

  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender> keys_;
  std::unique_ptr<CMsgKICActivateLED::CMsgKICActivateLEDSender> leds_;
};

struct SCase {
  const char* what;
  std::vector<SEvent> before;
  CXmlCommand command;
  std::vector<SEvent> during;
  const char* outcome;
};

TEST_F(KicCommands, TheKeyCheckEndsAsTheKeysStateItsTimeOutAndTheStatesThatArriveSay) {
  const std::vector<SCase> cases{
      {"pressed already, TimeoutMs 0", {key(0, 5, true)}, checkKey(5, true, 0), {}, "successful@0"},
      {"never reported counts as released", {}, checkKey(5, false, 500), {}, "successful@0"},
      {"not in the state, TimeoutMs 0: fails at once", {}, checkKey(5, true, 0), {}, "failed@0"},
      {"pressed within a positive time-out", {}, checkKey(5, true, 500), {key(100, 5, true)}, "successful@100"},
      {"the time-out runs out", {}, checkKey(5, true, 500), {key(100, 6, true)}, "failed@500"},
      {"TimeoutMs -1 waits without limit", {}, checkKey(5, true, -1), {key(4000, 5, true)}, "successful@4000"},
      {"a release is ignored while waiting for a press",
       {key(0, 5, true), key(0, 5, false)},
       checkKey(5, true, 1000),
       {key(100, 5, false), key(200, 6, true), key(300, 5, true)},
       "successful@300"},
      {"waiting for a release", {key(0, 5, true)}, checkKey(5, false, 1000), {key(50, 5, false)}, "successful@50"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    forget();
    for (const SEvent& e : c.before) act(e);
    EXPECT_EQ(ran({c.command}, 5000, c.during), c.outcome);
    EXPECT_EQ(CMsgKICKeyStateChanged::getKeyReceiverCount(5), 0u) << "the check no longer listens";
  }
}

TEST_F(KicCommands, TheLEDCheckEndsAsTheLEDsStateItsTimeOutAndTheLEDMessagesThatArriveSay) {
  const std::vector<SCase> cases{
      {"on already", {led(0, 3, true)}, checkLED(3, true, 0), {}, "successful@0"},
      {"never reported counts as off", {}, checkLED(2, false, 0), {}, "successful@0"},
      {"not in the state, TimeoutMs 0: fails at once", {}, checkLED(3, true, 0), {}, "failed@0"},
      {"any LED with TimeoutMs 0 fails at once", {led(0, 3, true)}, checkLED(-1, true, 0), {}, "failed@0"},
      {"any LED with TimeoutMs 1000: the next message, whatever its LED and state",
       {led(0, 3, true)},
       checkLED(-1, true, 1000),
       {led(200, 7, false)},
       "successful@200"},
      {"any LED, nothing comes", {}, checkLED(-1, false, 1000), {}, "failed@1000"},
      {"other LEDs and states are ignored",
       {},
       checkLED(3, true, 1000),
       {led(100, 4, true), led(150, 3, false), led(300, 3, true)},
       "successful@300"},
      {"TimeoutMs -1 waits without limit", {}, checkLED(4, true, -1), {led(3000, 4, true)}, "successful@3000"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    forget();
    for (const SEvent& e : c.before) act(e);
    EXPECT_EQ(ran({c.command}, 5000, c.during), c.outcome);
  }
}

TEST_F(KicCommands, TheVariableCopyFollowsItsLEDOnlyWhenAskedToAndNoOtherLED) {
  // The copy succeeds at once; the script then waits, so that the copy is
  // still there (a script's end aborts its commands) when the LEDs change.
  struct SCopyCase {
    const char* what;
    bool permanently;
    std::vector<SEvent> during;
    double variable;
  };
  const std::vector<SCopyCase> cases{
      {"never reported: 0, and once only", false, {led(100, 3, true)}, 0.0},
      {"permanently: a later message of its LED", true, {led(100, 3, true)}, 1.0},
      {"permanently: another LED leaves it", true, {led(100, 4, true)}, 0.0},
      {"permanently: on, then off again", true, {led(100, 3, true), led(200, 3, false)}, 0.0},
  };
  for (const SCopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    forget();
    CMDI::CCmdExecuter* executer = nullptr;
    EXPECT_EQ(ran({ledToVariable(3, "lamp", c.permanently), vyxtest::wait("1000")}, 2000, c.during, &executer),
              "successful@1000");
    ASSERT_NE(executer, nullptr);
    EXPECT_EQ(vyxtest::variableOf(*executer, "lamp"), c.variable);
  }
  forget();
  act(led(0, 5, true));
  CMDI::CCmdExecuter* executer = nullptr;
  EXPECT_EQ(ran({ledToVariable(5, "lamp", false)}, 0, {}, &executer), "successful@0");
  EXPECT_EQ(vyxtest::variableOf(*executer, "lamp"), 1.0) << "an LED switched on before";
}

TEST_F(KicCommands, AnLEDMessageOfAScriptIsSeenByTheChecksOfTheScriptsAfterIt) {
  // A lamp of the panel takes it (a message nobody takes fails its CCmdMsg).
  class CLamp final : public CMsgKICActivateLED::CMsgKICActivateLEDReceiver {
   public:
    void onCMsgKICActivateLED(CMsgKICActivateLED&) override {}
  };
  std::unique_ptr<CLamp> lamp = makeOn<CLamp>(*tester_);
  const CXmlCommand switchOn{
      "CCmdMsg", "<Message TYPE=\"CMsgKICActivateLED\"><LEDID>3</LEDID><Activate>1</Activate></Message>"};
  EXPECT_EQ(ran({switchOn, checkLED(3, true, 0)}, 100), "successful@0");
  EXPECT_TRUE(CMsgKICActivateLED::getLastLEDState(3));
  tester_->run([&] { lamp.reset(); });
}

TEST_F(KicCommands, AnAbortedKeyCheckStaysRegisteredUntilDestroyedAndIgnoresWhatComes) {
  KICI::CCmdKICCheckKeyState* check = nullptr;
  sessionRunner().run([&] { check = new KICI::CCmdKICCheckKeyState(); });
  check->KeyCode = 5;
  check->KeyPressed = true;
  check->TimeoutMs = -1;
  EXPECT_EQ(run(*check), vyxtest::eCmdRunning);
  EXPECT_EQ(CMsgKICKeyStateChanged::getKeyReceiverCount(5), 1u);
  abortOnSession(*check);
  act(key(0, 5, true));
  sessionRunner().run([] {});
  EXPECT_EQ(recorder().outcomes(), Texts{});
  EXPECT_EQ(CMsgKICKeyStateChanged::getKeyReceiverCount(5), 1u) << "kept until the command goes";
  sessionRunner().run([&] { delete check; });
  EXPECT_EQ(CMsgKICKeyStateChanged::getKeyReceiverCount(5), 0u);
}

TEST_F(KicCommands, AbortingTheLEDCommandsEndsTheirListening) {
  auto& check = keep(new KICI::CCmdKICCheckLEDState());
  check.LEDID = 3;
  check.Activated = true;
  check.TimeoutMs = -1;
  auto& copy = keep(new KICI::CCmdKICLEDStateToVariable());
  copy.LEDID = 3;
  copy.Variable = "lamp";
  copy.UpdatePermanently = true;
  EXPECT_EQ(run(check), vyxtest::eCmdRunning);
  EXPECT_EQ(run(copy), vyxtest::eCmdSucceeded);
  abortOnSession(check);
  abortOnSession(copy);
  act(led(0, 3, true));
  sessionRunner().run([] {});
  EXPECT_EQ(recorder().outcomes().size(), 1u) << "only the copy's success";
  EXPECT_EQ(variable("lamp"), 0.0) << "the copy no longer follows its LED";
}

TEST_F(KicCommands, TheFactoryMakesEachCommandWithItsStartValues) {
  for (const char* name : {"CCmdKICCheckKeyState", "CCmdKICCheckLEDState", "CCmdKICLEDStateToVariable"}) {
    std::unique_ptr<CMDI::ICmd> made(CMDI::getCmdFactory().createCommand(name));
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->getClassName(), name);
  }
  const KICI::CCmdKICCheckKeyState key;
  EXPECT_EQ(key.TimeoutMs, 0);
  EXPECT_EQ(key.KeyCode, 0);
  EXPECT_FALSE(key.KeyPressed);
  const KICI::CCmdKICCheckLEDState check;
  EXPECT_EQ(check.LEDID, 0);
  EXPECT_FALSE(check.Activated);
  const KICI::CCmdKICLEDStateToVariable copy;
  EXPECT_EQ(copy.LEDID, -1);
  EXPECT_FALSE(copy.UpdatePermanently);
  EXPECT_TRUE(copy.Variable.empty());
}

}  // namespace
}  // namespace kic_cmds_test
