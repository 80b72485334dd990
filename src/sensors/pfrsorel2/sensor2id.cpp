/*
 * Describes a table row by binding the address of each member to a named attribute, Sensor ahead
 * of Id.
 */
#include "sensors/pfrsorel2/sensor2id.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace PFRSorel2 {

void CSensor2Id::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> sensor("Sensor", &Sensor);
  context.addSimple(sensor);
  SERI::CSimpleAttribute<std::int32_t> id("Id", &Id);
  context.addSimple(id);
}

}  // namespace PFRSorel2
