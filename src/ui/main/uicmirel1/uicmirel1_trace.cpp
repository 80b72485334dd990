/*
 * Keeps the package's one trace source in a function-local static, built by whichever call comes
 * first, and drops disabled lines before copying their text.
 */
#include "ui/main/uicmirel1/uicmirel1_trace.h"

#include <string>

namespace UICMirel1 {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("UICMirel1", TCSI::eTraceWarning);
  return source;
}

void buildStatics() { (void)traceSource(); }

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace UICMirel1
