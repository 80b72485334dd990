// The interface of the host data exchange's manager, as other packages reach it.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace ADXI {

class IDataExchangeMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IDataExchangeMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IDataExchangeMGR* instance();
};

}  // namespace ADXI
