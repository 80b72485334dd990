/*
 * Holds one function-local static source, initialised once even under concurrent first calls.
 */
#include "core/msgi/msgi_trace.h"

namespace MSGI {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("MSGI", TCSI::eTraceWarning);
  return source;
}

}  // namespace MSGI
