// The value in effect of a parameter the thread tension package is handed:
// its TEMP value with inheritance, none when it holds no value (the last
// published values are read through `PARI::getLastPublished*`).
#pragma once

#include <cstdint>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace TTANG1 {

// The parameter's TEMP value with inheritance, or none.
inline const PARI::CVariant* valueOf(const PARI::TParameterConstPtr& parameter) {
  if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return nullptr;
  return parameter->getValue(PARI::TEMP, true);
}

}  // namespace TTANG1
