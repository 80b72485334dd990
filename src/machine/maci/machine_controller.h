// What the rest of the system may ask of the machine controller: run-mode
// requests and the end of the system. Every request only asks; its outcome
// arrives as `CMsgMACSystemModeChanged` or `CMsgMACRequestedSystemModeNotSet`
// (mode_msgs.h). Called on the machine controller's thread.
#pragma once

#include <cstdint>

namespace MACI {

class IMachineController {
 public:
  virtual ~IMachineController() = default;
  // false: block run-mode changes by one more level; true: release one.
  virtual void allowChangeRunMode(bool allowed) = 0;
  virtual void enterEmbroideryMode() = 0;
  virtual void enterPreviousMode() = 0;
  virtual void enterPreviousRunMode() = 0;
  virtual void enterProductionTestMode(std::int32_t subMode) = 0;
  virtual void enterServiceMode(std::int32_t subMode) = 0;
  virtual void enterSetupMode(std::int32_t subMode) = 0;
  virtual void enterSewingMode() = 0;
  virtual void enterStitchRegulatorMode(std::int32_t subMode) = 0;
  virtual void enterUICalibrationMode() = 0;
  virtual void terminateSystem() = 0;
};

}  // namespace MACI
