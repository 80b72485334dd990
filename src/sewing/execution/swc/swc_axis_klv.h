// The stitch-regulator axis: while the stitch regulator regulates free-hand
// sewing it takes the feed-Y role, and every feed-Y value of a stitch
// becomes a stitch length for the regulator, in whole thousandths of a
// millimetre (a negative value as its absolute value). Its limits come from
// the regulator's published stitch-length range, or from defaults, each use
// of a default noted at Info.
//
// It sends on every call, also an unchanged length, and tests neither the
// move flag nor availability; only its own blocking flag stops it.
#pragma once

#include <cstdint>

#include "regulator/asli/asl_messages.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

class CSwcAxisKLV final : public CSwcLogicalAxis,
                          public ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthSender {
 public:
  CSwcAxisKLV();

  void doMove(float value) override;
  bool readActualValue(float& value) override;
  void getMaxValueLowerSteps(std::int32_t& steps) override;
  void getMaxValueLowerMm(float& mm) override;
  void getMaxValueUpperSteps(std::int32_t& steps) override;
  void getMaxValueUpperMm(float& mm) override;
  void getMinValueLowerSteps(std::int32_t& steps) override;
  void getMinValueLowerMm(float& mm) override;
  void getMinValueUpperSteps(std::int32_t& steps) override;
  void getMinValueUpperMm(float& mm) override;

 private:
  // The millimetre limit (asked, so a default is noted) in steps of the
  // published resolution (0.1 when it is not above 0); 0 while no range was
  // published.
  std::int32_t stepsOf(void (CSwcAxisKLV::*limit)(float&));

  float myLastStitchLength = 0.0F;
};

}  // namespace SWC
