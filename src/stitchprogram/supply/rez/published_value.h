// The settings the stitch supply reads as the sewing controller last
// published them (the securing modes and amounts, the design export mode):
// the TEMP value, filled in from the lower layers.
#pragma once

#include <cstdint>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"

namespace REZ {

// The last published value of the id as a long; false, leaving `value` as
// it was, when none was published or it holds no value.
inline bool lastPublishedLong(std::int32_t id, std::int32_t& value) {
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(id);
  if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return false;
  value = parameter->getValue(PARI::TEMP, true)->getLong();
  return true;
}

}  // namespace REZ
