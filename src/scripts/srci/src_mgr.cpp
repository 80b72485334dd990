#include "scripts/srci/src_mgr.h"

#include "system/sym/manager_slot.h"

namespace SRCI {

using TSlot = SYM::TManagerSlot<ISRCMGR>;

void ISRCMGR::setInstance(ISRCMGR* manager) { TSlot::install(manager, "srci/defaultconfig/isrcmgr"); }

ISRCMGR* ISRCMGR::instance() { return TSlot::get(); }

void askPreferredMode(IPTCPreferredModeCB& callback) {
  if (ISRCMGR* manager = ISRCMGR::instance()) {
    manager->getPreferredModeSource().askPreferredMode(callback);
    return;
  }
  callback.onPreferredMode(0, 0, 0);
}

}  // namespace SRCI
