/*
 * Builds the pool and channel of both port message classes.
 */
#include "hostlink/spdi/spdi_statics.h"

#include "hostlink/spdi/spd_messages.h"

namespace SPDI {

void buildStatics() {
  CMsgSPDSend::buildPoolAndChannel();
  CMsgSPDReceive::buildPoolAndChannel();
}

}  // namespace SPDI
