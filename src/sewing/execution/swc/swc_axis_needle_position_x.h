// Needle position X: the needle's absolute X of every stitch as a move
// message to its stepper ("Behavior" 0: queued behind the pending moves and
// started at the stepper's upper-shaft window), limited to the range the
// stepper publishes. The reference value is only kept for its readers.
#pragma once

#include <cstdint>

#include "axes/npxi/npx_messages.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

class CSwcAxisNeedlePositionX final : public CSwcLogicalAxis,
                                      public NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender,
                                      public NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmSender {
 public:
  CSwcAxisNeedlePositionX();

  void doMove(float value) override;
  void sendMaxTraversingRange() override;
  bool readActualValue(float& value) override;
  bool isAvailable() override;
  void getLastValue(float& value) override;
  void getReferenceValue(float& value) override;
  void setReferenceValue(const float& value) override;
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
  float myReferenceValue = 0.0F;
};

}  // namespace SWC
