/*
 * Keeps one trace source in a function-local static, built at first use, and writes lines to it
 * through traceLine.
 */
#include "storage/sdd/sdd_trace.h"

#include <string>

namespace SDD {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("SDD", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  if (!TCSI::isTraceEnabled(traceSource(), level)) return;
  TCSI::openTraceLine(traceSource(), level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace SDD
