// Helpers of the run modes' sub-applications.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace UICMirel1 {

// The window manager's root window, or none.
peg::PegThing* screenRootWindow();
// Binds the action (a new one is taken by the binding) to the key function;
// no delegator or no action binds nothing, so the key does nothing.
void bindKey(UICUtil::CUIVFMActionDelegator* delegator, std::int32_t code, UICI::IUIAction* action);

}  // namespace UICMirel1
