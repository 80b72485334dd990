// Helpers of the run modes' sub-applications.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace UICI {
class CUIParameters;
class CUIThingContainer;
}  // namespace UICI

namespace UICMirel1 {

class CUIActionCalibrateTouch;

// The window manager's root window, or none.
peg::PegThing* screenRootWindow();
// Binds the action (a new one is taken by the binding) to the key function;
// no delegator or no action binds nothing, so the key does nothing.
void bindKey(UICUtil::CUIVFMActionDelegator* delegator, std::int32_t code, UICI::IUIAction* action);
// A touch calibration on the sub-application's parameters, added to its
// things (which own it from then on).
CUIActionCalibrateTouch* addCalibrateTouch(UICI::CUIThingContainer& things, UICI::CUIParameters& parameters);

}  // namespace UICMirel1
