/*
 * Computes the thread tension of the current stitch and sends it as a parameter request. The move
 * without an argument checks that the axis may act, lets getVyxThreadTension combine the pattern's
 * tension with the shift, emphasis and offsets, forces the result into 0 to 1 and passes it to
 * sendThreadTension. The move with a value goes straight to that last step. Shift, emphasis and a
 * handed-over tension are stored by their setters and take effect at the next computed move.
 */
#include "sewing/execution/swc/swc_axis_thread_tension.h"

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

// A limit as a float: a missing or non-numeric one counts as 0.
float limitOf(const PARI::CVariant* limit) {
  return limit != nullptr && limit->isNumeric() ? limit->getFloat() : 0.0F;
}

}  // namespace

CSwcAxisThreadTension::CSwcAxisThreadTension() : CSwcLogicalAxis("CSwcAxisThreadTension") {
  setMessage(" !!! no ThreadTension available !!!");
}

bool CSwcAxisThreadTension::isAvailable() { return PARI::getChangeReceiverCount(PARI::VYX_THREAD_TENSION) > 0; }

// Skips the availability, may-move and range checks of the overload without an argument; only the
// comparison with the last value sent applies.
void CSwcAxisThreadTension::doMove(float value) { sendThreadTension(value); }

// False means that the value equals the stored tension within the tolerance, which is also the
// case when nothing has been published.
bool CSwcAxisThreadTension::readActualValue(float& value) {
  value = myActualThreadTension;
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(PARI::VYX_THREAD_TENSION);
  if (hasValue(published)) value = published->getValue(PARI::TEMP, true)->getFloat();
  return !helpers::floatEquals(value, myActualThreadTension, 0.0001F);
}

// Restores the neutral emphasis and shift only; a handed-over tension and its flag stay in force.
void CSwcAxisThreadTension::reset() {
  traceLine(TCSI::eTraceInfo, TCSI::eKindMaster, "CSwcAxisThreadTension::reset() called");
  setEmphasis(1.0F);
  setOffset(0.0F);
}

void CSwcAxisThreadTension::setEmphasis(float factor) {
  traceParts(TCSI::eTraceInfo, TCSI::eKindProcessing, " CSwcAxisThreadTension::setEmphasis( ", factor, " )");
  myThreadTensionEmphasisFactor = factor;
}

void CSwcAxisThreadTension::setMyThreadTensionValue(float value) {
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster,
             "VYX_THREAD_TENSION    CSwcAxisThreadTension::setMyThreadTensionValue( ", value, " )");
  myThreadTensionValue = value;
  // Nothing in this class clears the flag, so after the first call the handed value replaces the
  // pattern's own tension in each computation.
  myThreadTensionValueIsHanded = true;
}

void CSwcAxisThreadTension::setOffset(float offset) {
  traceParts(TCSI::eTraceInfo, TCSI::eKindProcessing, " CSwcAxisThreadTension::setOffset( ", offset, " )");
  myThreadTensionShiftOffset = offset;
}

bool CSwcAxisThreadTension::sendThreadTension(float value) {
  // Compares with the last value sent, not the last one requested, so small steps add up: after
  // 0.500, a request for 0.506 is dropped, but 0.512 goes out. The initial -1 lets a first tension
  // from 0 to 1 through.
  if (helpers::floatEquals(myLastSentThreadTension, value, 0.01F)) return false;
  sendFloat(PARI::VYX_THREAD_TENSION, value);
  myLastSentThreadTension = value;
  return true;
}

// The shift is added before the emphasis multiplies, and the two offsets come after it, unscaled.
// Tension 0.4, shift 0.1 and emphasis 1.2 give 0.6; a pattern offset of 0.05 and no combination
// offset make 0.65.
bool CSwcAxisThreadTension::getVyxThreadTension(float& value) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor == nullptr) return false;
  const PARI::TParameterConstPtr tension = processor->getParameter(PARI::SEW_THREAD_TENSION, -1, -1, -1, false);
  const PARI::TParameterConstPtr combinationOffset =
      processor->getParameter(PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET, -1, -1, -1, false);
  const PARI::TParameterConstPtr offset = PARI::getLastParameterChanged(PARI::SEW_THREAD_TENSION_OFFSET);
  // Needed even when a tension was handed over, because the mapping below reads this parameter's
  // limits. Missing offsets do not stop the computation; they count as 0.
  if (!hasValue(tension)) return false;

  float t = myThreadTensionValueIsHanded ? myThreadTensionValue : tension->getValue(PARI::TEMP, true)->getFloat();
  traceParts(TCSI::eTraceInfo, TCSI::eKindOut, "CSwcAxisThreadTension::getVyxThreadTension( ", value,
             ")   myThreadTensionShiftOffset = ", myThreadTensionShiftOffset);
  t += myThreadTensionShiftOffset;
  traceParts(TCSI::eTraceInfo, TCSI::eKindOut, "ThreadTension + myThreadTensionShiftOffset = ", value, " + ",
             myThreadTensionShiftOffset, " = ", t);
  t = myThreadTensionEmphasisFactor * t;
  traceParts(TCSI::eTraceInfo, TCSI::eKindOut, "ThreadTension * myThreadTensionEmphasisFactor = ", t, " * ",
             myThreadTensionEmphasisFactor, " = ", t);
  // Stored before the offsets and the mapping, so getMyLastThreadTension answers 0.6 in the
  // example above, not 0.65.
  myLastThreadTension = t;

  float offsets = 0.0F;
  if (hasValue(offset)) offsets += offset->getValue(PARI::TEMP, true)->getFloat();
  if (hasValue(combinationOffset)) offsets += combinationOffset->getValue(PARI::TEMP, true)->getFloat();
  value = t + offsets;

  const PARI::TParameterConstPtr machine = PARI::getLastParameterChanged(PARI::VYX_THREAD_TENSION);
  // Without a published machine parameter or one of the pattern's limits the value stays unmapped.
  // Otherwise a pattern range of 0 to 1 with offset limits of -0.1 and 0.1 is widened to -0.1 to
  // 1.1, so that a tension shifted by its offset still lies inside the range being mapped.
  if (myMappingIsActive && !machine.isNull() && tension->getMin() != nullptr && tension->getMax() != nullptr) {
    // The pattern's range is widened by the offset's (none counts as 0).
    const float offsetMin = offset.isNull() ? 0.0F : limitOf(offset->getMin());
    const float offsetMax = offset.isNull() ? 0.0F : limitOf(offset->getMax());
    const PARI::CVariant patternMin(limitOf(tension->getMin()) + offsetMin);
    const PARI::CVariant patternMax(limitOf(tension->getMax()) + offsetMax);
    if (patternMin.getFloat() == patternMax.getFloat()) {
      traceLine(TCSI::eTraceError,
                "CSwcAxisThreadTension::getVyxThreadTension()   the range of SEW_THREAD_TENSION is empty "
                "--> minimum of VYX_THREAD_TENSION used");
      value = limitOf(machine->getMin());
    } else {
      mapRangeByVariants(&patternMin, &patternMax, machine->getMin(), machine->getMax(), &value);
    }
  }
  return true;
}

void CSwcAxisThreadTension::doMove() {
  if (!isAvailable()) {
    traceMessage();
    return;
  }
  if (!getAxesMayMove()) return;
  float q = 0.0F;
  if (!getVyxThreadTension(q)) return;
  // Forced into range only here, so direct callers of getVyxThreadTension can receive values
  // outside 0 to 1.
  if (q > 1.0F) {
    traceParts(TCSI::eTraceWarning, TCSI::eKindOut, "CSwcAxisThreadTension::doMove( ", q,
               ") out of range --> forced to 1.0");
    q = 1.0F;
  }
  if (q < 0.0F) {
    traceParts(TCSI::eTraceWarning, TCSI::eKindOut, "CSwcAxisThreadTension::doMove( ", q,
               ") out of range --> forced to 0.0");
    q = 0.0F;
  }
  traceParts(TCSI::eTraceInfo, TCSI::eKindOut, "VYX_THREAD_TENSION   CSwcAxisThreadTension::doMove( ", q, ")");
  // Tests the forced value, so a negative tension gives both the warning above and this error
  // line, and 0 is still sent.
  if (q < 0.01F) {
    traceParts(TCSI::eTraceError, TCSI::eKindDefault, "VYX_THREAD_TENSION   CSwcAxisThreadTension::doMove( ", q,
               " )  P: ", getCurrentPatternIndex(), " S: ", getCurrentSegmentIndex(), " A: ",
               getCurrentActionIndex(), "    der Wert ist zu tief!!!");
  }
  sendThreadTension(q);
}

}  // namespace SWC
