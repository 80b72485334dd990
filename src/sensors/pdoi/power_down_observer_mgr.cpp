#include "sensors/pdoi/power_down_observer_mgr.h"

#include "system/sym/manager_slot.h"

namespace PDOI {

using TSlot = SYM::TManagerSlot<IPowerDownObserverMGR>;

void IPowerDownObserverMGR::setInstance(IPowerDownObserverMGR* manager) {
  TSlot::install(manager, "pdoom2/defaultconfig/ipowerdownobservermgr");
}
IPowerDownObserverMGR* IPowerDownObserverMGR::instance() { return TSlot::get(); }

}  // namespace PDOI
