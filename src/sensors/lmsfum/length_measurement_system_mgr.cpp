/*
 * Owns the statechart, its driver and its configuration, wires them with plain pointers and starts
 * a calibration on demand. `doCreateSubSystem` must run before the configuration, relation and
 * initialise phases, which use the three objects without a null check. `calibration_` links the
 * mode phases: entering the sub mode sets it, the next mode change or termination clears it.
 */
#include "sensors/lmsfum/length_measurement_system_mgr.h"

#include "sensors/lmsfum/button_hole_calibration.h"
#include "sensors/lmsfum/length_measurement_system.h"
#include "sensors/lmsfum/lms_fum_configuration.h"
#include "sensors/lmsfum/sensitivity_adjust.h"

namespace LMSFum {

CLengthMeasurementSystemMGR::CLengthMeasurementSystemMGR() : TPassiveSubSystemMGR({"LMS", 5}) {}

CLengthMeasurementSystemMGR::~CLengthMeasurementSystemMGR() = default;

void CLengthMeasurementSystemMGR::doCreateSubSystem() {
  system_ = std::make_unique<CLengthMeasurementSystem>(getThread());
  configuration_ = std::make_unique<CLMSFumConfiguration>();
  adjust_ = std::make_unique<CSensitivityAdjust>();
  system_->setManager(this);
  system_->setSensitivityAdjust(adjust_.get());
  system_->setConfiguration(configuration_.get());
}

bool CLengthMeasurementSystemMGR::doReadConfiguration() {
  if (!configuration_->load()) return false;
  adjust_->readConfiguration(*configuration_);
  return true;
}

bool CLengthMeasurementSystemMGR::doResolveRelations() {
  // Both calls run before the results are combined, so a missing counter does not keep the driver
  // from resolving its outputs.
  const bool system = system_->resolveRelations();
  const bool adjust = adjust_->resolveRelations();
  return system && adjust;
}

void CLengthMeasurementSystemMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  // The driver comes first because the statechart's initialisation already writes sensitivities
  // through it.
  adjust_->initialize(token);
  system_->doInitialize(token);
}

void CLengthMeasurementSystemMGR::doPrepareModeChange(SYMI::TConfirmationTokenPtr token) {
  if (calibration_ == nullptr) return;
  calibration_->terminate(token);
  // Only the pointer is dropped: with `setDeleteAfterEnd(true)` a delete here would be a second
  // one.
  calibration_ = nullptr;
}

void CLengthMeasurementSystemMGR::doEnterAnyRunMode(SYMI::ERunModes /*runMode*/, SYMI::ESYMISubModes subMode,
                                                    SYMI::TConfirmationTokenPtr token) {
  if (subMode != kCalibrationButtonhole) return;
  calibration_ = new CButtonHoleCalibration(getThread());
  calibration_->setDeleteAfterEnd(true);
  calibration_->setConfiguration(configuration_.get());
  calibration_->setSensitivityAdjust(adjust_.get());
  calibration_->initialize(token);
}

void CLengthMeasurementSystemMGR::doTerminate() {
  // A calibration that no mode change ended goes with its partners: it is
  // not dispatching, as this runs on its thread.
  delete calibration_;
  calibration_ = nullptr;
  // The statechart goes first, as it holds plain pointers to the other two.
  system_.reset();
  adjust_.reset();
  configuration_.reset();
}

}  // namespace LMSFum
