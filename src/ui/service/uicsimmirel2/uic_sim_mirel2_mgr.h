// The simulation window's manager ("CUICSimNG1MGR"), on the window thread. So far it only takes
// part in the life cycle, answering every phase at once; its work comes with the user interface.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"

namespace UICSimMirel2 {

class CUICSimMirel2MGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CUICSimMirel2MGR> {
 public:
  CUICSimMirel2MGR() : TPassiveSubSystemMGR({"CUICSimNG1MGR", 29, 0, false, true}) {}

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CUICSimMirel2MGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CUICSimMirel2MGR* instance();
};

}  // namespace UICSimMirel2
