// Fabric feed X: the X feed of every stitch as a work-feed message to its
// stepper. The machine has no receiver for it, so the axis is unavailable and
// answers its default limits (a range symmetric around 0) unless one is
// added.
#pragma once

#include <cstdint>

#include "axes/ffxi/ffx_messages.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

class CSwcAxisFabricFeedX final : public CSwcLogicalAxis,
                                 public FFXI::CMsgFFXSetWorkFeedMm::CMsgFFXSetWorkFeedMmSender,
                                 public FFXI::CMsgFFXSetMaxTraversingRangeMm::CMsgFFXSetMaxTraversingRangeMmSender {
 public:
  CSwcAxisFabricFeedX();

  void doMove(float value) override;
  void sendMaxTraversingRange() override;
  bool readActualValue(float& value) override;
  bool isAvailable() override;
  void getLastValue(float& value) override;
  void getMaxValueLowerSteps(std::int32_t& steps) override;
  void getMaxValueLowerMm(float& mm) override;
  void getMaxValueUpperSteps(std::int32_t& steps) override;
  void getMaxValueUpperMm(float& mm) override;
  void getMinValueLowerSteps(std::int32_t& steps) override;
  void getMinValueLowerMm(float& mm) override;
  void getMinValueUpperSteps(std::int32_t& steps) override;
  void getMinValueUpperMm(float& mm) override;

 private:
  float myLastValue = 0.0F;

};

}  // namespace SWC
