/*
 * Routes the manager's setter, getter and clearing through one slot typed for IExmMGR, so they
 * share one atomic pointer.
 */
#include "system/exmi/exm_mgr.h"

#include "system/sym/manager_slot.h"

namespace EXMI {

using TSlot = SYM::TManagerSlot<IExmMGR>;

void IExmMGR::setInstance(IExmMGR* manager) {
  TSlot::install(manager, "exmi/defaultconfig/iexmmgr");
}
IExmMGR* IExmMGR::instance() { return TSlot::get(); }
void IExmMGR::clearInstance(const IExmMGR* manager) noexcept { TSlot::clear(manager); }

}  // namespace EXMI
