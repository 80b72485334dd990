#include "sensors/mssom2/manual_speed_sensor_mgr.h"

namespace MSSOM2 {

using TSlot = SYM::TManagerSlot<CManualSpeedSensorMGR>;

void CManualSpeedSensorMGR::setInstance(CManualSpeedSensorMGR* manager) {
  TSlot::install(manager, "mssom2/defaultconfig/cmanualspeedsensormgr");
}
CManualSpeedSensorMGR* CManualSpeedSensorMGR::instance() { return TSlot::get(); }

}  // namespace MSSOM2
