// The interface of the upper thread observer's manager and of its observer,
// as other packages reach them.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace UTOI {

// The observer of the upper thread; nothing calls it directly.
class IUpperThreadObserver {
 public:
  virtual ~IUpperThreadObserver() = default;
};

class IUpperThreadObserverMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IUpperThreadObserverMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IUpperThreadObserverMGR* instance();

  // The observer; null while there is none.
  virtual IUpperThreadObserver* getUpperThreadObserver() = 0;
};

}  // namespace UTOI
