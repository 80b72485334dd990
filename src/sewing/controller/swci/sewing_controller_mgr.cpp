#include "sewing/controller/swci/sewing_controller_mgr.h"

#include "system/sym/manager_slot.h"

namespace SWCI {

using TSlot = SYM::TManagerSlot<ISewingControllerMGR>;

void ISewingControllerMGR::setInstance(ISewingControllerMGR* manager) {
  TSlot::install(manager, "swc/defaultconfig/isewingcontrollermgr");
}
ISewingControllerMGR* ISewingControllerMGR::instance() { return TSlot::get(); }

}  // namespace SWCI
