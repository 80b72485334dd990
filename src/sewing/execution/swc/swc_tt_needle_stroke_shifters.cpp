/*
 * Turns a reported needle move, thread consumption or SEW_SCALE_X value into an offset of the
 * thread-tension axis. Each reaction computes its shift from its arguments together with the
 * emphasis, fixed steps or the empirical table, and ends in shiftTension. Nothing is remembered
 * between notifications, so their order matters only in that the latest one sets the offset.
 */
#include "sewing/execution/swc/swc_tt_needle_stroke_shifters.h"

#include <cmath>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

namespace {

constexpr float kFullStroke = 9.0F;
constexpr float kHalfStroke = 4.5F;

void shiftTension(float shift) {
  // Without an axis the shift is dropped; it is not kept for later.
  if (CSwcLogicalAxis* axis = CSwcAxisServer::getInstance()->getThreadTension()) axis->setOffset(shift);
}

// The stepped shift of a stroke.
float steppedShift(float stroke) {
  float step = 0.0F;
  // Tested from the largest stroke down with strict limits, so exactly 2 mm still falls into the
  // lower step.
  if (stroke > 6.0F) {
    step = 1.0F;
  } else if (stroke > 2.0F) {
    step = 0.75F;
  } else if (stroke > 1.0F) {
    step = 0.5F;
  }
  // The steps are ten times the shift: a 3 mm stroke gives 0.75 and so 0.075.
  return step > 0.0F ? step / 10.0F : 0.0F;
}

}  // namespace

void CSwcTTSUnsignedNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition, float newPosition) {
  // A move from -1.5 to 3 covers 4.5 mm and gives half the emphasis, as does the way back.
  shiftTension(myEmphasis * std::fabs(oldPosition - newPosition) / kFullStroke);
}

void CSwcTTSSignedNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition, float newPosition) {
  shiftTension(myEmphasis * (oldPosition - newPosition) / kFullStroke);
}

void CSwcTTSTovelStrategyNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition, float newPosition) {
  shiftTension(steppedShift(std::fabs(oldPosition - newPosition)));
}

void CSwcTTSNeedlePositionControlled::notifyNewNeedlePosition(float, float newPosition) {
  // Adding half the stroke moves the range to 0 ... 9, so the centre position 0 gives half the
  // emphasis.
  shiftTension(myEmphasis * (newPosition + kHalfStroke) / kFullStroke);
}

void CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition,
                                                                                   float newPosition) {
  const double key = static_cast<double>(std::fabs(oldPosition - newPosition));
  // Starts at 0, so a lookup that writes nothing results in offset 0.
  double shift = 0.0;
  getCorrespondigEmpiricalThreadTensionShiftValue(key, shift);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster,
             "CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled::notifyNewNeedlePosition( OldPosition ",
             oldPosition, " , NewPosition ", newPosition, " )", "  ThreadTensionOffset = ", shift);
  shiftTension(static_cast<float>(shift));
}

void CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled::notifyNewThreadConsumption(float consumptionMm) {
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "Theoretischer Fadenbezug = ", consumptionMm, "mm");
  const double key = static_cast<double>(consumptionMm);
  double shift = 0.0;
  getCorrespondigEmpiricalThreadTensionShiftValue(key, shift);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster,
             "CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled::notifyNewThreadConsumption( "
             "Theoretischer Fadenbezug = ",
             consumptionMm, " mm )", "  ThreadTensionOffset = ", shift);
  shiftTension(static_cast<float>(shift));
}

void CSwcTTShifterEmpiricalStrategyScaleXControlled::notifyScaleChanged(const PARI::TParameterConstPtr& parameter) {
  // The value check comes first, so the id is read only from a parameter that passed it.
  if (!hasValue(parameter) || parameter->getId() != PARI::SEW_SCALE_X) return;
  // The scale itself is the key, without conversion to a stitch width.
  const double key = parameter->getValue(PARI::TEMP, true)->getDouble();
  double shift = 0.0;
  getCorrespondigEmpiricalThreadTensionShiftValue(key, shift);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "CSwcTTShifterEmpiricalStrategyScaleXControlled::notifyScaleChanged( ScaleX ",
             key, " )", "  ThreadTensionOffset = ", shift);
  shiftTension(static_cast<float>(shift));
}

}  // namespace SWC
