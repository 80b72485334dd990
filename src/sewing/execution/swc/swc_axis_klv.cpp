/*
 * Turns feed values in mm into stitch lengths for the regulator and answers limits from the range
 * message published last. The four mm limits share one reader, which is given the field, the side
 * and the default; the four step limits are derived from the mm ones through the resolution. The
 * length sent last is kept in mm and is what a read of the actual value answers, without asking
 * the regulator.
 */
#include "sewing/execution/swc/swc_axis_klv.h"

#include <cmath>

#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_positioning_axis.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

using TRange = ASLI::CMsgASLRange;

constexpr const char* kMaxDefault = "CSwcAxisKLV::getMaxValue() --> value is invalid --> default value used instead";
constexpr const char* kMinDefault = "CSwcAxisKLV::getMinValue() --> value is invalid --> default value used instead";

// The field / 1000 (mm) from the last range, else the default, noted.
float limitMm(std::uint32_t TRange::*field, bool lower, float fallback, const char* note) {
  const auto last = TRange::getLastMessage();
  if (last.isNull()) {
    traceLine(TCSI::eTraceInfo, note);
    // The default already carries its sign, so it is returned as it is, whichever side was asked
    // for.
    return fallback;
  }
  // A published 2500 gives 2.5, or -2.5 for a lower limit.
  const float mm = static_cast<float>((*last).*field) / 1000.0F;
  return lower ? detail::negated(mm) : mm;
}

}  // namespace

CSwcAxisKLV::CSwcAxisKLV() : CSwcLogicalAxis("CSwcAxisKLV") {}

void CSwcAxisKLV::doMove(float value) {
  // A blocked call also leaves the kept length alone, so reads go on answering the length that was
  // really sent last.
  if (isKLVSendingBlocked()) return;
  // The sign must go before the cast below, because converting a negative floating-point value to
  // an unsigned type is undefined in C++. A value of -2.5 is sent as 2500 and kept as 2.5.
  if (value < 0.0F) {
    traceLine(TCSI::eTraceInfo, " value is negative !!!! \"ASL\" needs a unsigned long");
    value = std::fabs(value);
  }
  CMsgASLSetStitchLengthSender::send(
      static_cast<std::uint32_t>(roundHalfAwayFromZero(static_cast<double>(value) * 1000.0)));
  myLastStitchLength = value;
}

// Reports success even before the first send, with 0 as the value.
bool CSwcAxisKLV::readActualValue(float& value) {
  value = myLastStitchLength;
  return true;
}

void CSwcAxisKLV::getMaxValueLowerMm(float& mm) { mm = limitMm(&TRange::StitchLengthMax, true, -4.0F, kMaxDefault); }
void CSwcAxisKLV::getMaxValueUpperMm(float& mm) { mm = limitMm(&TRange::StitchLengthMax, false, 4.0F, kMaxDefault); }
void CSwcAxisKLV::getMinValueLowerMm(float& mm) { mm = limitMm(&TRange::StitchLengthMin, true, -0.4F, kMinDefault); }
void CSwcAxisKLV::getMinValueUpperMm(float& mm) { mm = limitMm(&TRange::StitchLengthMin, false, 0.4F, kMinDefault); }

std::int32_t CSwcAxisKLV::stepsOf(void (CSwcAxisKLV::*limit)(float&)) {
  // Asked before the range is tested, so a missing range is still noted although the answer is
  // then 0.
  float mm = 0.0F;
  (this->*limit)(mm);
  const auto last = TRange::getLastMessage();
  if (last.isNull()) return 0;
  // The fallback keeps the division below away from zero. At 0.1, a limit of 4.0 mm becomes 40
  // steps and one of -4.0 mm becomes -40.
  const float resolution = last->StitchLengthResolution > 0.0F ? last->StitchLengthResolution : 0.1F;
  return roundHalfAwayFromZero(static_cast<double>(mm / resolution));
}

void CSwcAxisKLV::getMaxValueLowerSteps(std::int32_t& steps) { steps = stepsOf(&CSwcAxisKLV::getMaxValueLowerMm); }
void CSwcAxisKLV::getMaxValueUpperSteps(std::int32_t& steps) { steps = stepsOf(&CSwcAxisKLV::getMaxValueUpperMm); }
void CSwcAxisKLV::getMinValueLowerSteps(std::int32_t& steps) { steps = stepsOf(&CSwcAxisKLV::getMinValueLowerMm); }
void CSwcAxisKLV::getMinValueUpperSteps(std::int32_t& steps) { steps = stepsOf(&CSwcAxisKLV::getMinValueUpperMm); }

}  // namespace SWC
