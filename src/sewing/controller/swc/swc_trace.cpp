/*
 * Creates the one source behind the package's tracing and passes finished text lines to it.
 */
#include "sewing/controller/swc/swc_trace.h"

namespace SWC {

TCSI::CTraceSource& detail::makeTraceSource() {
  // A local static, so it exists whenever the first caller asks.
  static TCSI::CTraceSource source("SWC", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::traceText(traceSource(), level, TCSI::eKindDefault, text);
}

void traceLine(std::int32_t level, std::int32_t kind, std::string_view text) {
  TCSI::traceText(traceSource(), level, kind, text);
}

}  // namespace SWC
