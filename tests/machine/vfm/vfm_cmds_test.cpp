// The virtual-function check command on virtual time, with a map of the
// test's own and a tester that presses keys: it succeeds when its function
// fires, fails when its time-out passes first (its callback withdrawn),
// waits without limit for 0, sees a key combination as the map defines it,
// and does not depend on another component's registration.
#include "machine/vfm/vfm_cmds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/kici/msg_kic_key_state_changed.h"
#include "machine/vfm/vfm_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "support/stored_key_code_map.h"

namespace vfm_cmds_test {
namespace {

using oxf::VirtualClock;
using vyxtest::SKeyMapEntry;

// Starts the check command in a session while a tester runner sends key states at chosen virtual
// times, then reads how and when the command ended. ran() drives one command through such a
// schedule and gives the outcome with its time counted from the start. The tests compare that text
// and then look at the command's handler to see whether its callback is still registered. A last
// test takes the other way in, making the command by class name and running it from a script.
struct SKey {
  std::uint32_t atMs;
  std::uint16_t code;
  bool pressed;
};

class CheckFunction : public vyxtest::ScriptRuns {
 protected:
  // Once for the whole suite: creating the command by its class name relies on this registration.
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    VFM::CCmdVFMCheckFunction::registerCreator();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    KICI::detail::forgetLastKeyStates();
    MSGI::startMessageDelivery();
    // The line about a missing map entry is traced at info level, and the table test looks for it.
    VFM::traceSource().setLevel(TCSI::eTraceInfo);
    store_ = std::make_unique<vyxtest::CKeyCodeMapStore>();
    // Functions 42 and 43 share key 7, so a press of 7 alone can be told from the full
    // combination; 44 is deliberately absent.
    store_->set({{.function = 42, .keys = {7}}, {.function = 43, .keys = {7, 8}}});
    tester_ = &thread("TESTER", 14);
    tester_->run([this] { keys_ = std::make_unique<KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender>(); });
  }
  void TearDown() override {
    tester_->run([this] {
      // Handler and sender go on the tester's runner while it is still available. other_ is null
      // except in the one test that sets it, and resetting null does nothing.
      other_.reset();
      keys_.reset();
    });
    ScriptRuns::TearDown();
    // Released after the base tear-down, so the stored map is there while the session winds down.
    store_.reset();
    KICI::detail::forgetLastKeyStates();
    VFM::traceSource().resetLevel();
  }
  VFM::CCmdVFMCheckFunction& command(std::int32_t timeoutMs, std::int32_t functionId) {
    auto& made = makeOnSession<VFM::CCmdVFMCheckFunction>();
    made.TimeoutMs = timeoutMs;
    made.FunctionId = functionId;
    return made;
  }
  // Starts the command, presses the keys at their times and lets `forMs`
  // pass; answers "successful@<ms>", "failed@<ms>" from the start, or
  // "running".
  std::string ran(VFM::CCmdVFMCheckFunction& cmd, const std::vector<SKey>& keys, std::uint32_t forMs) {
    const std::uint64_t began = VirtualClock::nowMs();
    ScriptRuntime::start(cmd);
    std::uint32_t now = 0;
    for (const SKey& k : keys) {
      // The times are unsigned, so the keys must be in ascending order and forMs not before the
      // last of them; otherwise the difference wraps round to a huge wait.
      VirtualClock::advance(k.atMs - now);
      now = k.atMs;
      tester_->run([&] { (void)keys_->send(k.code, k.pressed); });
    }
    VirtualClock::advance(forMs - now);
    const std::vector<std::string> outcomes = recorder().outcomes();
    if (outcomes.empty()) return "running";
    const std::string& o = outcomes.back();
    const std::size_t at = o.find('@');
    // The recorder holds absolute clock times: a command begun at 5000 with "successful@5400" is
    // reported as "successful@400".
    return o.substr(0, at) + "@" + std::to_string(std::stoull(o.substr(at + 1)) - began);
  }

  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<vyxtest::CKeyCodeMapStore> store_;
  std::unique_ptr<KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender> keys_;
  std::unique_ptr<VFM::CKeyCodeHandler> other_;
};

TEST_F(CheckFunction, EndsAsItsFunctionAndItsTimeOutSay) {
  struct SCase {
    const char* what;
    std::int32_t timeoutMs;
    std::int32_t functionId;
    std::vector<SKey> keys;
    std::uint32_t forMs;
    const char* outcome;
  };
  // In the two-key case 7 goes down at 100 and up at 200, so 8 at 300 completes nothing; 7 at 400
  // does. 0x10000 + 42 is 65578, whose low 16 bits are 42 again. Key 8 at 2999 does not belong to
  // function 42 and leaves the time-out at 3000 untouched.
  const SCase cases[] = {
      {"fired after 1 s within 3000 ms", 3000, 42, {{1000, 7, true}}, 4000, "successful@1000"},
      {"no key: fails when 3000 ms have passed", 3000, 42, {{2999, 8, true}}, 5000, "failed@3000"},
      {"TimeoutMs 0 waits without limit", 0, 42, {{60000, 7, true}}, 60000, "successful@60000"},
      {"a negative TimeoutMs too", -1, 42, {}, 60000, "running"},
      {"two keys: only when both are held",
       3000,
       43,
       {{100, 7, true}, {200, 7, false}, {300, 8, true}, {400, 7, true}},
       3000,
       "successful@400"},
      {"only the low 16 bits of the function count", 3000, 0x10000 + 42, {{10, 7, true}}, 3000, "successful@10"},
      {"a function without map entry fails at its time-out", 3000, 44, {{10, 7, true}}, 3000, "failed@3000"},
      {"... or waits without one", 0, 44, {{10, 7, true}}, 10000, "running"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    VFM::CCmdVFMCheckFunction& cmd = command(c.timeoutMs, c.functionId);
    EXPECT_EQ(ran(cmd, c.keys, c.forMs), c.outcome);
    ASSERT_NE(cmd.getKeyCodeHandler(), nullptr);
    // An ended command has withdrawn its callback; a waiting one has not.
    const VFM::CVirtualFunctionDelegator* delegator = cmd.getKeyCodeHandler()->getDelegator(cmd.getHandle());
    const bool ended = std::string(c.outcome) != "running";
    // Function 44 was never registered, so its handle 0 may lead to no delegator at all.
    if (delegator != nullptr) {
      EXPECT_EQ(delegator->getCallbackCount(), ended ? 0U : 1U);
    }
    if (c.functionId == 44) {
      EXPECT_EQ(cmd.getHandle(), 0);
    }
    // Compares both ways: the line must appear for 44 and must not appear for the others.
    EXPECT_TRUE(traced("no KeyCode Map entry for this functionId") == (c.functionId == 44));
    // A fresh recorder for each case; an outcome left over from the one before would be read in
    // place of "running".
    TearDown();
    SetUp();
  }
}

TEST_F(CheckFunction, ItsSuccessDoesNotDependOnAnotherComponentsRegistration) {
  vyxtest::CStringLog log;
  vyxtest::CNamedCallback other("other", log);
  tester_->run([&] {
    other_ = std::make_unique<VFM::CKeyCodeHandler>(tester_->getReactiveThread());
    other_->addVirtualFunctionCB(42, &other);
  });
  VFM::CCmdVFMCheckFunction& cmd = command(3000, 42);
  EXPECT_EQ(ran(cmd, {{500, 7, true}}, 1000), "successful@500");
  EXPECT_EQ(log.take(), std::vector<std::string>{"other"});
  // The handler was given the address of a callback that is local to this test, so it has to go
  // before the test returns and not only in TearDown.
  tester_->run([&] { other_.reset(); });
}

TEST_F(CheckFunction, AFiringAfterTheEndIsIgnored) {
  VFM::CCmdVFMCheckFunction& cmd = command(100, 42);
  EXPECT_EQ(ran(cmd, {}, 200), "failed@100");
  // Starts as true, so the false below can come only from the call.
  bool answer = true;
  // Called directly, because the callback was withdrawn at the time-out and no key would reach it
  // any more.
  sessionRunner().run([&] { answer = cmd.onVirtualFunction(); });
  EXPECT_FALSE(answer);
  EXPECT_EQ(recorder().outcomes().size(), 1U);
}

TEST_F(CheckFunction, ScriptsMakeItByClassNameWithNeitherHandlerNorHandle) {
  std::unique_ptr<CMDI::ICmd> made(CMDI::getCmdFactory().createCommand("CCmdVFMCheckFunction"));
  // The factory returns the general interface; the cast proves that the class name led to this
  // very command.
  auto* cmd = dynamic_cast<VFM::CCmdVFMCheckFunction*>(made.get());
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->getKeyCodeHandler(), nullptr);
  EXPECT_EQ(cmd->getHandle(), 0);

  vyxtest::CExecuterRecorder outcome;
  const std::uint64_t began = VirtualClock::nowMs();
  start(vyxtest::script({{"CCmdVFMCheckFunction",
                          vyxtest::value("TimeoutMs", "5000") + vyxtest::value("FunctionId", "42")}}),
        outcome);
  VirtualClock::advance(700);
  tester_->run([&] { (void)keys_->send(7, true); });
  // Gives the script time to finish; the outcome still bears the moment of the key press, 700.
  VirtualClock::advance(100);
  EXPECT_EQ(vyxtest::outcomeSince(outcome, began), "successful@700");
}

}  // namespace
}  // namespace vfm_cmds_test
