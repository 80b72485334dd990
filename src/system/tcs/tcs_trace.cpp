#include "system/tcs/tcs_trace.h"

namespace TCS {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("TCS", TCSI::eTraceWarning);
  return source;
}

}  // namespace TCS
