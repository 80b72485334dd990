#include "hostlink/spds/spd_trace.h"

#include <string>

namespace SPDS {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("SPD", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindProcessing)->writeString(std::string(text));
}

}  // namespace SPDS
