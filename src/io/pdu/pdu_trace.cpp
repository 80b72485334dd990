#include "io/pdu/pdu_trace.h"

#include <string>

namespace PDU {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("PDU", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace PDU
