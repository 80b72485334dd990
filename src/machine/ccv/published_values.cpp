#include "machine/ccv/published_values.h"

#include <array>
#include <atomic>

#include "machine/ccv/ccv_trace.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"

namespace CCV {
namespace {

// Whether an id's wrong type was traced; constant-initialised, so it needs
// no place in the start-up series.
constinit std::array<std::atomic<bool>, PARI::kParameterTableSize> gWrongTypeTraced{};

void traceWrongType(std::int32_t id, const char* wanted) {
  if (id < 0 || id >= PARI::kParameterTableSize) return;
  if (gWrongTypeTraced[static_cast<std::size_t>(id)].exchange(true)) return;
  const char* const name = PARI::CParamInfo::getName(id);
  traceLine(TCSI::eTraceWarning, std::string("Parameter ") + (name != nullptr ? name : "?") + " (" +
                                     std::to_string(id) + ") is not " + wanted + ", taken as no value");
}

}  // namespace

bool hasPublishedValue(std::int32_t id) {
  PARI::TParameterConstPtr held;
  return PARI::getLastPublishedValue(id, held) != nullptr;
}

std::optional<bool> readPublishedBool(std::int32_t id) {
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = PARI::getLastPublishedValue(id, held);
  if (value == nullptr) return std::nullopt;
  if (!value->isBool() && !value->isNumeric()) {
    traceWrongType(id, "a bool");
    return std::nullopt;
  }
  return value->getBool();
}

std::optional<std::int32_t> readPublishedLong(std::int32_t id) {
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = PARI::getLastPublishedValue(id, held);
  if (value == nullptr) return std::nullopt;
  if (!value->isBool() && !value->isNumeric()) {
    traceWrongType(id, "a number");
    return std::nullopt;
  }
  return value->getLong();
}

std::optional<std::vector<double>> readPublishedDoubles(std::int32_t id) {
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = PARI::getLastPublishedValue(id, held);
  if (value == nullptr) return std::nullopt;
  if (!value->isDoubleVector()) {
    traceWrongType(id, "a list of doubles");
    return std::nullopt;
  }
  return value->getDoubleVector();
}

std::optional<std::string> readPublishedString(std::int32_t id, bool traceOtherType) {
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = PARI::getLastPublishedValue(id, held);
  if (value == nullptr) return std::nullopt;
  if (!value->isString()) {
    if (traceOtherType) traceWrongType(id, "a text");
    return std::nullopt;
  }
  return value->getString();
}

std::optional<std::vector<std::string>> readPublishedStrings(std::int32_t id) {
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = PARI::getLastPublishedValue(id, held);
  if (value == nullptr || !value->isStringVector()) return std::nullopt;
  return value->getStringVector();
}

namespace detail {
void forgetWrongTypeTraces() {
  for (std::atomic<bool>& traced : gWrongTypeTraced) traced.store(false);
}
}  // namespace detail

}  // namespace CCV
