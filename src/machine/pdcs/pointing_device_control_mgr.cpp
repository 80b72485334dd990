/*
 * Makes the touch control and the done parameter's owner in the create step, publishes the
 * starting value in the initialise step, and lends out the control while keeping ownership.
 */
#include "machine/pdcs/pointing_device_control_mgr.h"

#include "machine/pdcs/touch_control.h"

namespace PDCS {

CPointingDeviceControlMGR::CPointingDeviceControlMGR() : TPassiveSubSystemMGR({"PDC", 20}) {}

// Defined here because the unique_ptr members need the complete types to delete them.
CPointingDeviceControlMGR::~CPointingDeviceControlMGR() = default;

void CPointingDeviceControlMGR::doCreateSubSystem() {
  control_ = std::make_unique<CTouchControl>();
  done_ = std::make_unique<CCalibrationDone>();
}

void CPointingDeviceControlMGR::doInitialize(SYMI::TConfirmationTokenPtr /*token*/) {
  if (done_ != nullptr) done_->publishStart();
}

PDCI::ITouchControl* CPointingDeviceControlMGR::getTouchControl() { return control_.get(); }

}  // namespace PDCS
