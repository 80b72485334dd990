#include "axes/nbci/nbc_messages.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace NBCI {

void CMsgNBCSetNeedleBarClutch::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> command("Command", &Command);
  context.addSimple(command);
}

void CMsgNBCSetNeedleBarClutch::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgNBCSetNeedleBarClutchReceiver&>(receiver).onMessage(*this);
}

void CMsgNBCEnableDeclutch::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> enabled("NBCDeclutchIsEnabled", &NBCDeclutchIsEnabled);
  context.addSimple(enabled);
}

void CMsgNBCEnableDeclutch::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgNBCEnableDeclutchReceiver&>(receiver).onMessage(*this);
}

void CMsgNBCStateChanged::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> clutched("NeedleBarClutchStateClutched", &NeedleBarClutchStateClutched);
  context.addSimple(clutched);
}

void CMsgNBCStateChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgNBCStateChangedReceiver&>(receiver).onMessage(*this);
}

bool CMsgNBCStateChanged::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  MSGI::TLastMessage<CMsgNBCStateChanged>::remember(*this);
  return IMessage::deliverTo(receivers, receiver);
}

}  // namespace NBCI
