/*
 * Keeps the package's trace source in a function-local static; buildStatics forces its
 * construction.
 */
#include "maindrive/ums/ums_trace.h"

namespace UMS {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("UMS", TCSI::eTraceWarning);
  return source;
}

void buildStatics() { (void)getTraceSource(); }

}  // namespace UMS
