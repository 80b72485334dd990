// The control's state message: its stream form and the values of the last
// one delivered.
#include <gtest/gtest.h>

#include <memory>

#include "core/msgi/channel_fixture.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "support/stream_forms.h"

namespace usc_state_msg_test {
namespace {

using oxf::VirtualClock;

// Checks the state message as it is delivered and as it is streamed. Its last values are static
// and outlive a test, so they are reset on both sides of each one.
class UscStateMessage : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // Comes before delivery starts, so no message can arrive between the two and be wiped out.
    USCI::detail::resetLastState();
    MSGI::startMessageDelivery();
  }
  void TearDown() override {
    USCI::detail::resetLastState();
    ChannelRuntime::TearDown();
  }
};

TEST_F(UscStateMessage, BeforeAnyMessageTheLastValuesAreFalse) {
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted());
  EXPECT_FALSE(USCI::CMsgUSCState::getLastSoftStop());
}

TEST_F(UscStateMessage, TheLastValuesFollowEachDeliveryEvenWithoutAReceiver) {
  vyxtest::CRunner& sender = thread("SENDER", 12);
  auto out = makeOn<USCI::CMsgUSCState::CMsgUSCStateSender>(sender);
  ASSERT_EQ(USCI::CMsgUSCState::getReceiverCount(), 0U);
  struct SCase {
    bool started;
    bool softStop;
  };
  // The rounds change one value or both, so a value that sticks or is taken for the other shows
  // up.
  for (const SCase c : {SCase{true, false}, SCase{false, true}, SCase{false, false}, SCase{true, false}}) {
    sender.run([&] { (void)out->send(c.started, c.softStop); });
    EXPECT_EQ(USCI::CMsgUSCState::getLastStarted(), c.started);
    EXPECT_EQ(USCI::CMsgUSCState::getLastSoftStop(), c.softStop);
  }
  // The sender goes on the thread that made it, before the fixture ends.
  sender.run([&] { out.reset(); });
}

TEST_F(UscStateMessage, StreamsStartedThenSoftStop) {
  // The two values differ, so a reader that swapped them would be noticed below.
  USCI::CMsgUSCState message(true, false);
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, message);
  const std::size_t started = text.find("<Started>");
  const std::size_t soft = text.find("<SoftStop>");
  ASSERT_NE(started, std::string::npos) << text;
  ASSERT_NE(soft, std::string::npos) << text;
  // The order of the elements is part of the form, not just their presence.
  EXPECT_LT(started, soft);
  USCI::CMsgUSCState read;
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, read), SERI::eStateOk);
  EXPECT_TRUE(read.isStarted());
  EXPECT_FALSE(read.isSoftStop());
}

}  // namespace
}  // namespace usc_state_msg_test
