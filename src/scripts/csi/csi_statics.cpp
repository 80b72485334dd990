#include "scripts/csi/csi_statics.h"

#include "scripts/csi/csi_events.h"
#include "scripts/csi/csi_trace.h"

namespace CSI {

void buildStatics() {
  (void)evCSIOnStreamError::getPool();
  (void)evCSIOnStreamReceived::getPool();
  (void)evCSIOnStreamSent::getPool();
  (void)evCSIdoPrepareTerminate::getPool();
  (void)evCSIOnAbortStreamReceived::getPool();
  (void)evCSIOnAbortStreamSent::getPool();
  (void)evCSIOnAbortStreamError::getPool();
  (void)getTraceSource();
}

}  // namespace CSI
