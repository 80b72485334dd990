#include "hostlink/mgc/message_controller_mgr.h"

namespace MGC {

using TSlot = SYM::TManagerSlot<CMessageControllerMGR>;

void CMessageControllerMGR::setInstance(CMessageControllerMGR* manager) {
  TSlot::install(manager, "mgc/defaultconfig/cmessagecontrollermgr");
}
CMessageControllerMGR* CMessageControllerMGR::instance() { return TSlot::get(); }

}  // namespace MGC
