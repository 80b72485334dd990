/*
 * Keeps the package's single trace source as a function-local static, constructed on the first
 * call.
 */
#include "ui/framework/uici/uici_trace.h"

namespace UICI {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("UICI", TCSI::eTraceWarning);
  return source;
}

}  // namespace UICI
