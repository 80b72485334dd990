// The interface of key input control's manager, as other packages reach it,
// and the subsystem it answers for.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace KICI {

// Key input control as a whole; it offers nothing beyond its messages.
class IKeyInputControl {
 public:
  virtual ~IKeyInputControl() = default;
};

class IKeyInputControlMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IKeyInputControlMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IKeyInputControlMGR* instance();

  // The subsystem; null before it is created.
  virtual IKeyInputControl* getKeyInputControl() = 0;
};

}  // namespace KICI
