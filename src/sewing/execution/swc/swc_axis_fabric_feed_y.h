// Fabric feed Y: the Y feed of every stitch as a work-feed message to its
// stepper, limited to the range the stepper publishes (its lower mm limit
// from "WorkFeedMinMm", its lower step limit from "WorkFeedMaxSteps").
#pragma once

#include <cstdint>

#include "axes/ffyi/ffy_messages.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

class CSwcAxisFabricFeedY final : public CSwcLogicalAxis,
                                 public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender,
                                 public FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmSender {
 public:
  CSwcAxisFabricFeedY();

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
