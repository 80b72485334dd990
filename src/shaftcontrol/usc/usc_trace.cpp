/*
 * Sends text to one shared source, dropping it before a line is opened when its level is off.
 */
#include "shaftcontrol/usc/usc_trace.h"

namespace USC {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("USC", TCSI::eTraceWarning);
  return source;
}

// The call alone constructs the static, so later trace calls find it built.
void buildStatics() { (void)getTraceSource(); }

void traceLine(std::int32_t level, const char* text) { traceLine(level, TCSI::eKindDefault, text); }

void traceLine(std::int32_t level, std::int32_t kind, const char* text) {
  if (!TCSI::isTraceEnabled(getTraceSource(), level)) return;
  TCSI::openTraceLine(getTraceSource(), level, kind)->writeCString(text);
}

}  // namespace USC
