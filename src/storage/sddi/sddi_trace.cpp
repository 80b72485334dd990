/*
 * Owns the package's trace source as a function-local static; traceLine tests the level first, so
 * a disabled line copies no text.
 */
#include "storage/sddi/sddi_trace.h"

#include <string>

namespace SDDI {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("SDDI", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  if (!TCSI::isTraceEnabled(traceSource(), level)) return;
  TCSI::openTraceLine(traceSource(), level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace SDDI
