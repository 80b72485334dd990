#include "storage/fsawin32/fsawin32_trace.h"

namespace FSAWin32 {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("FSAWin32", TCSI::eTraceWarning);
  return source;
}

}  // namespace FSAWin32
