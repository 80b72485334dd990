#include "io/iopi/iopi_trace.h"

#include <string>

namespace IOPI {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("IOPI", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) { traceLine(getTraceSource(), level, text); }

void traceLine(TCSI::CTraceSource& source, std::int32_t level, std::string_view text) {
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace IOPI
