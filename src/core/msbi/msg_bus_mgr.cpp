/*
 * Finds the process's bus through the manager kept in a slot, and sends on it for callers that
 * hold no bus themselves.
 */
#include "core/msbi/msg_bus_mgr.h"

#include <string>

#include "core/msbi/msg.h"
#include "core/msbi/msg_bus.h"
#include "system/sym/manager_slot.h"

namespace MSBI {

using TSlot = SYM::TManagerSlot<IMsgBusMGR>;

void IMsgBusMGR::registerInstance(IMsgBusMGR* manager) {
  TSlot::install(manager, "msbi/defaultconfig/imsgbusmgr");
}
IMsgBusMGR* IMsgBusMGR::instance() { return TSlot::get(); }

void sendOnBus(IMsg* msg, TCSI::CTraceSource& source) {
  IMsgBusMGR* const manager = IMsgBusMGR::instance();
  IMsgBus* const bus = manager != nullptr ? manager->getBus() : nullptr;
  if (bus != nullptr) {
    (void)bus->send(msg);
    return;
  }
  if (TCSI::isTraceEnabled(source, TCSI::eTraceError)) {
    TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindDefault)
        ->writeString(std::string("No message bus: ") + msg->getName() + " dropped");
  }
  // No bus took the message over, so it is destroyed directly; with no reference taken, the count
  // is 0 and the destructor's assertion holds.
  msg->deleteThis();
}

}  // namespace MSBI
