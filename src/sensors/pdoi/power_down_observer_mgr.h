// The interface of the power-down observer's manager, as other packages reach it.
#pragma once

#include "sensors/pdoi/power_down_observer.h"
#include "system/symi/sub_system_mgr.h"

namespace PDOI {

class IPowerDownObserverMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IPowerDownObserverMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IPowerDownObserverMGR* instance();

  // The manager's observer, which lives as long as the manager.
  virtual IPowerDownObserver* getPowerDownObserver() = 0;
};

}  // namespace PDOI
