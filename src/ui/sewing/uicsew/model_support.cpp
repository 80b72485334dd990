/*
 * Reads a parameter's last publication and tells numeric values from others.
 */
#include "ui/sewing/uicsew/model_support.h"

#include "parameters/pari/param_messages.h"

namespace UICSew {

// `held` is initialised first; both pointers are read from it and rely on it staying held.
SPublished::SPublished(std::int32_t id) : held(PARI::getLastParameterChanged(id)) {
  if (PARI::hasParameterValue(held, PARI::TEMP, true)) current = held->getValue(PARI::TEMP, true);
  if (PARI::hasParameterValue(held, PARI::DEFAULT, false)) factory = held->getValue(PARI::DEFAULT, false);
}

bool isNumber(const PARI::CVariant* value) noexcept {
  return value != nullptr && (value->isBool() || value->isLong() || value->isFloat());
}

}  // namespace UICSew
