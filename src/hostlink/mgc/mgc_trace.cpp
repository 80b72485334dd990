#include "hostlink/mgc/mgc_trace.h"

#include <string>

namespace MGC {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("MGC", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindProcessing)->writeString(std::string(text));
}

}  // namespace MGC
