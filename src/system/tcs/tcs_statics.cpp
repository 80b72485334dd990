#include "system/tcs/tcs_statics.h"

#include "system/tcs/log_controller.h"
#include "system/tcs/log_to_file.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/tcs_messages.h"
#include "system/tcs/tcs_trace.h"

namespace TCS {

void buildStatics() {
  CMsgTCSWriteLogToFile::buildPoolAndChannel();
  CMsgTCSEnableLogToFile::buildPoolAndChannel();
  (void)evTCSMonitorSent::getPool();
  (void)evTCSConnectionFailed::getPool();
  (void)evTCSMonitorReceived::getPool();
  (void)evTCSAssertionFailed::getPool();
  (void)evTCSDrain::getPool();
  (void)evTCSLogSnapshot::getPool();
  (void)evTCSInitLogToFileController::getPool();
  (void)getTraceSource();
  (void)CLogToFileWriter::getPool();
  (void)CLogWriter::getPool();
}

}  // namespace TCS
