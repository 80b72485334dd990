/*
 * Gives the step-timing message its serialised form, name first and step times second, and hands
 * it to a receiver's typed onMessage.
 */
#include "io/iopi/stepper_timing_msg.h"

#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace IOPI {

void CMsgIOPStepperTiming::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> name("StepperName", &StepperName);
  context.addSimple(name);
  SERI::CSimpleCollection<TTimes> times("SteppingTimesUs", &SteppingTimesUs);
  context.addCollection(times);
}

void CMsgIOPStepperTiming::dispatchTo(MSGI::IMsgReceiver& receiver) {
  // The cast is unchecked and relies on receivers of this message's own channel.
  static_cast<CMsgIOPStepperTimingReceiver&>(receiver).onMessage(*this);
}

}  // namespace IOPI
