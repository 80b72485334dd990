#include "scripts/cmdi/cmd.h"

#include "scripts/cmdi/cmd_session.h"
#include "system/tcsi/trace_source.h"

namespace CMDI {

void ICmd::traceMessage(const std::string& text, std::int32_t level) const {
  if (session_ == nullptr) return;
  TCSI::CTraceSource& source = session_->getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)
      ->writeString(std::string(getClassName()) + ": " + text);
}

}  // namespace CMDI
