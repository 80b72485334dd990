#include "storage/plai/persistence_mgr.h"

#include "system/sym/manager_slot.h"

namespace PLAI {

using TSlot = SYM::TManagerSlot<IPersistenceMGR>;

void IPersistenceMGR::setInstance(IPersistenceMGR* manager) {
  TSlot::install(manager, "pla/defaultconfig/ipersistencemgr");
}
IPersistenceMGR* IPersistenceMGR::getInstance() { return TSlot::get(); }

}  // namespace PLAI
