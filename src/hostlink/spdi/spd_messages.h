// Channel messages that carry one value together with a port number of the
// host link: `CMsgSPDSend` (a value for a port) and `CMsgSPDReceive` (a
// value that came in on a port). Both have the attributes "Channel" (the
// port number, mandatory) and "Message" (the value, a `CVariant`; a text may
// leave it out).
//
// A message holds one reference to its value from the moment it has one
// and drops it when it goes; a sender hands over a copy of the value it is
// given, so the caller may change or drop its own at once.
//
// Nothing in the machine sends `CMsgSPDSend` to the host or makes a port
// bridge (communication_message_broker.h) yet: the classes are there for
// scripts and for a later user of a port.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"
#include "parameters/pari/variant.h"

namespace SPDI {

// What both classes carry.
template <class T, MMU::CPoolName Name>
class TSpdPortMessage : public MSGI::TMessage<T, Name> {
 public:
  TSpdPortMessage() = default;
  // A copy of the value (none: the message carries none).
  TSpdPortMessage(std::int32_t channel, const PARI::CVariant* value)
      : channel_(channel), value_(value != nullptr ? value->clone() : nullptr) {}

  // "Channel" (mandatory), then "Message".
  void describe(SERI::ISerContext& context) override;

  std::int32_t getChannelNumber() const noexcept { return channel_; }
  const PARI::TVariantPtr& getValue() const noexcept { return value_; }

 private:
  std::int32_t channel_ = 0;
  PARI::TVariantPtr value_;
};

class CMsgSPDSend final : public TSpdPortMessage<CMsgSPDSend, "CMsgSPDSend"> {
 public:
  using TSpdPortMessage::TSpdPortMessage;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgSPDSendSender : public MSGI::IMsgSender {
   public:
    CMsgSPDSendSender() : IMsgSender(&channel()) {}
    // A message from the pool with a copy of the value; answers its
    // sequence number.
    std::uint32_t send(std::int32_t port, const PARI::CVariant* value) {
      return IMsgSender::send(new CMsgSPDSend(port, value));
    }
    using IMsgSender::send;
  };

  class CMsgSPDSendReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgSPDSendReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgSPDSend& message) = 0;
  };
};

class CMsgSPDReceive final : public TSpdPortMessage<CMsgSPDReceive, "CMsgSPDReceive"> {
 public:
  using TSpdPortMessage::TSpdPortMessage;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgSPDReceiveSender : public MSGI::IMsgSender {
   public:
    CMsgSPDReceiveSender() : IMsgSender(&channel()) {}
    // A message from the pool with a copy of the value; answers its
    // sequence number.
    std::uint32_t send(std::int32_t port, const PARI::CVariant* value) {
      return IMsgSender::send(new CMsgSPDReceive(port, value));
    }
    using IMsgSender::send;
  };

  class CMsgSPDReceiveReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgSPDReceiveReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgSPDReceive& message) = 0;
  };
};

// Both creators in the message factory.
void registerMessages();

}  // namespace SPDI
