// The interface of the lower thread observer's manager and of its observer,
// as other packages reach them.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace LTOI {

// The observer of the bobbin thread; nothing calls it directly, its effects
// reach others through the parameters it publishes and the run-out it
// reports.
class ILowerThreadObserver {
 public:
  virtual ~ILowerThreadObserver() = default;
};

class ILowerThreadObserverMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(ILowerThreadObserverMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static ILowerThreadObserverMGR* instance();

  // The observer; null before it is made and after it is gone.
  virtual ILowerThreadObserver* getLowerThreadObserver() = 0;
};

}  // namespace LTOI
