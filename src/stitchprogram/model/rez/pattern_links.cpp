// The pattern's validation: the chain of checks, the completion of missing
// properties, the link installers and removers in their fixed orders, and
// the dispatch of the notifications of the links it observes.
//
// Every remover removes exactly what its installer filed, from the list the
// installer used, and ends the observations its installer registered on
// links found up the tree: nothing of the pattern's own is left after
// `resetLinks`.
#include <optional>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "system/tcsi/trace_source.h"

namespace REZ {

using segmentvalues::temporaryOf;

namespace {

constexpr std::int32_t kOffsetLimit = 1000000;

// The links of the info installer after the pattern number, in their order.
constexpr std::int32_t kInfoOutputs[] = {
    PARI::SEW_PATTERN_IS_ALPHABET_TYPE,   PARI::SEW_PATTERN_FAMILY,
    PARI::SEW_PATTERN_FAMILY_INDEX,       PARI::SEW_PATTERN_SHOW_PENETRATION_POINT,
    PARI::SEW_PATTERN_TYPE,               PARI::SEW_FINALIZE_PATTERN,
    PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION,
    PARI::SEW_PATTERN_TIE_UP_STRATEGY};

// The accessory outputs (ids 218 to 225).
constexpr std::int32_t kAccessoryOutputs[] = {
    PARI::VYX_PRESSER_FOOT_ALTERNATIVES, PARI::VYX_PRESSER_FOOT_ACCESSORIES,
    PARI::VYX_NEEDLE_RECOMMENDATION,     PARI::VYX_NEEDLE_ALTERNATIVES,
    PARI::VYX_NEEDLE_ACCESSORIES,        PARI::VYX_STITCH_PLATE_RECOMMENDATION,
    PARI::VYX_STITCH_PLATE_ALTERNATIVES, PARI::VYX_STITCH_PLATE_ACCESSORIES};

// The length control mode is not in this list because it is not filed by the pattern:
// installLengthLinks only observes the link it finds.
constexpr std::int32_t kLengthInputs[] = {
    PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_PATTERN_DARNING_LENGTH,
    PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT,
    PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH};

// A tapering property with its default and limits.
struct STaperingDefault {
  std::int32_t id;
  float value;
  float minimum;
  float maximum;
};
// Used when linkInput yields no link for the id. A missing angle, for example, becomes 45 within 1
// .. 89.
constexpr STaperingDefault kTaperingDefaults[] = {
    {PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, 0.0F, -1.0F, 1.0F},
    {PARI::SEW_PATTERN_TAPERING_ANGLE, 45.0F, 1.0F, 89.0F},
    {PARI::SEW_PATTERN_TAPERING_LENGTH, 40.0F, 0.0F, 10000.0F}};

// A long parameter without limits.
PARI::TParameterPtr unboundedLong(std::int32_t id, const PARI::CVariant* value) {
  // The value is cloned, so a caller may pass a variant on its stack. Null gives a parameter
  // without a value.
  return PARI::TParameterPtr(
      new PARI::CParameter(id, value != nullptr ? value->clone() : nullptr));
}

}  // namespace

// ---- helpers ----

PARI::TParameterPtr CPattern::valuedProperty(std::int32_t id) const {
  const PARI::TParameterPtr parameter = getProperty(id);
  // The test is whether a value is present, not what it is, so a property holding 0 is returned.
  // The result is the property itself, not a copy.
  return temporaryOf(parameter) ? parameter : PARI::TParameterPtr();
}

void CPattern::addMissingProperty(const PARI::TParameterPtr& parameter) {
  setProperty(parameter);
  std::string path;
  getPathText(path);
  reportWarning(2, parameter->getId(), path.c_str());
}

// ---- the sequences ----

bool CPattern::validate() {
  // An empty pattern stops at checkStructure, before extents are calculated, properties added or
  // links filed.
  if (!checkStructure() || !calculateExtents()) return false;
  // Must come before the installers: it adds the default scale and offset properties they work
  // with, and it sets adjustable_, which installGeometryLinks reads.
  completePatternProperties();
  // The chain runs from left to right and stops at the first false. When installGeometryLinks
  // fails on a scale check, for instance, installRepeatLinks and the installers after it are not
  // run, and the links filed before it remain.
  const bool linked =
      installInfoLinks() && installSecuringLinks() && installElongationLinks() &&
      installLengthLinks() && installCounterLinks() && installManualLink() &&
      installGeometryLinks() && installRepeatLinks() && installSkipStitchesLink() &&
      installBreakAtEndLink() && installMaxSpeedLink() && installBalanceLinks() &&
      installThreadTensionLinks() && installAccessoryLinks() && installTemporaryReverseLink() &&
      installPermanentReverseLink() && installSnapshotSegmentLengthLink() &&
      installTaperingLinks() && installPresserFootPressureLink() && installBalanceUpperYLink();
  if (!linked) return false;
  // Mirrors only when the remembered state differs from the setting combined with the ancestors'.
  // A second validation that finds true on both sides therefore does not flip the segments back.
  // It comes after the installers, which link the mirror setting.
  if (mirroredVertically_ != isMirroredVertically(true)) mirrorVertical(0.0F, 0.0F, 0, 0);
  return updateLinkScopeSets();
}

bool CPattern::resetLinks() {
  // Each remover stands to the left of the &&, so it runs even after an earlier one has failed.
  // Written the other way round, the first failure would skip the rest and leave their links
  // filed. The result is true only if each step succeeded.
  bool all = removeInfoLinks();
  all = removeSecuringLinks() && all;
  all = removeElongationLinks() && all;
  all = removeGeometryLinks() && all;
  all = removeCounterLinks() && all;
  all = removeManualLink() && all;
  all = removeLengthLinks() && all;
  all = removeRepeatLinks() && all;
  all = removeBreakAtEndLink() && all;
  all = removeMaxSpeedLink() && all;
  all = removeBalanceLinks() && all;
  all = removeThreadTensionLinks() && all;
  all = removeAccessoryLinks() && all;
  all = removeTemporaryReverseLink() && all;
  all = removePermanentReverseLink() && all;
  all = removeSnapshotSegmentLengthLink() && all;
  all = removeTaperingLinks() && all;
  all = removePresserFootPressureLink() && all;
  all = removeBalanceUpperYLink() && all;
  return clearScopeSetsStep() && all;
}

// ---- completion of properties ----

void CPattern::completeRead() { completeTypeOffsets(); }

void CPattern::prepareForInsertion() { completeTypeOffsets(); }

void CPattern::completeTypeOffsets() {
  // A pattern without a type value is treated like any type other than 44.
  const auto type = temporaryOf(getProperty(PARI::SEW_PATTERN_TYPE));
  const bool balance = type && static_cast<std::int32_t>(*type) == 44;
  const std::int32_t ids[2] = {
      balance ? PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X : PARI::SEW_CHANGE_PATTERN_OFFSET_X,
      balance ? PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y : PARI::SEW_CHANGE_PATTERN_OFFSET_Y};
  for (const std::int32_t id : ids) {
    // An offset that is already there keeps its value and limits. A type 44 pattern holding only
    // the balance X offset gains balance Y and nothing else.
    if (!hasProperty(id)) setProperty(newLongParameter(id, 0, -kOffsetLimit, kOffsetLimit));
  }
}

void CPattern::completePatternProperties() {
  // Both distortion inputs are linked here and not in an installer, but removeGeometryLinks takes
  // them out, so keep the two places in step.
  linkInput(PARI::SEW_DISTORTION_X);
  linkInput(PARI::SEW_DISTORTION_Y);
  const bool combination = isCombinationMode();
  if (const auto type = temporaryOf(getProperty(PARI::SEW_PATTERN_TYPE)); type && combination) {
    const auto value = static_cast<std::int32_t>(*type);
    // Types 31 and 37 count as adjustable only in combination mode. The flag makes
    // installGeometryLinks file fixed zero inputs for the user's scale and offset.
    if (value == 31 || value == 37) adjustable_ = true;
  }
  const auto addWhenMissing = [this](std::int32_t id, float value, float minimum, float maximum) {
    if (!hasProperty(id)) addMissingProperty(newFloatParameter(id, value, minimum, maximum));
  };
  // The design range is tested first, so a pattern that has one gets scale X 5.0 even in
  // combination mode, and no default for scale Y or the offset. In combination mode without a
  // design range the defaults are neutral: scales of 1 and offset 0. A pattern with neither gets
  // nothing.
  if (hasDesignRange()) {
    addWhenMissing(PARI::SEW_PATTERN_SCALE_X, 5.0F, 0.0F, 100.0F);
    if (!findProperty(PARI::SEW_LMS_IS_ACTIVE).isNull()) {
      addWhenMissing(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 5.0F, -1000.0F, 1000.0F);
    }
  } else if (combination) {
    addWhenMissing(PARI::SEW_PATTERN_SCALE_X, 1.0F, 0.0F, 100.0F);
    addWhenMissing(PARI::SEW_PATTERN_SCALE_Y, 1.0F, 0.0F, 100.0F);
    addWhenMissing(PARI::SEW_PATTERN_OFFSET_X, 0.0F, -1.0F, 1.0F);
  }
}

std::int32_t CPattern::countCounterSegments() const {
  std::int32_t count = 0;
  for (const AElement* segment : children_) {
    // A segment with both counters counts once, and one without a segment change does not count.
    // Three segments with change and stitches, change and both counters, and millimetres only give
    // 2.
    if (segment->hasProperty(PARI::SEW_SEGMENT_CHANGE) &&
        (segment->hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT) ||
         segment->hasProperty(PARI::SEW_MM_COUNTER_AMOUNT))) {
      ++count;
    }
  }
  return count;
}

// ---- installers ----

bool CPattern::installCounterLinks() {
  if (linkInput(PARI::SEW_STITCH_COUNTER_IS_ACTIVE).isNull() &&
      linkInput(PARI::SEW_MM_COUNTER_IS_ACTIVE).isNull()) {
    return true;
  }
  const std::int32_t n = countCounterSegments();
  // The count is both the value and the upper limit, so two counting segments give 2 in 0 .. 2,
  // and resetState can later restore the full count from the maximum. The link is observed, so
  // changes arrive at onCounterSequencesChanged.
  fileInput(newLongParameter(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, n, 0, n), true);
  return true;
}

bool CPattern::installGeometryLinks() {
  for (const std::int32_t id : {PARI::SEW_PATTERN_ZOOM_X, PARI::SEW_PATTERN_ZOOM_Y}) {
    if (const PARI::TParameterPtr zoom = valuedProperty(id); !zoom.isNull()) fileOutput(zoom);
  }
  if (PARI::TParameterPtr sibling = getProperty(PARI::SEW_PATTERN_SIBLING_INDEX);
      !sibling.isNull()) {
    // A sibling index without a value is traced as a warning and replaced by 0 in 0 .. 1. The
    // replacement is only filed as an input; the property stays as it was.
    if (!temporaryOf(sibling)) {
      TCSI::CTraceSource& source = traceSource();
      if (TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) {
        TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindProcessing)
            ->writeCString(getParent() != nullptr ? getParent()->getTitle() : "")
            .writeCString(":  Property  ")
            .writeCString(sibling->getName())
            .writeCString("  has no default value!!!");
      }
      sibling = newLongParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 0, 0, 1);
    }
    fileInput(sibling);
    const auto maximum = segmentvalues::numberOf(sibling->getMax());
    // The zoom applies to a pattern of one segment whose sibling index can go up to exactly 1.
    // Index 1 gives 0.67 and index 0 gives 1.0. With a maximum of 2, or with two segments, no zoom
    // input is filed here.
    if (maximum && static_cast<std::int32_t>(*maximum) == 1 && getChildCount() == 1) {
      const auto index = temporaryOf(sibling);
      const float zoom = index && static_cast<std::int32_t>(*index) == 1 ? 0.67F : 1.0F;
      fileInput(newFloatParameter(PARI::SEW_ZOOM_X, zoom, 0.1F, 10.0F));
    }
  }
  if (adjustable_) {
    // Value and both limits are 0, so the inputs exist but leave the user no room to change them.
    for (const std::int32_t id : {PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X}) {
      fileInput(newFloatParameter(id, 0.0F, 0.0F, 0.0F));
    }
  }
  if (const PARI::TParameterPtr shown = valuedProperty(PARI::SEW_SHOW_LENGTH_TYPE);
      !shown.isNull()) {
    fileOutput(shown);
  } else {
    // The output is filed in either case, as 0 when the property has no value, so readers find it
    // for each pattern.
    const PARI::CVariant zero(std::int32_t{0});
    fileOutput(unboundedLong(PARI::SEW_SHOW_LENGTH_TYPE, &zero));
  }
  linkOutput(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
  linkOutput(PARI::SEW_PATTERN_ASCII_VALUE);
  linkInput(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
  // Both mirror settings are observed; a later change comes back through onControlLinkChanged,
  // which inverts the offset or mirrors the segments.
  linkInput(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, true);
  linkInput(PARI::SEW_PATTERN_MIRROR_VERTICAL, true);
  if (linkInput(PARI::SEW_PATTERN_OVERALL_LENGTH).isNull()) {
    // Without a stored overall length it is worked out from the design height and the Y scale. A
    // height of 12.344 is rounded to 12.34, and a factor of 2 then gives 24.68. The product is not
    // rounded again.
    const double length = segmentvalues::rounded(designBounds_.getHeight(), 0.01);
    std::optional<double> factor;
    if (!isCombinationMode()) {
      for (const AElement* segment : children_) {
        if (!segment->hasProperty(PARI::SEW_SEGMENT_SCALE_Y)) continue;
        // The first segment that has the property decides. If it holds no value, the search still
        // ends and the factor falls back to 1.0.
        factor = temporaryOf(segment->getConstProperty(PARI::SEW_SEGMENT_SCALE_Y));
        break;
      }
    } else {
      factor = temporaryOf(getProperty(PARI::SEW_PATTERN_SCALE_Y));
    }
    fileInput(PARI::TParameterPtr(new PARI::CParameter(
        PARI::SEW_PATTERN_OVERALL_LENGTH,
        new PARI::CVariant(static_cast<float>(length * factor.value_or(1.0))))));
  }
  if (linkInput(PARI::SEW_PATTERN_OVERALL_WIDTH).isNull()) {
    fileInput(PARI::TParameterPtr(
        new PARI::CParameter(PARI::SEW_PATTERN_OVERALL_WIDTH, new PARI::CVariant(0.0F))));
  }
  // Without combination mode or a design range there is no pattern scaling to set up, which is
  // success and not a failure.
  if (!isCombinationMode() && !hasDesignRange()) return true;
  // Keep this order: the links are filed first, then limits and ranges are settled, then the
  // user's starting values are set, and each operand is built after the values of its kind. If
  // updateScaleRanges fails, the range observation is already registered, and resetLinks is what
  // ends it.
  installPatternScaleOutputs();
  installUserScaleLinks();
  if (!checkScaleLimits()) return false;
  observe(PARI::SEW_RANGE_SEWABLE, findStateOutputLink(PARI::SEW_RANGE_SEWABLE));
  if (!updateScaleRanges()) return false;
  initUserScale();
  buildScalerY();
  initUserOffset();
  buildTranslatorX();
  buildScalerX();
  return true;
}

bool CPattern::installSkipStitchesLink() {
  linkInput(PARI::SEW_SKIP_STITCHES_COUNT);
  return true;
}

bool CPattern::installInfoLinks() {
  PARI::TParameterPtr number = getProperty(PARI::SEW_PATTERN_NUMBER);
  if (number.isNull()) {
    // The pattern takes its number from its combination; alone, without a
    // combination, it makes one without values.
    AElement* const parent = getParent();
    const PARI::TParameterPtr combined =
        parent != nullptr ? parent->getProperty(PARI::SEW_COMBINATION_NUMBER)
                          : PARI::TParameterPtr();
    // A combination number of 120 makes this pattern number 120, stored as a parameter of its own
    // under the pattern's id.
    if (const auto value = temporaryOf(combined)) {
      const PARI::CVariant n(static_cast<std::int32_t>(*value));
      number = unboundedLong(PARI::SEW_PATTERN_NUMBER, &n);
    } else {
      number = unboundedLong(PARI::SEW_PATTERN_NUMBER, nullptr);
      if (parent != nullptr) parent->setProperty(number);
    }
    // Kept as a property, so the next validation finds it and does not ask the combination again.
    setProperty(number);
  }
  fileOutput(number);
  for (const std::int32_t id : kInfoOutputs) linkOutput(id);
  return true;
}

bool CPattern::installAccessoryLinks() {
  linkOutput(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE);
  // The recommendation for the presser foot is an input, unlike the ids in kAccessoryOutputs, so
  // it is linked and removed on its own.
  linkInput(PARI::VYX_PRESSER_FOOT_RECOMMENDATION);
  for (const std::int32_t id : kAccessoryOutputs) linkOutput(id);
  return true;
}

bool CPattern::installManualLink() {
  linkInput(PARI::SEW_MANUAL_IS_ACTIVE);
  return true;
}

bool CPattern::installLengthLinks() {
  for (const std::int32_t id : kLengthInputs) linkInput(id);
  const TOperandPtr mode = findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE);
  // Without a length control mode there is no recording state to report and no repeat remainder to
  // update.
  if (mode.isNull()) return true;
  observe(PARI::SEW_LENGTH_CONTROL_MODE, mode);
  fileOutput(newBoolParameter(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, false));
  // Run once now, since the observation reports only later changes of the mode.
  updateRepeatRemainder();
  return true;
}

bool CPattern::installSecuringLinks() {
  if (linkInput(PARI::SEW_INSERT_SECURING_STITCHES).isNull()) {
    // A pattern without the property still gets the input, switched off.
    fileInput(newBoolParameter(PARI::SEW_INSERT_SECURING_STITCHES, false));
  }
  linkInput(PARI::KLV_INSERT_SECURING_STITCHES);
  return true;
}

bool CPattern::installTaperingLinks() {
  // The three tapering settings are linked or completed only when tapering has an input on this
  // pattern.
  if (linkInput(PARI::SEW_TAPERING_IS_ACTIVE).isNull()) return true;
  for (const STaperingDefault& tapering : kTaperingDefaults) {
    // Observed: a changed setting reaches the segments at once.
    if (!linkInput(tapering.id, true).isNull()) continue;
    // Linked at the next validation.
    addMissingProperty(
        newFloatParameter(tapering.id, tapering.value, tapering.minimum, tapering.maximum));
  }
  return true;
}

// ---- removers ----

bool CPattern::removeCounterLinks() {
  // Removal goes by id and does not ask what was filed; the installer may have returned early
  // without a sequence count.
  removeControlInputLink(PARI::SEW_STITCH_COUNTER_IS_ACTIVE);
  removeControlInputLink(PARI::SEW_MM_COUNTER_IS_ACTIVE);
  removeControlInputLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
  return true;
}

bool CPattern::removeGeometryLinks() {
  for (const std::int32_t id : {PARI::SEW_PATTERN_ZOOM_X, PARI::SEW_PATTERN_ZOOM_Y,
                                PARI::SEW_SHOW_LENGTH_TYPE}) {
    removeStateOutputLink(id);
  }
  // The sibling index and the zoom it makes are the installer's too.
  for (const std::int32_t id :
       {PARI::SEW_PATTERN_SIBLING_INDEX, PARI::SEW_ZOOM_X, PARI::SEW_DISTORTION_X,
        PARI::SEW_DISTORTION_Y, PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X}) {
    removeControlInputLink(id);
  }
  removeStateOutputLink(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
  removeStateOutputLink(PARI::SEW_PATTERN_ASCII_VALUE);
  // The skip-stitches input is filed by installSkipStitchesLink, which has no remover of its own,
  // so it is taken out here.
  for (const std::int32_t id :
       {PARI::SEW_SKIP_STITCHES_COUNT, PARI::SEW_PATTERN_ORIENTATION_ANGLE,
        PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_PATTERN_MIRROR_VERTICAL}) {
    removeControlInputLink(id);
  }
  for (const std::int32_t id : {PARI::SEW_PATTERN_SCALE_X, PARI::SEW_SCALE_X_RESTRICTION,
                                PARI::SEW_PATTERN_SCALE_Y, PARI::SEW_SCALE_Y_RESTRICTION,
                                PARI::SEW_PATTERN_OFFSET_X}) {
    removeStateOutputLink(id);
  }
  for (const std::int32_t id :
       {PARI::SEW_PATTERN_OVERALL_WIDTH, PARI::SEW_PATTERN_OVERALL_LENGTH,
        PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
        PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}) {
    removeControlInputLink(id);
  }
  // The sewable range is a state output, hence this call and not stopObserving, which serves the
  // control inputs.
  stopObservingOutput(PARI::SEW_RANGE_SEWABLE);
  // Empty pointers let go of the operands built at the end of installGeometryLinks. Otherwise a
  // reset pattern would keep the scaling of its last validation.
  setScalerX(TOperandPtr());
  setScalerY(TOperandPtr());
  setTranslatorX(TOperandPtr());
  return true;
}

bool CPattern::removeInfoLinks() {
  removeStateOutputLink(PARI::SEW_PATTERN_NUMBER);
  for (const std::int32_t id : kInfoOutputs) removeStateOutputLink(id);
  // This input is filed by isConsistent and not by installInfoLinks, but it is removed together
  // with the info links.
  removeControlInputLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
  return true;
}

bool CPattern::removeAccessoryLinks() {
  removeStateOutputLink(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE);
  removeControlInputLink(PARI::VYX_PRESSER_FOOT_RECOMMENDATION);
  for (const std::int32_t id : kAccessoryOutputs) removeStateOutputLink(id);
  return true;
}

bool CPattern::removeManualLink() {
  removeControlInputLink(PARI::SEW_MANUAL_IS_ACTIVE);
  return true;
}

bool CPattern::removeLengthLinks() {
  for (const std::int32_t id : kLengthInputs) removeControlInputLink(id);
  removeStateOutputLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
  stopObserving(PARI::SEW_LENGTH_CONTROL_MODE);
  return true;
}

bool CPattern::removeSecuringLinks() {
  removeControlInputLink(PARI::SEW_INSERT_SECURING_STITCHES);
  removeControlInputLink(PARI::KLV_INSERT_SECURING_STITCHES);
  return true;
}

bool CPattern::removeTaperingLinks() {
  // Besides the three settings of kTaperingDefaults this includes the switch itself, which
  // installTaperingLinks links first.
  for (const std::int32_t id :
       {PARI::SEW_TAPERING_IS_ACTIVE, PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
        PARI::SEW_PATTERN_TAPERING_ANGLE, PARI::SEW_PATTERN_TAPERING_LENGTH}) {
    removeControlInputLink(id);
  }
  return true;
}

// ---- consistency and notifications ----

bool CPattern::isConsistent() {
  // More than a query: it files the function chain input as false, the same input prepareRun looks
  // up and switches off before a run.
  fileInput(newBoolParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, false));
  // The tapering settings are applied once here, because their observers are called only on a
  // change.
  onTaperingCenterLineChanged();
  onTaperingAngleChanged();
  // The same condition under which installGeometryLinks sets up the scaling.
  if (isCombinationMode() || hasDesignRange()) {
    observe(PARI::SEW_RANGE_SEWABLE, findStateOutputLink(PARI::SEW_RANGE_SEWABLE));
    updateRepeatRemainder();
  }
  return true;
}

void CPattern::onControlLinkChanged(std::uint32_t parameterId) {
  switch (static_cast<std::int32_t>(parameterId)) {
    case PARI::SEW_PATTERN_REPEAT_COUNT:
      onRepeatCountChanged();
      break;
    case PARI::SEW_PATTERN_MIRROR_HORIZONTAL:
      // The offset is inverted only when the pattern's own property holds a TEMP value. A change
      // that leaves the own property without one does nothing here.
      if (const PARI::TParameterPtr own = getProperty(PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
          !own.isNull() && own->hasLayerValue(PARI::TEMP)) {
        invertOffsetX();
      }
      break;
    case PARI::SEW_PATTERN_MIRROR_VERTICAL:
      // Does nothing when the combined setting is unchanged, for example when the pattern's own
      // setting and an ancestor's have both flipped.
      if (mirroredVertically_ != isMirroredVertically(true)) mirrorVertical(0.0F, 0.0F, 0, 0);
      break;
    case PARI::SEW_LENGTH_CONTROL_MODE:
      updateRepeatRemainder();
      break;
    case PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES:
      onCounterSequencesChanged();
      break;
    case PARI::SEW_OFFSET_X:
      onUserOffsetChanged();
      break;
    case PARI::SEW_SCALE_X:
      updatePatternScaleX();
      break;
    case PARI::SEW_SCALE_Y:
      updatePatternScaleY();
      updateGeometry();
      break;
    case PARI::SEW_RANGE_SEWABLE:
      // Only the X range follows the sewable range while it changes; validation sets both X and Y.
      updateScaleRangeX();
      break;
    case PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION:
      onTaperingCenterLineChanged();
      break;
    case PARI::SEW_PATTERN_TAPERING_ANGLE:
      onTaperingAngleChanged();
      break;
    case PARI::SEW_PATTERN_TAPERING_LENGTH:
      updateTaperingLength();
      break;
    default:
      // Notifications for other ids are ignored, so a newly observed link needs a case of its own.
      break;
  }
}

}  // namespace REZ
