/*
 * Constructs the trace source on the first call; later calls return the same object.
 */
#include "core/msbi/msbi_trace.h"

namespace MSBI {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("MSBI", TCSI::eTraceWarning);
  return source;
}

}  // namespace MSBI
