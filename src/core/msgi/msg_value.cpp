/*
 * Binds the message's two members to named attributes by address and routes it to its typed
 * callback.
 */
#include "core/msgi/msg_value.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace MSGI {

void CMsgValue::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> name("Name", &Name);
  context.addSimple(name);
  SERI::CSimpleAttribute<double> value("Value", &Value);
  context.addSimple(value);
}

// The cast is unchecked: the receiver must be a CMsgValueReceiver.
void CMsgValue::dispatchTo(IMsgReceiver& receiver) {
  static_cast<CMsgValueReceiver&>(receiver).onMessage(*this);
}

}  // namespace MSGI
