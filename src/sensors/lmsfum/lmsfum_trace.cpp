/*
 * Holds the package's one trace source, created on the first call and shared by the level test and
 * the line writer, and builds it ahead of time together with the event pools.
 */
#include "sensors/lmsfum/lmsfum_trace.h"

#include "sensors/lmsfum/lmsfum_events.h"

namespace LMSFum {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("LMS", TCSI::eTraceWarning);
  return source;
}

bool isTraceEnabled(std::int32_t level) { return TCSI::isTraceEnabled(getTraceSource(), level); }

void traceLine(std::int32_t level, const std::string& text) {
  if (!isTraceEnabled(level)) return;
  TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeString(text);
}

void buildStatics() {
  (void)getTraceSource();
  buildEventPools();
}

}  // namespace LMSFum
