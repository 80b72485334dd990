#include "shaftcontrol/ussom2/upper_shaft_security_mgr.h"

namespace USSOM2 {

using TSlot = SYM::TManagerSlot<CUpperShaftSecurityMGR>;

void CUpperShaftSecurityMGR::setInstance(CUpperShaftSecurityMGR* manager) {
  TSlot::install(manager, "ussom2/defaultconfig/cuppershaftsecuritymgr");
}
CUpperShaftSecurityMGR* CUpperShaftSecurityMGR::instance() { return TSlot::get(); }

}  // namespace USSOM2
