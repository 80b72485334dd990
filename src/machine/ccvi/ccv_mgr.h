// The interface of condition checking's manager ("CCV"), as other packages reach it.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace CCVI {

class ICCVMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(ICCVMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static ICCVMGR* instance();
};

}  // namespace CCVI
