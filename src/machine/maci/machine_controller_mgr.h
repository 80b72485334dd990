// The interface of the machine controller's manager, as other packages reach
// it.
#pragma once

#include "machine/maci/machine_controller.h"
#include "system/symi/sub_system_mgr.h"

namespace MACI {

class IMachineControllerMGR : public SYMI::ISubSystemMGR {
 public:
  // The mode controller; null before the subsystem is created and after it
  // is terminated.
  virtual IMachineController* getMachineController() = 0;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IMachineControllerMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IMachineControllerMGR* instance();
};

}  // namespace MACI
