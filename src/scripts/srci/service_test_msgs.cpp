#include "scripts/srci/service_test_msgs.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace SRCI {

void CMsgSRCTestCommand::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> command("Command", &Command);
  context.addSimple(command);
}

void CMsgSRCTestCommand::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgSRCTestCommandReceiver&>(receiver).onMessage(*this);
}

void CMsgSRCTestResponse::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> response("Response", &Response);
  context.addSimple(response);
}

void CMsgSRCTestResponse::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgSRCTestResponseReceiver&>(receiver).onMessage(*this);
}

void CMsgSRCTestUserConfirmed::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> confirmation("Confirmation", &Confirmation);
  context.addSimple(confirmation);
}

void CMsgSRCTestUserConfirmed::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgSRCTestUserConfirmedReceiver&>(receiver).onMessage(*this);
}

}  // namespace SRCI
