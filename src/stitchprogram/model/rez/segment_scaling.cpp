// The segment's scaling and mirroring: the factors between the user's width
// and length settings and the segment's own multipliers, the limits within
// which both may move, the scaler and translator operand trees the command
// creator multiplies the actions with, and the vertical mirror of the
// actions.
//
// Units. The user's SEW_SCALE_X is a fraction of the machine's X range and
// SEW_SCALE_Y of its Y measure; the segment's SEW_SEGMENT_SCALE_X and
// SEW_SEGMENT_SCALE_Y multiply the design steps. `scaleFactorX` and
// `scaleFactorY` turn the one into the other.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

using segmentvalues::newOperand;
using segmentvalues::temporaryOf;

using segmentvalues::mirrored;
using segmentvalues::overrideLimits;
using segmentvalues::rounded;

// The two lines that say the whole pattern's width stands for the design.
void traceWholePatternWidth(const char* operation) {
  traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing, operation);
  traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing,
            "    no width of the pattern is given: the whole pattern's width is used");
}

}  // namespace

// X comes first, and a failure there leaves Y unconfigured.
bool CSegment::configureScaling() { return configureScaleX() && configureScaleY(); }

// Works out the lowest and highest fraction of the machine's width the user may set, then the
// factor, and finally publishes the limits twice: as multipliers on the segment's scale and as
// fractions on the user's setting.
bool CSegment::configureScaleX() {
  if (isCombinationMode() || hasDesignRange()) return true;
  double machineMin = -10000.0;
  double machineMax = 10000.0;
  double sewableMin = -10000.0;
  double sewableMax = 10000.0;
  double restrictionMin = 0.0;
  double restrictionMax = 1000.0;
  if (!getMachineRangeX(machineMin, machineMax) || !getRangeSewable(sewableMin, sewableMax)) {
    return false;
  }
  double sewableWidth = sewableMax - sewableMin;
  double machineWidth = machineMax - machineMin;
  // Reversed limits fail the step. A width of exactly zero passes and is dealt with further down.
  if (sewableWidth < 0.0 || machineWidth < 0.0) return false;
  const AElement* const pattern = getParent();
  double patternWidth =
      pattern != nullptr ? static_cast<float>(pattern->getDesignBounds().getWidth()) : 0.0F;
  patternWidth = rounded(patternWidth);
  sewableWidth = rounded(sewableWidth);
  machineWidth = rounded(machineWidth);

  double minWidth = 0.0;
  const PARI::TParameterPtr own = getProperty(PARI::SEW_SEGMENT_SCALE_X);
  // The segment's own limits count only when its scale has a temporary value; otherwise the wide
  // starting values of 0 and 1000 stay in force.
  if (temporaryOf(own)) {
    if (const auto minimum = segmentvalues::numberOf(own->getMin())) {
      restrictionMin = rounded(*minimum);
      minWidth = patternWidth * restrictionMin;
    }
    if (const auto maximum = segmentvalues::numberOf(own->getMax())) {
      restrictionMax = rounded(*maximum);
      // The maximum multiplier caps the usable width: a pattern 5 wide with a maximum of 1.5
      // reaches 7.5, so a sewable width of 9 shrinks to 7.5.
      sewableWidth = std::min(sewableWidth, patternWidth * restrictionMax);
    }
  }
  double maxScale = 0.0;
  double minScale = 0.0;
  // A machine without an X range has no width to scale into.
  if (std::fabs(sewableWidth) > 0.001 && machineWidth > 0.0) {
    // Taking the larger of the two keeps the upper limit from falling below the lower one here. On
    // a machine 9 wide, 7.5 becomes about 0.83 and a minimum width of 2.5 about 0.28.
    maxScale = rounded(std::max(sewableWidth, minWidth) / machineWidth);
    minScale = rounded(minWidth / machineWidth);
  }
  minScale = std::max(std::max(minScale, 0.0), restrictionMin);
  maxScale = std::min(std::min(maxScale, 1.0), restrictionMax);
  const TOperandPtr restriction = getStateOutputLink(PARI::SEW_SCALE_X_RESTRICTION);
  double lower = 0.0;
  double upper = 0.0;
  // The restriction is given as widths, hence the division by the machine's width: a lower limit
  // of 1.8 on 9 is 0.2. It can only narrow the range, never widen it.
  if (!restriction.isNull() && machineWidth > 0.0 &&
      getParameterLimits(lower, upper, restriction->getParameter())) {
    minScale = std::max(minScale, lower / machineWidth);
    maxScale = std::min(maxScale, upper / machineWidth);
  }
  // When the limits contradict each other the upper one wins: 0.6 to 0.4 becomes 0.4 to 0.4.
  if (maxScale < minScale) minScale = maxScale;

  double widthForFactor = 0.0;
  const auto extrema =
      pattern != nullptr ? temporaryOf(pattern->getProperty(PARI::SEW_PATTERN_EXTREMA_X))
                         : std::nullopt;
  // The pattern's extrema value takes precedence over the width of its design bounds, and using
  // the latter is traced.
  if (extrema) {
    widthForFactor = *extrema;
  } else {
    widthForFactor = pattern != nullptr ? pattern->getDesignBounds().getWidth() : 0.0F;
    traceWholePatternWidth("CSegment::configureScaleX()");
  }
  // With a machine 9 wide and a pattern 4.5 wide the factor is 2.0, so a setting of 0.5 gives a
  // multiplier of 1.0, the design's own size. Without a positive width the factor falls back to
  // 1.0, which avoids a division by zero.
  scaleFactorX_ = widthForFactor > 0.0 ? machineWidth / widthForFactor : 1.0;

  const TOperandPtr multiplier = getStateOutputLink(PARI::SEW_SEGMENT_SCALE_X);
  // The factor is stored before this exit on purpose of order: conversions elsewhere use it even
  // when the scale is a reference or has no temporary value and no limits are set.
  if (hasRefProperty(PARI::SEW_SEGMENT_SCALE_X) || multiplier.isNull() ||
      !temporaryOf(multiplier->getParameter())) {
    return true;
  }
  overrideLimits(multiplier->getParameter(), minScale * scaleFactorX_, maxScale * scaleFactorX_);
  publishSettingRange(getControlInputLink(PARI::SEW_SCALE_X), minScale, maxScale);
  return true;
}

// Follows the same path as X, with the Y measure in place of the machine's width. Unlike X, it
// goes on when there is a design range, and it has no failing result.
bool CSegment::configureScaleY() {
  if (isCombinationMode()) return true;
  const TOperandPtr multiplier = getStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y);
  if (multiplier.isNull() || isLmsFillGapNeeded() || hasRefProperty(PARI::SEW_SEGMENT_SCALE_Y)) {
    return true;
  }
  double measureY = 0.0;
  getScaleMeasureY(measureY);
  double maxS = 1.0;
  double minS = 0.0;
  if (const PARI::TParameterPtr own = multiplier->getParameter(); !own.isNull()) {
    maxS = segmentvalues::limitOr(own->getMax(), maxS);
    minS = segmentvalues::limitOr(own->getMin(), minS);
  }
  const AElement* const pattern = getParent();
  const std::int32_t index = pattern != nullptr ? pattern->getChildIndex(this) : -1;
  double nearestNegative = -100.0;
  double nearestPositive = 100.0;
  double mostNegative = -0.1;
  double mostPositive = 0.1;
  findCoordinateExtremaY(nearestNegative, nearestPositive, mostNegative, mostPositive, 0, index);
  double yRange = std::max(std::fabs(mostNegative), std::fabs(mostPositive));
  const auto extrema =
      pattern != nullptr ? temporaryOf(pattern->getProperty(PARI::SEW_PATTERN_EXTREMA_Y))
                         : std::nullopt;
  if (extrema) {
    maxS = yRange * (*extrema / yRange);
    minS = 0.0;
    yRange = *extrema;
  }
  // Without a machine Y measure (or a Y extent) there is nothing to divide
  // by: the limits and the factor stay as they were.
  if (measureY <= 0.0 || yRange <= 0.0) return true;
  // A measure of 10 over an extent of 5 gives 2.0. The multiplier limits are divided by it to
  // become fractions, so a maximum of 1.5 turns into 0.75, and no fraction goes above 1.0, the
  // full measure.
  scaleFactorY_ = measureY / yRange;
  double low = rounded(minS / scaleFactorY_);
  double high = rounded(std::min(maxS / scaleFactorY_, 1.0));
  const PARI::TParameterPtr restriction = getProperty(PARI::SEW_SCALE_Y_RESTRICTION);
  double lower = 0.0;
  double upper = 0.0;
  if (getParameterLimits(lower, upper, restriction)) {
    // The restriction is in the units of the Y measure, so it is divided by that before it narrows
    // the range.
    low = std::max(low, lower / measureY);
    high = std::min(high, upper / measureY);
  }
  if (high < low) low = high;
  const PARI::TParameterPtr own = getProperty(PARI::SEW_SEGMENT_SCALE_Y);
  TCSI::assertThat(!own.isNull(), kAssertSource);
  overrideLimits(own, low * scaleFactorY_, high * scaleFactorY_);
  // Only the setting's published range gets the extra 0.001 at the top; the multiplier's limit
  // above stays at high times the factor.
  publishSettingRange(getControlInputLink(PARI::SEW_SCALE_Y), low, high + 0.001);
  return true;
}

// X is handled first, and its failure returns before Y is looked at. Y is passed over, without
// failing, when the segment has no Y scale output or only refers to another's.
bool CSegment::restrictScaleFactorRanges() {
  if (isCombinationMode()) return true;
  if (!hasDesignRange() &&
      !restrictScaleLimits({true, 15, "ScaleMinActionsX > ScaleMaxActionsX", 20,
                            "ScaleMinTarget > ScaleMaxTarget", PARI::SEW_SEGMENT_SCALE_X})) {
    return false;
  }
  if (!getStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y).isNull() &&
      !hasRefProperty(PARI::SEW_SEGMENT_SCALE_Y) &&
      !restrictScaleLimits({false, 16, "ScaleMinActionsY > ScaleMaxActionsY", 21,
                            "ScaleMinTarget > ScaleMaxTarget", PARI::SEW_SEGMENT_SCALE_Y})) {
    return false;
  }
  return true;
}

// The tree grows from the inside out: the link to the multiplier, then a mirror layer for each
// mirror setting that exists, then the parent's zoom as the outermost product. Every step wraps
// the operand built so far, so a missing setting simply adds no layer.
void CSegment::buildScalerX() {
  TOperandPtr scaler =
      newOperand<CLinkingOperation>(getStateOutputLink(PARI::SEW_SEGMENT_SCALE_X));
  const TOperandPtr mirrors[] = {getControlInputLink(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL),
                                 findControlInputLink(PARI::SEW_PATTERN_MIRROR_HORIZONTAL),
                                 findControlInputLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL)};
  for (const TOperandPtr& mirror : mirrors) {
    if (!mirror.isNull()) scaler = mirrored(scaler, mirror);
  }
  const TOperandPtr zoom =
      getParent() != nullptr ? getParent()->getControlInputLink(PARI::SEW_ZOOM_X) : TOperandPtr();
  if (!zoom.isNull()) scaler = newOperand<CProductOperation>(zoom, scaler);
  setScalerX(scaler);
}

void CSegment::buildScalerY() {
  buildReversingScalerY(getStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y));
}

void CSegment::buildTranslatorX() {
  setTranslatorX(newOperand<CLinkingOperation>(getStateOutputLink(PARI::SEW_SEGMENT_OFFSET_X)));
}

// Adds to the caller's sum without resetting it, so several segments can be totalled. A segment
// without a parent, or one its parent does not list, contributes nothing.
void CSegment::addActionHeights(double& sum) const {
  if (getParent() == nullptr || getParent()->getChildIndex(this) < 0) return;
  for (const AElement* action : children_) sum += action->getY();
}

// ---- the vertical mirror ----

namespace {

// The action's properties become copies of the source's (none for a source
// without properties).
void copyProperties(AElement& action, const PARI::CRwParamSet* source) {
  // Taken before the own set goes: the source may share parameters with it.
  PARI::CRwParamSet snapshot;
  const bool any = source != nullptr && source->size() > 0;
  if (any) snapshot.assignFrom(*source);
  action.deleteParameterSet();
  if (any) action.setProperties(snapshot);
}

// A mirror warning: the text, the number, the pattern's and segment's titles.
void traceMirrorWarning(const char* text, double value, const char* tail, const AElement& pattern,
                        const AElement& segment) {
  TCSI::CTraceSource& source = traceSource();
  // Tested before the line is opened, so the titles are not fetched or written while warnings are
  // off.
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) return;
  TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindDefault)
      ->writeCString(text)
      .writeDouble(value)
      .writeCString(tail)
      .writeCString(" **** Pattern: ")
      .writeCString(pattern.getTitle())
      .writeCString(" Segment: ")
      .writeCString(segment.getTitle());
}

}  // namespace

// Reverses the order of the actions in place: the same objects get new steps and properties and
// are then put back in the new sequence. Fewer than two actions, or no parent, leave the segment
// unchanged; the parent is also dereferenced for the warnings.
void CSegment::mirrorVertical(float startX, float /*second*/, std::int32_t regularStart,
                              std::int32_t /*fourth*/) {
  const std::int32_t n = getChildCount();
  if (n <= 1 || getParent() == nullptr) return;
  std::vector<TElementPtr> actions;
  for (std::int32_t i = 0; i < n; ++i) actions.push_back(getChild(i));

  // The steps are summed to absolute positions, and each position beyond 4.501 to either side
  // gives a warning. The mirroring goes on regardless.
  float sum = 0.0F;
  for (const TElementPtr& action : actions) {
    sum = sum + action->getX();
    if (sum < -4.501F || sum > 4.501F) {
      traceMirrorWarning("REZ::CSegment::mirrorVertical()  ==> absX ist ausserhalb des Bereichs  absX = ",
                         sum, "", *getParent(), *this);
    }
  }
  // The steps of a closed segment add up to zero, and this is what is missing: steps of 1, 2 and
  // -2.9 leave -0.1. It is reported and also corrects the second step in the regular case.
  const float stopSkip = -sum;
  if (std::fabs(stopSkip) > 0.001F) {
    traceMirrorWarning("REZ::CSegment::mirrorVertical()  ==> der StopSkip stimmt um ", stopSkip,
                       " nicht!", *getParent(), *this);
  }

  const bool regular = regularStart != 0;
  // Read before anything is written, because the second and last actions are overwritten below and
  // each needs values the other had.
  const float lastX = actions[n - 1]->getX();
  const float lastY = actions[n - 1]->getY();
  const float lastFFX = actions[n - 1]->getFFX();
  const float secondY = actions[1]->getY();
  const float secondFFX = actions[1]->getFFX();

  std::vector<TElementPtr> order;
  AElement& first = *actions[0];
  first.setX(regular ? startX : -startX);
  first.setFFX(0.0F);
  first.setY(0.0F);
  float running = first.getX();
  order.push_back(actions[0]);
  // The last action closes the segment where it started.
  const auto close = [&](AElement& action) {
    // Stepping back by the running position brings the sum of all new steps to zero, whatever the
    // old sum was. It therefore has to run after every other step has been added.
    action.setX(-running);
    action.setY(regular ? secondY : lastY);
    action.setFFX(-(regular ? secondFFX : lastFFX));
    running += action.getX();
  };
  // Here the second action is also the last, so both choices in close() read the same saved Y and
  // FFX.
  if (n == 2) {
    close(*actions[1]);
    order.push_back(actions[1]);
  } else {
    std::int32_t lowest = 1;
    if (regular) {
      AElement& next = *actions[1];
      // Takes the new second stitch to where the old path stood before its last step. Steps of
      // 0.5, 2, -1 and -1.5 with startX 0.5 give -(-1.5 + 0.5 + 0) = 1, then 1 from the loop and
      // -2.5 from close(): positions 0.5, 2.5, 1.5, 0 become 0.5, 1.5, 2.5, 0.
      next.setX(-(lastX + startX + stopSkip));
      next.setY(lastY);
      next.setFFX(-lastFFX);
      copyProperties(next, actions[n - 1]->getProperties());
      running += next.getX();
      order.push_back(actions[1]);
      lowest = 2;
    }
    // Walks the inner actions backwards. In the regular case it stops at index 2, as the action at
    // 1 is already placed; with three actions it then does not run at all. Going the other way
    // flips the sign of X and FFX, while Y is kept.
    for (std::int32_t k = n - 2; k >= lowest; --k) {
      AElement& action = *actions[k];
      action.setX(-action.getX());
      action.setFFX(-action.getFFX());
      running += action.getX();
      order.push_back(actions[k]);
    }
    close(*actions[n - 1]);
    copyProperties(*actions[n - 1], actions[1]->getProperties());
    order.push_back(actions[n - 1]);
  }
  // Every action must have been placed once, since the child list is rebuilt from this order alone
  // and a forgotten action would be lost.
  TCSI::assertThat(order.size() == actions.size(), kAssertSource);
  // Each inner action takes the properties of its successor. Going upwards matters: the successor
  // is read before it is overwritten itself, whereas going downwards would spread the last
  // action's properties over all the inner ones. The first and last keep theirs.
  for (std::size_t o = 1; o + 1 < order.size(); ++o) {
    copyProperties(*order[o], order[o + 1]->getProperties());
  }
  // The pointers in the two vectors still refer to the actions while the child list is empty, so
  // they can be added again in the new order.
  clearChildren();
  for (const TElementPtr& action : order) addChild(action);
}

}  // namespace REZ
