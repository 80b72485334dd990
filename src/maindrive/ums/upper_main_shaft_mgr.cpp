#include "maindrive/ums/upper_main_shaft_mgr.h"

namespace UMS {

using TSlot = SYM::TManagerSlot<CUpperMainShaftMGR>;

void CUpperMainShaftMGR::setInstance(CUpperMainShaftMGR* manager) {
  TSlot::install(manager, "ums/defaultconfig/cuppermainshaftmgr");
}
CUpperMainShaftMGR* CUpperMainShaftMGR::instance() { return TSlot::get(); }

}  // namespace UMS
