/*
 * Keeps the single pointer to the machine controller's manager in a slot that setInstance fills
 * and instance reads back.
 */
#include "machine/maci/machine_controller_mgr.h"

#include "system/sym/manager_slot.h"

namespace MACI {

using TSlot = SYM::TManagerSlot<IMachineControllerMGR>;

void IMachineControllerMGR::setInstance(IMachineControllerMGR* manager) {
  TSlot::install(manager, "maci/defaultconfig/imachinecontrollermgr");
}
IMachineControllerMGR* IMachineControllerMGR::instance() { return TSlot::get(); }

}  // namespace MACI
