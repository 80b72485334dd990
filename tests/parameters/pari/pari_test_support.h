// Test support of the parameter tests: parameters made in one line.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"

namespace paritest {

// A parameter of the id whose `DEFAULT` holds the long value.
inline PARI::TParameterPtr longParameter(std::int32_t id, std::int32_t value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

}  // namespace paritest
