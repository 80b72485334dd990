// The knob message: a movement goes to the receivers of its own encoder code
// only, a receiver leaves its codes when it unsubscribes or is destroyed, the
// pool keeps its reserve (a drop writes one line a burst), and the message streams its three attributes in
// order and is made by the factory by name.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/miei/encoder_log.h"
#include "machine/miei/miei_statics.h"
#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "support/factory_made.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace encoder_messages_test {
namespace {

using MIEI::CMsgMIEEncoderValueChanged;
using Lines = std::vector<std::string>;
using CKnobs = vyxtest::CEncoderLog;

// The sender and two receivers live on the TESTER thread, and the helpers run each call there; the
// test body then takes the notes from its own thread.
class EncoderMessages : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    tester_ = &thread("TESTER", 15);
    // The three objects are made on the thread on which they are used later; the receivers have no
    // encoder code yet and so hear nothing.
    tester_->run([this] {
      sender_ = std::make_unique<CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender>();
      a_ = std::make_unique<CKnobs>();
      b_ = std::make_unique<CKnobs>();
    });
  }
  void TearDown() override {
    // They are destroyed on their own thread, while the base class still keeps it running. A
    // receiver already reset by a test is simply null here.
    tester_->run([this] {
      sender_.reset();
      a_.reset();
      b_.reset();
    });
    ChannelRuntime::TearDown();
  }
  // Gives back what send() answers: 0 when the movement was dropped for lack of free messages,
  // otherwise not 0, even if no receiver has subscribed to the code.
  std::uint32_t turn(std::int32_t code, std::int32_t delta) {
    std::uint32_t sent = 0;
    tester_->run([&] { sent = sender_->send(code, delta, CMsgMIEEncoderValueChanged::kTicksPerRotation); });
    return sent;
  }
  // A receiver may hold several codes at once; each call enters or removes just the one given.
  void subscribe(CKnobs& receiver, std::int32_t code, bool on) {
    tester_->run([&] { receiver.registerEncoderCode(code, on); });
  }

  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender> sender_;
  std::unique_ptr<CKnobs> a_;
  std::unique_ptr<CKnobs> b_;
};

// Code 0 stands for no subscription, so it can't be used as a real code in the table.
struct SCase {
  const char* what;
  std::int32_t subscribedA;  // 0: none
  std::int32_t subscribedB;
  std::int32_t code;
  std::int32_t delta;
  const char* toA;  // "": nothing
  const char* toB;
};

// An expected note reads code, delta and ticks per rotation: a turn of code 2 by -3 is noted as "2
// -3 96". In the fourth case A holds code 1 and B code 2, so the turn of code 2 by 4 gives B "2 4
// 96" and A nothing.
constexpr auto kCases = std::to_array<SCase>({
    {"a movement reaches the receiver of its code", 1, 0, 1, 5, "1 5 96", ""},
    {"a negative delta passes unchanged", 2, 0, 2, -3, "2 -3 96", ""},
    {"each receiver of the code", 2, 2, 2, 1, "2 1 96", "2 1 96"},
    {"only the receivers of that code", 1, 2, 2, 4, "", "2 4 96"},
    {"a code without receivers reaches nobody", 2, 0, 1, 5, "", ""},
    {"a receiver of the channel hears nothing until it subscribes", 0, 0, 1, 5, "", ""},
});

TEST_F(EncoderMessages, AMovementGoesOnlyToTheReceiversOfItsEncoderCode) {
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.subscribedA != 0) subscribe(*a_, c.subscribedA, true);
    if (c.subscribedB != 0) subscribe(*b_, c.subscribedB, true);
    // Not 0 also for the cases that reach nobody: the result tells that the message was sent, not
    // that it was received.
    EXPECT_NE(turn(c.code, c.delta), 0u);
    EXPECT_EQ(a_->take(), std::string(c.toA).empty() ? Lines{} : Lines{c.toA});
    EXPECT_EQ(b_->take(), std::string(c.toB).empty() ? Lines{} : Lines{c.toB});
    // The receivers live through the whole table, so their codes are taken back after each case; a
    // code left behind would bring extra notes into the next one.
    if (c.subscribedA != 0) subscribe(*a_, c.subscribedA, false);
    if (c.subscribedB != 0) subscribe(*b_, c.subscribedB, false);
    EXPECT_EQ(CMsgMIEEncoderValueChanged::getEncoderReceiverCount(c.code), 0u);
  }
}

TEST_F(EncoderMessages, AnUnsubscribedOrDestroyedReceiverHearsNoMore) {
  subscribe(*a_, 1, true);
  // Subscribing twice to a code enters the receiver once, so a single unsubscribe further down is
  // enough to silence it.
  subscribe(*a_, 1, true);
  subscribe(*a_, 2, true);
  subscribe(*b_, 2, true);
  EXPECT_EQ(CMsgMIEEncoderValueChanged::getEncoderReceiverCount(1), 1u) << "entered once";
  subscribe(*a_, 1, false);
  (void)turn(1, 5);
  EXPECT_EQ(a_->take(), Lines{});
  // The receiver is destroyed while still subscribed to code 2; its entry must go with it, which
  // takes the count from 2 to 1 and leaves B as the one that hears the next turn.
  tester_->run([this] { a_.reset(); });
  EXPECT_EQ(CMsgMIEEncoderValueChanged::getEncoderReceiverCount(2), 1u);
  (void)turn(2, 7);
  EXPECT_EQ(b_->take(), Lines{"2 7 96"});
}

TEST_F(EncoderMessages, WithTheReserveLeftAMovementIsDroppedWithOneLineABurst) {
  vyxtest::CTraceCapture trace;
  subscribe(*a_, 1, true);
  std::vector<CMsgMIEEncoderValueChanged*> held;
  // Takes messages until just the reserve is free: 16 less 5 leaves 11 held here. The reference on
  // each one keeps it out of the pool.
  while (CMsgMIEEncoderValueChanged::getPool().getFreeCount() > CMsgMIEEncoderValueChanged::kReservedMessages) {
    held.push_back(new CMsgMIEEncoderValueChanged(1, 0, 96));
    held.back()->addRef();
  }
  ASSERT_EQ(held.size(), 11u) << "the pool of 16 keeps 5, one more than its low-water mark";
  // The drop counter runs on across tests, so the test compares the difference and not the value.
  const std::uint64_t droppedBefore = CMsgMIEEncoderValueChanged::inputGate().getDrops().getDroppedCount();
  EXPECT_EQ(turn(1, 5), 0u);
  EXPECT_EQ(turn(1, 4), 0u);
  EXPECT_EQ(a_->take(), Lines{});
  EXPECT_EQ(trace.count("knob steps dropped", TCSI::eTraceWarning), 1u) << "one line for the burst";
  // One message goes back to the pool, so 6 are free against a reserve of 5 and the next turn is
  // sent. It also leaves the list, or the loop at the end would release it twice.
  held.back()->release();
  held.pop_back();
  EXPECT_NE(turn(1, 6), 0u) << "with one free beyond the reserve it goes";
  EXPECT_EQ(a_->take(), Lines{"1 6 96"});
  // The message of the turn that went through is back in the pool by now; taking one again brings
  // the free count down to 5, and turns are dropped once more.
  held.push_back(new CMsgMIEEncoderValueChanged(1, 0, 96));
  held.back()->addRef();
  EXPECT_EQ(turn(1, 3), 0u);
  // The movement that got through ended the first burst, so this drop counts as the start of
  // another and writes its own line.
  EXPECT_EQ(trace.count("knob steps dropped", TCSI::eTraceWarning), 2u) << "a new burst, a new line";
  // The three dropped turns are those by 5, 4 and 3; the counter takes each of them, although the
  // trace shows two lines.
  EXPECT_EQ(CMsgMIEEncoderValueChanged::inputGate().getDrops().getDroppedCount() - droppedBefore, 3u);
  // The pool is shared by the whole process, so the held messages must go back or later tests
  // would find it short.
  for (CMsgMIEEncoderValueChanged* m : held) m->release();
}

TEST_F(EncoderMessages, TheMessageStreamsItsAttributesInOrderAndTheFactoryMakesIt) {
  CMsgMIEEncoderValueChanged message(2, -3, 96);
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, message);
  // Ends the test if the first tag is missing and prints the text, since the order checks below
  // need its position.
  ASSERT_NE(text.find("<EncoderCode>"), std::string::npos) << text;
  EXPECT_LT(text.find("<EncoderCode>"), text.find("<Delta>")) << text;
  EXPECT_LT(text.find("<Delta>"), text.find("<TicksPerRotation>")) << text;
  for (const auto form : {vyxtest::EStreamForm::eAttributeXml, vyxtest::EStreamForm::eByteStream}) {
    // A new message for each form, so a value left from the form before can't hide an attribute
    // that was not read. The three values differ, which would show swapped attributes, and -3
    // shows that the sign survives.
    CMsgMIEEncoderValueChanged back;
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, message), back), SERI::eStateOk);
    EXPECT_EQ(back.getEncoderCode(), 2);
    EXPECT_EQ(back.getDelta(), -3);
    EXPECT_EQ(back.getTicksPerRotation(), 96);
  }
  // The factory finds a class by name only after this registration.
  MIEI::registerMessages();
  vyxtest::expectFactoryMakes({"CMsgMIEEncoderValueChanged"});
}

}  // namespace
}  // namespace encoder_messages_test
