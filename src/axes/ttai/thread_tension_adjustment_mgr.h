// The interface of the thread tension axis's manager, as other packages reach it.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace TTAI {

class IThreadTensionAdjustmentMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IThreadTensionAdjustmentMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IThreadTensionAdjustmentMGR* getInstance();
};

}  // namespace TTAI
