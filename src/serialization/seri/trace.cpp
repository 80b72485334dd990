#include "serialization/seri/trace.h"

#include <string>

namespace SERI {

TCSI::CTraceSource& getTraceSource() {
  // Made on first use so that the factories registering at static
  // construction can already trace.
  static TCSI::CTraceSource source("SERI", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace SERI
