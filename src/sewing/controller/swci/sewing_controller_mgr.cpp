/*
 * Keeps the registered manager in a typed slot and reaches the controller's thread through it.
 */
#include "sewing/controller/swci/sewing_controller_mgr.h"

#include "system/sym/manager_slot.h"
#include "system/tcsi/assertion.h"

namespace SWCI {

namespace {
constexpr const char* kSewingControllerMgrSource = "swc/defaultconfig/isewingcontrollermgr";
}  // namespace

using TSlot = SYM::TManagerSlot<ISewingControllerMGR>;

void ISewingControllerMGR::setInstance(ISewingControllerMGR* manager) {
  TSlot::install(manager, kSewingControllerMgrSource);
}
ISewingControllerMGR* ISewingControllerMGR::getInstance() { return TSlot::get(); }

oxf::OMThread* getSewingControllerThread() {
  ISewingControllerMGR* const manager = ISewingControllerMGR::getInstance();
  // Comes before the dereference, so that a call made ahead of setInstance is reported here.
  TCSI::assertThat(manager != nullptr, kSewingControllerMgrSource);
  return manager->getThread();
}

}  // namespace SWCI
