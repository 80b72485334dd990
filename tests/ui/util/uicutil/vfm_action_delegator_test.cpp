// The key-function delegator on virtual time: bindings run on their codes,
// the newest binding of a code shadows the others, repeats run at the press
// and then on the delegator's tick until the release, the stacks of pushed
// bindings, the locked machine and deactivation.
#include "ui/util/uicutil/vfm_action_delegator.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "machine/vfm/vfm_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "support/assertion_catcher.h"
#include "support/phase_recorder.h"

namespace vfm_action_delegator_test {
namespace {

using UICUtil::CUIVFMActionDelegator;
using Lines = std::vector<std::string>;

// Notes "<name>" on every run, or "<name> at <ms>" with the time since the
// delegator was activated.
class CNamedAction final : public UICI::IUIAction {
 public:
  // Takes the address of the start time, not its value: the time is read at each run, so an action
  // made before a new activation still counts from the latest one. The log and the time must
  // outlive the action.
  CNamedAction(std::string name, vyxtest::CStringLog& log, const std::uint64_t* since = nullptr)
      : name_(std::move(name)), log_(log), since_(since) {}
  using UICI::IUIAction::execute;
  // Ignores the value passed in; what counts for these tests is that the action ran, and when.
  void execute(float) override {
    if (since_ == nullptr) {
      log_.add(name_);
    } else {
      log_.add(name_ + " at " + std::to_string(oxf::VirtualClock::nowMs() - *since_));
    }
  }

 private:
  std::string name_;
  vyxtest::CStringLog& log_;
  const std::uint64_t* since_;
};

// Keys 5, 6 and 7 report functions 32, 33 and 41 on press; key 8 reports the
// press function 6 and, released, the release function 8.
const std::vector<vyxtest::SKeyMapEntry> kMap = {
    {.function = 32, .keys = {5}},
    {.function = 33, .keys = {6}},
    {.function = 41, .keys = {7}},
    {.function = 6, .keys = {8}, .onPressed = true},
    {.function = 8, .keys = {8}, .onPressed = false},
};

// Sets up one delegator on the thread "UI" and feeds it from the key side. Bindings are made
// through onUI on the delegator's own thread, keys and machine modes come from outside, and times
// are milliseconds since the last activation.
class VFMActionDelegator : public vyxtest::KeyCodeHandlerRuntime {
 protected:
  void SetUp() override {
    KeyCodeHandlerRuntime::SetUp();
    // Done here and again in TearDown, so that a locked sub mode sent by one test is not left
    // behind for the next.
    MACI::detail::resetLastSystemMode();
    map(kMap);
    ui_ = &thread("UI", 10);
    // The delegator is made and created on its own thread before its behavior is started there.
    // The drain after the start lets the start be worked off before activate sends the
    // initialization.
    ui_->run([this] {
      delegator_ = std::make_unique<CUIVFMActionDelegator>();
      ASSERT_TRUE(delegator_->create());
    });
    ASSERT_TRUE(delegator_->startBehavior(ui_->getReactiveThread()));
    oxf::VirtualClock::drain();
    activate();
  }
  void TearDown() override {
    ui_->run([this] {
      // The test's references go first, on the UI thread, so actions whose last reference is
      // dropped here or in terminate end on the thread where they were used.
      actions_.clear();
      delegator_->terminate();
    });
    // Lets what terminate set going finish while the delegator still exists; destroying it in the
    // same job would leave that work without its object.
    oxf::VirtualClock::drain();
    ui_->run([this] { delegator_.reset(); });
    // The sender was made on the tester thread and is destroyed there as well.
    tester_->run([this] { modes_.reset(); });
    MACI::detail::resetLastSystemMode();
    KeyCodeHandlerRuntime::TearDown();
  }
  void activate() {
    delegator_->initialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase_.token(), nullptr)));
    oxf::VirtualClock::drain();
    // Taken after the drain, once the initialization is through. This is the zero point for
    // advanceTo and for the times in the log, so the ticks fall on 100, 200, 300 and so on.
    activatedAt_ = oxf::VirtualClock::nowMs();
  }
  // Goes through the same handshake as activate and drains, so a test can check for dropped
  // bindings as soon as this returns.
  void deactivate() {
    delegator_->deinitialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase_.token(), nullptr)));
    oxf::VirtualClock::drain();
  }
  // A named action, kept by the test; with `timed` it notes when it ran.
  UICI::IUIAction* action(const std::string& name, bool timed = false) {
    // The vector keeps a reference, so the raw pointer handed out stays good until TearDown, even
    // after the delegator has dropped its binding. Growth of the vector moves the smart pointers,
    // not the actions.
    actions_.emplace_back(new CNamedAction(name, log, timed ? &activatedAt_ : nullptr));
    return actions_.back().get();
  }
  void onUI(std::function<void()> job) { ui_->run(std::move(job)); }
  void press(std::uint16_t key) {
    // Written with this-> because the parameter hides the fixture's method of the same name.
    this->key(key, true);
    this->key(key, false);
  }
  // The machine's sub mode as the mode notice tells it.
  void subMode(std::int32_t mode) {
    tester_->run([&] {
      // Made at the first use, inside the job, so that it belongs to the tester thread; later
      // calls send through the same one.
      if (modes_ == nullptr) modes_ = std::make_unique<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender>();
      (void)modes_->send(0, mode);
    });
  }
  void advanceTo(std::uint64_t msAfterActivation) {
    const std::uint64_t now = oxf::VirtualClock::nowMs() - activatedAt_;
    // The guard keeps the unsigned subtraction from wrapping: asked for 50 when 250 ms have
    // passed, the clock stays where it is instead of leaping far ahead.
    if (msAfterActivation > now) oxf::VirtualClock::advance(static_cast<std::uint32_t>(msAfterActivation - now));
  }

  std::unique_ptr<CUIVFMActionDelegator> delegator_;
  vyxtest::CRunner* ui_ = nullptr;
  std::uint64_t activatedAt_ = 0;

 private:
  std::vector<MMU::CRcPtr<UICI::IUIAction>> actions_;
  std::unique_ptr<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender> modes_;
  vyxtest::CPhaseRecorder phase_;
};

// ---- simple bindings ----

TEST_F(VFMActionDelegator, ABindingRunsOnItsCodeOnly) {
  onUI([this] { delegator_->delegateFunction(32, action("A")); });
  press(5);
  press(6);
  press(5);
  // Two runs for three presses: key 6 reports function 33, which has no binding here.
  EXPECT_EQ(log.take(), (Lines{"A", "A"}));
}

TEST_F(VFMActionDelegator, TheBindingMadeLastShadowsTheEarlierOnesOfItsCode) {
  onUI([this] {
    delegator_->delegateFunction(32, action("A"));
    delegator_->delegateFunction(32, action("B"));
    delegator_->delegateFunction(33, action("C"));
  });
  press(5);
  press(6);
  EXPECT_EQ(log.take(), (Lines{"B", "C"}));
  // Takes away both bindings of the code, not just the newest. Had A been left, key 5 would now
  // run it; the count of one below is C alone.
  onUI([this] { delegator_->removeDelegator(32); });
  press(5);
  press(6);
  EXPECT_EQ(log.take(), Lines{"C"});
  EXPECT_EQ(delegator_->getDelegators().size(), 1u);
}

TEST_F(VFMActionDelegator, DisabledBindingsDoNothingUntilEnabledAgain) {
  onUI([this] {
    delegator_->delegateFunction(32, action("A"));
    // Comes after the binding is made, so it is an existing binding that is switched off and later
    // on again.
    delegator_->enableDelegators(false);
  });
  press(5);
  EXPECT_EQ(log.take(), Lines{});
  onUI([this] { delegator_->enableDelegators(true); });
  press(5);
  EXPECT_EQ(log.take(), Lines{"A"});
}

TEST_F(VFMActionDelegator, WhileTheMachineIsLockedOnlyFunction41GetsThrough) {
  onUI([this] {
    delegator_->delegateFunction(32, action("A"));
    delegator_->delegateFunction(41, action("unlock"));
  });
  subMode(CUIVFMActionDelegator::kMachineLockedSubMode);
  // The binding of 32 is held back, not removed: it runs again below without being made anew, once
  // another sub mode is reported.
  press(5);
  press(7);
  EXPECT_EQ(log.take(), Lines{"unlock"});
  subMode(155);
  press(5);
  EXPECT_EQ(log.take(), Lines{"A"});
}

// ---- repeats ----

// The delegator ticks every 100 ms after its activation; a press runs at
// once and sets the countdown to the interval plus one tick, so the second
// run comes on the third tick after the press and then every second tick.
TEST_F(VFMActionDelegator, ARepeatRunsAtThePressThenOnTheTicksUntilTheRelease) {
  struct SCase {
    std::uint64_t pressAt;
    std::uint64_t releaseAt;
    Lines runs;
  };
  // For a press at 50 the countdown starts at 200 + 100 = 300. The ticks at 100, 200 and 300 use
  // it up, giving the run at 300, and the next follows at 500. A release at 250 comes before the
  // first repeat, one at 650 before the run due at 700. A press at 120 meets its third tick at
  // 400.
  const std::array<SCase, 4> cases = {{
      {50, 250, {"R at 50"}},
      {50, 320, {"R at 50", "R at 300"}},
      {50, 650, {"R at 50", "R at 300", "R at 500"}},
      {120, 910, {"R at 120", "R at 400", "R at 600", "R at 800"}},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pressAt);
    onUI([this] { delegator_->delegateRepeatedFunction(6, 8, 200, action("R", true)); });
    advanceTo(c.pressAt);
    key(8, true);
    advanceTo(c.releaseAt);
    key(8, false);
    // Another full second after the release, ten ticks, to show that nothing runs any more.
    advanceTo(c.releaseAt + 1000);
    EXPECT_EQ(log.take(), c.runs);
    // Drops this case's binding and sets a new zero point. Without it the bindings would pile up
    // and the next case's press time would already lie in the past.
    deactivate();
    activate();
  }
}

TEST_F(VFMActionDelegator, ADisabledRepeatStandsStillAndItsReleaseStillStopsIt) {
  onUI([this] { delegator_->delegateRepeatedFunction(6, 8, 200, action("R", true)); });
  advanceTo(50);
  key(8, true);
  onUI([this] { delegator_->enableDelegators(false); });
  advanceTo(600);
  // Enabled, the repeat would also have run at 300 and 500.
  EXPECT_EQ(log.take(), Lines{"R at 50"});
  key(8, false);
  // The release reaches the binding although it is disabled. If it did not, the repeat would come
  // back to life on enabling with its key long up.
  EXPECT_EQ(delegator_->getDelegators().front()->getCountdown(), 0u);
  onUI([this] { delegator_->enableDelegators(true); });
  advanceTo(1500);
  EXPECT_EQ(log.take(), Lines{});
}

TEST_F(VFMActionDelegator, APressWhileTheRepeatRunsStartsItAfresh) {
  onUI([this] { delegator_->delegateRepeatedFunction(6, 8, 200, action("R", true)); });
  advanceTo(50);
  key(8, true);
  advanceTo(250);
  // The release is lost: the key reports its press function again.
  onUI([this] { delegator_->getDelegators().front()->onFunction(6); });
  // At 250 the old countdown had 100 left and was due at 300. The second press runs at once and
  // sets it back to 300, so the ticks at 300, 400 and 500 put the next run at 500, and nothing is
  // due by 450.
  advanceTo(450);
  EXPECT_EQ(log.take(), (Lines{"R at 50", "R at 250"}));
  advanceTo(520);
  EXPECT_EQ(log.take(), Lines{"R at 500"});
}

// ---- stacks ----

TEST_F(VFMActionDelegator, OnlyTheTopOfAStackRunsAndAPopBringsBackTheOneBelow) {
  onUI([this] {
    delegator_->pushAction(32, action("A"));
    delegator_->pushAction(32, action("B"));
  });
  press(5);
  EXPECT_EQ(log.take(), Lines{"B"});
  onUI([this] { delegator_->popAction(32); });
  press(5);
  EXPECT_EQ(log.take(), Lines{"A"});
  // Being pushed over had put A out of action; the pop must enable it again as well as uncover it.
  EXPECT_TRUE(delegator_->findStack(32)->getTop()->isEnabled());
  onUI([this] {
    delegator_->popAction(32);
    delegator_->popAction(32);  // empty
    delegator_->popAction(33);  // no stack
  });
  press(5);
  EXPECT_EQ(log.take(), Lines{});
  // An emptied stack stays and reports size 0, while popping a code without a stack does not
  // create one. Callers of findStack must expect both answers.
  EXPECT_EQ(delegator_->findStack(32)->getSize(), 0u);
  EXPECT_EQ(delegator_->findStack(33), nullptr);
}

TEST_F(VFMActionDelegator, ThePushAndPopActionsDriveTheStacks) {
  // Declared out here so that the later jobs can use them, but filled and given up on the UI
  // thread.
  MMU::CRcPtr<UICI::IUIAction> push, pushRepeat, pop;
  onUI([&] {
    push = delegator_->createPushAction(32, action("A"));
    pushRepeat = delegator_->createPushRepeatableAction(6, 8, 200, action("R"));
    pop = delegator_->createPopAction(32);
    // Running the same push action twice stacks two bindings of the one target. Size 2 and a
    // single "A" for the press show that just the top one runs.
    push->execute(0.0f);
    push->execute(0.0f);
    pushRepeat->execute(0.0f);
  });
  EXPECT_EQ(delegator_->findStack(32)->getSize(), 2u);
  press(5);
  // Bindings on a stack run once per press: they are not ticked.
  key(8, true);
  advanceTo(2000);
  key(8, false);
  EXPECT_EQ(log.take(), (Lines{"A", "R"}));
  onUI([&] {
    // Two pops match the two pushes, so nothing is left on the stack of 32 for the press that
    // follows.
    pop->execute(0.0f);
    pop->execute(0.0f);
  });
  press(5);
  EXPECT_EQ(log.take(), Lines{});
  onUI([&] {
    push.release();
    pushRepeat.release();
    pop.release();
  });
}

TEST_F(VFMActionDelegator, DisablingReachesTheTopOfEveryStack) {
  onUI([this] {
    delegator_->pushAction(32, action("A"));
    delegator_->pushAction(33, action("B"));
    delegator_->enableDelegators(false);
  });
  press(5);
  press(6);
  EXPECT_EQ(log.take(), Lines{});
  onUI([this] { delegator_->enableDelegators(true); });
  // Each code has a stack of its own, so B is the top of its stack and comes back although the
  // switch was made once for the whole delegator.
  press(6);
  EXPECT_EQ(log.take(), Lines{"B"});
}

// ---- life cycle ----

TEST_F(VFMActionDelegator, DeactivationDropsEveryBindingAndStack) {
  onUI([this] {
    delegator_->delegateFunction(32, action("A"));
    delegator_->delegateRepeatedFunction(6, 8, 200, action("R"));
    delegator_->pushAction(33, action("B"));
  });
  // One binding of each sort is in place, simple, repeated and stacked, and one press for each
  // follows.
  deactivate();
  press(5);
  press(6);
  press(8);
  EXPECT_EQ(log.take(), Lines{});
  EXPECT_TRUE(delegator_->getDelegators().empty());
  // Deactivation removes the stack itself, unlike popping it empty, which leaves a stack of size
  // 0.
  EXPECT_EQ(delegator_->findStack(33), nullptr);
  activate();
  onUI([this] { delegator_->delegateFunction(32, action("again")); });
  press(5);
  EXPECT_EQ(log.take(), Lines{"again"});
}

TEST_F(VFMActionDelegator, ARepeatWithoutIntervalAndActionsWithoutTargetAreRefused) {
  // Filled on the UI thread, where the calls must be made, and compared after the job has ended.
  std::vector<std::string> sources;
  onUI([&] {
    sources.push_back(vyxtest::assertionSourceOf([&] { delegator_->delegateRepeatedFunction(6, 8, 0, action("R")); }));
    sources.push_back(vyxtest::assertionSourceOf([&] { delegator_->delegateFunction(32, nullptr); }));
    sources.push_back(vyxtest::assertionSourceOf([&] { CUIVFMActionDelegator::CActionPopAction pop(32, nullptr); }));
  });
  // Three entries with the delegator's own assertion source, one for each refused call: a zero
  // interval, a null action and a pop action without a delegator.
  EXPECT_EQ(sources, Lines(3, CUIVFMActionDelegator::kAssertSource));
}

}  // namespace
}  // namespace vfm_action_delegator_test
