/*
 * Takes the thread tension from stored tables as the stitch's size or offset changes. The one-key
 * shifters turn a scale into a key and send the table value out as the tension's DEFAULT. The
 * two-key shifters look up their active table, which must have been loaded, with a width or offset
 * key and a length key. Their adjustThreadTension only returns a number to the caller, while
 * recalculateShift acts on the axis, the control link or the given parameter. The regular
 * practical strategy also remembers the last scales, so that a deviation set by hand can be
 * carried over to the new stitch.
 */
#include "sewing/execution/swc/swc_tt_pattern_table_shifters.h"

#include <cmath>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

constexpr const char* kRegularSource = "swc/defaultconfig/cswcttshifterstrategyregularpracticalstitchpattern";
constexpr const char* kOffsetSource = "swc/defaultconfig/cswcttshifterstrategydependingonoffsetx";
constexpr const char* kTwoKeyHead =
    "CSwcTTShifterStrategyRegularPracticalStitchPattern::getCorrespondingThreadTensionValue(";
constexpr const char* kRegularNotifyHead = "CSwcTTShifterStrategyRegularPracticalStitchPattern::notifyScaleChanged";
constexpr double kWidthFactor = 9.0;
constexpr double kLengthFactor = 6.0;
constexpr double kScaleStep = 0.05;
// Lower bound for a divisor, so that a machine range of 0 cannot cause a division by zero.
constexpr double kSmallestMachineRange = 0.001;

CSwcLogicalAxis* threadTensionAxis() { return CSwcAxisServer::getInstance()->getThreadTension(); }

// The value of the layer, falling back to the layers below it.
double layerValue(const PARI::CParameter& parameter, std::int32_t layer) {
  const PARI::CVariant* value = parameter.getValue(layer, true);
  return value == nullptr ? 0.0 : value->getDouble();
}

// Maximum minus minimum of the parameter's limits; 0 when it lacks one.
double spanOf(const PARI::TParameterConstPtr& parameter) {
  // The parameter must not be null. A missing limit makes the span 0.
  const PARI::CVariant* minimum = parameter->getMin();
  const PARI::CVariant* maximum = parameter->getMax();
  if (minimum == nullptr || maximum == nullptr) return 0.0;
  return maximum->getDouble() - minimum->getDouble();
}

}  // namespace

// ---------------------------------------------------------------- one key

ASwcOneKeyShifter::ASwcOneKeyShifter(const CSwcConfiguration* configuration, const SKind& kind)
    : ISwcThreadTensionShifter(configuration), myKind(kind) {}

// The answer is true whatever the lookup found, and notifyScaleChanged passes it on as its own
// result.
bool ASwcOneKeyShifter::getCorrespondingThreadTensionValue(const double& key, double& value) {
  lookUpShiftTable(myKind.table, key, value);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, myKind.lookupHead, key, " aValue = ", value, " )");
  return true;
}

bool ASwcOneKeyShifter::notifyScaleChanged(const PARI::TParameterPtr& parameter) {
  // Work is done on a copy, so the current parameter changes only through the control link at the
  // end.
  const PARI::TParameterPtr copy = copyCurrentParameter(PARI::SEW_THREAD_TENSION);
  if (copy.isNull()) return false;
  double scale = 0.0;
  // A TEMP value on the tension blocks the table: neither the default nor the link is touched
  // while it exists. The same holds for a parameter that gives no number for this shifter's scale
  // id.
  if (copy->hasLayerValue(PARI::TEMP) || !numericValue(parameter, myKind.scaleId, scale)) return false;
  // The factor brings the scale to the table's key: scale 0.5 gives 4.5 with factor 9 and 3 with
  // factor 6.
  const double key = scale * myKind.factor;
  double shift = 0.0;
  const bool ok = getCorrespondingThreadTensionValue(key, shift);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, myKind.notifyHead, key, " )", "  ThreadTensionOffset = ", shift);
  copy->setDefault(new PARI::CVariant(static_cast<float>(shift)));
  setControlLinkValue(copy, true, PARI::DEFAULT);
  return ok;
}

void ASwcOneKeyShifter::activate() {
  const PARI::TParameterConstPtr scale = getCurrentParameter(myKind.scaleId);
  // Applies the table at once for the scale in force, instead of waiting for its next change. The
  // clone is needed because the notification takes a non-const parameter; an absent scale is
  // passed on as a null pointer.
  notifyScaleChanged(scale.isNull() ? PARI::TParameterPtr() : PARI::TParameterPtr(PARI::CParameter::clone(scale.get())));
}

// Of the one-key shifters this one is keyed by SEW_SCALE_Y; the two below use SEW_SCALE_X and the
// width factor.
CSwcTTShifterStrategyScaleYOnlyStepStitchPattern::CSwcTTShifterStrategyScaleYOnlyStepStitchPattern(
    const CSwcConfiguration* configuration)
    : ASwcOneKeyShifter(configuration,
                        {EShiftTable::eStepStitch, PARI::SEW_SCALE_Y, kLengthFactor,
                         "CSwcTTShifterStrategyStepStitchPattern::getCorrespondingThreadTensionValue( aKey = ",
                         "CSwcTTShifterEmpiricalStrategyScaleXControlled::notifyScaleChanged( ScaleY "}) {}

CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern::CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern(
    const CSwcConfiguration* configuration)
    : ASwcOneKeyShifter(configuration,
                        {EShiftTable::ePracticalStitch, PARI::SEW_SCALE_X, kWidthFactor,
                         "CSwcTTShifterStrategyPracticalStitchPattern::getCorrespondingThreadTensionValue( aKey = ",
                         "CSwcTTShifterStrategyPracticalStitchPattern::notifyScaleChanged( ScaleX "}) {}

// Differs from the practical stitch shifter in the table it reads and in its trace texts; the key
// is formed the same way.
CSwcTTShifterStrategyDecorativeStitchPattern::CSwcTTShifterStrategyDecorativeStitchPattern(
    const CSwcConfiguration* configuration)
    : ASwcOneKeyShifter(configuration,
                        {EShiftTable::eDecorativeStitch, PARI::SEW_SCALE_X, kWidthFactor,
                         "CSwcTTShifterStrategyDocorativeStitchPattern::getCorrespondingThreadTensionValue( aKey = ",
                         "CSwcTTShifterStrategyDocorativeStitchPattern::notifyScaleChanged( ScaleX "}) {}

// ---------------------------------------------------------------- two keys

ASwcTwoKeyShifter::ASwcTwoKeyShifter(const CSwcConfiguration* configuration, const char* className,
                                     const char* source)
    : ISwcThreadTensionShifter(configuration),
      myActiveTable(&myFakedTable),
      myClassName(className),
      mySource(source) {}

bool ASwcTwoKeyShifter::getCorrespondingThreadTensionValue(const double& key1, const double& key2, double& value) {
  // With no active table the value stays as it came and the answer is true. lookUp, in contrast,
  // asserts that there is one.
  if (myActiveTable == nullptr) return true;
  const bool ok = myActiveTable->getCorrespondingThreadTensionValue(key1, key2, value);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, kTwoKeyHead, " aKey1 = ", key1, " aKey2 = ", key2, " aValue = ",
             value, " )");
  return ok;
}

void ASwcTwoKeyShifter::getCorrespondingThreadTensionValue(const double& key, double& value) {
  // The one-key form does not use the active table; it reads the configuration's practical stitch
  // table.
  lookUpShiftTable(EShiftTable::ePracticalStitch, key, value);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster,
             "CSwcTTShifterStrategyPracticalStitchPattern::getCorrespondingThreadTensionValue( aKey = ", key,
             " aValue = ", value, " )");
}

// Passing mySource lets the assertion name the concrete strategy rather than this shared base.
void ASwcTwoKeyShifter::notSupported() { TCSI::assertionFailed(mySource, __LINE__); }

bool ASwcTwoKeyShifter::loadTables() {
  // Each load is a statement of its own, so a failure of the first does not skip the second. The
  // faked table becomes the active one whatever they report.
  const bool faked = myFakedTable.loadTable(myClassName);
  const bool table = myThreadTensionTable.loadTable();
  myActiveTable = &myFakedTable;
  return faked && table;
}

// Checks the faked table because that is the one loadTables makes active.
bool ASwcTwoKeyShifter::hasUsableTable() const { return isUsable(myFakedTable.getCorrection()); }

bool ASwcTwoKeyShifter::lookUp(double key1, double key2, double& value) {
  TCSI::assertThat(myActiveTable != nullptr, mySource);
  return myActiveTable->getCorrespondingThreadTensionValue(key1, key2, value);
}

// ---------------------------------------------------------------- regular practical stitch

CSwcTTShifterStrategyRegularPracticalStitchPattern::CSwcTTShifterStrategyRegularPracticalStitchPattern(
    const CSwcConfiguration* configuration)
    : ASwcTwoKeyShifter(configuration, "SWC_TTARegPractical", kRegularSource) {}

// Sets the reference point for recalculateShift, which compares the table value at these last
// scales with the one at the new scales. A scale without a value leaves its last entry unchanged.
void CSwcTTShifterStrategyRegularPracticalStitchPattern::initLastScales() {
  double range = 0.0;
  double length = 0.0;
  getStitchWidthRange(range);
  getStitchLengthMax(length);
  const PARI::TParameterConstPtr scaleX = getCurrentParameter(PARI::SEW_SCALE_X);
  const PARI::TParameterConstPtr scaleY = getCurrentParameter(PARI::SEW_SCALE_Y);
  if (hasValue(scaleX)) myLastScaleX = scaleX->getValue(PARI::TEMP, true)->getDouble() * range;
  if (hasValue(scaleY)) myLastScaleY = scaleY->getValue(PARI::TEMP, true)->getDouble() * length;
  // Makes the next recalculation that reaches the link send the DEFAULT alone, without a TEMP
  // value.
  myIsFirstRecalculation = true;
}

bool CSwcTTShifterStrategyRegularPracticalStitchPattern::widthLengthAndShift(double& width, double& length,
                                                                             double& shift) {
  getStitchWidthAndLength(width, length);
  // Rounding comes before the lookup and changes the caller's variables, so recalculateShift
  // stores and compares the same rounded sizes that were looked up.
  helpers::roundToMultiple(width, kScaleStep);
  helpers::roundToMultiple(length, kScaleStep);
  shift = 0.0;
  // A table value of 32 becomes a shift of 3.2 through the division below.
  const bool ok = lookUp(width, length, shift);
  // The table holds tensions in tenths.
  shift /= 10.0;
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, kRegularNotifyHead);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "              ScaleX = ", width);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "              ScaleY = ", length);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, " ThreadTensionOffset = ", shift);
  return ok;
}

bool CSwcTTShifterStrategyRegularPracticalStitchPattern::adjustThreadTension(double& value, double&) {
  // Without a usable table the caller's value stays as it came and the answer is still true. With
  // one, the value is replaced even if the lookup reports false; the emphasis is not touched.
  if (!hasUsableTable()) return true;
  double width = 0.0;
  double length = 0.0;
  double shift = 0.0;
  const bool ok = widthLengthAndShift(width, length, shift);
  value = shift;
  return ok;
}

void CSwcTTShifterStrategyRegularPracticalStitchPattern::activate() {
  const PARI::TParameterConstPtr scale = getCurrentParameter(PARI::SEW_SCALE_X);
  // recalculateShift ignores its parameter and reads the scales itself; the clone merely satisfies
  // the signature, and the scale's presence decides whether anything is done.
  if (!scale.isNull()) recalculateShift(PARI::TParameterPtr(PARI::CParameter::clone(scale.get())));
}

bool CSwcTTShifterStrategyRegularPracticalStitchPattern::recalculateShift(const PARI::TParameterPtr&) {
  const PARI::TParameterPtr copy = copyCurrentParameter(PARI::SEW_THREAD_TENSION);
  if (copy.isNull()) return false;
  // Stands before the first write, so an unusable table leaves axis, link and last scales as they
  // are.
  if (!hasUsableTable()) return true;
  double width = 0.0;
  double length = 0.0;
  double shift = 0.0;
  const bool ok = widthLengthAndShift(width, length, shift);

  // The deviation the sewer has set by hand.
  double delta = 0.0;
  // Both layers must be set on the parameter itself, otherwise the deviation is 0. A TEMP of 4.5
  // over a DEFAULT of 4 gives 0.5. It is read here because the DEFAULT is replaced further down.
  if (copy->hasLayerValue(PARI::TEMP) && copy->hasLayerValue(PARI::DEFAULT)) {
    const double temp = layerValue(*copy, PARI::TEMP);
    const double fallback = layerValue(*copy, PARI::DEFAULT);
    delta = temp - fallback;
    traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "  currentTempValue    = ", temp);
    traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "  currentDefaultValue = ", fallback);
    traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "  currentDeltaValue   = ", delta);
  }

  // The hidden case needs an explicit false; if the setting has no value, the tension counts as
  // shown.
  const PARI::TParameterConstPtr shown = PARI::getLastParameterChanged(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY);
  if (hasValue(shown) && !shown->getValue(PARI::TEMP, true)->getBool() && copy->hasLayerValue(PARI::DEFAULT)) {
    // Hidden: only the axis follows the table.
    const double base = copy->hasLayerValue(PARI::USER) ? layerValue(*copy, PARI::USER)
                                                        : layerValue(*copy, PARI::DEFAULT);
    // The offset is the distance from the sewer's own tension, with USER preferred to DEFAULT:
    // shift 3.2 over a USER value of 3 gives 0.2.
    if (CSwcLogicalAxis* axis = threadTensionAxis()) axis->setOffset(static_cast<float>(shift - base));
    // Leaves the last scales and the first-run flag alone, so a later shown recalculation still
    // scales the deviation from the sizes it last worked with.
    return ok;
  }

  // From here the tension travels through the control link, so an offset left by the hidden case
  // has to be cleared or it would be added on top.
  if (CSwcLogicalAxis* axis = threadTensionAxis()) axis->setOffset(0.0F);
  double lastFactor = 0.0;
  // Must be read before the last scales are overwritten below. Both factors are raw table values
  // in tenths; only their ratio is used, so the unit cancels out.
  lookUp(myLastScaleX, myLastScaleY, lastFactor);
  double newFactor = 0.0;
  // The deviation grows with the table value: with deviation 0.5, last factor 20, new factor 30
  // and shift 3, the new TEMP is 3 + 0.5 x 30 / 20 = 3.75.
  lookUp(width, length, newFactor);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "  mylastScaleX  = ", myLastScaleX, "  mylastScaleY  = ",
             myLastScaleY, "  lastUserValueFactor = ", lastFactor);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "  scaleX        = ", width, "  scaleY        = ", length,
             "  newUserValueFactor  = ", newFactor);
  myLastScaleX = width;
  myLastScaleY = length;
  // A last factor of 0 keeps the deviation unscaled.
  const double newTemp = shift + (lastFactor != 0.0 ? delta * newFactor / lastFactor : delta);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "  temp    = ", newTemp);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "  default = ", shift);

  // The limits are carried over as new variants, since the parameter below is built anew; a
  // missing limit stays missing.
  const PARI::CVariant* minimum = copy->getMin();
  const PARI::CVariant* maximum = copy->getMax();
  const PARI::TParameterPtr tension(new PARI::CParameter(
      PARI::SEW_THREAD_TENSION, new PARI::CVariant(static_cast<float>(shift)),
      minimum == nullptr ? nullptr : new PARI::CVariant(minimum->getFloat()),
      maximum == nullptr ? nullptr : new PARI::CVariant(maximum->getFloat())));
  // DEFAULT goes out before TEMP, and the copy for TEMP is taken afresh afterwards, because the
  // earlier copy was made before this change.
  setControlLinkValue(tension, true, PARI::DEFAULT);
  // On the first run after initLastScales the TEMP value is left alone; only later runs carry the
  // rescaled deviation over.
  if (!myIsFirstRecalculation) {
    if (const PARI::TParameterPtr again = copyCurrentParameter(PARI::SEW_THREAD_TENSION); !again.isNull()) {
      again->setTemp(new PARI::CVariant(static_cast<float>(newTemp)));
      setControlLinkValue(again, false, PARI::TEMP);
    }
  }
  myIsFirstRecalculation = false;
  return ok;
}

// ---------------------------------------------------------------- offset

CSwcTTShifterStrategyDependingOnOffsetX::CSwcTTShifterStrategyDependingOnOffsetX(
    const CSwcConfiguration* configuration)
    : ASwcTwoKeyShifter(configuration, "SWC_TTAOffsetXFactor", kOffsetSource) {}

// Forms the two keys, looks up the factor and traces it. A key whose parameter gives no number
// stays 0, and the lookup is made all the same.
bool CSwcTTShifterStrategyDependingOnOffsetX::factorOf(bool withRange, double& factor) {
  double offsetKey = 0.0;
  double lengthKey = 0.0;
  double offset = 0.0;
  if (numericValue(getCurrentParameter(PARI::SEW_OFFSET_X), PARI::SEW_OFFSET_X, offset)) {
    if (withRange) {
      const PARI::TParameterConstPtr machine = getCurrentParameter(PARI::SEW_MACHINE_RANGE_X);
      const PARI::TParameterConstPtr restricted = getCurrentParameter(PARI::SEW_RESTRICTED_RANGE_X);
      // Both ranges are needed for the conversion; if one has no value, the offset is used
      // unscaled.
      if (hasValue(machine) && hasValue(restricted)) {
        const double machineRange = std::fmax(spanOf(machine), kSmallestMachineRange);
        // Converts the offset from the restricted range to the machine's: offset 0.5 with spans 6
        // and 12 becomes 0.25.
        offset = offset * spanOf(restricted) / machineRange;
      }
    }
    // Maps offsets of -1 ... 1 to keys of 0 ... 10: 0 gives 5 and 0.25 gives 6.25.
    offsetKey = (offset + 1.0) * 5.0;
  }
  double scale = 0.0;
  if (numericValue(getCurrentParameter(PARI::SEW_SCALE_Y), PARI::SEW_SCALE_Y, scale)) {
    double maximum = 0.0;
    getStitchLengthMax(maximum);
    // The length key is the scale's share of the longest stitch: scale 0.5 of a maximum of 6 gives
    // 3.
    lengthKey = scale * maximum;
  }
  factor = 0.0;
  const bool ok = lookUp(offsetKey, lengthKey, factor);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "CSwcTTShifterStrategyDependingOnOffsetX::notifyScaleChanged");
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "             OffsetX = ", offsetKey);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "              ScaleY = ", lengthKey);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, " ThreadTensionOffset = ", factor);
  return ok;
}

bool CSwcTTShifterStrategyDependingOnOffsetX::adjustThreadTension(double&, double& emphasis) {
  if (!hasUsableTable()) return true;
  double factor = 0.0;
  // The offset is converted by the ranges here, whereas recalculateShift takes it as it stands, so
  // the two can arrive at different factors for the same offset.
  const bool ok = factorOf(true, factor);
  emphasis = factor;
  return ok;
}

void CSwcTTShifterStrategyDependingOnOffsetX::activate() {
  const PARI::TParameterConstPtr offset = getCurrentParameter(PARI::SEW_OFFSET_X);
  // recalculateShift writes a DEFAULT into the parameter it is given, so it gets a clone and the
  // current SEW_OFFSET_X stays as it is.
  if (!offset.isNull()) recalculateShift(PARI::TParameterPtr(PARI::CParameter::clone(offset.get())));
}

bool CSwcTTShifterStrategyDependingOnOffsetX::recalculateShift(const PARI::TParameterPtr& parameter) {
  const PARI::TParameterConstPtr current = getCurrentParameter(PARI::SEW_THREAD_TENSION);
  // Nothing is changed unless the tension parameter and a copy of it are obtainable; the copy
  // serves only as this test.
  if (current.isNull() || copyCurrentParameter(PARI::SEW_THREAD_TENSION).isNull()) return false;
  if (!hasUsableTable()) return true;
  double factor = 0.0;
  const bool ok = factorOf(false, factor);
  if (CSwcLogicalAxis* axis = threadTensionAxis()) axis->setEmphasis(static_cast<float>(factor));
  if (!parameter.isNull()) {
    // The factor scales the tension's DEFAULT: 1.2 x 4 gives 4.8, and a missing default counts as
    // 0. The result goes into the caller's parameter; no control link is written here.
    parameter->setDefault(new PARI::CVariant(static_cast<float>(factor * layerValue(*current, PARI::DEFAULT))));
  }
  return ok;
}

}  // namespace SWC
