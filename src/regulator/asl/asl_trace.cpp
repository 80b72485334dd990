#include "regulator/asl/asl_trace.h"

namespace ASL {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("ASL", TCSI::eTraceWarning);
  return source;
}

bool isTraceEnabled(std::int32_t level) { return TCSI::isTraceEnabled(getTraceSource(), level); }

TCSI::TWriterPtr openLine(std::int32_t level) {
  return TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault);
}

void traceLine(std::int32_t level, const std::string& text) {
  if (isTraceEnabled(level)) openLine(level)->writeString(text);
}

}  // namespace ASL
