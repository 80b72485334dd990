// Test support for the touch calibration: a touch controller that notes
// what it is asked ("start", "x,y", "finish", "cancel") and keeps the
// callback, and the pointing-device manager that offers it, kept in its
// slot while it lives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/pdci/pointing_device_control_mgr.h"
#include "system/sym/manager_slot.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace mirel1test {

class CNotingTouch final : public PDCI::ITouchControl {
 public:
  void cancelCalibration() override { calls.push_back("cancel"); }
  void finishCalibration() override { calls.push_back("finish"); }
  void startCalibration(PDCI::ITouchCalibrationCB* cb) override {
    callback = cb;
    calls.push_back("start");
  }
  void setCalibrationPoint(std::int32_t x, std::int32_t y) override {
    calls.push_back(std::to_string(x) + "," + std::to_string(y));
  }
  std::vector<std::string> calls;
  PDCI::ITouchCalibrationCB* callback = nullptr;
};

class CNotingTouchManager final : public SYMI::TPassiveSubSystemMGR<PDCI::IPointingDeviceControlMGR> {
 public:
  CNotingTouchManager() : TPassiveSubSystemMGR({"PDC", 20}) {
    SYM::TManagerSlot<PDCI::IPointingDeviceControlMGR>::keep(this, "test/notingtouch");
  }
  PDCI::ITouchControl* getTouchControl() override { return &touch; }
  CNotingTouch touch;
};

}  // namespace mirel1test
