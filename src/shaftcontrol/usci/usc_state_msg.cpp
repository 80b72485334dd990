/*
 * Remembers the two flags of the last delivered message so that they can be polled. A delivery
 * overwrites one process-wide record and then hands the message on, while the static getters read
 * that record under the channel's lock. deliverTo takes no lock itself and relies on being called
 * with it held.
 */
#include "shaftcontrol/usci/usc_state_msg.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace USCI {
namespace {

struct SLastState {
  bool started = false;
  bool softStop = false;
};

// Guarded by the channel's lock.
SLastState& lastState() {
  static SLastState last;
  return last;
}

void describeBool(SERI::ISerContext& context, const char* name, bool& member) {
  SERI::CSimpleAttribute<bool> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

void CMsgUSCState::describe(SERI::ISerContext& context) {
  describeBool(context, "Started", Started);
  describeBool(context, "SoftStop", SoftStop);
}

void CMsgUSCState::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUSCStateReceiver&>(receiver).onCMsgUSCState(*this);
}

bool CMsgUSCState::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  lastState() = {Started, SoftStop};
  return IMessage::deliverTo(receivers, receiver);
}

bool CMsgUSCState::getLastStarted() {
  BTI::CMutexGuard guard(channel().getLock());
  return lastState().started;
}

// Locks separately from getLastStarted, so a delivery between the two calls can pair flags of
// different messages.
bool CMsgUSCState::getLastSoftStop() {
  BTI::CMutexGuard guard(channel().getLock());
  return lastState().softStop;
}

namespace detail {

void resetLastState() {
  BTI::CMutexGuard guard(CMsgUSCState::channel().getLock());
  lastState() = {};
}

}  // namespace detail

}  // namespace USCI
