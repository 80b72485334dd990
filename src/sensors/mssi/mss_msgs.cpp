/*
 * Gives the messages their stored attributes, routes each to its typed receiver callback and
 * remembers the last request. Delivery of a request first updates the remembered pair and then
 * reaches the receivers, while the static getters read it from outside the delivery.
 */
#include "sensors/mssi/mss_msgs.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace MSSI {
namespace {

// The last request delivered, guarded by the request channel's lock.
std::int32_t gLastState = 0;
std::uint32_t gLastValue = 0;

template <class T>
void describeValue(SERI::ISerContext& context, const char* name, T& member) {
  SERI::CSimpleAttribute<T> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

void CMsgMSSSet::describe(SERI::ISerContext& context) {
  describeValue(context, "State", State);
  describeValue(context, "Value", Value);
}

void CMsgMSSSet::dispatchTo(MSGI::IMsgReceiver& receiver) {
  // The unchecked cast relies on the channel holding only receivers of this message's type; the
  // receiver base class registers itself with this very channel.
  static_cast<CMsgMSSSetReceiver&>(receiver).onCMsgMSSSet(*this);
}

bool CMsgMSSSet::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  // Stored before delivery, so a receiver that asks for the last request during its callback gets
  // the one being delivered.
  gLastState = State;
  gLastValue = Value;
  return IMessage::deliverTo(receivers, receiver);
}

std::int32_t CMsgMSSSet::getLastState() {
  BTI::CMutexGuard guard(channel().getLock());
  return gLastState;
}

std::uint32_t CMsgMSSSet::getLastValue() {
  BTI::CMutexGuard guard(channel().getLock());
  return gLastValue;
}

void CMsgMSSToggleStopPosition::describe(SERI::ISerContext& /*context*/) {}

void CMsgMSSToggleStopPosition::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgMSSToggleStopPositionReceiver&>(receiver).onCMsgMSSToggleStopPosition(*this);
}

void CMsgMSSResult::describe(SERI::ISerContext& context) {
  describeValue(context, "Id", Id);
  describeValue(context, "State", State);
}

void CMsgMSSResult::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgMSSResultReceiver&>(receiver).onCMsgMSSResult(*this);
}

namespace detail {
void resetLastRequest() {
  // One guard spans both writes, so no reader sees a half-reset pair between them.
  BTI::CMutexGuard guard(CMsgMSSSet::channel().getLock());
  gLastState = 0;
  gLastValue = 0;
}
}  // namespace detail

}  // namespace MSSI
