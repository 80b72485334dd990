#include "machine/kici/msg_kic_activate_led.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace KICI {

void CMsgKICActivateLED::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> ledId("LEDID", &LEDID);
  context.addSimple(ledId);
  SERI::CSimpleAttribute<bool> activate("Activate", &Activate);
  context.addSimple(activate);
}

void CMsgKICActivateLED::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgKICActivateLEDReceiver&>(receiver).onCMsgKICActivateLED(*this);
}

}  // namespace KICI
