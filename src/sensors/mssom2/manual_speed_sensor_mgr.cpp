#include "sensors/mssom2/manual_speed_sensor_mgr.h"

#include "sensors/mssom2/foot_control_observers.h"
#include "sensors/mssom2/manual_speed_sensor.h"

namespace MSSOM2 {

using TSlot = SYM::TManagerSlot<CManualSpeedSensorMGR>;

CManualSpeedSensorMGR::CManualSpeedSensorMGR() : TPassiveSubSystemMGR({"MSS", 13}) {}

CManualSpeedSensorMGR::~CManualSpeedSensorMGR() = default;

void CManualSpeedSensorMGR::setInstance(CManualSpeedSensorMGR* manager) {
  TSlot::install(manager, "mssom2/defaultconfig/cmanualspeedsensormgr");
}
CManualSpeedSensorMGR* CManualSpeedSensorMGR::instance() { return TSlot::get(); }

void CManualSpeedSensorMGR::doCreateSubSystem() { sensor_ = std::make_unique<CManualSpeedSensor>(getThread()); }

bool CManualSpeedSensorMGR::doResolveRelations() {
  sensor_->createObservers();
  return true;
}

bool CManualSpeedSensorMGR::doReadConfiguration() { return sensor_->readConfiguration(); }

void CManualSpeedSensorMGR::doInitialize(SYMI::TConfirmationTokenPtr token) { sensor_->initialize(std::move(token)); }

void CManualSpeedSensorMGR::doTerminate() { sensor_.reset(); }

}  // namespace MSSOM2
