/*
 * Holds one trace source in a function-local static, so buildStatics creates it at start-up and an
 * earlier traceLine would create it on first use.
 */
#include "axes/ttang1/ttang1_statics.h"

namespace TTANG1 {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("TTANG1", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, const std::string& text) {
  if (!TCSI::isTraceEnabled(getTraceSource(), level)) return;
  TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeCString(text.c_str());
}

void buildStatics() { (void)getTraceSource(); }

}  // namespace TTANG1
