#include "machine/kici/msg_kic_key_state_changed.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace KICI {

void CMsgKICKeyStateChanged::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> keyCode("KeyCode", &KeyCode);
  context.addSimple(keyCode);
  SERI::CSimpleAttribute<bool> keyPressed("KeyPressed", &KeyPressed);
  context.addSimple(keyPressed);
}

void CMsgKICKeyStateChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgKICKeyStateChangedReceiver&>(receiver).onCMsgKICKeyStateChanged(*this);
}

std::uint32_t CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender::send(std::int32_t keyCode, bool keyPressed,
                                                                        MSGI::IMsgReceiver* receiver) {
  if (CMsgKICKeyStateChanged::getPool().getFreeCount() < kMinFree) return 0;
  return IMsgSender::send(new CMsgKICKeyStateChanged(keyCode, keyPressed), receiver);
}

}  // namespace KICI
