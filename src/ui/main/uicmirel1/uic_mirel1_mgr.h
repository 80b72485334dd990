// The user interface's main manager ("UIC"), on the window thread. So far it only takes part in the
// life cycle, answering every phase at once; its work comes with the user interface.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"
#include "ui/framework/uici/uic_mgr.h"
#include "ui/framework/uuii/uui_window_manager.h"

namespace UICMirel1 {

class CUICMirel1MGR final : public SYMI::TPassiveSubSystemMGR<UICI::IUICMGR> {
 public:
  // The machine's screen is 480 x 272.
  CUICMirel1MGR() : TPassiveSubSystemMGR({"UIC", 30, 0, true, true}) { UUII::IUUIWindowManager::setScreenSize(480, 272); }
};

}  // namespace UICMirel1
