// The interface of the key input's manager, as other packages reach it.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace KICI {

class IKeyInputControlMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IKeyInputControlMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IKeyInputControlMGR* instance();
};

}  // namespace KICI
