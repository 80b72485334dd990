// Key input control through its life cycle: its manager makes the statechart,
// which listens on the message bus once initialised, announces the panel's
// keys as key states, leaves the bus on the termination's preparation and
// ends on the termination (and only then).
#include "machine/kics/key_input_control.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "machine/kici/msg_kic_key_state_changed.h"
#include "machine/kics/key_input_control_mgr.h"
#include "machine/kici/key_state_log.h"
#include "platform/oxf/virtual_clock.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"

namespace key_input_control_test {
namespace {

using KICI::CMsgKICKeyStateChanged;
using Lines = std::vector<std::string>;

using CKeys = vyxtest::CKeyStateLog;

// Two threads take part: the manager's own, on which phase() runs every call to the manager, and
// TESTER, on which the key-state log is made, filled with codes and destroyed. The test body
// itself runs on neither, so a test reads what came through with busSends, which drains the
// virtual clock first.
class KeyInputControl : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // The last key states are static and outlive a test, so they are forgotten before and after
    // each one. A state left pressed by another test would otherwise answer the getLastKeyState
    // checks.
    KICI::detail::forgetLastKeyStates();
    MSGI::startMessageDelivery();
    bus_.start();
    tester_ = &thread("TESTER", 15);
    keys_ = makeOn<CKeys>(*tester_);
    tester_->run([this] {
      // Codes 5 and 600 are the ones the log notes. The tests also press key 7, which is left out
      // here so that it yields no line.
      keys_->registerKeyCode(5, true, false);
      keys_->registerKeyCode(600, true, false);
    });
    manager_ = std::make_unique<KICS::CKeyInputControlMGR>();
    manager_->registerWithThreadManager();
    kic_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    // The runner was built on the manager's thread, so it goes before the manager does.
    kic_.reset();
    manager_.reset();
    tester_->run([this] { keys_.reset(); });
    bus_.stop();
    KICI::detail::forgetLastKeyStates();
    ChannelRuntime::TearDown();
  }
  // The manager's phases, each on its thread.
  void phase(const std::function<void()>& call) { kic_->run(call); }
  // Brings the manager from creation to initialisation. An ASSERT inside the lambda leaves the
  // lambda only: if the reading or the resolving fails, doInitialize is skipped but the test goes
  // on, and initialize_.done stays 0.
  void startUp() {
    phase([this] { manager_->doCreateSubSystem(); });
    phase([this] {
      ASSERT_TRUE(manager_->doReadConfiguration());
      ASSERT_TRUE(manager_->doResolveRelations());
      manager_->doInitialize(initialize_.token());
    });
  }
  // Sends the messages in the given order and returns the lines they caused. take() also empties
  // the log, so each call answers for its own messages alone.
  Lines busSends(std::initializer_list<MSBI::IMsg*> messages) {
    for (MSBI::IMsg* m : messages) bus_.bus().send(m);
    oxf::VirtualClock::drain();
    return keys_->take();
  }
  // Dereferences without a check, so it is for use after startUp(); before doCreateSubSystem the
  // manager has no statechart.
  KICS::CKeyInputControl& control() { return *manager_->getControl(); }

  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CKeys> keys_;
  std::unique_ptr<KICS::CKeyInputControlMGR> manager_;
  std::unique_ptr<vyxtest::CRunner> kic_;
  vyxtest::CPhaseRecorder initialize_;
};

TEST_F(KeyInputControl, TheManagerIsOwnerKICOfPriority11AndMakesItsStatechartWhenCreated) {
  EXPECT_STREQ(manager_->getName(), "KIC");
  EXPECT_EQ(manager_->getDefaultPriority(), 11u);
  EXPECT_EQ(manager_->getKeyInputControl(), nullptr);
  startUp();
  EXPECT_EQ(initialize_.done.load(), 1);
  EXPECT_EQ(initialize_.fatal.load(), 0);
  EXPECT_EQ(manager_->getKeyInputControl(), static_cast<KICI::IKeyInputControl*>(&control()));
  EXPECT_TRUE(control().isListening());
  EXPECT_TRUE(control().isSubscribed());
  EXPECT_STREQ(control().getHandlerName(), "KICS::CKeyInputControl");
}

TEST_F(KeyInputControl, AnInitialisationWithoutStatechartIsAFatalError) {
  // doCreateSubSystem is left out on purpose, so the phase finds nothing to initialise and reports
  // it through the token.
  phase([this] { manager_->doInitialize(initialize_.token()); });
  EXPECT_EQ(initialize_.fatal.load(), 1);
}

TEST_F(KeyInputControl, TheRelationsHoldOnlyOnceTheBusExists) {
  // The same manager is asked twice, first without and then with a bus, so a failed resolving must
  // leave it able to succeed later.
  bus_.stop();
  bool resolved = true;
  phase([&] { resolved = manager_->doResolveRelations(); });
  EXPECT_FALSE(resolved);
  bus_.start();
  phase([&] { resolved = manager_->doResolveRelations(); });
  EXPECT_TRUE(resolved);
}

TEST_F(KeyInputControl, BusKeyPressesAndReleasesBecomeKeyStatesOfTheirCodeAndNothingElseDoes) {
  EXPECT_EQ(busSends({new MSBI::CMsgSimKeyPressed(5)}), Lines{}) << "not listening before initialisation";
  EXPECT_FALSE(CMsgKICKeyStateChanged::getLastKeyState(5));
  startUp();
  // Five messages give three lines: the press and release of 5 and the press of 600. The encoder
  // change carries code 5 too but is no key, and 7 is not registered with the log.
  EXPECT_EQ(busSends({new MSBI::CMsgSimKeyPressed(5), new MSBI::CMsgSimKeyReleased(5),
                      new MSBI::CMsgSimEncoderValueChanged(5, 3), new MSBI::CMsgSimKeyPressed(600),
                      new MSBI::CMsgSimKeyPressed(7)}),
            (Lines{"5 1", "5 0", "600 1"}));
  EXPECT_TRUE(CMsgKICKeyStateChanged::getLastKeyState(7)) << "nobody's code, recorded all the same";
  EXPECT_TRUE(CMsgKICKeyStateChanged::getLastKeyState(600));
  EXPECT_FALSE(CMsgKICKeyStateChanged::getLastKeyState(5));
}

TEST_F(KeyInputControl, TerminationBeforeItsPreparationChangesNothingThePreparationLeavesTheBus) {
  startUp();
  phase([this] { manager_->doTerminate(); });
  EXPECT_TRUE(control().isListening());
  EXPECT_FALSE(control().isBehaviorEnded());
  EXPECT_EQ(busSends({new MSBI::CMsgSimKeyPressed(5)}), Lines{"5 1"}) << "still publishing";

  vyxtest::CPhaseRecorder prepare;
  phase([&] { manager_->doPrepareTerminate(prepare.token()); });
  EXPECT_EQ(prepare.done.load(), 1);
  EXPECT_TRUE(control().isUninitialized());
  EXPECT_FALSE(control().isSubscribed());
  // The press of 5 was the last state published, so a release that still got through would show
  // both as a line "5 0" and as a cleared last state.
  EXPECT_EQ(busSends({new MSBI::CMsgSimKeyReleased(5)}), Lines{});
  EXPECT_TRUE(CMsgKICKeyStateChanged::getLastKeyState(5)) << "the release never reached key input control";

  phase([this] { manager_->doTerminate(); });
  EXPECT_TRUE(control().isBehaviorEnded());
}

}  // namespace
}  // namespace key_input_control_test
