// Reading a parameter as the sewing previews do: its effective TEMP value,
// falling back to the lower layers.
#pragma once

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace UICSew {

// The value, or null when there is no parameter or it has none.
inline const PARI::CVariant* effectiveValue(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)) return nullptr;
  return parameter->getValue(PARI::TEMP, true);
}

// True only for a value that reads true.
inline bool holdsTrue(const PARI::TParameterConstPtr& parameter) {
  const PARI::CVariant* value = effectiveValue(parameter);
  return value != nullptr && value->getBool();
}

}  // namespace UICSew
