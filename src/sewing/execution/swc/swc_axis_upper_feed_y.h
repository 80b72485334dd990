// Upper feed Y: the upper feed of every stitch as a work-feed message. The
// machine has no receiver for it, so the axis is unavailable unless one is
// added; of the limits it answers only the two in mm.
#pragma once

#include <cstdint>

#include "axes/ufyi/ufy_messages.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

class CSwcAxisUpperFeedY final : public CSwcLogicalAxis,
                                 public UFYI::CMsgUFYSetMaxTraversingRangeMm::CMsgUFYSetMaxTraversingRangeMmSender,
                                 public UFYI::CMsgUFYSetWorkFeedMm::CMsgUFYSetWorkFeedMmSender {
 public:
  CSwcAxisUpperFeedY();

  void doMove(float value) override;
  void sendMaxTraversingRange() override;
  bool readActualValue(float& value) override;
  bool isAvailable() override;
  void getMaxValueLowerMm(float& mm) override;
  void getMaxValueUpperMm(float& mm) override;

 private:
  float myLastValue = 0.0F;

};

}  // namespace SWC
