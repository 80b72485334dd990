#include "embroidery/emm/emm_statics.h"

#include "embroidery/emm/emm_events.h"
#include "system/tcsi/trace_writers.h"

namespace EMM {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("EMM", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, const std::string& text) {
  if (TCSI::isTraceEnabled(getTraceSource(), level)) {
    TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeString(text);
  }
}

void buildStatics() {
  (void)getTraceSource();
  (void)evEMMUartReceive::getPool();
  (void)evEMMUartError::getPool();
}

}  // namespace EMM
