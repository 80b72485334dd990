/*
 * The function-local static builds the source on the first call, so even a trace written early
 * during start-up finds it ready.
 */
#include "embroidery/eby/eby_trace.h"

namespace EBY {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("EBY", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, const std::string& text) {
  if (TCSI::isTraceEnabled(getTraceSource(), level)) {
    TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeString(text);
  }
}

void buildStatics() { (void)getTraceSource(); }

}  // namespace EBY
