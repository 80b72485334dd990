#include "hostlink/pac/parameter_controller_mgr.h"

namespace PAC {

using TSlot = SYM::TManagerSlot<CParameterControllerMGR>;

void CParameterControllerMGR::setInstance(CParameterControllerMGR* manager) {
  TSlot::install(manager, "pac/defaultconfig/cparametercontrollermgr");
}
CParameterControllerMGR* CParameterControllerMGR::instance() { return TSlot::get(); }

}  // namespace PAC
