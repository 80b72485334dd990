// The touch screen's calibration protocol, as the user interface reaches it:
// the manager of a touch screen ("PDC") with its touch control, and the
// callback through which the touch control answers.
//
// The emulator's manager (machine/pdcs) is the one the program registers;
// without one `getInstance` answers null, and the user interface's touch
// calibration finds no touch control and does not calibrate.
//
// A calibration: `startCalibration` with the callback; for each of three
// points `setCalibrationPoint`, answered once through
// `onCalibrationPointDone` when the user touched it; then
// `finishCalibration`, answered once through `onCalibrationDone`. The
// callback may be called from any thread. `cancelCalibration` ends a
// calibration that is under way: the controller forgets the callback and
// calls it no more.
#pragma once

#include <cstdint>

#include "system/symi/sub_system_mgr.h"

namespace PDCI {

class ITouchCalibrationCB {
 public:
  virtual ~ITouchCalibrationCB() = 0;
  virtual void onCalibrationDone(bool success) = 0;
  virtual void onCalibrationPointDone(bool success) = 0;
};

class ITouchControl {
 public:
  virtual ~ITouchControl() = default;
  // Forgets the callback of the calibration under way, if any.
  virtual void cancelCalibration() = 0;
  // After the third point: computes the calibration.
  virtual void finishCalibration() = 0;
  virtual void startCalibration(ITouchCalibrationCB* callback) = 0;
  // Waits for the user to touch the point (pixels).
  virtual void setCalibrationPoint(std::int32_t positionX, std::int32_t positionY) = 0;
};

class IPointingDeviceControlMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IPointingDeviceControlMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IPointingDeviceControlMGR* getInstance();

  // The touch screen's control, or null.
  virtual ITouchControl* getTouchControl() = 0;
};

}  // namespace PDCI
