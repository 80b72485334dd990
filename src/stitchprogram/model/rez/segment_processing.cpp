// The segment's processing and release: the steps that turn its properties
// and reference properties into control links, default parameters, operand
// trees and its repeat condition before it is sewn, and take them away again
// afterwards; the checks around them; and the reactions to the links it
// observes.
//
// Order. Processing runs its steps in a fixed order and stops at the first
// that fails; what the steps before built stays until the next release.
// Release runs every step. Each step that observes a link it does not hold
// itself (a link found up the tree) stops observing it in its release step:
// links keep plain pointers to their observers.
#include <cmath>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/operand_map.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "system/tcsi/assertion.h"

namespace REZ {

using segmentvalues::newOperand;
using segmentvalues::temporaryOf;

// ---- links, parameters and observation ----

IParameterNotifier& CSegment::notifier() const {
  // Hands out a reference, so a notifier has to exist. Code that may run without one tests
  // getParameterObserver() itself, as publishStateOutput does.
  IParameterNotifier* const observer = getParameterObserver();
  // The processor installs its notifier before it processes the tree.
  TCSI::assertThat(observer != nullptr, kAssertSource);
  return *observer;
}

void CSegment::publishStateOutput(const PARI::TParameterPtr& parameter) {
  IParameterNotifier* const observer = getParameterObserver();
  if (observer == nullptr) return;
  // The value is updated before the change is announced, so that whoever reacts to the
  // announcement can read the new one.
  observer->updateStateOutput(parameter, true, true, -1, -1, -1);
  observer->notifyParameterChanged(parameter->getId());
}

// ---- the sequences ----

bool CSegment::validate() {
  // The && chain fixes the order and stops at the first false. The default scale properties come
  // before processScaling, which asserts them. The measurement, counter, feed range and tapering
  // steps come before processRepeat, whose condition reads their links and the Y scaler. The comma
  // expression lets a step that returns nothing count as passed.
  return checkActionCount() && calculateExtents() && (createDefaultScaleParameters(), true) &&
         processScaling() && installElongationLinks() && processLms() && processCounters() &&
         processDynamicFeedRange() && processTapering() && processRepeat() &&
         processNothing() && installBreakAtEndLink() && installMaxSpeedLink() &&
         installBalanceLinks() && installThreadTensionLinks() && processExtentOperands() &&
         processSelectiveBalance() && installTemporaryReverseLink() &&
         installPresserFootPressureLink() && installBalanceUpperYLink() &&
         updateLinkScopeSets();
}

bool CSegment::resetLinks() {
  bool all = removeElongationLinks();
  // The call stands to the left of all on purpose: written the other way round, && would skip the
  // remaining steps after the first failure and leave their links and observers in place.
  all = releaseScaling() && all;
  all = releaseRepeat() && all;
  all = releaseNothing() && all;
  all = releaseCounters() && all;
  all = releaseLms() && all;
  all = removeBreakAtEndLink() && all;
  all = removeMaxSpeedLink() && all;
  all = removeBalanceLinks() && all;
  all = removeThreadTensionLinks() && all;
  all = releaseExtentOperands() && all;
  all = releaseSelectiveBalance() && all;
  all = releaseRefProperties() && all;
  all = removeTemporaryReverseLink() && all;
  all = releaseTapering() && all;
  all = removePresserFootPressureLink() && all;
  all = removeBalanceUpperYLink() && all;
  return clearScopeSetsStep() && all;
}

bool CSegment::checkValidated() {
  // The scale is applied before the offset, and the offset only if the scale succeeded.
  if (!checkValidatedAs("Segment")) return false;
  return applySegmentScaleToTemp() && applySegmentOffsetToTemp();
}

bool CSegment::isConsistent() {
  // The referenced links have to replace the segment's own ones first, because the X scaler is
  // built afterwards. In combination mode the scaler, the width operand and the observation are
  // all left out.
  if (!processRefProperties()) return false;
  if (isCombinationMode()) return true;
  buildScalerX();
  // The width operand was built before there was an X scaler to scale by.
  if (!hasDesignRange()) {
    widthOperand_ = newOperand<CProductOperation>(
        getScalerX(), newOperand<CConstantOperation>(designBounds_.getWidth()));
  }
  observe(PARI::SEW_RANGE_SEWABLE, findStateOutputLink(PARI::SEW_RANGE_SEWABLE));
  return true;
}

bool CSegment::resetState(bool /*keep*/) {
  startStitchCounter();
  return true;
}

// ---- the processing steps ----

bool CSegment::processScaling() {
  // The mirror links are made only without a design range and only for properties the segment has;
  // releaseScaling removes both ids in any case.
  if (!hasDesignRange()) {
    for (const std::int32_t id :
         {PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, PARI::SEW_SEGMENT_MIRROR_VERTICAL}) {
      const PARI::TParameterPtr mirror = getProperty(id);
      if (!mirror.isNull()) addControlInputLink(id, linkOver(mirror));
    }
  }
  linkScaleParameters();
  createSettingOperands();
  if (isCombinationMode()) return true;
  // Suppressed local scaling means a factor of 1 in both directions and no offset. The step ends
  // here, so no range is restricted or observed for such a segment.
  if (hasProperty(PARI::SEW_SEGMENT_SUPPRESS_LOCAL_SCALE_Y)) {
    setScalerX(newOperand<CConstantOperation>(1.0));
    setScalerY(newOperand<CConstantOperation>(1.0));
    setTranslatorX(newOperand<CConstantOperation>(0.0));
    return true;
  }
  if (!restrictScaleFactorRanges()) return false;
  observe(PARI::SEW_RANGE_SEWABLE, findStateOutputLink(PARI::SEW_RANGE_SEWABLE));
  if (!configureScaling()) return false;
  propagateSegmentScale();
  if (!hasDesignRange()) {
    propagateSegmentOffset();
    buildTranslatorX();
  } else if (!hasRefOperandsXY()) {
    // With a design range the X scale comes from reference operands, so the step fails without
    // them.
    return false;
  }
  // When the gap is filled, the Y scaler is left to processDynamicFeedRange, which runs later in
  // validate().
  if (!isLmsFillGapNeeded()) buildScalerY();
  return true;
}

bool CSegment::processLms() {
  linkLmsParameters();
  createLmsLengthTemp();
  return true;
}

bool CSegment::processCounters() {
  linkCounterAmount();
  createCounterTemps();
  return true;
}

bool CSegment::processDynamicFeedRange() {
  // A feed range without an active length measurement or millimetre counter is only warned about;
  // the step goes on and uses it.
  if (!hasLmsActive() && !hasMmCounterActive() && hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE)) {
    std::string path;
    getPathText(path);
    reportWarning(8, PARI::SEW_DYNAMIC_FEED_RANGE, path.c_str());
  }
  const TOperandPtr range = getControlInputLink(PARI::SEW_DYNAMIC_FEED_RANGE);
  if (range.isNull()) return true;
  const double end = endPoint_.y;
  // The limits are divided by the end point's Y below. An end point of practically zero length
  // would give useless factors, so processing stops with an error.
  if (std::fabs(end) < 0.00001) {
    std::string path;
    getPathText(path);
    reportError(52, PARI::SEW_DYNAMIC_FEED_RANGE, path.c_str());
    return false;
  }
  const PARI::TParameterPtr parameter = range->getParameter();
  // Turns feed limits into scale factors: with an end point of 2, limits of 1 and 3 give 0.5 and
  // 1.5. Dividing by the absolute value leaves the sewing direction to the sign of the end point.
  // A missing limit counts as 0.
  const double low = segmentvalues::limitOr(parameter->getMin(), 0.0) / std::fabs(end);
  const double high = segmentvalues::limitOr(parameter->getMax(), 0.0) / std::fabs(end);
  // Measuring and not drawing a snapshot: the feed runs at its largest.
  const TOperandPtr measuring = newOperand<CProductOperation>(
      newOperand<CEqualOperation>(findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE),
                                  newOperand<CConstantOperation>(1.0)),
      newOperand<CEqualOperation>(findStateOutputLink(PARI::SEW_SNAPSHOT_MODE),
                                  newOperand<CConstantOperation>(0.0)));
  // Replaces a Y scaler set by processScaling, and has to do so before processRepeat builds the
  // pass length from it.
  setScalerY(newOperand<CConditionalOperation>(measuring, newOperand<CConstantOperation>(high),
                                               newOperand<CConstantOperation>(low)));
  return true;
}

bool CSegment::processTapering() {
  const AElement* const pattern = getParent();
  if (pattern == nullptr || !pattern->hasProperty(PARI::SEW_TAPERING_IS_ACTIVE)) return true;
  const PARI::TParameterPtr length = getProperty(PARI::SEW_SEGMENT_LENGTH);
  // makeSegmentLengthCondition compares with this link, so the step runs before processRepeat.
  // Without a programmed length no link is made, and that builder falls back to the operator's
  // change.
  if (!length.isNull()) addControlInputLink(PARI::SEW_SEGMENT_LENGTH, linkOver(length));
  PARI::TParameterPtr angle = getProperty(PARI::SEW_SEGMENT_TAPERING_ANGLE);
  if (angle.isNull()) {
    // The third segment runs back at the opposite slant.
    const float slant = pattern->getChildIndex(this) == 2 ? -45.0F : 45.0F;
    // The default is only linked and not stored as a property, so it is gone after releaseTapering
    // and is chosen again from the child's position.
    angle = newFloatParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE, slant, -90.0F, 90.0F);
  }
  addControlInputLink(PARI::SEW_SEGMENT_TAPERING_ANGLE, linkOver(angle));
  PARI::TParameterPtr centre = getProperty(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION);
  if (centre.isNull()) {
    centre = newFloatParameter(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, 0.0F, -1.0F, 1.0F);
  }
  addControlInputLink(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, linkOver(centre));
  return true;
}

bool CSegment::processRepeat() {
  const PARI::TParameterPtr change = getProperty(PARI::SEW_SEGMENT_CHANGE);
  const PARI::TParameterPtr count = getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
  const auto linkChange = [&] {
    // The link is made first because observe takes it from the segment. From then on a requested
    // change arrives in onControlLinkChanged.
    addControlInputLink(PARI::SEW_SEGMENT_CHANGE, linkOver(change));
    observe(PARI::SEW_SEGMENT_CHANGE, getControlInputLink(PARI::SEW_SEGMENT_CHANGE));
  };
  const auto linkCount = [&] {
    addControlInputLink(PARI::SEW_SEGMENT_REPEAT_COUNT, linkOver(count));
    observe(PARI::SEW_SEGMENT_REPEAT_COUNT, getControlInputLink(PARI::SEW_SEGMENT_REPEAT_COUNT));
    // A stored count may lack a value: the remainder then starts at 0.
    const auto start = static_cast<std::int32_t>(temporaryOf(count).value_or(0.0));
    // The remainder starts at the full count, has 0 as its minimum and takes a clone of the
    // count's maximum, so the two parameters share no variant.
    const PARI::TParameterPtr remainder(new PARI::CParameter(
        PARI::SEW_SEGMENT_REPEAT_REMAINDER, new PARI::CVariant(start),
        new PARI::CVariant(std::int32_t{0}),
        count->getMax() != nullptr ? count->getMax()->clone() : nullptr));
    addStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER, linkOver(remainder));
    // A separate clone keeps the count as it is now. onRepeatCountChanged needs the earlier value
    // to work out by how much the count moved.
    repeatCountReference_ = PARI::TParameterPtr(PARI::CParameter::clone(count.get()));
  };
  if (!change.isNull() && !count.isNull()) {
    linkChange();
    linkCount();
  } else if (!change.isNull()) {
    linkChange();
    // The operand gives 1 in mode 5 and 0 in other modes, and 0 whenever a snapshot is drawn. The
    // estimates take a value above 0.1 as measuring.
    if (hasProperty(PARI::SEW_LMS_CURRENT_LENGTH)) {
      // Measuring, unless a snapshot is drawn.
      lmsRepeatOperand_ = newOperand<CConditionalOperation>(
          findStateOutputLink(PARI::SEW_SNAPSHOT_MODE), newOperand<CConstantOperation>(0.0),
          newOperand<CEqualOperation>(findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE),
                                      newOperand<CConstantOperation>(5.0)));
    }
  } else if (!count.isNull() && !isManualLengthMode()) {
    linkCount();
  }
  // Comes after the links, the remainder and the measuring operand, because the builders look them
  // up or take them over.
  buildLengthControlCondition();
  setMyRepeatCondition(getLengthControlCondition());
  return true;
}

bool CSegment::processSelectiveBalance() {
  for (const std::int32_t id : {PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y,
                                PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X}) {
    const PARI::TParameterPtr balance = getProperty(id);
    // Only a balance property the segment really has becomes a state output;
    // releaseSelectiveBalance removes both ids without asking.
    if (!balance.isNull()) addStateOutputLink(id, linkOver(balance));
  }
  return true;
}

bool CSegment::processRefProperties() {
  if (refProperties_ == nullptr) return true;
  PARI::CParamIdKeySet keys;
  // Collects the ids of the properties taken by reference. Scale and offset are passed over in the
  // first loop because each needs a pair of links, a state output and a setting, which the second
  // loop replaces together.
  acquireRefProperties(keys);
  std::vector<std::int32_t> ids;
  keys.toIdList(ids);
  for (const std::int32_t id : ids) {
    if (id == PARI::SEW_SEGMENT_SCALE_X || id == PARI::SEW_SEGMENT_SCALE_Y ||
        id == PARI::SEW_SEGMENT_OFFSET_X) {
      continue;
    }
    const TOperandPtr owners = getRefPropertyOwnerOperand(id);
    if (owners.isNull()) {
      reportError(33, id, getTitle());
      return false;
    }
    // The segment's own link has to go first: a segment keeps the first link of an id, so the
    // owner's link would otherwise have no effect.
    removeControlInputLink(id);
    addControlInputLink(id, owners);
  }
  if (isCombinationMode()) return true;
  struct SPair {
    std::int32_t segmentId;
    std::int32_t genericId;
  };
  for (const SPair pair : {SPair{PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_SCALE_X},
                           SPair{PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_OFFSET_X},
                           SPair{PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_SCALE_Y}}) {
    const TOperandPtr reference = getRefProperty(pair.segmentId);
    if (reference.isNull()) continue;
    // A stored reference whose element is gone is reported, not fatal.
    const TElementPtr owner = reference->getElement();
    if (owner.isNull()) {
      reportError(32, pair.segmentId, getTitle());
      return false;
    }
    const TOperandPtr link = owner->getStateOutputLink(pair.segmentId);
    const TOperandPtr setting = owner->getControlInputLink(pair.genericId);
    // Both links are checked before either is replaced, so a pair is not left half exchanged.
    // Pairs replaced earlier stay until the release.
    if (link.isNull() || setting.isNull()) {
      reportError(33, pair.segmentId, getTitle());
      return false;
    }
    removeStateOutputLink(pair.segmentId);
    addStateOutputLink(pair.segmentId, link);
    removeControlInputLink(pair.genericId);
    addControlInputLink(pair.genericId, setting);
  }
  return true;
}

// ---- the release steps ----

bool CSegment::releaseCounters() {
  // Removes the links of both counters without asking which one was made, so it also holds when
  // the property has been replaced since.
  removeControlInputLink(PARI::SEW_STITCH_COUNTER_AMOUNT);
  removeStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
  // The millimetre counter's links and the accumulated length it observed.
  removeControlInputLink(PARI::SEW_MM_COUNTER_AMOUNT);
  removeStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
  stopObserving(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
  return true;
}

bool CSegment::releaseExtentOperands() {
  heightOperand_ = TOperandPtr();
  widthOperand_ = TOperandPtr();
  return true;
}

bool CSegment::releaseScaling() {
  // The accumulated length is removed here and not with the counters, because
  // createSettingOperands makes it as part of the scaling step.
  for (const std::int32_t id : {PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, PARI::SEW_SCALE_X,
                                PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X}) {
    removeControlInputLink(id);
  }
  for (const std::int32_t id : {PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_SCALE_X_RESTRICTION,
                                PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_SCALE_Y_RESTRICTION,
                                PARI::SEW_SEGMENT_OFFSET_X}) {
    removeStateOutputLink(id);
  }
  removeControlInputLink(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL);
  removeControlInputLink(PARI::SEW_SEGMENT_MIRROR_VERTICAL);
  // The distortions the defaults step linked: a segment keeps the first link
  // of an id, so one left here would outlive a replaced property.
  removeControlInputLink(PARI::SEW_DISTORTION_X);
  removeControlInputLink(PARI::SEW_DISTORTION_Y);
  for (const std::int32_t id :
       {PARI::SEW_MACHINE_RANGE_X, PARI::SEW_RESTRICTED_RANGE_X, PARI::SEW_MACHINE_RANGE_Y,
        PARI::SEW_RANGE_SEWABLE}) {
    stopObserving(id);
  }
  // The scalers and the translator are dropped with the links they were built from. Until they are
  // built again, nominalLength finds no own Y scaler.
  setScalerX(TOperandPtr());
  setScalerY(TOperandPtr());
  setTranslatorX(TOperandPtr());
  return true;
}

bool CSegment::releaseLms() {
  for (const std::int32_t id :
       {PARI::SEW_LMS_CURRENT_LENGTH, PARI::SEW_LMS_CORRECTION, PARI::SEW_DYNAMIC_FEED_RANGE}) {
    removeControlInputLink(id);
  }
  removeStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP);
  // linkCounterAmount observes the mode too. That observation also ends here, since
  // releaseCounters does not stop it.
  stopObserving(PARI::SEW_LENGTH_CONTROL_MODE);
  stopObserving(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
  lmsRepeatOperand_ = TOperandPtr();
  return true;
}

bool CSegment::releaseRefProperties() {
  if (refProperties_ == nullptr) return true;
  PARI::CParamIdKeySet keys;
  // The ids are collected anew from the references, so the reference properties must still be in
  // place when the release runs. The referenced state outputs of scale and offset are removed by
  // releaseScaling.
  acquireRefProperties(keys);
  std::vector<std::int32_t> ids;
  keys.toIdList(ids);
  for (const std::int32_t id : ids) removeControlInputLink(id);
  for (const std::int32_t id : {PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X}) {
    removeControlInputLink(id);
  }
  return true;
}

bool CSegment::releaseRepeat() {
  removeControlInputLink(PARI::SEW_SEGMENT_CHANGE);
  removeControlInputLink(PARI::SEW_SEGMENT_REPEAT_COUNT);
  removeStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
  // Both holders are cleared. Otherwise a later run in which buildLengthControlCondition finds
  // nothing to build would take up the old condition again.
  setMyRepeatCondition(TRepeatConditionPtr());
  setLengthControlCondition(TRepeatConditionPtr());
  return true;
}

bool CSegment::releaseSelectiveBalance() {
  removeStateOutputLink(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y);
  removeStateOutputLink(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X);
  return true;
}

bool CSegment::releaseTapering() {
  // Covers defaults and own properties alike, since processTapering links both under the same ids.
  for (const std::int32_t id : {PARI::SEW_SEGMENT_LENGTH, PARI::SEW_SEGMENT_TAPERING_ANGLE,
                                PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION}) {
    removeControlInputLink(id);
  }
  return true;
}

// ---- control links and default parameters ----

void CSegment::createDefaultScaleParameters() {
  // The distortions are linked before the combination check, so a segment in combination mode has
  // them as well.
  for (const std::int32_t id : {PARI::SEW_DISTORTION_X, PARI::SEW_DISTORTION_Y}) {
    const PARI::TParameterPtr distortion = getProperty(id);
    if (!distortion.isNull()) addControlInputLink(id, linkOver(distortion));
  }
  if (isCombinationMode()) return;
  const auto addDefault = [this](std::int32_t id, float value, float minimum, float maximum) {
    // The default becomes a property of the segment, so later steps can rely on it and a further
    // run finds it without adding or warning again.
    setProperty(newFloatParameter(id, value, minimum, maximum));
    std::string path;
    getPathText(path);
    reportWarning(2, id, path.c_str());
  };
  if (!hasDesignRange() && getProperty(PARI::SEW_SEGMENT_OFFSET_X).isNull()) {
    addDefault(PARI::SEW_SEGMENT_OFFSET_X, 0.0F, -1.0F, 1.0F);
  }
  if (!hasDesignRange() && getProperty(PARI::SEW_SEGMENT_SCALE_X).isNull()) {
    addDefault(PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.0F, 100.0F);
  }
  // Y depends on the gap filling and not on the design range, so a segment with a design range can
  // still receive a Y scale of 1.
  if (!isLmsFillGapNeeded() && getProperty(PARI::SEW_SEGMENT_SCALE_Y).isNull()) {
    addDefault(PARI::SEW_SEGMENT_SCALE_Y, 1.0F, 0.0F, 100.0F);
  }
}

void CSegment::linkScaleParameters() {
  if (isCombinationMode()) return;
  if (!hasDesignRange()) {
    addStateOutputLink(PARI::SEW_SEGMENT_OFFSET_X,
                       linkOver(getProperty(PARI::SEW_SEGMENT_OFFSET_X)));
    const PARI::TParameterPtr scale = getProperty(PARI::SEW_SEGMENT_SCALE_X);
    // Made by the defaults step before.
    TCSI::assertThat(!scale.isNull(), kAssertSource);
    // The X scale is linked over a clone, so a value set through the state output does not alter
    // the stored property. Offset X and scale Y are linked over the property itself.
    addStateOutputLink(PARI::SEW_SEGMENT_SCALE_X,
                       linkOver(PARI::TParameterPtr(PARI::CParameter::clone(scale.get()))));
  }
  if (!isLmsFillGapNeeded()) {
    addStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y, linkOver(getProperty(PARI::SEW_SEGMENT_SCALE_Y)));
  }
  for (const std::int32_t id : {PARI::SEW_SCALE_X_RESTRICTION, PARI::SEW_SCALE_Y_RESTRICTION}) {
    const PARI::TParameterPtr restriction = getProperty(id);
    if (!restriction.isNull()) addStateOutputLink(id, linkOver(restriction));
  }
}

void CSegment::createSettingOperands() {
  // Made before the combination check, so each processed segment that gets this far has an
  // accumulated length. The counters observe it, and the tapered length condition compares it.
  addControlInputLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH,
                      linkOver(newFloatParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 0.0F,
                                                 -10000.0F, 10000.0F)));
  if (isCombinationMode()) return;
  const auto addSetting = [this](std::int32_t id, float value, float minimum, float maximum,
                                 bool observed) {
    addControlInputLink(id, linkOver(newFloatParameter(id, value, minimum, maximum)));
    // The link has to be added before this line, because observe receives it by lookup.
    if (observed) observe(id, getControlInputLink(id));
  };
  if (!hasDesignRange()) {
    addSetting(PARI::SEW_OFFSET_X, 0.0F, -1.0F, 1.0F, true);
    addSetting(PARI::SEW_SCALE_X, 1.0F, 0.0F, 1.0F, true);
  }
  if (isLmsFillGapNeeded()) {
    // The feed range scales Y: the length factor stays at one half.
    addSetting(PARI::SEW_SCALE_Y, 0.5F, 0.5F, 0.5F, false);
  } else {
    addSetting(PARI::SEW_SCALE_Y, 1.0F, 0.0F, 1.0F, true);
  }
}

void CSegment::linkCounterAmount() {
  const PARI::TParameterPtr stitches = getProperty(PARI::SEW_STITCH_COUNTER_AMOUNT);
  const PARI::TParameterPtr millimetres = getProperty(PARI::SEW_MM_COUNTER_AMOUNT);
  // With both properties present, the stitch counter wins and the millimetre amount is not linked.
  // createCounterTemps has to choose in the same order, or an amount would stand without its
  // counter.
  if (!stitches.isNull()) {
    addControlInputLink(PARI::SEW_STITCH_COUNTER_AMOUNT, linkOver(stitches));
    observe(PARI::SEW_LENGTH_CONTROL_MODE, findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE));
  } else if (!millimetres.isNull()) {
    addControlInputLink(PARI::SEW_MM_COUNTER_AMOUNT, linkOver(millimetres));
    observe(PARI::SEW_LENGTH_CONTROL_MODE, findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE));
    observe(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH,
            findControlInputLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH));
  }
}

void CSegment::createCounterTemps() {
  if (!getProperty(PARI::SEW_STITCH_COUNTER_AMOUNT).isNull()) {
    // The stitch counter starts at 0 with limits 0 and 9999, and it is made anew in each
    // processing run.
    const PARI::TParameterPtr counted(new PARI::CParameter(
        PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, new PARI::CVariant(std::int32_t{0}),
        new PARI::CVariant(std::int32_t{0}), new PARI::CVariant(std::int32_t{9999})));
    addStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, linkOver(counted));
  } else if (!getProperty(PARI::SEW_MM_COUNTER_AMOUNT).isNull()) {
    addStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP,
                       linkOver(newFloatParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP, 0.0F,
                                                  -10000.0F, 10000.0F)));
    observe(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH,
            findControlInputLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH));
  }
}

void CSegment::linkLmsParameters() {
  const PARI::TParameterPtr measured = getProperty(PARI::SEW_LMS_CURRENT_LENGTH);
  if (!measured.isNull()) {
    addControlInputLink(PARI::SEW_LMS_CORRECTION,
                        linkOver(newFloatParameter(PARI::SEW_LMS_CORRECTION, 0.0F, -1000.0F,
                                                   1000.0F)));
    addControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH, linkOver(measured));
    observe(PARI::SEW_LMS_CURRENT_LENGTH, getControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH));
  }
  const PARI::TParameterPtr feedRange = getProperty(PARI::SEW_DYNAMIC_FEED_RANGE);
  if (!feedRange.isNull()) {
    addControlInputLink(PARI::SEW_DYNAMIC_FEED_RANGE, linkOver(feedRange));
    // Sets the feed for the present mode, since observing reports only later changes. The link has
    // to be there already, because the reaction looks it up and returns without it.
    onLengthControlModeChanged();
    observe(PARI::SEW_LENGTH_CONTROL_MODE, findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE));
  }
}

void CSegment::createLmsLengthTemp() {
  if (getProperty(PARI::SEW_LMS_CURRENT_LENGTH).isNull()) return;
  const bool changes = !getProperty(PARI::SEW_SEGMENT_CHANGE).isNull();
  const TOperandPtr cuttingSpace = findControlInputLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
  if (changes) observe(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, cuttingSpace);
  // The starting length is chosen in rising priority: 5 by default, the cutting space for a
  // segment with a change, then the reference extent. A cutting space of 30 and a reference of 60
  // give 60. A cutting space link without a value gives 0, not 5.
  float length = 5.0F;
  if (changes && !cuttingSpace.isNull()) {
    length = static_cast<float>(temporaryOf(cuttingSpace).value_or(0.0));
  }
  double reference = 0.0;
  if (segmentvalues::valueOf(refExtY_, reference)) length = static_cast<float>(reference);
  addStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP,
                     linkOver(newFloatParameter(PARI::SEW_LMS_LENGTH_TEMP, length, -99999.9F,
                                                99999.0F)));
}

bool CSegment::decrementCounterSequences() {
  const TOperandPtr sequences =
      findControlInputLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
  if (sequences.isNull() || sequences->getParameter().isNull()) return false;
  // Uses up one sequence and returns true when none is left: 2 becomes 1 and gives false, 1
  // becomes 0 and gives true. A missing value counts as 0 and becomes -1, which also gives true,
  // while a missing link gives false and changes nothing.
  const auto left =
      static_cast<std::int32_t>(temporaryOf(sequences).value_or(0.0)) - std::int32_t{1};
  sequences->getParameter()->setTemp(new PARI::CVariant(left));
  sequences->notify();
  return left < 1;
}

// ---- reactions to the links ----

void CSegment::onControlLinkChanged(std::uint32_t parameterId) {
  // Receives the links registered with observe(). The id arrives unsigned and is cast to the
  // signed type the parameter ids are used with elsewhere here.
  switch (static_cast<std::int32_t>(parameterId)) {
    case PARI::SEW_SEGMENT_CHANGE:
      onSegmentChangeRequested();
      finishRecordingOnSegmentChange();
      break;
    case PARI::SEW_SEGMENT_REPEAT_COUNT:
      onRepeatCountChanged();
      break;
    case PARI::SEW_LENGTH_CONTROL_MODE:
      onLengthControlModeChanged();
      break;
    case PARI::SEW_LMS_CURRENT_LENGTH:
      onLmsLengthChanged();
      break;
    case PARI::SEW_OFFSET_X:
      onOffsetXChanged();
      break;
    case PARI::SEW_SCALE_X:
      onScaleXChanged();
      // A changed scale can move the tapering of the neighbouring segments, so they are updated
      // after this segment has taken over its own new value.
      updateSiblingTapering();
      break;
    case PARI::SEW_SCALE_Y:
      onScaleYChanged();
      updateSiblingTapering();
      // Only the Y scale is passed on to the parent; the X scale and the sewable range end with
      // the siblings.
      forwardToParent();
      break;
    case PARI::SEW_RANGE_SEWABLE:
      configureScaleX();
      updateSiblingTapering();
      break;
    case PARI::SEW_SEGMENT_ACCUMULATED_LENGTH:
      onAccumulatedLengthChanged();
      break;
    default:
      break;
  }
}

}  // namespace REZ
