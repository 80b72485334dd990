/*
 * Copies the state from messages for this LED and notifies on each.
 */
#include "ui/service/uicsim/sim_key_led.h"

namespace UICSim {

void CUISimModelKeyLED::onCMsgKICActivateLED(KICI::CMsgKICActivateLED& message) {
  if (message.getLEDID() != ledId_) return;
  on_ = message.getActivate();
  notifyChanged();
}

}  // namespace UICSim
