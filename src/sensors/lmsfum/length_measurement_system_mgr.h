// The length measurement's manager ("LMS", priority constant 5): takes the
// statechart `CLengthMeasurementSystem`, the output driver
// `CSensitivityAdjust` and the configuration `CLMSFumConfiguration` through
// the life cycle on its working thread.
//
// create: the three; read configuration: the configuration (a missing
// object or set fails the phase), then the driver's first values; resolve
// relations: the counter and the outputs; initialise: the driver, then the
// statechart; entering the sub mode "CalibrationButtonhole" (93) in any run
// mode: a `CButtonHoleCalibration`, which the next mode change ends;
// terminate: the three go (and a calibration still there). Every other phase
// answers at once.
#pragma once

#include <memory>

#include "sensors/lmsi/length_measurement_system_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace LMSFum {

class CButtonHoleCalibration;
class CLengthMeasurementSystem;
class CLMSFumConfiguration;
class CSensitivityAdjust;

class CLengthMeasurementSystemMGR final
    : public SYMI::TPassiveSubSystemMGR<LMSI::ILengthMeasurementSystemMGR> {
 public:
  CLengthMeasurementSystemMGR();
  ~CLengthMeasurementSystemMGR() override;

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareModeChange(SYMI::TConfirmationTokenPtr token) override;
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  static constexpr SYMI::ESYMISubModes kCalibrationButtonhole = 93;

  // Null before creation and after termination.
  CLengthMeasurementSystem* getSystem() const noexcept { return system_.get(); }
  CLMSFumConfiguration* getConfiguration() const noexcept { return configuration_.get(); }
  CSensitivityAdjust* getSensitivityAdjust() const noexcept { return adjust_.get(); }
  // The calibration of the current sub mode, or null; it deletes itself
  // when it ends.
  CButtonHoleCalibration* getCalibration() const noexcept { return calibration_; }

 private:
  std::unique_ptr<CLengthMeasurementSystem> system_;
  std::unique_ptr<CLMSFumConfiguration> configuration_;
  std::unique_ptr<CSensitivityAdjust> adjust_;
  CButtonHoleCalibration* calibration_ = nullptr;
};

}  // namespace LMSFum
