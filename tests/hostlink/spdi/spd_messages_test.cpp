// The port-tagged value messages: what a text makes of them, what a sender
// hands over, and the reference each holds on its value.
#include "hostlink/spdi/spd_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_factory.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/xmlenv_stream.h"

namespace spd_messages_test {
namespace {

using SPDI::CMsgSPDReceive;
using SPDI::CMsgSPDSend;

// Reads CMsgSPDSend and CMsgSPDReceive from XML text and sends one CMsgSPDReceive to a receiver on
// a runner's thread, checking channel numbers and who holds the value. The suite's set-up
// registers the message types once, ahead of the tests that ask the factory for them by name.
// readByName makes and fills a message; the calling test then takes a reference and gives it back.
class SpdMessages : public vyxtest::ChannelRuntime {
 protected:
  static void SetUpTestSuite() { SPDI::registerMessages(); }
};

// A message made by its class name and read from a script's text.
MSGI::IMessage* readByName(const std::string& className, const std::string& members) {
  // No reference is taken here, so the caller calls addRef before use and release at its end.
  MSGI::IMessage* message = MSGI::IMsgFactory::notPooledInstance().create(className);
  const std::string text = "<OBJECT><" + className + " ID=\"0\">" + members + "</" + className + "></OBJECT>";
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  streamer.doReadObject(*message);
  // An ASSERT_ macro returns void and would not compile in a function with a result, so a failed
  // read is noted and the message still goes back to the caller.
  EXPECT_EQ(streamer.getState(), SERI::eStateOk) << text;
  return message;
}

TEST_F(SpdMessages, AMessageMadeByNameKeepsWhatItWasReadWithAndReleasesItsValue) {
  for (const char* className : {"CMsgSPDSend", "CMsgSPDReceive"}) {
    MSGI::IMessage* message = readByName(
        className,
        "<Channel>7</Channel><Message v=\"VARIANT\"><VARIANT_TYPE>2</VARIANT_TYPE><VARIANT_VALUE>42</VARIANT_VALUE></Message>");
    message->addRef();
    PARI::TVariantPtr value = std::string(className) == "CMsgSPDSend"
                                  ? static_cast<CMsgSPDSend*>(message)->getValue()
                                  : static_cast<CMsgSPDReceive*>(message)->getValue();
    const std::int32_t channel = std::string(className) == "CMsgSPDSend"
                                     ? static_cast<CMsgSPDSend*>(message)->getChannelNumber()
                                     : static_cast<CMsgSPDReceive*>(message)->getChannelNumber();
    EXPECT_EQ(channel, 7) << className;
    ASSERT_FALSE(value.isNull()) << className;
    EXPECT_TRUE(value->isLong());
    EXPECT_EQ(value->getLong(), 42);
    EXPECT_EQ(value->getRefCount(), 2) << "the message's and the test's";
    // This gives back the message's last reference: it goes and lets go of its value, taking the
    // count from 2 to 1, while the test's pointer keeps the value readable.
    message->release();
    EXPECT_EQ(value->getRefCount(), 1) << className;
  }
}

TEST_F(SpdMessages, WithoutAValueAMessageCarriesNone) {
  MSGI::IMessage* message = readByName("CMsgSPDSend", "<Channel>3</Channel>");
  message->addRef();
  EXPECT_TRUE(static_cast<CMsgSPDSend*>(message)->getValue().isNull());
  message->release();
}

class CReceived final : public CMsgSPDReceive::CMsgSPDReceiveReceiver {
 public:
  void onMessage(CMsgSPDReceive& message) override {
    channels.push_back(message.getChannelNumber());
    // The pointer kept here holds the value past this call, for the test to look at later.
    values.push_back(message.getValue());
  }
  std::vector<std::int32_t> channels;
  std::vector<PARI::TVariantPtr> values;
};

TEST_F(SpdMessages, ASenderHandsOverACopyOfTheValue) {
  vyxtest::CRunner& runner = thread("TEST", 15);
  MSGI::startMessageDelivery();
  auto receiver = makeOn<CReceived>(runner);
  auto sender = makeOn<CMsgSPDReceive::CMsgSPDReceiveSender>(runner);
  PARI::TVariantPtr original(new PARI::CVariant(std::string("blue")));
  runner.run([&] { sender->send(4, original.get()); });
  ASSERT_EQ(receiver->values.size(), 1u);
  EXPECT_EQ(receiver->channels[0], 4);
  // Another address with the same text, "blue", shows a copy rather than a shared value.
  EXPECT_NE(receiver->values[0].get(), original.get());
  EXPECT_EQ(receiver->values[0]->getString(), "blue");
  // Both were made on the runner's thread and are destroyed there too.
  runner.run([&] {
    receiver.reset();
    sender.reset();
  });
}

}  // namespace
}  // namespace spd_messages_test
