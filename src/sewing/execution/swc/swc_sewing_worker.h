// The sewing worker of stitch execution: the part that moves the logical
// axes stitch by stitch. So far only the base with the three axis queries
// that the sewing controller reads when it publishes the machine ranges;
// the base answers nothing (its outputs stay as the caller set them), the
// dual-layer worker and everything else come with stitch execution.
#pragma once

#include <cstdint>

namespace SWC {

class CSwcSewingWorker {
 public:
  virtual ~CSwcSewingWorker() = default;

  // The axis's range minimum, two step-size limits and range maximum (mm),
  // then its smallest, two further and largest step counts; nothing is
  // written when there is no such axis.
  virtual void getNeedlePositionXLimits(float& /*rangeMin*/, float& /*stepLimit1*/,
                                        float& /*stepLimit2*/, float& /*rangeMax*/,
                                        std::int32_t& /*smallestCount*/, std::int32_t& /*count1*/,
                                        std::int32_t& /*count2*/, std::int32_t& /*largestCount*/) {}
  virtual void getFabricFeedXLimits(float& /*rangeMin*/, float& /*stepLimit1*/,
                                    float& /*stepLimit2*/, float& /*rangeMax*/,
                                    std::int32_t& /*smallestCount*/, std::int32_t& /*count1*/,
                                    std::int32_t& /*count2*/, std::int32_t& /*largestCount*/) {}
  virtual void getFabricFeedYLimits(float& /*rangeMin*/, float& /*stepLimit1*/,
                                    float& /*stepLimit2*/, float& /*rangeMax*/,
                                    std::int32_t& /*smallestCount*/, std::int32_t& /*count1*/,
                                    std::int32_t& /*count2*/, std::int32_t& /*largestCount*/) {}
};

}  // namespace SWC
