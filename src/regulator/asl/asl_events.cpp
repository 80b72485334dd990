/*
 * Posts events to statecharts; a refused event is deleted unless its owner reuses it, then
 * asserted.
 */
#include "regulator/asl/asl_events.h"

#include "platform/oxf/om_reactive.h"
#include "system/tcsi/assertion.h"

namespace ASL {
void post(oxf::OMReactive& target, oxf::OMEvent* event, const char* source) {
  if (target.send(event)) return;
  if (event->getDeleteAfterConsume()) delete event;
  TCSI::assertionFailed(source, __LINE__);
}

}  // namespace ASL
