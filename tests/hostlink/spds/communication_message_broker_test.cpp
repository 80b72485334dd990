// The port bridge: messages of its port become CMsgSPDReceive messages, the
// host played by the host double.
#include "hostlink/spds/communication_message_broker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "support/host_double.h"

namespace communication_message_broker_test {
namespace {

using Bridge = SPDS::CCommunicationMessageBroker::CCommunicationMessage;

// Puts a bridge on port 9 of the host double, feeds it texts as the host would, and collects the
// CMsgSPDReceive messages that come out. A text goes from hostSends through the double's port to
// the bridge, whose message reaches CReceived. SetUp starts delivery and makes the receiver, but
// the tests make the bridge themselves, so one can take the host away first.
class CReceived final : public SPDI::CMsgSPDReceive::CMsgSPDReceiveReceiver {
 public:
  void onMessage(SPDI::CMsgSPDReceive& message) override {
    channels.push_back(message.getChannelNumber());
    values.push_back(message.getValue());
  }
  std::vector<std::int32_t> channels;
  std::vector<PARI::TVariantPtr> values;
};

std::string longText(std::int32_t value) {
  // VARIANT_TYPE 2 is read back as a long: longText(5) gives a value whose getLong is 5.
  return "<OBJECT><Message v=\"VARIANT\"><VARIANT_TYPE>2</VARIANT_TYPE><VARIANT_VALUE>" +
         std::to_string(value) + "</VARIANT_VALUE></Message></OBJECT>";
}

class PortBridge : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    runner_ = &thread("TEST", 15);
    MSGI::startMessageDelivery();
    receiver_ = makeOn<CReceived>(*runner_);
  }
  void TearDown() override {
    runner_->run([this] {
      // The bridge goes before host_, whose port it holds, and on the runner's thread, where it
      // was made.
      bridge_.reset();
      receiver_.reset();
    });
    host_.reset();
    lines_.reset();
    ChannelRuntime::TearDown();
  }
  void makeBridge() {
    runner_->run([this] { bridge_ = std::make_unique<Bridge>(9, 3); });
  }
  // The host sends on port 9; the callback runs on the test's thread, as
  // the host link's own thread would call it.
  void hostSends(const std::string& text) {
    // Call this only while a bridge has port 9 open, since port(9) is null once the bridge is
    // gone.
    runner_->run([&] { host_->port(9)->receive(text); });
  }

  std::unique_ptr<vyxtest::CLineCapture> lines_;
  std::unique_ptr<vyxtest::CHostDouble> host_ = std::make_unique<vyxtest::CHostDouble>();
  vyxtest::CRunner* runner_ = nullptr;
  std::unique_ptr<CReceived> receiver_;
  std::unique_ptr<Bridge> bridge_;
};

TEST_F(PortBridge, EachMessageOfThePortBecomesOneMessageWithAValueOfItsOwn) {
  makeBridge();
  ASSERT_TRUE(bridge_->isOpen());
  EXPECT_EQ(bridge_->getSecond(), 3);
  hostSends(longText(5));
  hostSends(longText(6));
  ASSERT_EQ(receiver_->values.size(), 2u);
  EXPECT_EQ(receiver_->channels, (std::vector<std::int32_t>{9, 9}));
  EXPECT_EQ(receiver_->values[0]->getLong(), 5);
  EXPECT_EQ(receiver_->values[1]->getLong(), 6);
  EXPECT_NE(receiver_->values[0].get(), receiver_->values[1].get());
}

TEST_F(PortBridge, AMessageWithoutAReadableValueIsNotBridged) {
  makeBridge();
  for (const std::string& text : {std::string("<OBJECT><Other>1</Other></OBJECT>"), std::string("<<<"), std::string()}) {
    hostSends(text);
  }
  // A good text after the three others shows that the port still works: one value in all means
  // those three gave none.
  hostSends(longText(1));
  EXPECT_EQ(receiver_->values.size(), 1u);
  EXPECT_TRUE(lines_->has("Port 9: a message without a readable value is not bridged"));
}

TEST_F(PortBridge, ItsPortGoesWithItAndWithoutAHostLinkItOpensNone) {
  makeBridge();
  runner_->run([this] { bridge_.reset(); });
  EXPECT_EQ(host_->port(9), nullptr);
  // With the double gone, a new bridge finds no host link; it is still built, but reports itself
  // as not open.
  host_.reset();
  makeBridge();
  EXPECT_FALSE(bridge_->isOpen());
}

}  // namespace
}  // namespace communication_message_broker_test
