/*
 * Forwards simulated key events from the bus to the key-state sender, keeping no key state of its
 * own. Subscription is tied to the Listening state, so keys are announced between its entry and
 * the transition that unsubscribes.
 */
#include "machine/kics/key_input_control.h"

#include "core/msbi/msg.h"
#include "core/msbi/msg_types.h"

namespace KICS {

CKeyInputControl::CKeyInputControl(oxf::OMThread* thread) : CMsgBusClient(thread) {}

CKeyInputControl::~CKeyInputControl() = default;

void CKeyInputControl::enterListening() {
  subscribe(kBusPriority);
  enableMsgType(MSBI::eMsgSimKeyPressed, true);
  enableMsgType(MSBI::eMsgSimKeyReleased, true);
}

oxf::TakeEventStatus CKeyInputControl::onListening(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evKICSPrepareTerminate_id)) return transition(uninitialized_, [this] { unsubscribe(); });
  return CMsgBusClient::onListening(ev);
}

oxf::TakeEventStatus CKeyInputControl::onUninitialized(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evKICSTerminate_id)) return transition(terminated_);
  return oxf::eEventNotConsumed;
}

// A refused press is not tried again; the sender withholds its release by itself, so the answer
// can be ignored.
void CKeyInputControl::onMsgSimKeyPressed(MSBI::CMsgSimKeyPressed& msg) {
  (void)CMsgKICKeyStateChangedSender::send(static_cast<std::int32_t>(msg.getKeyCode()), true);
}

void CKeyInputControl::onMsgSimKeyReleased(MSBI::CMsgSimKeyReleased& msg) {
  (void)CMsgKICKeyStateChangedSender::send(static_cast<std::int32_t>(msg.getKeyCode()), false);
}

}  // namespace KICS
