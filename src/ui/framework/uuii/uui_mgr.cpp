#include "ui/framework/uuii/uui_mgr.h"

#include "system/sym/manager_slot.h"

namespace UUII {

using TSlot = SYM::TManagerSlot<IUUIMGR>;

void IUUIMGR::registerInstance(IUUIMGR* manager) {
  TSlot::install(manager, "uuiwin32/defaultconfig/iuuimgr");
}
IUUIMGR* IUUIMGR::instance() { return TSlot::get(); }

}  // namespace UUII
