/*
 * Serializes the script output message in a fixed attribute order and hands it to a receiver
 * through an unchecked cast, so the receiver must be a CMsgCMDOutputReceiver.
 */
#include "scripts/cmdi/cmd_output.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace CMDI {

void CMsgCMDOutput::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> sessionId("SessionId", &SessionId);
  context.addSimple(sessionId);
  SERI::CSimpleAttribute<std::string> text("Text", &Text);
  context.addSimple(text);
}

void CMsgCMDOutput::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCMDOutputReceiver&>(receiver).onMessage(*this);
}

}  // namespace CMDI
