#include "ui/framework/uici/uic_mgr.h"

#include "system/sym/manager_slot.h"

namespace UICI {

using TSlot = SYM::TManagerSlot<IUICMGR>;

void IUICMGR::registerInstance(IUICMGR* manager) {
  TSlot::install(manager, "uicmirel1/defaultconfig/iuicmgr");
}
IUICMGR* IUICMGR::instance() { return TSlot::get(); }

}  // namespace UICI
