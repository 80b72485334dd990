/*
 * Holds the package's single trace source, constructed on the first call and shared afterwards.
 */
#include "system/exm/exm_trace.h"

namespace EXM {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("EXM", TCSI::eTraceWarning);
  return source;
}

}  // namespace EXM
