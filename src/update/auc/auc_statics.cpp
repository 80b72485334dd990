/*
 * Prepares what the package needs before its events are used: the trace source first, then one
 * pool per listed event class.
 */
#include "update/auc/auc_statics.h"

#include "update/auc/auc_events.h"
#include "update/auc/auc_trace.h"

namespace AUC {

// An event class added to the package needs its own line here, or this start-up step builds no
// pool for it.
void buildEventPools() {
  evAUCStartMode::buildPool();
  evAUCDeviceNotificationReiveDevice::buildPool();
  evAUCLogicDeviceReceiveFolder::buildPool();
  evAUCGetNextChild::buildPool();
  evAUCLogicDeviceReceiveWriter::buildPool();
  evAUCLogicDeviceReceiveReader::buildPool();
  evAUCPrepareModeChange::buildPool();
  evAUCLogicDeviceReceiveEntry::buildPool();
  evAUCTaskSucceeded::buildPool();
  evAUCGetPreferredMode::buildPool();
  evAUCTaskStart::buildPool();
  evAUCTaskFailed::buildPool();
  evAUCEnterMode::buildPool();
  evAUCRestartSystem::buildPool();
  evAUCVisitEntry::buildPool();
}

void buildStatics() {
  (void)getTraceSource();
  buildEventPools();
}

}  // namespace AUC
