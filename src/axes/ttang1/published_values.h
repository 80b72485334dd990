// The last published values that the thread tension package reads
// (`getLastParameterChanged`): the TEMP value with inheritance, none when
// the parameter was not published or holds no value.
#pragma once

#include <cstdint>
#include <optional>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace TTANG1 {

// The parameter's TEMP value with inheritance, or none.
inline const PARI::CVariant* valueOf(const PARI::TParameterConstPtr& parameter) {
  if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return nullptr;
  return parameter->getValue(PARI::TEMP, true);
}

// The last published value of the id, or none; the variant lives as long
// as the parameter that `held` keeps.
inline const PARI::CVariant* publishedValue(std::int32_t id, PARI::TParameterConstPtr& held) {
  held = PARI::getLastParameterChanged(id);
  return valueOf(held);
}

inline std::optional<std::int32_t> publishedLong(std::int32_t id) {
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = publishedValue(id, held);
  if (value == nullptr) return std::nullopt;
  return value->getLong();
}

inline std::optional<bool> publishedBool(std::int32_t id) {
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = publishedValue(id, held);
  if (value == nullptr) return std::nullopt;
  return value->getBool();
}

}  // namespace TTANG1
