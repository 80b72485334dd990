/*
 * Keeps one trace source, built by the first call to its accessor.
 */
#include "core/msb/msb_trace.h"

namespace MSB {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("MSB", TCSI::eTraceWarning);
  return source;
}

}  // namespace MSB
