/*
 * Holds the trace source in a function-local static, constructed once.
 */
#include "ui/framework/uif/uif_trace.h"

namespace UIF {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("UIF", TCSI::eTraceWarning);
  return source;
}


}  // namespace UIF
