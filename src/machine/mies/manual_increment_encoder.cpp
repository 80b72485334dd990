/*
 * Turns the panel's knob messages from the bus into notices for one encoder code, and follows the
 * two termination events through the statechart.
 */
#include "machine/mies/manual_increment_encoder.h"

#include "core/msbi/msg.h"
#include "core/msbi/msg_types.h"

namespace MIES {

CManualIncrementEncoder::CManualIncrementEncoder(oxf::OMThread* thread, std::uint16_t encoderCode)
    : CMsgBusClient(thread), encoderCode_(encoderCode) {}

CManualIncrementEncoder::~CManualIncrementEncoder() = default;

void CManualIncrementEncoder::enterListening() {
  subscribe(kBusPriority);
  enableMsgType(MSBI::eMsgSimEncoderValueChanged, true);
}

oxf::TakeEventStatus CManualIncrementEncoder::onListening(oxf::OMEvent& ev) {
  // Unsubscribing travels with the transition as its action, which ties leaving the bus to this
  // way out of Listening. Any other event goes to the bus client's own handler.
  if (ev.isTypeOf(evMIESPrepareTerminate_id)) return transition(uninitialized_, [this] { unsubscribe(); });
  return CMsgBusClient::onListening(ev);
}

oxf::TakeEventStatus CManualIncrementEncoder::onUninitialized(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evMIESTerminate_id)) return transition(terminated_);
  return oxf::eEventNotConsumed;
}

// For a movement of code 2, encoder 1 returns at the comparison and encoder 2 sends it on. The
// send's result is ignored, so a movement refused by the input gate is not tried again.
void CManualIncrementEncoder::onMsgSimEncoderValueChanged(MSBI::CMsgSimEncoderValueChanged& msg) {
  if (msg.getEncoderCode() != encoderCode_) return;
  (void)CMsgMIEEncoderValueChangedSender::send(encoderCode_, msg.getChange(),
                                               MIEI::CMsgMIEEncoderValueChanged::kTicksPerRotation);
}

}  // namespace MIES
