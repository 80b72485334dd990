/*
 * Small steps that sub-applications share: the root window is looked up through the UI manager
 * with a null check at each hop, an action is bound under a temporary reference, and a calibration
 * action gets its parameters before it joins the container.
 */
#include "ui/main/uicmirel1/sub_app_support.h"

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/main/uicmirel1/action_calibrate_touch.h"

namespace UICMirel1 {

peg::PegThing* screenRootWindow() {
  UUII::IUUIMGR* manager = UUII::IUUIMGR::instance();
  UUII::IUUIWindowManager* windows = manager != nullptr ? manager->getWindowManager() : nullptr;
  return windows != nullptr ? windows->getRootWindow() : nullptr;
}

void bindKey(UICUtil::CUIVFMActionDelegator* delegator, std::int32_t code, UICI::IUIAction* action) {
  // A new action goes with this reference when nothing binds it.
  const MMU::CRcPtr<UICI::IUIAction> held(action);
  // The temporary reference ends on return, so a new action lives on only through the one its
  // binding holds.
  if (delegator != nullptr && action != nullptr) delegator->delegateFunction(code, action);
}

CUIActionCalibrateTouch* addCalibrateTouch(UICI::CUIThingContainer& things, UICI::CUIParameters& parameters) {
  auto* made = new CUIActionCalibrateTouch();
  made->setParameters(&parameters);
  things.addThing(made);
  return made;
}

}  // namespace UICMirel1
