#include "io/iopmgr/iopmgr_trace.h"

namespace IOPMgr {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("IOPMgr", TCSI::eTraceWarning);
  return source;
}

}  // namespace IOPMgr
