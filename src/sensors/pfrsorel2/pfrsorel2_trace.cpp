/*
 * Keeps the trace source as a function-local static that the other functions here reach through
 * getTraceSource(), so buildStatics() need only touch it once, and a disabled level opens no line.
 */
#include "sensors/pfrsorel2/pfrsorel2_trace.h"

namespace PFRSorel2 {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("PFRSorel2", TCSI::eTraceWarning);
  return source;
}

bool isTraceEnabled(std::int32_t level) { return TCSI::isTraceEnabled(getTraceSource(), level); }

void traceLine(std::int32_t level, const std::string& text) {
  if (!isTraceEnabled(level)) return;
  TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeString(text);
}

void buildStatics() { (void)getTraceSource(); }

}  // namespace PFRSorel2
