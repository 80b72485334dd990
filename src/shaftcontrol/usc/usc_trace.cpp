#include "shaftcontrol/usc/usc_trace.h"

namespace USC {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("USC", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, const char* text) {
  if (!TCSI::isTraceEnabled(getTraceSource(), level)) return;
  TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeCString(text);
}

}  // namespace USC
