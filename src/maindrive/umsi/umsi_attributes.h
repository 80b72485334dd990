// How the package's messages hand their fields to a serialization context:
// one line per field, in the order of the stream.
#pragma once

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace UMSI {

template <class T>
void addMandatory(SERI::ISerContext& context, const char* name, T* member) {
  SERI::CSimpleAttribute<T> attribute(name, member);
  context.addSimple(attribute);
}

// "UseBrake", optional: a stream without it reads as true, and a true value
// is left out when written.
inline void addUseBrake(SERI::ISerContext& context, bool* member) {
  SERI::CSimpleOptionalAttribute<bool> attribute("UseBrake", member, true);
  context.addSimple(attribute);
}

}  // namespace UMSI
