/*
 * Describes the value of each message under its stored name and hands a message to the typed
 * onMessage of its receiver.
 */
#include "sensors/lmsi/lms_msgs.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace LMSI {
namespace {

template <class T>
void describeValue(SERI::ISerContext& context, const char* name, T& member) {
  SERI::CSimpleAttribute<T> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

void CMsgLMSActivate::describe(SERI::ISerContext& context) {
  describeValue(context, "LenghtMeasurementSystemIsActive", LenghtMeasurementSystemIsActive);
}

// The cast is unchecked: the receiver must be of this message's own receiver class, which binds
// itself to this message's channel.
void CMsgLMSActivate::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgLMSActivateReceiver&>(receiver).onMessage(*this);
}

void CMsgLMSValueChanged::describe(SERI::ISerContext& context) { describeValue(context, "Delta", Delta); }

void CMsgLMSValueChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgLMSValueChangedReceiver&>(receiver).onMessage(*this);
}

}  // namespace LMSI
