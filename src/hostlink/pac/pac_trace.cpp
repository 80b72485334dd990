#include "hostlink/pac/pac_trace.h"

#include <string>

#include "hostlink/spdi/port_use.h"

namespace PAC {
namespace {
constexpr std::size_t kMaxLineText = SPDI::kMaxPortString;
}  // namespace

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("PAC", TCSI::eTraceInfo);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  // A line carries at most what one length field says; a host's text may
  // be longer (a parameter's value, a class name).
  TCSI::openTraceLine(source, level, TCSI::eKindProcessing)->writeString(std::string(text.substr(0, kMaxLineText)));
}

}  // namespace PAC
