#include "parameters/pari/pari_trace.h"

namespace PARI {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("PARI", TCSI::eTraceWarning);
  return source;
}

}  // namespace PARI
