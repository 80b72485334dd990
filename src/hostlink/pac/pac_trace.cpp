#include "hostlink/pac/pac_trace.h"

#include <string>

namespace PAC {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("PAC", TCSI::eTraceInfo);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindProcessing)->writeString(std::string(text));
}

}  // namespace PAC
