// The emulator's pointing-device manager ("PDC", default priority 20): it
// makes the touch controller (touch_control.h) on its working thread when
// the subsystem is created, so that the screen's pointing states reach it
// there, and deletes it with itself (the user interface may still hold it
// while the subsystems terminate). It also owns `SRC_CALIBRATION_PDC_DONE`
// (touch_control.h), made with the controller and published at the
// initialisation. Every other phase answers at once.
#pragma once

#include <memory>

#include "machine/pdci/pointing_device_control_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PDCS {

class CCalibrationDone;
class CTouchControl;

class CPointingDeviceControlMGR final : public SYMI::TPassiveSubSystemMGR<PDCI::IPointingDeviceControlMGR> {
 public:
  CPointingDeviceControlMGR();
  ~CPointingDeviceControlMGR() override;

  void doCreateSubSystem() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  // None before the subsystem is created.
  PDCI::ITouchControl* getTouchControl() override;

 private:
  std::unique_ptr<CTouchControl> control_;
  std::unique_ptr<CCalibrationDone> done_;
};

}  // namespace PDCS
