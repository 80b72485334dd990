/*
 * Describes the message's attributes, casts receivers to their typed class for dispatch and, on
 * delivery, raises an exception before passing the message on.
 */
#include "system/exmi/exmi_messages.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/exmi/exm_mgr.h"

namespace EXMI {

void CMsgEXMThrowException::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> id("ID", &ID);
  context.addSimple(id);
  SERI::CSimpleAttribute<std::int32_t> severity("Severity", &Severity);
  context.addSimple(severity);
  SERI::CSimpleAttribute<std::string> info("Info", &Info);
  context.addSimple(info);
}

void CMsgEXMThrowException::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgEXMThrowExceptionReceiver&>(receiver).onMessage(*this);
}

bool CMsgEXMThrowException::deliverTo(MSGI::IMsgReceiverList& receivers,
                                      MSGI::IMsgReceiver* receiver) {
  if (IExmMGR* manager = IExmMGR::instance()) {
    IException* exception = new CVYX_Info(ID, Severity, Info);
    // This reference keeps the exception alive until handleException has returned, whether or not
    // the manager takes one of its own; release gives it up.
    exception->addRef();
    manager->handleException(exception);
    exception->release();
  }
  return IMessage::deliverTo(receivers, receiver);
}

}  // namespace EXMI
