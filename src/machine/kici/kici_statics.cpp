#include "machine/kici/kici_statics.h"

#include "machine/kici/msg_kic_activate_led.h"
#include "machine/kici/msg_kic_key_state_changed.h"

namespace KICI {

void buildStatics() {
  CMsgKICKeyStateChanged::buildPoolAndChannel();
  (void)CMsgKICActivateLED::channel();
  buildKeyTables();
  buildLEDTable();
}

void registerMessages() {
  CMsgKICKeyStateChanged::registerCreator();
  // LED messages never come from a pool, also when the factory is asked for
  // a pooled one.
  MSGI::IMsgFactory::instance().registerCreator(CMsgKICActivateLED::kClassName, [](bool) {
    return CMsgKICActivateLED::createMessage(false);
  });
}

}  // namespace KICI
