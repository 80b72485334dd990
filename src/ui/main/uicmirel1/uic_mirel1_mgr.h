// The user interface's main manager ("UIC"), on the window thread. So far it only takes part in the
// life cycle, answering every phase at once; its work comes with the user interface.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"
#include "ui/framework/uici/uic_mgr.h"

namespace UICMirel1 {

class CUICMirel1MGR final : public SYMI::TPassiveSubSystemMGR<UICI::IUICMGR> {
 public:
  CUICMirel1MGR() : TPassiveSubSystemMGR({"UIC", 30, 0, true, true}) {}
};

}  // namespace UICMirel1
