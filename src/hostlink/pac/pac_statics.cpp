#include "hostlink/pac/pac_statics.h"

#include "hostlink/pac/pac_events.h"
#include "hostlink/pac/pac_trace.h"

namespace PAC {

void buildStatics() {
  (void)evPACSerialProtokollConnectionFailed::getPool();
  (void)evPACSerialProtokollReceived::getPool();
  (void)evPACSerialProtokollSent::getPool();
  (void)evPACAnswerLook::getPool();
  (void)getTraceSource();
}

}  // namespace PAC
