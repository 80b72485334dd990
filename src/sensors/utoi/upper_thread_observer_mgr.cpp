/*
 * Keeps the observer's manager in one static slot, which setInstance fills and instance reads for
 * callers in other packages.
 */
#include "sensors/utoi/upper_thread_observer_mgr.h"

#include "system/sym/manager_slot.h"

namespace UTOI {

using TSlot = SYM::TManagerSlot<IUpperThreadObserverMGR>;

void IUpperThreadObserverMGR::setInstance(IUpperThreadObserverMGR* manager) {
  TSlot::install(manager, "utofum/defaultconfig/iupperthreadobservermgr");
}
IUpperThreadObserverMGR* IUpperThreadObserverMGR::instance() { return TSlot::get(); }

}  // namespace UTOI
