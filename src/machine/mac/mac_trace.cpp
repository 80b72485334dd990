/*
 * Writes the machine controller's trace lines through one shared source, and builds that source
 * and the event pools at start-up.
 */
#include "machine/mac/mac_trace.h"

#include <string>

#include "machine/mac/mac_events.h"

namespace MAC {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("MAC", TCSI::eTraceWarning);
  return source;
}

void traceLine(std::int32_t level, std::string_view text) {
  // Checked before the text is copied into a string, so a disabled level costs no copy.
  if (!TCSI::isTraceEnabled(traceSource(), level)) return;
  TCSI::openTraceLine(traceSource(), level, TCSI::eKindDefault)->writeString(std::string(text));
}

void buildStatics() {
  (void)traceSource();
  (void)evMACEnterPreviousRunMode::getPool();
  (void)evMACRestrictionNotSet::getPool();
  (void)evMACDeInit::getPool();
  (void)evMACMotorStart::getPool();
  (void)evMACMotorStop::getPool();
  (void)evMACProductionTest::getPool();
  (void)evMACVirtualFunctionCalled::getPool();
  (void)evMACAutomaticUpdate::getPool();
}

}  // namespace MAC
