/*
 * Calls each accessor once and drops the result, so the trace source and the fatal-error report,
 * both function-local statics, are constructed at start-up rather than first on a fault path.
 */
#include "system/exm/exm_statics.h"

#include "system/exm/exm_events.h"
#include "system/exm/exm_mgr.h"
#include "system/exm/exm_trace.h"
#include "system/exm/fatal_error_report.h"

namespace EXM {

void buildStatics() {
  (void)evEXMPropagate::getPool();
  (void)evEXMRegister::getPool();
  (void)evEXMUnregister::getPool();
  (void)evEXMTerminate::getPool();
  (void)evEXMLowMemory::getPool();
  (void)evEXMDrainTrace::getPool();
  (void)traceSource();
  (void)CFatalErrorReport::instance();
  registerSerialBufferOverflowReporter();
}

}  // namespace EXM
