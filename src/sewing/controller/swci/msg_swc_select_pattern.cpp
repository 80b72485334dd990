/*
 * Describes the pattern number for serialization and hands the message to its typed receiver.
 */
#include "sewing/controller/swci/msg_swc_select_pattern.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace SWCI {

void CMsgSWCSelectPattern::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> nr("Nr", &Nr);
  context.addSimple(nr);
}

void CMsgSWCSelectPattern::dispatchTo(MSGI::IMsgReceiver& receiver) {
  // The cast is unchecked: the receiver must really be a CMsgSWCSelectPatternReceiver.
  static_cast<CMsgSWCSelectPatternReceiver&>(receiver).onMessage(*this);
}

void registerMsgSWCSelectPattern() { CMsgSWCSelectPattern::registerCreator(); }

}  // namespace SWCI
