/*
 * Writes trace lines through one source, built on first use or earlier by buildStatics; a line
 * whose level is not enabled is dropped before a trace line is opened.
 */
#include "axes/ffyom2/ffyom2_trace.h"

namespace FFYOM2 {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("FFYOM2", TCSI::eTraceWarning);
  return source;
}

bool isTraceEnabled(std::int32_t level) { return TCSI::isTraceEnabled(getTraceSource(), level); }

void traceLine(std::int32_t level, const std::string& text) {
  if (!isTraceEnabled(level)) return;
  TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeCString(text.c_str());
}

void buildStatics() { (void)getTraceSource(); }

}  // namespace FFYOM2
