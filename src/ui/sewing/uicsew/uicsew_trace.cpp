#include "ui/sewing/uicsew/uicsew_trace.h"

#include <string>

namespace UICSew {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("UICSew", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace UICSew
