/*
 * Switches lamps by message and keeps the last request delivered for each LED. The sender fills a
 * new message and hands it to the channel; delivery writes the state into a table keyed by LED
 * number, then offers the message to the receivers. Queries read the same table, so a request that
 * is sent but still waiting does not show yet.
 */
#include "machine/kici/msg_kic_activate_led.h"

#include <unordered_map>

#include "serialization/bti/mutex.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace KICI {
namespace {

// Guarded by the channel's lock.
std::unordered_map<std::int32_t, bool>& lastLEDStates() {
  static std::unordered_map<std::int32_t, bool> states;
  return states;
}

}  // namespace

void CMsgKICActivateLED::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> ledId("LEDID", &LEDID);
  context.addSimple(ledId);
  SERI::CSimpleAttribute<bool> activate("Activate", &Activate);
  context.addSimple(activate);
}

void CMsgKICActivateLED::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgKICActivateLEDReceiver&>(receiver).onCMsgKICActivateLED(*this);
}

bool CMsgKICActivateLED::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  lastLEDStates()[LEDID] = Activate;
  return IMessage::deliverTo(receivers, receiver);
}

bool CMsgKICActivateLED::getLastLEDState(std::int32_t ledId) {
  BTI::CMutexGuard guard(channel().getLock());
  const auto found = lastLEDStates().find(ledId);
  // Looks up with find, because operator[] would enter an off state for an LED nobody has
  // reported.
  return found != lastLEDStates().end() && found->second;
}

std::uint32_t CMsgKICActivateLED::CMsgKICActivateLEDSender::send(std::int32_t ledId, bool activate) {
  auto* message = static_cast<CMsgKICActivateLED*>(createMessage(false));
  message->LEDID = ledId;
  message->Activate = activate;
  return IMsgSender::send(message);
}

void buildLEDTable() { (void)lastLEDStates(); }

namespace detail {
void forgetLastLEDStates() {
  BTI::CMutexGuard guard(CMsgKICActivateLED::channel().getLock());
  lastLEDStates().clear();
}
}  // namespace detail

}  // namespace KICI
