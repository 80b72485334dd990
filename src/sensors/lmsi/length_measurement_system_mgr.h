// The interface of the length measurement's manager, as other packages reach it.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace LMSI {

class ILengthMeasurementSystemMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(ILengthMeasurementSystemMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static ILengthMeasurementSystemMGR* getInstance();
  // The same as getInstance.
  static ILengthMeasurementSystemMGR* instance() { return getInstance(); }
};

}  // namespace LMSI
