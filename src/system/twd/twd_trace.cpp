/*
 * Builds the package's trace source on first use and shares it.
 */
#include "system/twd/twd_trace.h"

namespace TWD {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("TWD", TCSI::eTraceWarning);
  return source;
}

}  // namespace TWD
