/*
 * Keeps the package's two trace sources as function-local statics and sends level queries and new
 * lines to "UHD".
 */
#include "io/uhd/uhd_trace.h"

namespace UHD {

TCSI::CTraceSource& getTraceSource() {
  // Constructed once, even if several threads make the first call together.
  static TCSI::CTraceSource source("UHD", TCSI::eTraceWarning);
  return source;
}

TCSI::CTraceSource& getStepperPosTraceSource() {
  static TCSI::CTraceSource source(" StepperPos", TCSI::eTraceWarning);
  return source;
}

bool isTraceEnabled(std::int32_t level) { return TCSI::isTraceEnabled(getTraceSource(), level); }

TCSI::TWriterPtr openLine(std::int32_t level) {
  return TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault);
}

}  // namespace UHD
