/*
 * Gives the package one shared trace source, one way to queue events and one function that builds
 * its statics ahead of use.
 */
#include "sensors/ltoom3/ltoom3_trace.h"

#include "system/tcsi/assertion.h"

namespace LTOOM3 {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("LTOOM3", TCSI::eTraceWarning);
  return source;
}

bool isTraceEnabled(std::int32_t level) { return TCSI::isTraceEnabled(getTraceSource(), level); }

TCSI::TWriterPtr openTraceLine(std::int32_t level) {
  return TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault);
}

void post(oxf::OMReactive& chart, oxf::OMEvent* event) {
  // A refused event still belongs to the sender, so it is deleted here before the assertion.
  if (chart.send(event)) return;
  delete event;
  TCSI::assertThat(false, "ltoom3/defaultconfig/post");
}

// The results are dropped: the calls matter because a first call constructs the static behind it.
void buildStatics() {
  (void)getTraceSource();
  (void)evLTODeInit::getPool();
  (void)evLTOEnterLocked::getPool();
  (void)evLTOEnterOperational::getPool();
  (void)evLTOEnterService::getPool();
  (void)evLTOActivate::getPool();
  (void)evLTODeactivate::getPool();
  (void)evLTOMmdStart::getPool();
  (void)evLTOMmdStop::getPool();
  (void)evLTOReset::getPool();
  (void)evLTOStart::getPool();
}

}  // namespace LTOOM3
