/*
 * Gives the stitch-length messages their stored form and hands each one to the handler of its own
 * receiver type. The range message is also recorded as its channel's last one on delivery.
 */
#include "regulator/asli/asl_messages.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace ASLI {

void CMsgASLSetStitchLength::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint32_t> length("StitchLength", &StitchLength);
  context.addSimple(length);
}

void CMsgASLSetStitchLength::dispatchTo(MSGI::IMsgReceiver& receiver) {
  // The cast is unchecked: it relies on the receiver having been built as this message's receiver
  // type, whose constructor binds it to this channel.
  static_cast<CMsgASLSetStitchLengthReceiver&>(receiver).onMessage(*this);
}

void CMsgASLFabricMovedTooFast::describe(SERI::ISerContext& /*context*/) {}

void CMsgASLFabricMovedTooFast::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgASLFabricMovedTooFastReceiver&>(receiver).onMessage(*this);
}

void CMsgASLRange::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint32_t> min("StitchLengthMin", &StitchLengthMin);
  context.addSimple(min);
  SERI::CSimpleAttribute<std::uint32_t> max("StitchLengthMax", &StitchLengthMax);
  context.addSimple(max);
  SERI::CSimpleAttribute<float> resolution("StitchLengthResolution", &StitchLengthResolution);
  context.addSimple(resolution);
}

void CMsgASLRange::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgASLRangeReceiver&>(receiver).onMessage(*this);
}

bool CMsgASLRange::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  // Recorded before delivery, so a handler that calls `getLastMessage` already finds this range
  // and not the previous one.
  MSGI::TLastMessage<CMsgASLRange>::remember(*this);
  return IMessage::deliverTo(receivers, receiver);
}

}  // namespace ASLI
