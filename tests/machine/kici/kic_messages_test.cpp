// The key-state and LED messages: key states go to the receivers of their
// own code only and leave the code's last state behind, whoever takes them;
// the pool keeps its reserve; LED messages go to every receiver and leave
// each LED's last state behind.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_factory.h"
#include "machine/kici/key_state_log.h"
#include "machine/kici/kici_statics.h"
#include "machine/kici/msg_kic_activate_led.h"
#include "machine/kici/msg_kic_key_state_changed.h"
#include "support/stream_forms.h"

namespace kic_messages_test {
namespace {

using KICI::CMsgKICActivateLED;
using KICI::CMsgKICKeyStateChanged;
using Lines = std::vector<std::string>;

using CKeys = vyxtest::CKeyStateLog;

// What an LED receiver got, "led <id> <0|1>", with " pooled" for a message
// from a pool; noted on its thread.
class CLEDs final : public CMsgKICActivateLED::CMsgKICActivateLEDReceiver {
 public:
  void onCMsgKICActivateLED(CMsgKICActivateLED& m) override {
    std::lock_guard lock(mutex_);
    lines_.push_back("led " + std::to_string(m.getLEDID()) + " " + (m.getActivate() ? "1" : "0") +
                     (m.isPooled() ? " pooled" : ""));
  }
  Lines take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  Lines lines_;
};

class KeyAndLEDMessages : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    KICI::detail::forgetLastKeyStates();
    KICI::detail::forgetLastLEDStates();
    tester_ = &thread("TESTER", 15);
    tester_->run([this] {
      keys_ = std::make_unique<CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender>();
      leds_ = std::make_unique<CMsgKICActivateLED::CMsgKICActivateLEDSender>();
      a_ = std::make_unique<CKeys>();
      b_ = std::make_unique<CKeys>();
    });
  }
  void TearDown() override {
    tester_->run([this] {
      keys_.reset();
      leds_.reset();
      a_.reset();
      b_.reset();
    });
    KICI::detail::forgetLastKeyStates();
    KICI::detail::forgetLastLEDStates();
    ChannelRuntime::TearDown();
  }
  std::uint32_t press(std::int32_t code, bool pressed, MSGI::IMsgReceiver* only = nullptr) {
    std::uint32_t sent = 0;
    tester_->run([&] { sent = keys_->send(code, pressed, only); });
    return sent;
  }
  void enter(CKeys& receiver, std::int32_t code, bool on, bool notifyIfPressed = false) {
    tester_->run([&] { receiver.registerKeyCode(code, on, notifyIfPressed); });
  }
  void led(std::int32_t id, bool on) {
    tester_->run([&] { (void)leds_->send(id, on); });
  }

  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender> keys_;
  std::unique_ptr<CMsgKICActivateLED::CMsgKICActivateLEDSender> leds_;
  std::unique_ptr<CKeys> a_;
  std::unique_ptr<CKeys> b_;
};

// ---------------------------------------------------------------- key states

struct SKeyCase {
  const char* what;
  std::int32_t registeredA;  // 0: none
  std::int32_t registeredB;
  std::int32_t code;
  bool pressed;
  const char* toA;  // "": nothing
  const char* toB;
};

constexpr auto kKeyCases = std::to_array<SKeyCase>({
    {"a pressed code reaches its receiver", 5, 0, 5, true, "5 1", ""},
    {"a released code too", 5, 0, 5, false, "5 0", ""},
    {"each receiver of the code", 5, 5, 5, true, "5 1", "5 1"},
    {"only the receivers of that code", 5, 6, 6, true, "", "6 1"},
    {"a code nobody registered reaches nobody", 5, 6, 7, true, "", ""},
    {"a registered receiver of the channel hears no other code", 600, 0, 1, true, "", ""},
});

TEST_F(KeyAndLEDMessages, AKeyStateGoesToTheReceiversOfItsCodeAndIsItsCodesLastStateWhoeverTakesIt) {
  MSGI::startMessageDelivery();
  for (const SKeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    KICI::detail::forgetLastKeyStates();
    if (c.registeredA != 0) enter(*a_, c.registeredA, true);
    if (c.registeredB != 0) enter(*b_, c.registeredB, true);
    EXPECT_NE(press(c.code, c.pressed), 0u);
    EXPECT_EQ(a_->take(), std::string(c.toA).empty() ? Lines{} : Lines{c.toA});
    EXPECT_EQ(b_->take(), std::string(c.toB).empty() ? Lines{} : Lines{c.toB});
    EXPECT_EQ(CMsgKICKeyStateChanged::getLastKeyState(c.code), c.pressed);
    if (c.registeredA != 0) enter(*a_, c.registeredA, false);
    if (c.registeredB != 0) enter(*b_, c.registeredB, false);
  }
}

struct SNotifyCase {
  const char* what;
  int before;  // -1: never reported, 0 released, 1 pressed
  bool notifyIfPressed;
  bool told;
};

constexpr auto kNotifyCases = std::to_array<SNotifyCase>({
    {"pressed, asked: told at once", 1, true, true},
    {"pressed, not asked: nothing", 1, false, false},
    {"released, asked: nothing", 0, true, false},
    {"never reported, asked: nothing", -1, true, false},
});

TEST_F(KeyAndLEDMessages, ARegistrationThatAsksIsToldAtOnceOfAPressedKeyOnly) {
  MSGI::startMessageDelivery();
  enter(*b_, 9, true);
  for (const SNotifyCase& c : kNotifyCases) {
    SCOPED_TRACE(c.what);
    KICI::detail::forgetLastKeyStates();
    if (c.before >= 0) (void)press(9, c.before == 1);
    (void)b_->take();
    enter(*a_, 9, true, c.notifyIfPressed);
    EXPECT_EQ(a_->take(), c.told ? Lines{"9 1"} : Lines{});
    EXPECT_EQ(b_->take(), Lines{}) << "the other receiver of the code hears nothing of it";
    EXPECT_EQ(CMsgKICKeyStateChanged::getKeyReceiverCount(9), 2u);
    enter(*a_, 9, false);
  }
}

TEST_F(KeyAndLEDMessages, RegisteringTwiceAndLeavingOnceLeavesTheReceiverUnregistered) {
  MSGI::startMessageDelivery();
  enter(*a_, 5, true);
  enter(*a_, 5, true);
  EXPECT_EQ(CMsgKICKeyStateChanged::getKeyReceiverCount(5), 1u);
  enter(*a_, 5, false);
  (void)press(5, true);
  EXPECT_EQ(a_->take(), Lines{});
  EXPECT_EQ(CMsgKICKeyStateChanged::getKeyReceiverCount(5), 0u);
}

TEST_F(KeyAndLEDMessages, TheLastReceiverLeavingRemovesTheCodesListButNotItsLastState) {
  MSGI::startMessageDelivery();
  enter(*a_, 5, true);
  enter(*b_, 5, true);
  (void)press(5, true);
  enter(*a_, 5, false);
  EXPECT_TRUE(CMsgKICKeyStateChanged::hasKeyReceiverList(5)) << "b is still there";
  enter(*b_, 5, false);
  EXPECT_FALSE(CMsgKICKeyStateChanged::hasKeyReceiverList(5));
  EXPECT_TRUE(CMsgKICKeyStateChanged::getLastKeyState(5));
  enter(*a_, 77, false);
  EXPECT_FALSE(CMsgKICKeyStateChanged::hasKeyReceiverList(77)) << "leaving a code never entered makes no list";
}

TEST_F(KeyAndLEDMessages, ADestroyedReceiverLeavesEveryCodeItsListsStay) {
  MSGI::startMessageDelivery();
  enter(*a_, 5, true);
  enter(*a_, 6, true);
  enter(*b_, 6, true);
  tester_->run([this] { a_.reset(); });
  EXPECT_EQ(CMsgKICKeyStateChanged::getKeyReceiverCount(5), 0u);
  EXPECT_TRUE(CMsgKICKeyStateChanged::hasKeyReceiverList(5));
  EXPECT_EQ(CMsgKICKeyStateChanged::getKeyReceiverCount(6), 1u);
  (void)press(5, true);
  (void)press(6, true);
  EXPECT_EQ(b_->take(), Lines{"6 1"});
}

TEST_F(KeyAndLEDMessages, AnOnlyReceiverGetsTheStateWhenItIsOneOfTheCodesReceivers) {
  MSGI::startMessageDelivery();
  enter(*a_, 5, true);
  enter(*b_, 6, true);
  (void)press(5, true, a_.get());
  (void)press(5, false, b_.get());
  EXPECT_EQ(a_->take(), Lines{"5 1"});
  EXPECT_EQ(b_->take(), Lines{}) << "b is no receiver of 5";
  EXPECT_FALSE(CMsgKICKeyStateChanged::getLastKeyState(5)) << "recorded all the same";
}

TEST_F(KeyAndLEDMessages, APressWithoutRoomIsDroppedWithItsReleaseAndThePressOfAHeldKeyIsAlwaysReleased) {
  MSGI::startMessageDelivery();
  enter(*a_, 5, true);
  enter(*a_, 6, true);
  (void)press(5, true);
  EXPECT_EQ(a_->take(), Lines{"5 1"});
  const std::int32_t reserve = CMsgKICKeyStateChanged::kReservedMessages;
  ASSERT_EQ(reserve, 5) << "one more than the low-water mark of the pool of 16";
  const MSGI::CInputDrops& drops = CMsgKICKeyStateChanged::inputGate().getDrops();
  const std::uint64_t dropped = drops.getDroppedCount();
  const std::uint64_t bursts = drops.getBurstCount();
  // Held elsewhere: all but the reserve and one more of the pool.
  std::vector<CMsgKICKeyStateChanged*> held;
  while (CMsgKICKeyStateChanged::getPool().getFreeCount() > reserve + 1) {
    held.push_back(new CMsgKICKeyStateChanged(1, true));
    held.back()->addRef();
  }
  EXPECT_EQ(press(6, true), 0u) << "no room for the press and its release";
  EXPECT_EQ(press(6, false), 0u) << "its release goes with it";
  EXPECT_FALSE(CMsgKICKeyStateChanged::getLastKeyState(6));
  EXPECT_NE(press(5, false), 0u) << "the release of the key pressed before goes, into the reserve";
  EXPECT_EQ(a_->take(), Lines{"5 0"});
  EXPECT_FALSE(CMsgKICKeyStateChanged::getLastKeyState(5));
  EXPECT_EQ(drops.getDroppedCount() - dropped, 2u);
  EXPECT_EQ(drops.getBurstCount() - bursts, 1u) << "one line for the burst";
  held.back()->release();
  held.pop_back();
  EXPECT_NE(press(6, true), 0u) << "with room for both it goes";
  EXPECT_NE(press(6, false), 0u);
  EXPECT_EQ(a_->take(), (Lines{"6 1", "6 0"}));
  for (CMsgKICKeyStateChanged* m : held) m->release();
}

TEST_F(KeyAndLEDMessages, StatesSentBeforeDeliveryStartsAreRecordedWhenTheyAreDelivered) {
  enter(*a_, 5, true);
  (void)press(5, true);
  led(3, true);
  EXPECT_FALSE(CMsgKICKeyStateChanged::getLastKeyState(5));
  EXPECT_FALSE(CMsgKICActivateLED::getLastLEDState(3));
  MSGI::startMessageDelivery();
  tester_->run([] {});
  EXPECT_TRUE(CMsgKICKeyStateChanged::getLastKeyState(5));
  EXPECT_TRUE(CMsgKICActivateLED::getLastLEDState(3));
  EXPECT_EQ(a_->take(), Lines{"5 1"});
}

// ---------------------------------------------------------------- LEDs

TEST_F(KeyAndLEDMessages, EveryLEDReceiverGetsEveryLEDAndEachLEDKeepsItsLastStateNeverReportedIsOff) {
  MSGI::startMessageDelivery();
  std::unique_ptr<CLEDs> first = makeOn<CLEDs>(*tester_);
  std::unique_ptr<CLEDs> second = makeOn<CLEDs>(*tester_);
  led(3, true);
  led(4, true);
  led(3, false);
  const Lines all{"led 3 1", "led 4 1", "led 3 0"};
  EXPECT_EQ(first->take(), all) << "not pooled: no mark";
  EXPECT_EQ(second->take(), all);
  EXPECT_FALSE(CMsgKICActivateLED::getLastLEDState(3));
  EXPECT_TRUE(CMsgKICActivateLED::getLastLEDState(4));
  EXPECT_FALSE(CMsgKICActivateLED::getLastLEDState(2)) << "never reported";
  tester_->run([&] {
    first.reset();
    second.reset();
  });
}

TEST_F(KeyAndLEDMessages, TheMessagesStreamTheirAttributesInOrderAndTheFactoryMakesBoth) {
  CMsgKICActivateLED led(3, true);
  const std::string ledText = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, led);
  ASSERT_NE(ledText.find("<LEDID>"), std::string::npos) << ledText;
  EXPECT_LT(ledText.find("<LEDID>"), ledText.find("<Activate>")) << ledText;
  CMsgKICKeyStateChanged key(5, true);
  const std::string keyText = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, key);
  ASSERT_NE(keyText.find("<KeyCode>"), std::string::npos) << keyText;
  EXPECT_LT(keyText.find("<KeyCode>"), keyText.find("<KeyPressed>")) << keyText;

  KICI::registerMessages();
  MSGI::IMsgFactory::IMsgFactoryNotPooled notPooled;
  for (const bool pooled : {true, false}) {
    SCOPED_TRACE(pooled ? "pooled factory" : "not-pooled factory");
    const auto make = [&](const char* name) {
      auto* made = static_cast<MSGI::IMessage*>(pooled ? MSGI::IMsgFactory::instance().create(name)
                                                      : notPooled.create(name));
      made->addRef();
      return made;
    };
    MSGI::IMessage* made = make("CMsgKICActivateLED");
    EXPECT_STREQ(made->getClassName(), "CMsgKICActivateLED");
    EXPECT_FALSE(made->isPooled()) << "an LED message never comes from a pool";
    made->release();
    made = make("CMsgKICKeyStateChanged");
    EXPECT_STREQ(made->getClassName(), "CMsgKICKeyStateChanged");
    EXPECT_EQ(made->isPooled(), pooled);
    made->release();
  }
}

}  // namespace
}  // namespace kic_messages_test
