/*
 * Describes the two port messages for serialization, routes each to its typed receiver and
 * registers their creators for the factory.
 */
#include "hostlink/spdi/spd_messages.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace SPDI {

template <class T, MMU::CPoolName Name>
void TSpdPortMessage<T, Name>::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> channel("Channel", &channel_);
  context.addSimple(channel);
  PARI::describeVariantSlot(context, "Message", value_);
}

// `describe` is defined here and not in the header, so both classes need their instance made here.
template class TSpdPortMessage<CMsgSPDSend, "CMsgSPDSend">;
template class TSpdPortMessage<CMsgSPDReceive, "CMsgSPDReceive">;

// The cast is unchecked: the receiver must be a `CMsgSPDSendReceiver`.
void CMsgSPDSend::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgSPDSendReceiver&>(receiver).onMessage(*this);
}

void CMsgSPDReceive::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgSPDReceiveReceiver&>(receiver).onMessage(*this);
}

void registerMessages() {
  CMsgSPDSend::registerCreator();
  CMsgSPDReceive::registerCreator();
}

}  // namespace SPDI
