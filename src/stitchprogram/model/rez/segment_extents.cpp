// The segment's geometry: the statistics of its actions, the extrema of the
// steps of related segments, the design range, width, height and scaled Y
// extent, the first and last action values, the operands that carry width
// and height into the processor, and the fill-gap decision.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/operations.h"
#include "system/tcsi/assertion.h"

namespace REZ {

using segmentvalues::limitOr;
using segmentvalues::temporaryOrZero;
using segmentvalues::valueOf;
using segmentvalues::valueOrZero;

// Computes the statistics once and keeps them: a maxStepX_ of 0 or more means they are already
// there, so a repeated call returns at once. The first action gives a step of 0 and later steps
// are absolute values, so one pass over a non-empty segment is enough to set that mark. The
// getters and operands below read startPoint_, endPoint_ and designBounds_, so this has to run
// before them.
bool CSegment::calculateExtents() {
  if (maxStepX_ >= 0.0F) return true;
  resetSummaryValues();

  const std::int32_t count = getChildCount();
  float sumX = 0.0F;
  float sumY = 0.0F;
  float runningX = 0.0F;
  float previousY = 0.0F;
  float firstX = 0.0F;
  for (std::int32_t i = 0; i < count; ++i) {
    const TElementPtr action = getChild(i);
    if (action.isNull()) return false;
    const float x = action->getX();
    const float y = action->getY();
    const float feedX = action->getFFX();
    float stepX = 0.0F;
    if (i == 0) {
      startPoint_ = CFloatPoint(x, y);
      runningX = x;
      firstX = x;
    } else {
      // An action's X is an increment, so the position is the running sum. With X values 2, 3, -1
      // the positions are 2, 5, 4 and the steps are 0, 3 and |-1 + 2| = 1, which makes maxStepX_
      // 3.
      runningX += x;
      // The last step closes the segment onto the first action's X.
      stepX = i < count - 1 ? std::fabs(x) : std::fabs(x + firstX);
    }
    // Y statistics start at the second action: its Y replaces the first one both as the reference
    // for changes and as the starting extreme. Y values 0, 2, 3, 2.5 give a largest change of 1, a
    // maximum of 3 and a minimum of 2; the leading 0 counts only in a segment with a single
    // action.
    if (i <= 1) previousY = y;
    sumX += x;
    sumY += y;
    // The bounds collect the summed positions, not the single increments, so they describe the
    // sewn shape.
    designBounds_.include(CFloatPoint(sumX, sumY), i == 0);
    maxX_ = std::max(maxX_, runningX);
    minX_ = std::min(minX_, runningX);
    maxStepX_ = std::max(maxStepX_, stepX);
    if (i <= 1) {
      maxStepY_ = y;
      minStepY_ = y;
    } else {
      const float stepY = std::fabs(y - previousY);
      previousY = y;
      maxStepChangeY_ = std::max(maxStepChangeY_, stepY);
      maxStepY_ = std::max(maxStepY_, y);
      minStepY_ = std::min(minStepY_, y);
    }
    maxFeedX_ = std::max(maxFeedX_, feedX);
    minFeedX_ = std::min(minFeedX_, feedX);
    feedXRange_ = std::max(feedXRange_, maxFeedX_ - minFeedX_);
    if (action->hasProperty(PARI::SEW_ACTION_SKIP)) containsSkip_ = true;
  }
  endPoint_ = CFloatPoint(sumX, sumY);
  return true;
}

void CSegment::findCoordinateExtremaX(double& largestNegative, double& smallestPositive,
                                      double& smallestNegative, double& largestPositive,
                                      std::int32_t /*ignored*/, std::int32_t index) const {
  findCoordinateExtrema(true, largestNegative, smallestPositive, smallestNegative,
                        largestPositive, index);
}

void CSegment::findCoordinateExtremaY(double& largestNegative, double& smallestPositive,
                                      double& smallestNegative, double& largestPositive,
                                      std::int32_t /*ignored*/, std::int32_t index) const {
  findCoordinateExtrema(false, largestNegative, smallestPositive, smallestNegative,
                        largestPositive, index);
}

// Finds, over the segments that take part, the values nearest to zero and farthest from zero on
// each side. Here "largest negative" is the one nearest to zero: -3, -0.5 and 2 give
// largestNegative -0.5, smallestNegative -3, and 2 for both positive results.
void CSegment::findCoordinateExtrema(bool inX, double& largestNegative, double& smallestPositive,
                                     double& smallestNegative, double& largestPositive,
                                     std::int32_t index) const {
  // These starting values are also the results when a side has no value, so a caller gets -100 and
  // -0.1, or 100 and 0.1, rather than an error.
  largestNegative = -100.0;
  smallestPositive = 100.0;
  smallestNegative = -0.1;
  largestPositive = 0.1;
  const auto* const pattern = dynamic_cast<const AAdvancedElement*>(getParent());
  TCSI::assertThat(pattern != nullptr, kAssertSource);
  const PARI::CVariant* whole = temporaryValueOf(
      pattern->getProperty(inX ? PARI::SEW_PATTERN_EXTREMA_X : PARI::SEW_PATTERN_EXTREMA_Y));
  const bool wholePattern = whole != nullptr && whole->getBool();
  const std::int32_t scaleId = inX ? PARI::SEW_SEGMENT_SCALE_X : PARI::SEW_SEGMENT_SCALE_Y;

  for (std::int32_t k = 0; k < pattern->getChildCount(); ++k) {
    const auto* const segment = dynamic_cast<const AAdvancedElement*>(pattern->getChild(k).get());
    TCSI::assertThat(segment != nullptr, kAssertSource);
    bool takesPart = true;
    // A negative index or the pattern's whole-pattern setting lets all segments take part.
    // Otherwise a segment that refers to another one for its scale counts with the segment it
    // refers to, and one with its own scale counts only at its own position. A segment with
    // neither still takes part.
    if (index >= 0 && !wholePattern) {
      if (!inX && segment->hasProperty(PARI::SEW_SEGMENT_SUPPRESS_LOCAL_SCALE_Y)) {
        takesPart = false;
      } else if (segment->hasRefProperty(scaleId)) {
        takesPart = segment->getRefProperty(scaleId)->getElementPointer()->getSegmentNumber() ==
                    index;
      } else if (segment->hasProperty(scaleId)) {
        takesPart = k == index;
      }
    }
    if (!takesPart) continue;
    for (std::int32_t j = 0; j < segment->getChildCount(); ++j) {
      const TElementPtr action = segment->getChild(j);
      TCSI::assertThat(!action.isNull(), kAssertSource);
      const double v = inX ? action->getX() : action->getY();
      // Increments this close to zero are left out; otherwise a single 0 would become the smallest
      // positive value.
      if (std::fabs(v) < 0.001) continue;
      if (v < 0.0) {
        largestNegative = std::max(largestNegative, v);
        smallestNegative = std::min(smallestNegative, v);
      } else {
        smallestPositive = std::min(smallestPositive, v);
        largestPositive = std::max(largestPositive, v);
      }
    }
  }
}

// Returns the left and right edge in X. A segment without a design range of its own takes the
// bounds of its parent, and keeps its own bounds only if it has no parent.
void CSegment::getDesignRange(double& min, double& max) const {
  CFloatRect bounds = designBounds_;
  if (!hasDesignRange() && getParent() != nullptr) {
    traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing,
              "CSegment::getDesignRange()  the segment has no X reference");
    traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing,
              "CSegment::getDesignRange()  the whole pattern width is used");
    bounds = getParent()->getDesignBounds();
  }
  min = bounds.getLeft();
  max = bounds.getRight();
}

// Scales the design width directly, without the operand that getWidth reads. Without an X scaler
// it returns false and leaves width untouched.
bool CSegment::getCurrentWidth(double& width) const {
  const TOperandPtr scaler = getScalerX();
  if (scaler.isNull()) return false;
  width = static_cast<double>(designBounds_.getWidth()) * valueOrZero(scaler);
  return true;
}

// Reads the operand that processExtentOperands assigns, so that method has to run first.
bool CSegment::getWidth(double& width) const { return valueOf(widthOperand_, width); }

// Tries the sources in a fixed order: the Y reference, then the temporary value of the linked
// length, then the sum of the actions. If a Y reference exists, its result is final, even when it
// fails. heightOperand_ is used only when there is no length link.
bool CSegment::getHeight(double& height) const {
  if (!refExtY_.isNull()) return refExtY_->getValue(&height);
  const TOperandPtr length = hasProperty(PARI::SEW_SEGMENT_CHANGE)
                                 ? getStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP)
                                 : getControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH);
  if (length.isNull()) return valueOf(heightOperand_, height);
  const PARI::TParameterPtr measured = length->getParameter();
  if (!measured.isNull() && measured->hasLayerValue(PARI::TEMP)) {
    height = temporaryOrZero(measured);
    return true;
  }
  // Without a measured value the height is the scaled sum of all Y increments: 0, 2 and 3 with a
  // factor of 1.5 give 7.5. If the scaler yields no value, the sum is returned unscaled.
  double sum = 0.0;
  for (const AElement* action : children_) sum += action->getY();
  double factor = 1.0;
  if (valueOf(getScalerY(), factor)) sum *= factor;
  height = sum;
  return true;
}

double CSegment::getFirstAbsoluteX() const {
  const TElementPtr first = getChild(0);
  return first.isNull() ? 0.0 : first->getX();
}

// Takes the second action, in line with calculateExtents, where the Y statistics also start there.
// The result is that action's own increment, or 0 if there is no such action.
double CSegment::getFirstAbsoluteY() const {
  const TElementPtr second = getChild(1);
  return second.isNull() ? 0.0 : second->getY();
}

// In an empty segment the index is -1, so this relies on getChild answering an index out of range
// with a null pointer.
double CSegment::getLastAbsoluteX() const {
  const TElementPtr last = getChild(getChildCount() - 1);
  return last.isNull() ? 0.0 : last->getX();
}

double CSegment::getLastAbsoluteY() const {
  const TElementPtr last = getChild(getChildCount() - 1);
  return last.isNull() ? 0.0 : last->getY();
}

bool CSegment::getScaledExtendY(double& length) const {
  length = static_cast<double>(endPoint_.y) - static_cast<double>(startPoint_.y);
  TOperandPtr scaler = getScalerY();
  if (scaler.isNull() && getParent() != nullptr) scaler = getParent()->getScalerY();
  double factor = 1.0;
  if (!valueOf(scaler, factor)) return false;
  length *= factor;
  return true;
}

// Rounding also applies to an unscaled length, and a step of 0 or less turns it off. The result
// reports only whether scaling succeeded.
bool CSegment::getScaledExtendY(double& length, double step) const {
  const bool scaled = getScaledExtendY(length);
  if (step > 0.0) helpers::roundToMultiple(length, step);
  return scaled;
}

void CSegment::getXAdjustedAccordingPatternSpaceSymmetry(double& /*x*/) const {
  const TOperandPtr resolution = findControlInputLink(PARI::SEW_X_AXIS_RESOLUTION);
  if (resolution.isNull() ||
      !PARI::hasParameterValue(resolution->getParameter(), PARI::TEMP, true)) {
    return;
  }
  traceLine(TCSI::eTraceWarning,
            "CSegment::getXAdjustedAccordingPatternSpaceSymmetry()  yields wrong results: the X "
            "is left as it is");
}

// Builds the operands from the extents as they are now. Each extent is copied into a constant, so
// calculateExtents must come first and later changes to the bounds do not reach these operands. In
// combination mode the existing operands stay as they are.
bool CSegment::processExtentOperands() {
  if (isCombinationMode()) return true;
  const auto productOf = [](const TOperandPtr& scaler, float extent) {
    return TOperandPtr(
        new CProductOperation(scaler, TOperandPtr(new CConstantOperation(extent))));
  };
  widthOperand_ = hasDesignRange() ? refExtX_ : productOf(getScalerX(), designBounds_.getWidth());
  const TOperandPtr measured = getControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH);
  heightOperand_ =
      !measured.isNull() ? measured : productOf(getScalerY(), designBounds_.getHeight());
  if (getScalerY().isNull()) {
    // Only a feed range that the segment names but cannot reach (a stored
    // reference to a property its owner lacks) leaves Y without a scaler:
    // the stored program is at fault, not the code.
    std::string path;
    getPathText(path);
    reportError(52, PARI::SEW_DYNAMIC_FEED_RANGE, path.c_str());
    return false;
  }
  // The pass length uses the signed end position, not the height of the bounds; computeFillGapY
  // takes its direction from the same product.
  passLengthOperand_ = productOf(getScalerY(), endPoint_.y);
  return true;
}

bool CSegment::needsFillGapY(double& step, bool flag) {
  if (hasPropertyInHierarchy(PARI::SEW_MM_COUNTER_IS_ACTIVE)) {
    return needsFillGapYForMmCounter(step, flag);
  }
  return needsFillGapYForLength(step, flag);
}

// Collects target and measured length for computeFillGapY and returns false, with step unchanged,
// as soon as a condition is not met. A repeat correction above 0.1 rules out filling.
bool CSegment::needsFillGapYForLength(double& step, bool flag) {
  if (flag) return false;
  double correction = 0.0;
  if (!lmsRepeatOperand_.isNull() && !lmsRepeatOperand_->getValue(&correction)) return false;
  if (!hasProperty(PARI::SEW_LMS_CURRENT_LENGTH) ||
      !hasPropertyInHierarchy(PARI::SEW_LMS_IS_ACTIVE) || correction > 0.1) {
    return false;
  }
  double measured = temporaryOrZero(getProperty(PARI::SEW_LMS_CURRENT_LENGTH));
  double target = 0.0;
  if (!refExtY_.isNull()) {
    if (!refExtY_->getValue(&target)) return false;
  } else if (!lmsRepeatOperand_.isNull() && correction == 0.0) {
    if (!valueOf(getStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP), target)) return false;
  } else {
    return false;
  }
  return computeFillGapY(step, false, target, measured);
}

// Shortens the step that would pass the target so that it ends 0.2 beyond it, in the sewing
// direction. With target 20, reached 18 and step 3, the remaining 2 is less than 3, so step
// becomes 2.2. At 20.2 reached, the next step is just 0.2. At 10 reached, the step of 3 stays and
// the result is false.
bool CSegment::computeFillGapY(double& step, bool flag, double& target, double& measured) {
  if (flag) return false;
  const double passLength = static_cast<double>(endPoint_.y) * valueOrZero(getScalerY());
  const double fill = passLength < 0.0 ? -0.2 : 0.2;
  const double reached = measured + valueOrZero(getControlInputLink(PARI::SEW_LMS_CORRECTION));
  bool filled = false;
  if (std::fabs(reached) > std::fabs(target)) {
    step = fill;
    ++fillGapCount_;
    filled = true;
  } else if (const double remaining = target - reached; std::fabs(step) > std::fabs(remaining)) {
    step = remaining + fill;
    ++fillGapCount_;
    filled = true;
  } else {
    // Starting again from -1 makes the first fill after an ordinary step number 0.
    fillGapCount_ = -1;
  }
  // The step stays within the dynamic feed range, whatever the decision.
  const TOperandPtr range = getControlInputLink(PARI::SEW_DYNAMIC_FEED_RANGE);
  const PARI::TParameterPtr limits = range.isNull() ? PARI::TParameterPtr() : range->getParameter();
  if (PARI::hasParameterValue(limits, PARI::TEMP, true)) {
    // The limits apply to the magnitude and the sign is put back: with limits 0.5 and 4, a step of
    // -0.2 becomes -0.5. The maximum is checked last, so it has the final word.
    const double sign = step < 0.0 ? -1.0 : 1.0;
    const double minimum = limitOr(limits->getMin(), 0.0);
    const double maximum = limitOr(limits->getMax(), std::fabs(step));
    if (std::fabs(minimum) > std::fabs(step)) step = minimum * sign;
    if (std::fabs(maximum) < std::fabs(step)) step = maximum * sign;
  }
  return filled;
}

bool CSegment::needsFillGapYForMmCounter(double& step, bool /*flag*/) {
  // Only a counter that is running has an amount to fill up to.
  const TOperandPtr active =
      getParent() != nullptr ? getParent()->getControlInputLink(PARI::SEW_MM_COUNTER_IS_ACTIVE)
                             : TOperandPtr();
  const PARI::CVariant* running =
      active.isNull() ? nullptr : temporaryValueOf(active->getParameter());
  if (running == nullptr || !running->getBool()) return false;
  const double amount = valueOrZero(getControlInputLink(PARI::SEW_MM_COUNTER_AMOUNT));
  const double accumulated =
      valueOrZero(getControlInputLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH));
  const double remaining = amount - accumulated;
  // A step that exactly uses up the remainder is left alone. With amount 100, accumulated 98 and
  // step 3, the remainder is 2 and step becomes 2.01, which carries the length just past the
  // amount.
  if (step <= remaining) return false;
  step = remaining + 0.01;
  return true;
}

}  // namespace REZ
