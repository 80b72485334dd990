/*
 * Holds one trace source for the process, built when first asked for.
 */
#include "ui/service/uicsim/uicsim_trace.h"

namespace UICSim {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("UICSim", TCSI::eTraceWarning);
  return source;
}

}  // namespace UICSim
