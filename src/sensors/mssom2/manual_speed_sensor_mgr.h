// The foot control's manager ("MSS"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the sensors.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"

namespace MSSOM2 {

class CManualSpeedSensorMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CManualSpeedSensorMGR> {
 public:
  CManualSpeedSensorMGR() : TPassiveSubSystemMGR({"MSS", 13}) {}

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CManualSpeedSensorMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CManualSpeedSensorMGR* instance();
};

}  // namespace MSSOM2
