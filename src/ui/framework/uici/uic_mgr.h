// The interface of the user interface's main manager, as other packages reach it.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace UICI {

class IUICMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void registerInstance(IUICMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IUICMGR* instance();
};

}  // namespace UICI
