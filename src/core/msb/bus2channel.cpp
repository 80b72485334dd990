/*
 * Carries three kinds of service-test message between the bus and the channels. The `onMsg...`
 * handlers take the payload out of a dispatched bus message and send it on the channel; the
 * `onMessage` overloads wrap a channel payload in a new bus message. The origin set by the second
 * group is what the first group tests, which keeps a message from circling.
 */
#include "core/msb/bus2channel.h"

#include "core/msbi/msg_bus.h"

namespace MSB {

using SRCI::CMsgSRCTestCommand;
using SRCI::CMsgSRCTestResponse;
using SRCI::CMsgSRCTestUserConfirmed;

CBus2Channel::CBus2Channel(MSBI::IMsgBus& bus) : bus_(bus) {
  CMsgSRCTestCommand::CMsgSRCTestCommandReceiver::setOwnSender(
      static_cast<CMsgSRCTestCommand::CMsgSRCTestCommandSender*>(this));
  CMsgSRCTestResponse::CMsgSRCTestResponseReceiver::setOwnSender(
      static_cast<CMsgSRCTestResponse::CMsgSRCTestResponseSender*>(this));
  CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver::setOwnSender(
      static_cast<CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender*>(this));
  enableMsgType(MSBI::eMsgSrcCommand, true);
  enableMsgType(MSBI::eMsgSrcResponse, true);
  enableMsgType(MSBI::eMsgPTUserConfirmed, true);
  // Subscribing comes last: from here on the bus can dispatch to the bridge, so its senders and
  // enabled types must already be set.
  bus_.subscribeMsgHandler(this, 1);
}

CBus2Channel::~CBus2Channel() { bus_.unsubscribeMsgHandler(this); }

void CBus2Channel::onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) {
  if (msg.getOrigin() == this) return;
  CMsgSRCTestCommand::CMsgSRCTestCommandSender::send(msg.getCommand());
}

void CBus2Channel::onMsgSrcResponse(MSBI::CMsgSrcResponse& msg) {
  if (msg.getOrigin() == this) return;
  CMsgSRCTestResponse::CMsgSRCTestResponseSender::send(msg.getResponse());
}

void CBus2Channel::onMsgPTUserConfirmed(MSBI::CMsgPTUserConfirmed& msg) {
  if (msg.getOrigin() == this) return;
  CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender::send(msg.getConfirmation());
}

void CBus2Channel::onMessage(CMsgSRCTestCommand& message) {
  auto* msg = new MSBI::CMsgSrcCommand(message.Command);
  // The origin must be set before `send`, since the bus's thread may dispatch the message at once.
  // After `send` the pointer is not used again, as the message may already be gone.
  msg->setOrigin(this);
  bus_.send(msg);
}

void CBus2Channel::onMessage(CMsgSRCTestResponse& message) {
  auto* msg = new MSBI::CMsgSrcResponse(message.Response);
  msg->setOrigin(this);
  bus_.send(msg);
}

void CBus2Channel::onMessage(CMsgSRCTestUserConfirmed& message) {
  auto* msg = new MSBI::CMsgPTUserConfirmed(message.Confirmation);
  msg->setOrigin(this);
  bus_.send(msg);
}

}  // namespace MSB
