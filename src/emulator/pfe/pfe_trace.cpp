#include "emulator/pfe/pfe_trace.h"

#include <string>

namespace PFE {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("PFE", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text, TCSI::ETraceKind kind) {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, kind)->writeString(std::string(text));
}

}  // namespace PFE
