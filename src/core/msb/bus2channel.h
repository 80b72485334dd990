// The bridge between the message bus and the service-test channels: a
// service-test command, response or confirmation sent on either side
// reaches the other side once.
//
// Bus to channel runs on the bus's thread inside the dispatch; channel to bus
// on the bridge's receiver thread (the thread that made the bus). Neither
// direction echoes: bus messages the bridge made carry it as their origin
// and are not sent back, and each receiver's own sender is the bridge's
// sender of that class, so the channel does not hand the bridge what it sent
// itself.
#pragma once

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_handler.h"
#include "core/msbi/msg_types.h"
#include "scripts/srci/service_test_msgs.h"

namespace MSB {

class CBus2Channel final : public MSBI::CMsgHandler,
                           public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver,
                           public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender,
                           public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver,
                           public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender,
                           public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
                           public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender {
 public:
  // Subscribes itself to the bus with priority 1.
  explicit CBus2Channel(MSBI::IMsgBus& bus);
  // Unsubscribes itself.
  ~CBus2Channel() override;

  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  const char* getHandlerName() const override { return "CBus2Channel"; }

  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override;
  void onMsgSrcResponse(MSBI::CMsgSrcResponse& msg) override;
  void onMsgPTUserConfirmed(MSBI::CMsgPTUserConfirmed& msg) override;

  void onMessage(SRCI::CMsgSRCTestCommand& message) override;
  void onMessage(SRCI::CMsgSRCTestResponse& message) override;
  void onMessage(SRCI::CMsgSRCTestUserConfirmed& message) override;

 private:
  MSBI::IMsgBus& bus_;
};

}  // namespace MSB
