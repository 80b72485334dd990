// The interface of the update and backup manager, as other packages reach it.
#pragma once

#include "system/symi/sub_system_mgr.h"
#include "update/auci/automatic_update_controller.h"

namespace AUCI {

class IAutomaticUpdateControllerMGR : public SYMI::ISubSystemMGR {
 public:
  // The controller, or null before the creation phase and after termination.
  virtual IAutomaticUpdateController* getAutomaticUpdateController() = 0;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IAutomaticUpdateControllerMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IAutomaticUpdateControllerMGR* instance();
};

}  // namespace AUCI
