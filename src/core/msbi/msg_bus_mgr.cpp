#include "core/msbi/msg_bus_mgr.h"

#include "system/sym/manager_slot.h"

namespace MSBI {

using TSlot = SYM::TManagerSlot<IMsgBusMGR>;

void IMsgBusMGR::registerInstance(IMsgBusMGR* manager) {
  TSlot::install(manager, "msbi/defaultconfig/imsgbusmgr");
}
IMsgBusMGR* IMsgBusMGR::instance() { return TSlot::get(); }

}  // namespace MSBI
