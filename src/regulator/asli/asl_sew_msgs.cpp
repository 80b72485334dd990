/*
 * Names the whole-number fields of the sewing request and its answer for the serializer, and
 * passes each message to its own receiver type.
 */
#include "regulator/asli/asl_sew_msgs.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace ASLI {
namespace {

// Takes the member by reference because the attribute works on its address; a copy would leave the
// message's own field untouched when values are read in.
void describeLong(SERI::ISerContext& context, const char* name, std::int32_t& member) {
  SERI::CSimpleAttribute<std::int32_t> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

void CMsgASLSew::describe(SERI::ISerContext& context) { describeLong(context, "Command", Command); }

void CMsgASLSew::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgASLSewReceiver&>(receiver).onCMsgASLSew(*this);
}

void CMsgASLSewResult::describe(SERI::ISerContext& context) {
  describeLong(context, "Result", Result);
  describeLong(context, "Id", Id);
}

void CMsgASLSewResult::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgASLSewResultReceiver&>(receiver).onCMsgASLSewResult(*this);
}

}  // namespace ASLI
