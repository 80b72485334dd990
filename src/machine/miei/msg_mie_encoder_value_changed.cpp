/*
 * Routes knob movements by encoder code through one table of receiver lists. The sender asks the
 * input gate before it makes a message, and delivery then picks the list by the message's own
 * code. Receivers enter that table by registerEncoderCode and leave it the same way or by being
 * destroyed.
 */
#include "machine/miei/msg_mie_encoder_value_changed.h"

#include "core/msgi/keyed_receivers.h"
#include "core/msgi/msg_family.h"

namespace MIEI {
namespace {

using CReceiver = CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver;

// Constructed on the first call; buildEncoderReceiverTable makes that call at start-up, so it is
// not left to the first subscription or delivery.
MSGI::TKeyedReceiverLists<std::int32_t>& encoderReceivers() {
  static MSGI::TKeyedReceiverLists<std::int32_t> receivers(CMsgMIEEncoderValueChanged::channel());
  return receivers;
}

}  // namespace

void CMsgMIEEncoderValueChanged::describe(SERI::ISerContext& context) {
  MSGI::describeSimple(context, "EncoderCode", EncoderCode);
  MSGI::describeSimple(context, "Delta", Delta);
  MSGI::describeSimple(context, "TicksPerRotation", TicksPerRotation);
}

void CMsgMIEEncoderValueChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CReceiver&>(receiver).onCMsgMIEEncoderValueChanged(*this);
}

bool CMsgMIEEncoderValueChanged::deliverTo(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* receiver) {
  return encoderReceivers().deliver(EncoderCode, *this, receiver);
}

std::size_t CMsgMIEEncoderValueChanged::getEncoderReceiverCount(std::int32_t encoderCode) {
  return encoderReceivers().count(encoderCode);
}

std::uint32_t CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender::send(std::int32_t encoderCode,
                                                                                std::int32_t delta,
                                                                                std::int32_t ticksPerRotation) {
  // Asked before the allocation, so a refused movement takes no message from the pool. With 6 of
  // the 16 free the movement goes out; with 5 free the caller gets 0.
  if (!inputGate().admit()) return 0;
  return IMsgSender::send(new CMsgMIEEncoderValueChanged(encoderCode, delta, ticksPerRotation));
}

MSGI::CInputGate& CMsgMIEEncoderValueChanged::inputGate() {
  static MSGI::CInputGate gate("knob steps", getPool());
  return gate;
}

// Runs before the base class destructor, so no list still points to this receiver once it is gone,
// even if codes were left subscribed.
CReceiver::~CMsgMIEEncoderValueChangedReceiver() { encoderReceivers().removeEverywhere(this); }

void CReceiver::registerEncoderCode(std::int32_t encoderCode, bool subscribe) {
  if (subscribe) {
    encoderReceivers().add(encoderCode, this);
  } else {
    encoderReceivers().removeDroppingEmpty(encoderCode, this);
  }
}

void buildEncoderReceiverTable() { (void)encoderReceivers(); }

}  // namespace MIEI
