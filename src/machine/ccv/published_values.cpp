/*
 * Reads the last published value of a parameter and returns it as an optional of the wanted type.
 * Each public reader gives `readAs` a type test and a getter; the getter runs only after the test
 * has passed. When the test fails and the reader named what it wanted, `traceWrongType` writes a
 * warning, limited to one per id by a table of atomic flags that all readers share.
 */
#include "machine/ccv/published_values.h"

#include <array>
#include <atomic>
#include <type_traits>
#include <utility>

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
  // Keeps the index inside the flag table; an id outside it is not traced.
  if (id < 0 || id >= PARI::kParameterTableSize) return;
  // `exchange` sets the flag and returns the old value in one step, so of two threads meeting the
  // same id only one writes the line. The flag belongs to the id, not to the wanted type: after
  // "is not a bool", a failed number reading of that id is silent.
  if (gWrongTypeTraced[static_cast<std::size_t>(id)].exchange(true)) return;
  const char* const name = PARI::CParamInfo::getName(id);
  traceLine(TCSI::eTraceWarning, std::string("Parameter ") + (name != nullptr ? name : "?") + " (" +
                                     std::to_string(id) + ") is not " + wanted + ", taken as no value");
}

// The id's value read by `get` when `accepts` takes its type; none without
// a value, and none (traced when `wanted` names the reading) for another
// type.
template <class TAccepts, class TGet>
auto readAs(std::int32_t id, const char* wanted, TAccepts accepts, TGet get)
    -> std::optional<std::decay_t<decltype(get(std::declval<const PARI::CVariant&>()))>> {
  // Stays alive until the return, as long as `value` is in use. The result is a decayed copy, so
  // callers hold no reference into the parameter.
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = PARI::getLastPublishedValue(id, held);
  if (value == nullptr) return std::nullopt;
  if (!accepts(*value)) {
    if (wanted != nullptr) traceWrongType(id, wanted);
    return std::nullopt;
  }
  return get(*value);
}

bool isNumber(const PARI::CVariant& value) { return value.isBool() || value.isNumeric(); }

}  // namespace

std::optional<bool> readPublishedBool(std::int32_t id) {
  return readAs(id, "a bool", isNumber, [](const PARI::CVariant& value) { return value.getBool(); });
}

std::optional<std::int32_t> readPublishedLong(std::int32_t id) {
  return readAs(id, "a number", isNumber, [](const PARI::CVariant& value) { return value.getLong(); });
}

std::optional<std::vector<double>> readPublishedDoubles(std::int32_t id) {
  return readAs(
      id, "a list of doubles", [](const PARI::CVariant& value) { return value.isDoubleVector(); },
      [](const PARI::CVariant& value) { return value.getDoubleVector(); });
}

std::optional<std::string> readPublishedString(std::int32_t id, bool traceOtherType) {
  return readAs(
      id, traceOtherType ? "a text" : nullptr, [](const PARI::CVariant& value) { return value.isString(); },
      [](const PARI::CVariant& value) { return value.getString(); });
}

std::optional<std::vector<std::string>> readPublishedStrings(std::int32_t id) {
  return readAs(
      id, nullptr, [](const PARI::CVariant& value) { return value.isStringVector(); },
      [](const PARI::CVariant& value) { return value.getStringVector(); });
}

namespace detail {
void forgetWrongTypeTraces() {
  for (std::atomic<bool>& traced : gWrongTypeTraced) traced.store(false);
}
}  // namespace detail

}  // namespace CCV
