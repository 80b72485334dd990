#include "hostlink/mgc/mgc_statics.h"

#include "hostlink/mgc/mgc_events.h"
#include "hostlink/mgc/mgc_trace.h"

namespace MGC {

void buildStatics() {
  (void)evMGCReceiverSerialProtokollConnectionFailed::getPool();
  (void)evMGCReceiverSerialProtokollReceived::getPool();
  (void)evMGCReceiverSerialProtokollSent::getPool();
  (void)evMGCSenderSerialProtokollConnectionFailed::getPool();
  (void)evMGCSenderSerialProtokollReceived::getPool();
  (void)evMGCSenderSerialProtokollSent::getPool();
  (void)getTraceSource();
}

}  // namespace MGC
