/*
 * Touches the pools, the channel and the trace source during start-up and drops the results,
 * because the calls matter for what they build.
 */
#include "system/exmi/exmi_statics.h"

#include "system/exmi/exception_handler.h"
#include "system/exmi/exmi_messages.h"
#include "system/exmi/exmi_trace.h"

namespace EXMI {

void buildStatics() {
  CMsgEXMThrowException::buildPoolAndChannel();
  (void)evEXMIException::getPool();
  (void)evEXMITerminate::getPool();
}

void buildLateStatics() {
  (void)traceSource();
  (void)evEXMIException::getPool();
  (void)evEXMITerminate::getPool();
}

}  // namespace EXMI
