/*
 * Builds the package's one trace source on the first call.
 */
#include "system/exmi/exmi_trace.h"

namespace EXMI {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("EXMI", TCSI::eTraceWarning);
  return source;
}

}  // namespace EXMI
