// The common base of the communication channels, driven by a transport of
// the test's own: which operations it lets through in which state, and
// what its notifications tell the callback.
#include "io/iopi/communication_channel_abstract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/assertion_catcher.h"

namespace communication_channel_abstract_test {
namespace {

using Texts = std::vector<std::string>;

// Keeps the notifications as text in the order they arrive, so one comparison checks their order,
// their number and their lengths together.
class CChannelLog final : public IOPI::ICommunicationChannelCB {
 public:
  void onConnected() override { log.push_back("connected"); }
  void onDisconnected() override { log.push_back("disconnected"); }
  void onReceived(std::int32_t length) override { log.push_back("received " + std::to_string(length)); }
  void onSent(std::int32_t length) override { log.push_back("sent " + std::to_string(length)); }
  void onTransmissionError() override { log.push_back("error"); }
  Texts log;
};

// Notes what the base asks of its transport; the test plays the remote side
// through the notifications.
class CTestChannel final : public IOPI::CCommunicationChannelAbstract {
 public:
  using CCommunicationChannelAbstract::notifyConnected;
  using CCommunicationChannelAbstract::notifyDisconnected;
  using CCommunicationChannelAbstract::notifyReceived;
  using CCommunicationChannelAbstract::notifySent;
  using CCommunicationChannelAbstract::notifyTransmissionError;

  Texts transport;

 protected:
  void doClose() override { transport.push_back("close"); }
  void doOpen() override { transport.push_back("open"); }
  // Only notes the request and completes nothing. A transfer therefore stays pending until the
  // test itself calls notifyReceived, and doSend works the same way with notifySent.
  void doReceive(char*, std::int32_t length) override {
    transport.push_back("receive " + std::to_string(length));
  }
  void doSend(const char*, std::int32_t length) override {
    transport.push_back("send " + std::to_string(length));
  }
  // The false returned here does not reach the caller: the configuration test still expects
  // configure to return true.
  bool doConfigure(std::int32_t first, std::int32_t second) override {
    transport.push_back("configure " + std::to_string(first) + " " + std::to_string(second));
    return false;
  }
};

class CommunicationChannel : public ::testing::Test {
 protected:
  // Callback set, opened and connected.
  void connect() {
    // The ASSERT macros return from the function they stand in, which is why this helper has to
    // return void.
    ASSERT_TRUE(channel.setCallback(&callback));
    ASSERT_TRUE(channel.activate());
    channel.notifyConnected();
  }
  CTestChannel channel;
  CChannelLog callback;
};

TEST_F(CommunicationChannel, OpensOnlyWithACallbackAndKeepsTheFirstCallback) {
  EXPECT_FALSE(channel.activate());
  CChannelLog other;
  EXPECT_TRUE(channel.setCallback(&callback));
  // The second callback is refused and the first one stays in place, which the two logs show after
  // notifyConnected.
  EXPECT_FALSE(channel.setCallback(&other));
  EXPECT_TRUE(channel.activate());
  EXPECT_FALSE(channel.activate()) << "open already";
  channel.notifyConnected();
  EXPECT_EQ(callback.log, Texts{"connected"});
  EXPECT_TRUE(other.log.empty());
  // Only the callback that is set can be removed. Once it is gone the place is free again, even
  // though the channel is still open and connected.
  EXPECT_FALSE(channel.removeCallback(&other));
  EXPECT_TRUE(channel.removeCallback(&callback));
  EXPECT_TRUE(channel.setCallback(&other));
}

TEST_F(CommunicationChannel, TransfersNeedAConnectedOpenChannel) {
  char buffer[4];
  ASSERT_TRUE(channel.setCallback(&callback));
  EXPECT_FALSE(channel.receive(buffer, 4)) << "closed";
  ASSERT_TRUE(channel.activate());
  // Being open is not enough: activate only starts the opening, and transfers are let through once
  // the transport has reported the connection.
  EXPECT_FALSE(channel.send("ab", 2)) << "not connected";
  channel.notifyConnected();
  EXPECT_TRUE(channel.receive(buffer, 4));
  // The refused receive and send left no entry, so the base turned them away before asking the
  // transport.
  EXPECT_EQ(channel.transport, (Texts{"open", "receive 4"}));
}

TEST_F(CommunicationChannel, AnEmptyReceiveCompletesAtOnceWithoutABuffer) {
  connect();
  // A null buffer is allowed only because the length is 0; the misuse test shows that null with
  // length 3 is an assertion. The notification comes from inside this call, as the test never
  // calls notifyReceived.
  EXPECT_TRUE(channel.receive(nullptr, 0));
  EXPECT_EQ(callback.log, (Texts{"connected", "received 0"}));
  EXPECT_EQ(channel.transport, Texts{"open"}) << "the transport is not asked";
}

TEST_F(CommunicationChannel, OneTransferOfEachDirectionAtATime) {
  connect();
  char buffer[8];
  EXPECT_TRUE(channel.receive(buffer, 8));
  EXPECT_FALSE(channel.receive(buffer, 8));
  // The pending receive does not block a send, because each direction has its own pending state.
  EXPECT_TRUE(channel.send("abc", 3));
  EXPECT_FALSE(channel.send("abc", 3));
  channel.notifyReceived(8);
  channel.notifySent(3);
  // Accepted again because notifyReceived ended the first receive.
  EXPECT_TRUE(channel.receive(buffer, 8));
  EXPECT_EQ(callback.log, (Texts{"connected", "received 8", "sent 3"}));
}

TEST_F(CommunicationChannel, ADisconnectionClosesTheChannelAndForgetsItsTransfers) {
  connect();
  char buffer[2];
  // Left unfinished on purpose, so that the disconnection has a pending transfer to forget.
  ASSERT_TRUE(channel.receive(buffer, 2));
  channel.notifyDisconnected();
  EXPECT_FALSE(channel.isOpen());
  EXPECT_FALSE(channel.isConnected());
  EXPECT_FALSE(channel.deactivate()) << "closed already";
  EXPECT_TRUE(channel.activate());
  channel.notifyConnected();
  EXPECT_TRUE(channel.receive(buffer, 2)) << "nothing pending any more";
  // There is no "close" between the two openings: a disconnection reported by the transport
  // changes the state of the base without calling doClose. Only deactivate asks for that.
  EXPECT_EQ(channel.transport, (Texts{"open", "receive 2", "open", "receive 2"}));
  EXPECT_TRUE(channel.deactivate());
  EXPECT_EQ(channel.transport.back(), "close");
}

TEST_F(CommunicationChannel, ConfigurationReachesTheTransportOnlyWhileClosed) {
  EXPECT_TRUE(channel.configure(1, 2));
  connect();
  // Returns true although the open channel does not pass the values on, so the result does not
  // tell whether the transport was configured.
  EXPECT_TRUE(channel.configure(3, 4));
  EXPECT_EQ(channel.transport, (Texts{"configure 1 2", "open"}));
}

TEST_F(CommunicationChannel, MisuseIsAnImpossibleRequest) {
  const char* kSource = "iopi/defaultconfig/ccommunicationchannelabstract";
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { channel.setCallback(nullptr); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { channel.notifyConnected(); }), kSource) << "no callback";
  // The two failed calls above must leave no trace, since this helper needs a channel that is
  // closed and has no callback yet.
  connect();
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { channel.notifyConnected(); }), kSource) << "connected already";
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { channel.notifyReceived(1); }), kSource) << "nothing asked";
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { channel.receive(nullptr, 3); }), kSource);
  // An error is passed on even though no transfer has been accepted before it.
  channel.notifyTransmissionError();
  EXPECT_EQ(callback.log.back(), "error");
}

}  // namespace
}  // namespace communication_channel_abstract_test
