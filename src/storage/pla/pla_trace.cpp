#include "storage/pla/pla_trace.h"

#include <string>

namespace PLA {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("PLA", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  if (!TCSI::isTraceEnabled(traceSource(), level)) return;
  TCSI::openTraceLine(traceSource(), level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace PLA
