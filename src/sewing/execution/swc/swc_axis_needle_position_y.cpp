/*
 * Sets the text for the missing axis and answers every read with the stored value and success.
 */
#include "sewing/execution/swc/swc_axis_needle_position_y.h"

namespace SWC {

CSwcAxisNeedlePositionY::CSwcAxisNeedlePositionY() : CSwcLogicalAxis("CSwcAxisNeedlePositionY") {
  setMessage(" !!! no NeedlePositionY available !!!");
}

bool CSwcAxisNeedlePositionY::readActualValue(float& value) {
  value = myLastValue;
  return true;
}

}  // namespace SWC
