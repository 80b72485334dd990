/*
 * Writes text lines to one shared trace source, with or without a level check.
 */
#include "system/sym/sym_trace.h"

#include <string>

namespace SYM {

TCSI::CTraceSource& symTrace() {
  // Constructed on the first call; C++ makes that initialisation thread-safe.
  static TCSI::CTraceSource source("SYM", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::int32_t kind, std::string_view text) {
  if (TCSI::isTraceEnabled(symTrace(), level)) traceLineUnconditionally(level, kind, text);
}

void traceLineUnconditionally(std::int32_t level, std::int32_t kind, std::string_view text) {
  TCSI::openTraceLine(symTrace(), level, kind)->writeString(std::string(text));
}

}  // namespace SYM
