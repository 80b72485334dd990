#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

void CSwcLogicalAxis::getMaxValueLowerSteps(std::int32_t& steps) const {
  if (myValueRange) steps = myValueRange->lowerSteps;
}

void CSwcLogicalAxis::getMaxValueUpperSteps(std::int32_t& steps) const {
  if (myValueRange) steps = myValueRange->upperSteps;
}

void CSwcLogicalAxis::getMaxValueLowerMm(float& mm) const {
  if (myValueRange) mm = myValueRange->lowerMm;
}

void CSwcLogicalAxis::getMaxValueUpperMm(float& mm) const {
  if (myValueRange) mm = myValueRange->upperMm;
}

void CSwcLogicalAxis::setValueRange(std::int32_t lowerSteps, std::int32_t upperSteps,
                                    float lowerMm, float upperMm) {
  myValueRange = SValueRange{lowerSteps, upperSteps, lowerMm, upperMm};
}

void CSwcLogicalAxis::clearValues() {
  myValueRange.reset();
  myStrategyValue = 0.0F;
}

}  // namespace SWC
