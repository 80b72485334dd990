/*
 * Gives the package one trace source, built on the first call to traceSource, and opens a trace
 * line only after its level tests as enabled.
 */
#include "machine/ccv/ccv_trace.h"

#include <string>

namespace CCV {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("CCV", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  if (!TCSI::isTraceEnabled(traceSource(), level)) return;
  TCSI::openTraceLine(traceSource(), level, TCSI::eKindDefault)->writeString(std::string(text));
}

void buildStatics() { (void)traceSource(); }

}  // namespace CCV
