/*
 * Tracing and bus sending share one function-local trace source, reached through a single
 * accessor.
 */
#include "designs/esp/esp_statics.h"

#include <string>

#include "core/msbi/msg_bus_mgr.h"

namespace ESP {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("ESP", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = traceSource();
  // An untraced level returns before the text is copied into a string.
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(std::string(text));
}

void sendOnBus(MSBI::IMsg* msg) { MSBI::sendOnBus(msg, traceSource()); }

// The result is dropped; the call only makes sure the source is constructed.
void buildStatics() { (void)traceSource(); }

}  // namespace ESP
