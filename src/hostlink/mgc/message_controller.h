// The message controller's two statecharts: a host program takes part in
// the machine's channel messaging over the host link.
//
// Port 6 (`CMessageSender`): the host injects a channel message of any
// registered class; each request is answered with the message's sequence
// number and class name, or -1 and an empty name when nothing was sent.
// Port 5 (`CMessageReceiver`): the host registers for (or leaves) a class by
// its name and then receives every message of that class; a registration is
// never answered.
//
// Every protocol message on both ports carries one text: a 16-bit length
// and that many bytes of the attribute XML form (serialization's
// xml_stream.h), written and read as an object's attributes without an
// element for the object itself; bytes after the first text are ignored.
//
//   injection request   <Message TYPE="Class"> its attributes </Message>
//   injection answer    <MessageId>, <MessageName>
//   registration        <Register> 1 or 0, <MessageName> "Class"
//   forwarded message   <Message TYPE="Class"> ... </Message>, <MessageId>
//
// The host's texts are input: a class that no package registered, a text
// the reader cannot read, an unreadable value are each refused with a trace
// line and never stop the process. A registration text read only in part
// acts on the values kept from the earlier ones. A text to forward that is
// longer than a length field can say is not sent (one line names the class
// and the size).
//
// Threads: both statecharts, the forwarding receivers and everything they
// do run on the controller's working thread. The port callbacks come on the
// host link's threads and only post events. Registrations live until they
// are left or the controller ends: link losses and failed sends do not touch
// them (a message delivered while the link is down fails at the port).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/msgi/msg_channel.h"
#include "hostlink/spdi/port_use.h"
#include "platform/oxf/om_reactive.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"

namespace MGC {

class CMessageSender final : public oxf::OMReactive,
                             public SPDI::IProtokollCB,
                             public SERI::IComplexType {
 public:
  class CSender;
  static constexpr std::uint8_t kPortNumber = 6;

  // Bound to the thread (assertion without one).
  explicit CMessageSender(oxf::OMThread* thread);
  ~CMessageSender() override;

  // Opens port 6; false without host link or when the number is taken.
  bool resolveRelations() { return port_.open(kPortNumber, this); }
  // Gives the port back (when the host link has not closed it already).
  void closePort() { port_.close(); }

  // Port 6's callbacks (the host link's threads).
  void onConnectionFailed() override;
  void onConnectionLost() override;
  void onReceived() override;
  void onSent() override;
  void onPortClosed() override { port_.forget(); }

  // Takes every request the port holds, in arrival order.
  void processPendingRequests();
  // One injection request: the answer text it is answered with.
  std::string processRequest(const std::string& text);

  const char* getClassName() const override { return "CMessageSender"; }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}
  // "Message": the message to inject, made by its class name.
  void describe(SERI::ISerContext& context) override;

 private:
  using TLeaf = SYM::TLeaf<CMessageSender>;
  oxf::TakeEventStatus onInitialized(oxf::OMEvent& ev);

  SPDI::CPortUse port_;
  // The message of the request being read; none between requests.
  SERI::IComplexType* message_ = nullptr;
  SPDI::CPortNotice received_;
  SPDI::CPortNotice sent_;
  SPDI::CPortNotice failed_;
  oxf::OMComponentState root_{*this, "CMessageSender"};
  TLeaf initialized_{*this, "initialized", root_, &CMessageSender::onInitialized};
};

// One injection: the sender on the message's channel, and the answer. A
// sender without a message (the request named none that could be made)
// answers -1 and an empty name; it has no channel to send on. Every
// injection has its own sender, which speaks for the controller
// (`identity`): what the host's messages hold, such as a limit's bound, is
// the controller's.
class CMessageSender::CSender final : public SERI::IComplexType {
 public:
  CSender() = default;
  CSender(MSGI::IMessage& message, const void* identity);
  ~CSender() override;

  // Sends the message on its channel (to every receiver, in priority order)
  // and keeps its sequence number and class name for the answer.
  void sendMessage(MSGI::IMessage& message);

  const char* getClassName() const override { return "CSender"; }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}
  // "MessageId", "MessageName", both mandatory.
  void describe(SERI::ISerContext& context) override;

  std::int32_t getMessageId() const noexcept { return messageId_; }
  const std::string& getMessageName() const noexcept { return messageName_; }

 private:
  class CChannelSender;
  std::unique_ptr<CChannelSender> sender_;
  std::int32_t messageId_ = -1;
  std::string messageName_;
};

class CMessageReceiver final : public oxf::OMReactive,
                               public SPDI::IProtokollCB,
                               public SERI::IComplexType {
 public:
  class CReceiver;
  static constexpr std::uint8_t kPortNumber = 5;

  // Bound to the thread (assertion without one).
  explicit CMessageReceiver(oxf::OMThread* thread);
  // Detaches and deletes the forwarding receivers (on the controller's
  // thread, or once it no longer runs).
  ~CMessageReceiver() override;

  // Opens port 5; false without host link or when the number is taken.
  bool resolveRelations() { return port_.open(kPortNumber, this); }
  // Gives the port back (when the host link has not closed it already).
  void closePort() { port_.close(); }

  // Port 5's callbacks (the host link's threads).
  void onConnectionFailed() override;
  void onConnectionLost() override;
  void onReceived() override;
  void onSent() override;
  void onPortClosed() override { port_.forget(); }

  // Takes every request the port holds, in arrival order.
  void processPendingRequests();
  // One registration text.
  void processRegistration(const std::string& text);
  // Writes the text as one message of port 5 (not when it is too long).
  void forwardText(const std::string& text, const char* className);

  // The forwarding receiver of the class, or none.
  CReceiver* findReceiver(const std::string& className);

  const char* getClassName() const override { return "CMessageReceiver"; }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}
  // "Register", "MessageName", both mandatory.
  void describe(SERI::ISerContext& context) override;

 private:
  using TLeaf = SYM::TLeaf<CMessageReceiver>;
  oxf::TakeEventStatus onInitialized(oxf::OMEvent& ev);

  SPDI::CPortUse port_;
  bool register_ = false;
  std::string messageName_;
  std::map<std::string, std::unique_ptr<CReceiver>> receivers_;
  SPDI::CPortNotice received_;
  SPDI::CPortNotice sent_;
  SPDI::CPortNotice failed_;
  oxf::OMComponentState root_{*this, "CMessageReceiver"};
  TLeaf initialized_{*this, "initialized", root_, &CMessageReceiver::onInitialized};
};

// Forwards every message of one class to the host; made on the controller's
// thread, so deliveries are posted to it.
class CMessageReceiver::CReceiver final : public MSGI::IMsgReceiver, public SERI::IComplexType {
 public:
  CReceiver(CMessageReceiver& owner, MSGI::IMsgChannel& channel, std::string className);

  void process(MSGI::IMessage& message) override { forwardMessage(message); }
  // The message and its sequence number as one text on port 5.
  void forwardMessage(MSGI::IMessage& message);
  // The text a message is forwarded as.
  std::string buildText(MSGI::IMessage& message);

  const char* getClassName() const override { return className_.c_str(); }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}
  // "Message" (the message being forwarded), "MessageId".
  void describe(SERI::ISerContext& context) override;

 private:
  CMessageReceiver& owner_;
  const std::string className_;
  MSGI::IMessage* message_ = nullptr;
  std::int32_t messageId_ = 0;
};

}  // namespace MGC
