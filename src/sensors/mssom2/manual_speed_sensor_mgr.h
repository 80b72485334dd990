// The foot control's manager ("MSS", default priority 13): takes its one
// `CManualSpeedSensor` through the life cycle on its working thread.
//
// create: the sensor (not started); resolve relations: its six observers;
// read configuration: the calibration set "SRC_CALIBRATION_SSU", the
// pedal's and the sensor's stored objects, then the inputs by name (the
// observers exist by then); initialise: the pollers and the statecharts;
// terminate: the sensor with its observers. Every other phase answers at
// once.
#pragma once

#include <memory>

#include "system/symi/passive_sub_system_mgr.h"

namespace MSSOM2 {

class CManualSpeedSensor;

class CManualSpeedSensorMGR : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CManualSpeedSensorMGR> {
 public:
  CManualSpeedSensorMGR();
  ~CManualSpeedSensorMGR() override;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CManualSpeedSensorMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CManualSpeedSensorMGR* instance();

  void doCreateSubSystem() override;
  bool doResolveRelations() override;
  bool doReadConfiguration() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // Null before creation and after termination.
  CManualSpeedSensor* getSensor() const noexcept { return sensor_.get(); }

 private:
  std::unique_ptr<CManualSpeedSensor> sensor_;
};

}  // namespace MSSOM2
