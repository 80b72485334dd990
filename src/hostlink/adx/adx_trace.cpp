#include "hostlink/adx/adx_trace.h"

#include <string>

namespace ADX {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("ADX", TCSI::eTraceError);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace ADX
