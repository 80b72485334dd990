/*
 * Keeps the one manager pointer in a slot that both functions share, so `instance` returns what
 * `setInstance` installed.
 */
#include "update/auci/automatic_update_controller_mgr.h"

#include "system/sym/manager_slot.h"

namespace AUCI {

using TSlot = SYM::TManagerSlot<IAutomaticUpdateControllerMGR>;

void IAutomaticUpdateControllerMGR::setInstance(IAutomaticUpdateControllerMGR* manager) {
  TSlot::install(manager, "auc/defaultconfig/iautomaticupdatecontrollermgr");
}
IAutomaticUpdateControllerMGR* IAutomaticUpdateControllerMGR::instance() { return TSlot::get(); }

}  // namespace AUCI
