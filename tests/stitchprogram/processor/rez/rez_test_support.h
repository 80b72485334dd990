// Test support of the stitch program tests: parameters made in one line, and
// the trace source "REZ" at another level for one scope.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/rez_trace.h"

namespace reztest {

// A parameter of the id with the `DEFAULT` value and, when given, limits.
inline PARI::TParameterPtr longParameter(std::int32_t id, std::int32_t value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}
inline PARI::TParameterPtr longParameter(std::int32_t id, std::int32_t value,
                                         std::int32_t minimum, std::int32_t maximum) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value),
                                                  new PARI::CVariant(minimum),
                                                  new PARI::CVariant(maximum)));
}
inline PARI::TParameterPtr floatParameter(std::int32_t id, float value, float minimum,
                                          float maximum) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value),
                                                  new PARI::CVariant(minimum),
                                                  new PARI::CVariant(maximum)));
}
inline PARI::TParameterPtr boolParameter(std::int32_t id, bool value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// The trace source "REZ" at the level for one scope, then its default again.
class CRezTraceLevel {
 public:
  explicit CRezTraceLevel(std::int32_t level) { REZ::traceSource().setLevel(level); }
  ~CRezTraceLevel() { REZ::traceSource().resetLevel(); }
  CRezTraceLevel(const CRezTraceLevel&) = delete;
  CRezTraceLevel& operator=(const CRezTraceLevel&) = delete;
};

}  // namespace reztest
