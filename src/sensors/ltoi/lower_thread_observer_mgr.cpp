/*
 * Keeps the observer's manager in one slot, which setInstance fills and instance reads for the
 * other packages.
 */
#include "sensors/ltoi/lower_thread_observer_mgr.h"

#include "system/sym/manager_slot.h"

namespace LTOI {

using TSlot = SYM::TManagerSlot<ILowerThreadObserverMGR>;

void ILowerThreadObserverMGR::setInstance(ILowerThreadObserverMGR* manager) {
  TSlot::install(manager, "ltoom3/defaultconfig/ilowerthreadobservermgr");
}
ILowerThreadObserverMGR* ILowerThreadObserverMGR::instance() { return TSlot::get(); }

}  // namespace LTOI
