/*
 * Turns a pattern pressure into a whole-number parameter request for the machine. A move first
 * passes the checks in doMove. With mapping on, takeMachineRange then supplies both ranges and
 * writes the derived pattern range back to the sewing processor, and the result goes out if it
 * differs enough from the last one sent. That last pressure and the range-report flag are static,
 * so a move through one instance affects what another one sends.
 */
#include "sewing/execution/swc/swc_axis_presser_foot_pressure.h"

#include <cmath>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

// A limit as a float: a missing or non-numeric minimum counts as 0, such a
// maximum as 1.
float limitOf(const PARI::CVariant* limit, float fallback) {
  return limit != nullptr && limit->isNumeric() ? limit->getFloat() : fallback;
}

}  // namespace

// Starts below every pressure from 0 up, so the first such move passes the 0.01 threshold: even
// for 0 the difference is 1.
float CSwcAxisPresserFootPressure::theLastSentPressure = -1.0F;
bool CSwcAxisPresserFootPressure::thePressureRangeReportedInvalid = false;

CSwcAxisPresserFootPressure::CSwcAxisPresserFootPressure() : CSwcLogicalAxis("CSwcAxisPresserFootPressure") {
  setMessage(" !!! no PresserFootPressure available !!!");
}

bool CSwcAxisPresserFootPressure::isAvailable() {
  return PARI::getChangeReceiverCount(PARI::VYX_PRESSER_FOOT_PRESSURE) > 0;
}

// The result tells whether the value differs from the stored pressure, not whether one was
// published. Without a published value the stored pressure is answered, with false.
bool CSwcAxisPresserFootPressure::readActualValue(float& value) {
  value = myActualPressure;
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(PARI::VYX_PRESSER_FOOT_PRESSURE);
  if (hasValue(published)) value = published->getValue(PARI::TEMP, true)->getFloat();
  return !helpers::floatEquals(value, myActualPressure, 0.0001F);
}

// Leaves all four limits as the caller preset them while the machine has published no range.
// Otherwise a machine range of 20 to 200 gives pattern limits of 0.2 to 2. The processor must
// exist; doMove tests that before it calls.
void CSwcAxisPresserFootPressure::takeMachineRange(const PARI::TParameterConstPtr& pattern, float& patternMin,
                                                   float& patternMax, float& machineMin, float& machineMax) {
  const PARI::TParameterConstPtr machine = PARI::getLastParameterChanged(PARI::VYX_PRESSER_FOOT_PRESSURE);
  if (machine.isNull()) {
    traceParts(TCSI::eTraceInfo, TCSI::eKindMaster,
               "CSwcAxisPresserFootPressure::doMove()   param \"PARI::VYX_PRESSER_FOOT_PRESSURE\" is invalid "
               "--> assumed: Min = ",
               std::int32_t{0}, " and Max = ", std::int32_t{100});
    // Set by every mapped move that finds no range, so that the first move with one traces the
    // change, once.
    thePressureRangeReportedInvalid = true;
    return;
  }
  machineMin = limitOf(machine->getMin(), 0.0F);
  machineMax = limitOf(machine->getMax(), 1.0F);
  patternMin = machineMin / 100.0F;
  patternMax = machineMax / 100.0F;
  // The pattern parameter is read-only here, so the new limits go into a clone that is then handed
  // to the processor.
  const PARI::TParameterPtr range(PARI::CParameter::clone(pattern.get()));
  range->setMin(new PARI::CVariant(patternMin));
  range->setMax(new PARI::CVariant(patternMax));
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (!processor->setParameter(range, nullptr, false, false, false)) {
    traceParts(TCSI::eTraceInfo, TCSI::eKindDefault, "setControlLinkRange(aParameter)   Parameter: ",
               PARI::CParamInfo::getName(PARI::SEW_PRESSER_FOOT_PRESSURE), " failed");
  }
  if (thePressureRangeReportedInvalid) {
    traceParts(TCSI::eTraceInfo, TCSI::eKindProcessing,
               "CSwcAxisPresserFootPressure::doMove()   param \"PARI::VYX_PRESSER_FOOT_PRESSURE\" is now valid "
               "and notified: Min = ",
               machineMin, " and Max = ", machineMax);
    thePressureRangeReportedInvalid = false;
  }
}

void CSwcAxisPresserFootPressure::doMove(float value) {
  if (!isAvailable()) {
    traceMessage();
    return;
  }
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (!getAxesMayMove() || processor == nullptr) return;
  const PARI::TParameterConstPtr pattern =
      processor->getParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, -1, -1, -1, false);
  // The pattern's value only decides whether the move goes on; the pressure itself comes from the
  // argument.
  if (!hasValue(pattern)) return;
  float p = value;
  if (myMappingIsActive) {
    float patternMin = limitOf(pattern->getMin(), 0.0F);
    float patternMax = limitOf(pattern->getMax(), 1.0F);
    float machineMin = 0.0F;
    float machineMax = 100.0F;
    takeMachineRange(pattern, patternMin, patternMax, machineMin, machineMax);
    if (patternMin == patternMax) {
      traceLine(TCSI::eTraceError,
                "CSwcAxisPresserFootPressure::doMove()   the range of SEW_PRESSER_FOOT_PRESSURE is empty "
                "--> minimum of VYX_PRESSER_FOOT_PRESSURE used");
      p = machineMin;
    } else {
      mapRange(patternMin, patternMax, machineMin, machineMax, &p);
    }
  }
  // Compares and remembers the unrounded pressure: after 42.4, a move to 42.405 sends nothing,
  // while 42.6 sends 43.
  if (std::fabs(theLastSentPressure - p) > 0.01F) {
    sendLong(PARI::VYX_PRESSER_FOOT_PRESSURE, roundHalfAwayFromZero(static_cast<double>(p)));
    theLastSentPressure = p;
  }
}

}  // namespace SWC
