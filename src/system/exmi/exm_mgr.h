// The exception manager as every package reaches it: the one manager that
// receives the system's exceptions.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace EXMI {

class IExmMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept) and
  // registers it with the system manager.
  static void setInstance(IExmMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IExmMGR* instance();
  // Forgets the manager when it is the one kept.
  static void clearInstance(const IExmMGR* manager) noexcept;
};

}  // namespace EXMI
