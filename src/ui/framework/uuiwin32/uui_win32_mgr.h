// The screen's manager ("UUI"), on the window thread. So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the user interface.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"
#include "ui/framework/uuii/uui_mgr.h"

namespace UUIWin32 {

class CUUIWin32MGR final : public SYMI::TPassiveSubSystemMGR<UUII::IUUIMGR> {
 public:
  CUUIWin32MGR() : TPassiveSubSystemMGR({"UUI", 29, 0, true, true}) {}
};

}  // namespace UUIWin32
