/*
 * Serializes the message-box and input messages and hands each to its typed handler. `describe`
 * binds an attribute name to the address of the message's own field and adds it to the context;
 * `dispatchTo` turns the general receiver into the message's nested receiver type and passes the
 * message on.
 */
#include "ui/framework/uici/msg_uic_message_box.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace UICI {

void CMsgUICMessageBoxShow::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> boxType("BoxType", &BoxType);
  context.addSimple(boxType);
  SERI::CSimpleAttribute<std::string> text("Text", &Text);
  context.addSimple(text);
}

void CMsgUICMessageBoxShow::dispatchTo(MSGI::IMsgReceiver& receiver) {
  // The cast is unchecked, so the receiver must really be of this nested type; its constructor
  // ties it to this message's channel, which keeps the pairing right.
  static_cast<CMsgUICMessageBoxShowReceiver&>(receiver).onCMsgUICMessageBoxShow(*this);
}

void CMsgUICMessageBoxClose::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> boxId("BoxId", &BoxId);
  context.addSimple(boxId);
}

void CMsgUICMessageBoxClose::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUICMessageBoxCloseReceiver&>(receiver).onCMsgUICMessageBoxClose(*this);
}

void CMsgUICMessageBoxResult::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> boxId("BoxId", &BoxId);
  context.addSimple(boxId);
  SERI::CSimpleAttribute<std::int32_t> result("Result", &Result);
  context.addSimple(result);
}

void CMsgUICMessageBoxResult::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUICMessageBoxResultReceiver&>(receiver).onCMsgUICMessageBoxResult(*this);
}

void CMsgUICInput::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> text("Text", &Text);
  context.addSimple(text);
}

void CMsgUICInput::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUICInputReceiver&>(receiver).onCMsgUICInput(*this);
}

}  // namespace UICI
