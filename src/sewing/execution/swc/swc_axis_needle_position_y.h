// Needle position Y: an actuator the machine does not have. The axis is
// never available, so it sends nothing; its actual value is the last value
// (always 0).
#pragma once

#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

class CSwcAxisNeedlePositionY final : public CSwcLogicalAxis {
 public:
  CSwcAxisNeedlePositionY();

  bool readActualValue(float& value) override;
  bool isAvailable() override { return false; }

 private:
  float myLastValue = 0.0F;
};

}  // namespace SWC
