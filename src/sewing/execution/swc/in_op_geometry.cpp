/*
 * Turns changes of pattern geometry, such as offset, mirror, scale, density, length and angle,
 * into control-link writes at the sewing processor. An operation first checks whether the change
 * applies, then limits, rounds or converts the value, and writes it through setLink,
 * writeControlLink or the base in-operation. Values are read from and written to the TEMP layer,
 * and adjusted ones travel in clones, so the parameter received stays as it was. The combination
 * operations read the scales of the single patterns back from the processor and rewrite them one
 * by one. Several operations end with updateSnapShot(-1), after their writes, so that the picture
 * is requested from the new values.
 */
#include "sewing/execution/swc/in_op_geometry.h"

#include <cmath>
#include <string>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

// The preset tapering step, for a processor that does not tell its stitch
// length.
constexpr double kDefaultTaperingStep = 0.3;
// Differences and scales up to this count as none.
constexpr double kNegligible = 0.01;
constexpr float kScaleGrid = 0.01F;

// The parameter must hold a value, as the result of getValue is dereferenced unchecked; callers
// here test hasValue first.
float floatOf(const PARI::TParameterConstPtr& parameter) {
  return parameter->getValue(PARI::TEMP, true)->getFloat();
}

// A copy the processor may keep, with the new TEMP value.
PARI::TParameterPtr copyWithValue(const PARI::TParameterConstPtr& parameter, PARI::CVariant* value) {
  const PARI::TParameterPtr copy(PARI::CParameter::clone(parameter.get()));
  copy->setTemp(value);
  return copy;
}

// Writes the parameter (a copy of it) into the processor's link at the
// scope, TEMP layer, with the flags given; the processor's answer.
bool setLink(USPI::IUniversalSewingProcessor* processor, const PARI::TParameterConstPtr& parameter,
             const USPI::CElementScope* scope, bool reprocess, bool propagate, bool force) {
  // The processor takes a pointer to a parameter it may change, so it gets a clone and the
  // caller's const one is left alone.
  const PARI::TParameterPtr written(PARI::CParameter::clone(parameter.get()));
  return processor->setControlLinkValue(written, scope, reprocess, propagate, force, PARI::TEMP);
}

// The scope of one pattern of the current combination.
USPI::CElementScope patternScope(std::int32_t pattern) { return USPI::CElementScope(pattern, -1, -1); }

// getElementCounts reports three counts at once; the segments and actions are dropped here.
std::int32_t patternCount() {
  std::int32_t patterns = 0;
  std::int32_t segments = 0;
  std::int32_t actions = 0;
  getElementCounts(&patterns, &segments, &actions);
  return patterns;
}

// The largest value of the id over the patterns of the combination, as
// `aggregateOverElements` works it out; false when there is none.
bool largestOverPatterns(std::int32_t id, float* largest) {
  // Starts out with the id alone, so a value found after the aggregation must come from the
  // patterns. Without one, the output is left untouched.
  PARI::TParameterPtr range(new PARI::CParameter(id));
  aggregateOverElements(range);
  if (!hasValue(range)) return false;
  *largest = floatOf(range);
  return true;
}

// The new scale of the combination becomes the factor relative to its
// largest pattern, and each pattern's scale is multiplied by that factor
// (to 0.01); a combination without a pattern above 0.01, or a scale not
// above it, stays as it is.
void scalePatterns(USPI::IUniversalSewingProcessor* processor, std::int32_t patternId, float& factor) {
  float largest = 0.0F;
  if (!largestOverPatterns(patternId, &largest)) return;
  // Keeps the division below away from zero and tiny scales. Written as negated comparisons, the
  // test also turns away a NaN, for which every comparison is false. The factor then goes back to
  // the caller unchanged.
  if (!(largest > kNegligible) || !(factor > kNegligible)) return;
  // The factor is a reference, so the caller sees the relative value too. With pattern scales 0.5
  // and 2.0 and a new scale of 1.0, the factor becomes 1.0 / 2.0 = 0.5 and the patterns get 0.25
  // and 1.0: the largest reaches the wanted scale and the proportions stay.
  factor /= largest;
  const std::int32_t patterns = patternCount();
  for (std::int32_t i = 0; i < patterns; ++i) {
    const PARI::TParameterConstPtr scale = processor->getParameter(patternId, i, -1, -1, false);
    if (!hasValue(scale)) continue;
    float scaled = floatOf(scale) * factor;
    helpers::roundToMultipleF(scaled, kScaleGrid);
    const USPI::CElementScope scope = patternScope(i);
    // All three flags are off for the single patterns; the caller's write of the combination
    // scale, after the loop, asks for reprocessing and propagation once for all of them.
    setLink(processor, copyWithValue(scale, new PARI::CVariant(scaled)), &scope, false, false, false);
  }
}

// The processor's value of the offset, as a whole number, written back
// with force (no limits).
void writeBackOffset(USPI::IUniversalSewingProcessor* processor, std::int32_t id) {
  // Reads the link anew instead of taking the caller's value, so what is rounded to a whole number
  // is what the processor holds after the connecting stitches were applied.
  const PARI::TParameterConstPtr current = processor->getParameter(id, -1, -1, -1, false);
  if (!hasValue(current)) return;
  const PARI::TParameterConstPtr whole(
      new PARI::CParameter(id, new PARI::CVariant(current->getValue(PARI::TEMP, true)->getLong())));
  setLink(processor, whole, nullptr, true, true, true);
}

}  // namespace

// ---- offset and mirror ----

void CInOpOffsetX::notifyChange(const PARI::TParameterConstPtr& parameter) {
  // A change that is not allowed is dropped before the needle bar correction is reset, so a
  // refused offset leaves the correction in force.
  if (!isGeometryChangeAllowed()) return;
  resetNeedleBarRangeCorrection();
  CInOperation::notifyChange(parameter);
}

void CInOpOffsetX::notifyChangeRequest(const PARI::TParameterConstPtr& parameter) {
  if (isGeometryChangeAllowed()) CInOperation::notifyChangeRequest(parameter);
}

void CInOpMirrorHorizontal::notifyChange(const PARI::TParameterConstPtr& parameter) {
  resetNeedleBarRangeCorrection();
  CInOperation::notifyChange(parameter);
  // The base operation has already handled the parameter by now, whatever its id. Only the mirror
  // of the whole combination goes on to the rewind, which therefore starts with the new mirror
  // setting passed on.
  if (parameter.isNull() || parameter->getId() != PARI::SEW_COMBINATION_MIRROR_HORIZONTAL) return;
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  // Without a starter the rewind is skipped, but the stitch manager is still updated.
  if (CSwcCombinationStarter* starter = getItsISewingController()->getItsCSwcCombinationStarter()) {
    starter->rewindAndInitialise(getCurrentPatternIndex(), -1, -1, false);
  }
  processor->updateStitchManager();
}

// ---- scaling ----

void CInOpScaleXY::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  // The limits below may replace the value, which must not show in the caller's parameter.
  const PARI::TParameterPtr copy(PARI::CParameter::clone(parameter.get()));
  ISewingController* const controller = getItsISewingController();
  // Stands before the limits are read from the link, so that a change of the restricted range can
  // already count in them.
  if (isScalingRestrictionIgnored()) controller->updateRestrictedRangeX(!controller->isUpdateInWindowVetoed());
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor != nullptr && hasValue(parameter)) {
    const PARI::TParameterConstPtr link = processor->getParameter(parameter->getId(), -1, -1, -1, false);
    const PARI::CVariant* const minimum = link.isNull() ? nullptr : link->getMin();
    const PARI::CVariant* const maximum = link.isNull() ? nullptr : link->getMax();
    // The value is limited only when both ends of the range exist and are numbers; otherwise it
    // passes as it came. With a range of 0.5 to 2.0, a value of 2.4 becomes 2.0, 0.3 becomes 0.5,
    // and 2.0 itself stays.
    if (minimum != nullptr && maximum != nullptr && minimum->isNumeric() && maximum->isNumeric()) {
      const float value = floatOf(parameter);
      if (minimum->getFloat() > value) {
        copy->setTemp(new PARI::CVariant(minimum->getFloat()));
      } else if (value > maximum->getFloat()) {
        copy->setTemp(new PARI::CVariant(maximum->getFloat()));
      }
    }
  }
  // Only the scale across the width touches the needle bar correction; a change of the Y scale
  // leaves it alone.
  if (parameter->getId() == PARI::SEW_SCALE_X) resetNeedleBarRangeCorrection();
  CInOperation::notifyChange(copy);
}

// Scales are taken through notifyChange only. A request that arrives here is reported as a failed
// assertion and its value is not passed on.
void CInOpScaleXY::notifyChangeRequest(const PARI::TParameterConstPtr& /*parameter*/) {
  TCSI::assertionFailed("swc/defaultconfig/cinopscalexy", __LINE__);
}

void CInOpCombinationScaleXY::notifyChange(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || !hasValue(parameter)) return;
  float factor = floatOf(parameter);
  if (parameter->getId() == PARI::SEW_COMBINATION_SCALE_X) {
    scalePatterns(processor, PARI::SEW_SCALE_X, factor);
  } else if (parameter->getId() == PARI::SEW_COMBINATION_SCALE_Y) {
    scalePatterns(processor, PARI::SEW_SCALE_Y, factor);
  }
  // Writes the factor as scalePatterns left it: relative to the largest pattern after a rescaling,
  // or the value received when nothing was rescaled. It must follow the loop over the patterns,
  // since this write is the one that asks for reprocessing.
  setLink(processor, copyWithValue(parameter, new PARI::CVariant(factor)), nullptr, true, true, false);
  updateSnapShot(-1);
}

// Brings every pattern that has a scale to the largest one in the combination: scales of 0.8 and
// 1.2 both become 1.2. The parameter's id selects width or length; its value must be present but
// is not used. With another id, scaleId stays at -1 and only the snapshot is updated.
void CInOpMakeSameXY::notifyChange(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || !hasValue(parameter)) return;
  std::int32_t scaleId = -1;
  std::int32_t combinationScaleId = -1;
  if (parameter->getId() == PARI::SEW_MAKE_SAME_WIDTH) {
    scaleId = PARI::SEW_SCALE_X;
    combinationScaleId = PARI::SEW_COMBINATION_SCALE_X;
  } else if (parameter->getId() == PARI::SEW_MAKE_SAME_LENGTH) {
    scaleId = PARI::SEW_SCALE_Y;
    combinationScaleId = PARI::SEW_COMBINATION_SCALE_Y;
  }
  float largest = 0.0F;
  // The combination scale serves as a condition only: if the processor has no value for it, no
  // pattern is changed. The largest scale is worked out before the loop, so the writes inside
  // cannot shift the target.
  if (scaleId >= 0 && hasValue(processor->getParameter(combinationScaleId, -1, -1, -1, false)) &&
      largestOverPatterns(scaleId, &largest)) {
    const std::int32_t patterns = patternCount();
    for (std::int32_t i = 0; i < patterns; ++i) {
      const PARI::TParameterConstPtr scale = processor->getParameter(scaleId, i, -1, -1, false);
      if (!hasValue(scale)) continue;
      const USPI::CElementScope scope = patternScope(i);
      // Unlike in scalePatterns, all flags are set on each write, because no write of the
      // combination scale follows that could ask for the reprocessing.
      setLink(processor, copyWithValue(scale, new PARI::CVariant(largest)), &scope, true, true, true);
    }
  }
  updateSnapShot(-1);
}

// ---- density and elongation ----

void CInOpStitchDensity::notifyChange(const PARI::TParameterConstPtr& parameter) {
  // While the controller vetoes updates in the window, the change is dropped, not kept for later.
  if (getUniversalSewingProcessor() == nullptr || getItsISewingController()->isUpdateInWindowVetoed()) return;
  CInOperation::notifyChange(parameter);
}

void CInOpElongation::notifyChange(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || getItsISewingController()->isUpdateInWindowVetoed()) return;
  writeControlLink(parameter);
  if (!hasValue(parameter) || parameter->getId() != PARI::SEW_ELONGATION_FACTOR) return;
  // The size factor follows the elongation factor as a whole number, carried in a float variant.
  // It is written second, and only if the processor has a value for it; the elongation itself has
  // gone out by then in either case.
  const auto factor = static_cast<float>(parameter->getValue(PARI::TEMP, true)->getLong());
  const PARI::TParameterConstPtr size =
      processor->getParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, -1, -1, -1, false);
  if (hasValue(size)) writeControlLink(copyWithValue(size, new PARI::CVariant(factor)));
}

// ---- cutting space ----

void CInOpPatternCuttingSpaceWidth::notifyChange(const PARI::TParameterConstPtr& parameter) {
  // The fitted width is not used: the plain in-operation writes the width
  // as it came.
  if (parameter.isNull() || !isGeometryChangeAllowed()) return;
  const PARI::TParameterPtr fitted(PARI::CParameter::clone(parameter.get()));
  fitParameterToResolution(fitted);
}

// Takes the request as a step relative to the processor's current value: the step is fitted to the
// resolution first, then turned into an absolute value, which is what gets written.
void CInOpPatternCuttingSpaceWidth::notifyChangeRequest(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || parameter.isNull() || !isGeometryChangeAllowed()) return;
  const PARI::TParameterConstPtr current = processor->getParameter(parameter->getId(), -1, -1, -1, false);
  // Without a link there is no base for the relative step, so the request ends with a warning.
  if (current.isNull()) {
    traceLine(TCSI::eTraceWarning,
              std::string("Parameter ") + parameter->getName() + " not supported by ControlLink");
    return;
  }
  TCSI::assertThat(current->getId() == parameter->getId(), "swc/defaultconfig/cinoppatterncuttingspacewidth");
  const PARI::TParameterPtr fitted(PARI::CParameter::clone(parameter.get()));
  fitParameterToResolution(fitted);
  PARI::TParameterPtr absolute;
  relative2Abslolut(absolute, current, fitted, false);
  // The qualified call goes straight to the base class and not to this class's own notifyChange.
  CInOperation::notifyChange(absolute);
}

CInOpPatternCuttingSpaceLength::CInOpPatternCuttingSpaceLength(ISewingController* controller)
    : CInOperation(controller),
      itsCSwcCombinationStarter(controller != nullptr ? controller->getItsCSwcCombinationStarter() : nullptr) {}

void CInOpPatternCuttingSpaceLength::notifyChange(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || !hasValue(parameter)) return;
  // Cutting space length and darning length are kept at the same value. A cutting space length of
  // 12.0 is first written to the darning length, then to its own link; any other id handled here
  // is paired with the cutting space length.
  const std::int32_t partnerId = parameter->getId() == PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH
                                     ? PARI::SEW_PATTERN_DARNING_LENGTH
                                     : PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH;
  const PARI::TParameterConstPtr partner = processor->getParameter(partnerId, -1, -1, -1, false);
  if (!partner.isNull()) {
    setLink(processor, copyWithValue(partner, new PARI::CVariant(floatOf(parameter))), nullptr, true, true,
            false);
  }
  writeControlLink(parameter);
  // The veto holds back only the rewind and the control mode; both lengths are already written,
  // and the snapshot is updated afterwards in any case.
  if (!getItsISewingController()->isUpdateInWindowVetoed()) {
    traceLine(TCSI::eTraceInfo,
              "CInOpPatternCuttingSpaceLength::notifyChange( SEW_PATTERN_CUTTING_SPACE_LENGTH ) ---> LMS replay");
    if (itsCSwcCombinationStarter != nullptr) itsCSwcCombinationStarter->rewindToLMSPattern();
    CInOperation::notifyChange(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(std::int32_t{1}))));
  }
  updateSnapShot(-1);
}

// ---- tapering and orientation ----

void CInOpPatternTaperingLength::notifyChange(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || parameter.isNull()) return;
  double step = kDefaultTaperingStep;
  // The preset goes in by reference, so it remains the step if the processor leaves it untouched.
  processor->getStitchLength(step);
  const PARI::TParameterPtr target(PARI::CParameter::clone(parameter.get()));
  const PARI::TParameterConstPtr current =
      processor->getParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, -1, -1, -1, false);
  if (hasValue(target) && hasValue(current)) {
    double wanted = static_cast<double>(floatOf(target));
    const auto was = static_cast<double>(floatOf(current));
    double difference = std::fabs(wanted - was);
    // A real change moves the length by at least one step, in the wanted direction. With a step of
    // 2.5 and a current length of 10.0, a wish for 11.0 gives 12.5, one for 9.0 gives 7.5, and one
    // for 14.0 stays 14.0. Differences up to 0.01 are not stretched to a step, so repeating the
    // current value does not make the length creep.
    if (difference > kNegligible) {
      if (difference < step) difference = step;
      if (was > wanted) difference = -difference;
      wanted = was + difference;
    }
    target->setTemp(new PARI::CVariant(static_cast<float>(wanted)));
  }
  writeControlLink(target);
  updateSnapShot(-1);
}

void CInOpOrientationAngle::notifyChange(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || parameter.isNull()) return;
  // The processor's answer decides: an accepted angle needs nothing more, a refused one leaves
  // only a trace line and is not tried again.
  if (setLink(processor, parameter, nullptr, true, true, false)) return;
  traceLine(TCSI::eTraceInfo,
            std::string("in CInOpChangePatternOffset::notifyChange()   setControlLinkValue(aParameter)   Parameter: ") +
                parameter->getName() + " failed");
}

// ---- pattern offsets within the combination ----

void CInOpChangePatternOffset::notifyChange(const PARI::TParameterConstPtr& parameter) {
  ISewingController* const controller = getItsISewingController();
  if (!hasValue(parameter) || !controller->isCombinationMode()) return;
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  const std::int32_t id = parameter->getId();
  const PARI::TParameterConstPtr angle =
      processor->getParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, -1, -1, -1, false);
  // Only an angle of exactly 0, or none at all, counts as unturned. The offset is then applied as
  // it came, for whichever id this operation receives, and rounded in the link afterwards.
  if (!hasValue(angle) || floatOf(angle) == 0.0F) {
    controller->applyConnectingStitches(parameter);
    writeBackOffset(processor, id);
    return;
  }
  // A turned combination: the balance offsets do not apply.
  if (id != PARI::SEW_CHANGE_PATTERN_OFFSET_X && id != PARI::SEW_CHANGE_PATTERN_OFFSET_Y) return;
  // For a turned combination the offset is made a whole number before it is applied, and not only
  // in the write-back.
  controller->applyConnectingStitches(PARI::TParameterConstPtr(
      new PARI::CParameter(id, new PARI::CVariant(parameter->getValue(PARI::TEMP, true)->getLong()))));
  writeBackOffset(processor, id);
}

// The names are string literals, so the returned pointers stay valid for the whole run and need no
// release.
const char* CInOpOffsetX::getOperationName() const { return "CInOpOffsetX"; }
const char* CInOpMirrorHorizontal::getOperationName() const { return "CInOpMirrorHorizontal"; }
const char* CInOpScaleXY::getOperationName() const { return "CInOpScaleXY"; }
const char* CInOpCombinationScaleXY::getOperationName() const { return "CInOpCombinationScaleXY"; }
const char* CInOpMakeSameXY::getOperationName() const { return "CInOpMakeSameXY"; }
const char* CInOpStitchDensity::getOperationName() const { return "CInOpStitchDensity"; }
const char* CInOpElongation::getOperationName() const { return "CInOpElongation"; }
const char* CInOpPatternCuttingSpaceWidth::getOperationName() const { return "CInOpPatternCuttingSpaceWidth"; }
const char* CInOpPatternCuttingSpaceLength::getOperationName() const { return "CInOpPatternCuttingSpaceLength"; }
const char* CInOpPatternTaperingLength::getOperationName() const { return "CInOpPatternTaperingLength"; }
const char* CInOpOrientationAngle::getOperationName() const { return "CInOpOrientationAngle"; }
const char* CInOpChangePatternOffset::getOperationName() const { return "CInOpChangePatternOffset"; }

}  // namespace SWC
