/*
 * Writes lines to one shared trace source. The level is tested before the text is copied into a
 * string, so a disabled line costs no copy.
 */
#include "ui/framework/uuiwin32/uuiwin32_trace.h"

#include <string>

namespace UUIWin32 {
namespace {
void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(std::string(text));
}
}  // namespace

TCSI::CTraceSource& getTraceSource() {
  // A local static is built once, even when several threads make the first call together.
  static TCSI::CTraceSource source("UUIWin32", TCSI::eTraceWarning);
  return source;
}

void traceError(std::string_view text) { traceLine(TCSI::eTraceError, text); }
void traceInfo(std::string_view text) { traceLine(TCSI::eTraceInfo, text); }

void buildStatics() { (void)getTraceSource(); }

}  // namespace UUIWin32
