/*
 * setInstance() and instance() share one TSlot; getKeyInputControl() is pure virtual and left to
 * the concrete manager.
 */
#include "machine/kici/key_input_control_mgr.h"

#include "system/sym/manager_slot.h"

namespace KICI {

using TSlot = SYM::TManagerSlot<IKeyInputControlMGR>;

void IKeyInputControlMGR::setInstance(IKeyInputControlMGR* manager) {
  TSlot::install(manager, "kics/defaultconfig/ikeyinputcontrolmgr");
}
IKeyInputControlMGR* IKeyInputControlMGR::instance() { return TSlot::get(); }

}  // namespace KICI
