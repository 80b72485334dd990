// The key-code handler on virtual time, each test with a map of its own: key
// messages fire the newest callback of a function by its entry's rule;
// priorities and exclusions choose among the entries on a shared key; the
// start-up functions hear a key held already; the key click sounds at most
// once per 50 ms on the one handler given the audio role.
#include "machine/vfm/key_code_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine/vfm/vfm_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "support/assertion_catcher.h"

namespace key_code_handler_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;
using vyxtest::SKeyMapEntry;

// Feeds key messages to key-code handlers and compares the calls they cause, in order, with an
// expected log. The larger tests are tables: a case brings a map, a list of text steps and the
// calls to expect, and the fixture is torn down and set up between cases. In the steps, "add A 32"
// registers callback A for function 32, a further number picks the handler, "del" withdraws,
// "kill" destroys, and "+5" or "-5" presses or releases key 5. The map has to be set before a
// handler is used. The click tests write clicks and callbacks to one log, so their relative order
// is checked too.
struct SCase {
  const char* what;
  std::vector<SKeyMapEntry> map;
  Texts steps;
  Texts calls;
};

class KeyCodeHandler : public vyxtest::KeyCodeHandlerRuntime {
 protected:
  // SetUp and TearDown are called by hand here. The closing SetUp leaves a live fixture behind
  // after the last case, which the framework's own TearDown then takes down.
  void check(const std::vector<SCase>& cases) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(c.what);
      SetUpCase(c.map);
      run(c.steps);
      EXPECT_EQ(log.take(), c.calls);
      TearDown();
      SetUp();
    }
  }
  void SetUpCase(const std::vector<SKeyMapEntry>& entries) { map(entries); }
};

// ---- firing ----

TEST_F(KeyCodeHandler, KeyMessagesFireTheNewestCallbackByTheEntrysRule) {
  // This entry and the next share key 5, so one key tells the press rule from the release rule.
  const SKeyMapEntry onPress{.function = 32, .keys = {5}, .onPressed = true};
  const SKeyMapEntry onRelease{.function = 33, .keys = {5}, .onPressed = false};
  // With 1, 2 and 3 going down, A fires at the third press; pressing 2 again while all are held
  // fires it again, and so does pressing 1 after its release. The releases fire nothing, which
  // makes three calls in all.
  const SKeyMapEntry chord{.function = 40, .keys = {1, 2, 3}};
  // The newest-callback rule holds within one handler: with A and B both on 32, "+5" calls B
  // alone, and A takes over once B is withdrawn or destroyed. Callbacks in two separate handlers
  // do not compete, and both fire.
  check({
      {"a single key on press, never on release", {onPress}, {"add A 32", "+5", "-5", "+5", "-5"}, {"A", "A"}},
      {"a single key on release, also one after no press",
       {onRelease},
       {"add A 33", "-5", "+5", "-5"},
       {"A", "A"}},
      {"a key of another function fires nothing", {onPress, onRelease}, {"add A 32", "-5", "+6"}, {}},
      {"three keys: on each press while all are held, never on a release",
       {chord},
       {"add A 40", "+1", "+2", "+3", "+2", "-1", "+1", "-3", "-2", "-1"},
       {"A", "A", "A"}},
      {"two handlers on one function both fire", {onPress}, {"add A 32 1", "add B 32 2", "+5"}, {"A", "B"}},
      {"two callbacks in one handler: the newer, then the older once the newer is withdrawn",
       {onPress},
       {"add A 32", "add B 32", "+5", "del B", "+5"},
       {"B", "A"}},
      {"withdrawing the older first changes nothing; the newer keeps firing, then the older",
       {onPress},
       {"add A 32", "add B 32", "del A", "+5", "del B", "+5"},
       {"B", "A"}},
      {"the last one withdrawn: nothing fires", {onPress}, {"add A 32", "del A", "+5"}, {}},
      {"a destroyed callback is never called; the older one takes over",
       {onPress},
       {"add A 32", "add B 32", "kill B", "+5"},
       {"A"}},
      {"a destroyed last callback leaves the function; a new one fires",
       {onPress},
       {"add A 32", "kill A", "+5", "add C 32", "+5"},
       {"C"}},
      {"a handle selects its delegator whatever code comes later",
       {onPress, onRelease},
       {"add A 32", "del A", "add A 33", "+5", "-5"},
       {"A"}},
  });
}

// ---- priorities and exclusions ----

TEST_F(KeyCodeHandler, PrioritiesAndExclusionsChooseWhoHearsASharedKey) {
  // Entries get key 5 unless told otherwise, so they contend for the same key by default.
  const auto entry = [](std::uint16_t function, std::uint16_t priority, std::vector<std::uint16_t> excludes,
                        std::vector<std::uint16_t> keys = {5}) {
    return SKeyMapEntry{.function = function, .keys = std::move(keys), .priority = priority,
                        .excludes = std::move(excludes)};
  };
  const Texts addAB = {"add A 10", "add B 11"};
  // Takes the first list by value, so addAB stays unchanged for the cases that follow.
  const auto steps = [](Texts first, const Texts& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  // With 5 against 2, B's exclusion drops A; with 2 against 2 it does not, and the earlier A is
  // the one that stays. The entry of priority 0 stands outside this contest: its own exclusions
  // remove nobody, and it is called ahead of the winner although it was added last. In the final
  // case key 5 reaches B alone, so A's chord of 5 and 6 never sees 5 go down and the second "+6"
  // does not complete it.
  check({
      {"B (5) excludes A (2): only B", {entry(10, 2, {}), entry(11, 5, {10})}, steps(addAB, {"+5"}), {"B"}},
      {"equal priorities: the earlier stays", {entry(10, 2, {}), entry(11, 2, {10})}, steps(addAB, {"+5"}), {"A"}},
      {"exclusion listed only by the earlier one: both",
       {entry(10, 2, {11}), entry(11, 5, {})},
       steps(addAB, {"+5"}),
       {"A", "B"}},
      {"a plain entry hears the key whatever the others do",
       {entry(10, 2, {}), entry(11, 5, {10}), entry(12, 0, {10, 11})},
       steps(addAB, {"add C 12", "+5"}),
       {"C", "B"}},
      {"one replacing two winners hears it once",
       {entry(10, 2, {}), entry(11, 3, {}), entry(12, 5, {10, 11})},
       steps(addAB, {"add C 12", "+5"}),
       {"C"}},
      {"registration order decides who is earlier",
       {entry(10, 5, {11}), entry(11, 2, {})},
       {"add B 11", "add A 10", "+5"},
       {"A"}},
      {"a loser keeps its pressed state: its chord stays incomplete",
       {entry(10, 2, {}, {5, 6}), entry(11, 5, {10})},
       steps(addAB, {"+6", "+5", "+6"}),
       {"B"}},
  });
}

// ---- registration ----

TEST_F(KeyCodeHandler, AFunctionWithoutEntryIsTracedAndSubscribesNothing) {
  // Has to exist before the registration below, whose trace line it captures.
  vyxtest::CLineCapture lines;
  map({{.function = 32, .keys = {5}}});
  VFM::CKeyCodeHandler& h = handler();
  vyxtest::CNamedCallback& cb = callback("A");
  onOwner([&] { h.addVirtualFunctionCB(99, &cb); });
  // 0 stands for no handle; the first delegator gets 1.
  EXPECT_EQ(cb.getHandle(), 0);
  EXPECT_EQ(h.getDelegatorCount(), 0U);
  // The map does assign key 5 to function 32, but subscriptions come from registrations, not from
  // the map.
  EXPECT_EQ(KICI::CMsgKICKeyStateChanged::getKeyReceiverCount(5), 0U);
  const std::vector<std::string> all = lines.lines();
  EXPECT_EQ(std::count(all.begin(), all.end(), "VFM/Info/Default> no KeyCode Map entry for this functionId"), 1);
  // Withdrawing a callback that holds handle 0 has to be harmless, and the key press after it must
  // still call nothing.
  onOwner([&] { h.removeVirtualFunctionCB(&cb); });
  key(5, true);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(KeyCodeHandler, HandlesNumberTheDelegatorsAndSubscriptionsStayForTheHandlersLife) {
  map({{.function = 32, .keys = {5}}, {.function = 33, .keys = {5}, .onPressed = false}, {.function = 40, .keys = {1, 2}}});
  VFM::CKeyCodeHandler& h = handler();
  run({"add A 40", "add B 32", "add C 32", "add D 33"});
  // Numbers go by function in order of first registration: 40 gets 1, 32 gets 2 and 33 gets 3. B
  // and C share function 32 and therefore handle 2, which is why four callbacks make three
  // delegators.
  EXPECT_EQ(callback("A").getHandle(), 1);
  EXPECT_EQ(callback("B").getHandle(), 2);
  EXPECT_EQ(callback("C").getHandle(), 2);
  EXPECT_EQ(callback("D").getHandle(), 3);
  EXPECT_EQ(h.getDelegatorCount(), 3U);
  run({"del A", "del C", "del B", "del D"});
  // Withdrawal does not reset the handle; a later add of the same callback finds its delegator by
  // it.
  EXPECT_EQ(callback("A").getHandle(), 1);
  // Functions 32 and 33 both use key 5, yet it has one receiver, and that receiver remains after
  // the last callback is gone.
  for (std::int32_t code : {1, 2, 5}) EXPECT_EQ(KICI::CMsgKICKeyStateChanged::getKeyReceiverCount(code), 1U) << code;
  ASSERT_NE(h.findRegistry(5), nullptr);
  EXPECT_EQ(h.findRegistry(5)->getPlainCount(), 0U);
}

TEST_F(KeyCodeHandler, TheStartUpFunctionsHearAKeyHeldAlready) {
  struct SHeld {
    std::uint16_t function;
    Texts calls;
  };
  const SHeld cases[] = {{28, {"A"}}, {29, {"A"}}, {30, {}}};
  for (const SHeld& c : cases) {
    SCOPED_TRACE(c.function);
    map({{.function = c.function, .keys = {8}}});
    // Pressed before the registration and not again afterwards, so any call must come from the
    // registration itself. Functions 28 and 29 get one, 30 does not.
    key(8, true);
    run({"add A " + std::to_string(c.function)});
    EXPECT_EQ(log.take(), c.calls);
    TearDown();
    SetUp();
  }
}

TEST_F(KeyCodeHandler, NullCallbacksAndANullFeedbackAreRefused) {
  map({{.function = 32, .keys = {5}}});
  VFM::CKeyCodeHandler& h = handler();
  std::vector<std::string> refused;
  onOwner([&] {
    vyxtest::CAssertionCatcher catcher;
    // The unary plus turns each captureless lambda into a plain function pointer; without it the
    // three would have different types and could not share this list.
    for (auto attempt : {+[](VFM::CKeyCodeHandler& x) { x.addVirtualFunctionCB(32, nullptr); },
                         +[](VFM::CKeyCodeHandler& x) { x.removeVirtualFunctionCB(nullptr); },
                         +[](VFM::CKeyCodeHandler& x) { x.setAudioFeedback(nullptr); }}) {
      // Caught inside the loop, so one refusal does not keep the remaining attempts from being
      // made.
      try {
        attempt(h);
      } catch (const vyxtest::CAssertionReport& report) {
        refused.push_back(report.sourcePath);
      }
    }
  });
  EXPECT_EQ(refused, Texts(3, "vfm/defaultconfig/ckeycodehandler"));
}

// ---- key click ----

class KeyClick : public vyxtest::KeyCodeHandlerRuntime {
 protected:
  void SetUp() override {
    KeyCodeHandlerRuntime::SetUp();
    map({{.function = 32, .keys = {5}}, {.function = 33, .keys = {5}, .onPressed = false}});
    run({"add A 32", "add B 33"});
    // The callbacks sit on the default handler and the audio role on handler 2, which has no
    // callbacks of its own; clicks thus do not depend on the sounding handler's registrations.
    sounding_ = &handler(2);
    onOwner([this] { sounding_->setAudioFeedback(&feedback_); });
    (void)log.take();
  }
  void TearDown() override {
    // playAudioFeedback() is called without an object, so the role outlives a single handler's
    // use; it is given up here while feedback_ still exists.
    onOwner([this] { sounding_->clearAudioFeedback(); });
    KeyCodeHandlerRuntime::TearDown();
  }

  vyxtest::CFakeAudioFeedback feedback_{log};
  VFM::CKeyCodeHandler* sounding_ = nullptr;
};

TEST_F(KeyClick, SoundsAtMostOncePerFiftyMilliseconds) {
  key(5, true);  // clicks
  VirtualClock::advance(20);
  key(5, false);  // within the quiet time: not sounded
  VirtualClock::advance(29);
  key(5, true);  // 49 ms: not yet
  VirtualClock::advance(1);
  key(5, false);  // 50 ms: quiet time over
  // The quiet time runs from the last click that sounded, not from the last key: with a click at 0
  // ms, the keys at 20 and 49 ms are silent and the one at 50 ms sounds. The digit is 1 for a
  // press and 0 for a release.
  EXPECT_EQ(log.take(), (Texts{"A", "click 1", "B", "A", "B", "click 0"}));
  EXPECT_TRUE(sounding_->isAudioSounding());
  VirtualClock::advance(50);
  EXPECT_TRUE(sounding_->isAudioIdle());
}

TEST_F(KeyClick, ARequestWhileOneIsOnItsWayIsDropped) {
  // Both requests are made in one run on the owner, so the first is still pending when the second
  // comes. They differ in their argument, and "click 0" in the log shows that the first one
  // survived.
  onOwner([] {
    VFM::CKeyCodeHandler::playAudioFeedback(false);
    VFM::CKeyCodeHandler::playAudioFeedback(true);
    EXPECT_EQ(VFM::VFMevAudioFeedback::getUsedCount(), 1);
  });
  EXPECT_EQ(log.take(), Texts{"click 0"});
  EXPECT_EQ(VFM::VFMevAudioFeedback::getUsedCount(), 0);
}

TEST_F(KeyClick, NoneWhileTheRoleIsCleared) {
  onOwner([this] { sounding_->clearAudioFeedback(); });
  key(5, true);
  EXPECT_EQ(log.take(), Texts{"A"});
  onOwner([this] { sounding_->setAudioFeedback(&feedback_); });
  // Well past the 50 ms quiet time, so only the role decides whether this key clicks.
  VirtualClock::advance(100);
  key(5, false);
  EXPECT_EQ(log.take(), (Texts{"B", "click 0"}));
}

TEST_F(KeyClick, TheLastHandlerGivenAFeedbackHasTheRole) {
  vyxtest::CStringLog other;
  vyxtest::CFakeAudioFeedback second(other);
  VFM::CKeyCodeHandler& third = handler(3);
  onOwner([&] { third.setAudioFeedback(&second); });
  key(5, true);
  EXPECT_EQ(other.take(), Texts{"click 1"});
  EXPECT_EQ(log.take(), Texts{"A"});
  onOwner([&] { sounding_->clearAudioFeedback(); });  // not the audio handler: the role stays
  VirtualClock::advance(100);
  key(5, true);
  EXPECT_EQ(other.take(), Texts{"click 1"});
  // The feedback and its log are locals of this test and go before TearDown runs, so the role must
  // be given up here.
  onOwner([&] { third.clearAudioFeedback(); });
}

TEST_F(KeyClick, TheTerminateEventEndsTheBehaviour) {
  // ASSERT_TRUE leaves only the lambda when it fails; the check below runs either way.
  onOwner([this] { ASSERT_TRUE(sounding_->send(new VFM::VFMevTerminate())); });
  EXPECT_TRUE(sounding_->isBehaviorEnded());
}

}  // namespace
}  // namespace key_code_handler_test
