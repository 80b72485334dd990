/*
 * Keeps one function-local trace source and writes level-filtered lines through it.
 */
#include "ui/embroidery/uiceby/uiceby_trace.h"

#include <string>

namespace UICEby {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("UICEby", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  TCSI::CTraceSource& source = traceSource();
  // Checked first, so a disabled level costs no copy of the text.
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(std::string(text));
}

}  // namespace UICEby
