/*
 * Holds the trace source as a function-local static, so buildStatics can force its construction
 * before it builds the event pools.
 */
#include "axes/pfpom2/pfpom2_statics.h"

#include "axes/pfpom2/pfp_events.h"

namespace PFPOM2 {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("PFPOM2", TCSI::eTraceWarning);
  return source;
}

bool isTraceEnabled(std::int32_t level) { return TCSI::isTraceEnabled(getTraceSource(), level); }

void buildStatics() {
  (void)getTraceSource();
  buildEventPools();
}

}  // namespace PFPOM2
