/*
 * Both static methods go through one TSlot, so instance() hands out what setInstance() installed.
 */
#include "machine/ccvi/ccv_mgr.h"

#include "system/sym/manager_slot.h"

namespace CCVI {

using TSlot = SYM::TManagerSlot<ICCVMGR>;

void ICCVMGR::setInstance(ICCVMGR* manager) {
  TSlot::install(manager, "ccv/defaultconfig/iccvmgr");
}
ICCVMGR* ICCVMGR::instance() { return TSlot::get(); }

}  // namespace CCVI
