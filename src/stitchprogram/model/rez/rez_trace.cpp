/*
 * Keeps the package's two trace sources as function-local statics, each built on its first call,
 * and writes the package's lines to "REZ".
 */
#include "stitchprogram/model/rez/rez_trace.h"

#include <string>

#include "system/tcsi/assertion.h"

namespace REZ {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("REZ", TCSI::eTraceWarning);
  return source;
}

TCSI::CTraceSource& timeTraceSource() {
  static TCSI::CTraceSource source("REZ_Time", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  traceLine(level, TCSI::eKindDefault, text);
}

void traceLine(std::int32_t level, std::int32_t kind, std::string_view text) {
  TCSI::CTraceSource& source = traceSource();
  // Tested before the string is built, so a disabled level costs no copy.
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, kind)->writeString(std::string(text));
}

void failBaseOperation(std::string_view line, const char* assertSource,
                       std::source_location where) {
  // Traced first, because the assertion failure does not return.
  traceLine(TCSI::eTraceError, line);
  TCSI::assertionFailed(assertSource, static_cast<std::int32_t>(where.line()));
}

}  // namespace REZ
