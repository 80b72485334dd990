#include "storage/sddwin32/sddwin32_trace.h"

#include <string>

namespace SDDWin32 {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("SDDWin32", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  if (!TCSI::isTraceEnabled(traceSource(), level)) return;
  TCSI::openTraceLine(traceSource(), level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace SDDWin32
