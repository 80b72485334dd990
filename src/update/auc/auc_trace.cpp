/*
 * Gives the package one trace source, created at its first use, and writes text only when its
 * level is enabled.
 */
#include "update/auc/auc_trace.h"

namespace AUC {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("AUC", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, const std::string& text) {
  if (!TCSI::isTraceEnabled(getTraceSource(), level)) return;
  TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeString(text);
}

}  // namespace AUC
