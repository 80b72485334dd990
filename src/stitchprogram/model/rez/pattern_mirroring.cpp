// The pattern's mirroring, repetition and tapering: what changes the
// stitches the processor makes without changing the stored pattern.
//
// Vertical mirroring reverses the sewing direction of every segment, each
// about the start of the segment that follows it in the order taken; it
// works for any number of segments. Horizontal mirroring inverts the
// offsets (the X scaler negates the coordinates themselves). A repeat count
// of 0 is endless; the queries answer 9999 for it.
#include <cmath>
#include <vector>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "stitchprogram/processor/rez/repeat_conditions.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {

using segmentvalues::temporaryOf;

// ---- mirroring ----

bool CPattern::isMirroredVertically(bool withParents) const {
  // A missing setting counts as not mirrored. The answer comes from the stored property, not from
  // `mirroredVertically_`, which `mirrorVertical` flips each time it turns the segments.
  const PARI::CVariant* setting = temporaryValueOf(getProperty(PARI::SEW_PATTERN_MIRROR_VERTICAL));
  const bool own = setting != nullptr && setting->getBool();
  if (!withParents || getParent() == nullptr) return own;
  // Two mirrorings cancel, so the own and the inherited setting combine as an exclusive or: with
  // both set the result is false, with just one it is true. The parent is asked with its own
  // parents included.
  return getParent()->isMirroredVertically(true) != own;
}

// Turns every segment in place and ignores its four arguments. Which segment follows which depends
// on `mirroredVertically_`, so the result depends on how often the method has run before.
void CPattern::mirrorVertical(float /*x*/, float /*second*/, std::int32_t /*firstPenetration*/,
                              std::int32_t /*fourth*/) {
  const std::int32_t n = getChildCount();
  const bool alphabet =
      temporaryOf(getProperty(PARI::SEW_PATTERN_IS_ALPHABET_TYPE)).value_or(0.0) != 0.0;
  if (alphabet) {
    traceLine(TCSI::eTraceWarning, TCSI::eKindMaster,
              "CPattern::mirrorVertical()  an alphabet pattern is mirrored without regard to "
              "SEW_FINALIZE_PATTERN: its first needle penetration would be wrong otherwise");
  }
  bool first = true;
  std::vector<AElement*> order;
  for (std::int32_t k = 0; k < n; ++k) {
    // Once the pattern is mirrored, the segments are taken from last to first: with n = 3 the
    // order is children 2, 1, 0.
    order.push_back(children_.at(mirroredVertically_ ? n - 1 - k : k).get());
  }
  // The start of each segment in the order taken, the first's once more at
  // the end.
  std::vector<double> startX;
  // All starts are read before the first segment is turned, so no turn below can shift the axis of
  // another.
  for (const AElement* segment : order) {
    const TElementPtr action = segment->getChildCount() > 0 ? segment->getChild(0) : TElementPtr();
    // A segment without actions still adds an entry, 0.0, because the loop below finds the axis of
    // segment k at index k + 1.
    startX.push_back(action.isNull() ? 0.0
                                     : static_cast<double>(action->getX()) + action->getFFX());
  }
  // This closes the ring: with three segments there are four entries, and the last segment turns
  // about the start of the first. An empty pattern has no front to copy, hence the check.
  if (n > 0) startX.push_back(startX.front());
  const auto finalize = temporaryOf(getProperty(PARI::SEW_FINALIZE_PATTERN));
  // The property must be present and hold 0; when it is missing, a single segment turns about its
  // own start through the repeated entry above. Alphabet patterns are left out, which is what the
  // warning reports.
  const bool lone = n == 1 && order.front()->getChildCount() > 0 && !alphabet && finalize &&
                    *finalize == 0.0;
  for (std::int32_t k = 0; k < n; ++k) {
    double x = startX[static_cast<std::size_t>(k) + 1];
    if (lone) {
      // A single unfinished segment turns about its own end.
      x = order[0]->getChild(order[0]->getChildCount() - 1)->getX();
      // The lone segment passes 0 as the third argument below; in all other cases it is 1.
      first = false;
    }
    order[static_cast<std::size_t>(k)]->mirrorVertical(static_cast<float>(x), 0.0F,
                                                       first ? 1 : 0, 0);
  }
  // Flipped last, since the order above was chosen from the old state. The next call then walks
  // the segments the other way round.
  mirroredVertically_ = !mirroredVertically_;
}

// The segments invert their own offsets first, then the pattern negates its own. Without a pattern
// offset value, the segments are still inverted and the user input stays as it is.
void CPattern::invertOffsetX() {
  for (AElement* segment : children_) {
    TCSI::assertThat(segment != nullptr, kAssertSource);
    segment->invertOffsetX();
  }
  const PARI::TParameterPtr offset = getProperty(PARI::SEW_PATTERN_OFFSET_X);
  const auto value = temporaryOf(offset);
  if (!value) return;
  // The value read is negated and written back as the TEMP value only: 1.5 becomes -1.5, and a
  // second call brings 1.5 back.
  const auto inverted = static_cast<float>(-*value);
  offset->setTempFloat(inverted);
  // The user's offset and the pattern's offset share one unit, so the input takes the same number
  // without a factor. If it kept the old sign, `onUserOffsetChanged` would carry that back into
  // the pattern.
  const TOperandPtr input = getControlInputLink(PARI::SEW_OFFSET_X);
  if (!input.isNull() && !input->getParameter().isNull()) {
    input->getParameter()->setTempFloat(inverted);
  }
}

// ---- repetition ----

std::int32_t CPattern::getRepeatCount() const {
  const PARI::TParameterPtr count = getProperty(PARI::SEW_PATTERN_REPEAT_COUNT);
  // A pattern without the parameter answers 0, whereas a parameter that holds 0 or no value is
  // endless and answers 9999.
  if (count.isNull()) return 0;
  const auto value = static_cast<std::int32_t>(temporaryOf(count).value_or(0.0));
  return value == 0 ? kEndlessRepeats : value;
}

std::int32_t CPattern::getRepeatRemainder() const {
  const TOperandPtr remainder = getStateOutputLink(PARI::SEW_PATTERN_REPEAT_REMAINDER);
  if (remainder.isNull()) return 0;
  const auto value = static_cast<std::int32_t>(temporaryOf(remainder).value_or(0.0));
  const auto count = temporaryOf(getProperty(PARI::SEW_PATTERN_REPEAT_COUNT));
  // A remainder of 0 is ambiguous, and the count decides: with a count of 0 the pattern is endless
  // and 9999 is returned, with a count of 3 the repeats are used up and 0 is returned. A count
  // without a value also leaves the 0.
  if (value == 0 && count && static_cast<std::int32_t>(*count) == 0) return kEndlessRepeats;
  return value;
}

// Unlike `getRepeatCount`, this gives the raw number, so an endless pattern answers 0 here.
// Combinations, and patterns with both length control and an initial width, count as one pass.
// `passes` is left untouched.
std::int32_t CPattern::getRepeatCountSnapshot(double& /*passes*/) const {
  if (isCombinationMode() || hasLengthControlAndInitialWidth()) return 1;
  const PARI::TParameterPtr count = getProperty(PARI::SEW_PATTERN_REPEAT_COUNT);
  if (count.isNull()) return 1;
  return static_cast<std::int32_t>(temporaryOf(count).value_or(0.0));
}

// The order matters: the links are filed first, the condition is then built on them, and
// `setMyRepeatCondition` takes the condition that `createRepeatCondition` has just stored.
bool CPattern::installRepeatLinks() {
  if (const PARI::TParameterPtr count = getProperty(PARI::SEW_PATTERN_REPEAT_COUNT);
      !count.isNull()) {
    // A combination is fixed to one pass. Both layers are set before the links are filed, so the
    // filing already sees the 1.
    if (isCombinationMode()) {
      count->setUserLong(1);
      count->setTempLong(1);
    }
    lastRepeatCount_ = fileRepeatLinks(count, PARI::SEW_PATTERN_REPEAT_REMAINDER);
  }
  createRepeatCondition();
  setMyRepeatCondition(getLengthControlCondition());
  return true;
}

// Needs the remainder and count links in place, because the condition is built on these operands.
// Without the count property, an earlier condition stays as it was.
void CPattern::createRepeatCondition() {
  if (!hasProperty(PARI::SEW_PATTERN_REPEAT_COUNT)) return;
  setLengthControlCondition(segmentvalues::newCondition<CRepeatConditionCountedDescending>(
      getStateOutputLink(PARI::SEW_PATTERN_REPEAT_REMAINDER),
      getControlInputLink(PARI::SEW_PATTERN_REPEAT_COUNT), "PARI::SEW_PATTERN_REPEAT_REMAINDER"));
}

// Undoes `installRepeatLinks`: both conditions are cleared along with the links they were built
// on. The count property itself is kept.
bool CPattern::removeRepeatLinks() {
  removeControlInputLink(PARI::SEW_PATTERN_REPEAT_COUNT);
  removeStateOutputLink(PARI::SEW_PATTERN_REPEAT_REMAINDER);
  setLengthControlCondition(TRepeatConditionPtr());
  setMyRepeatCondition(TRepeatConditionPtr());
  return true;
}

// `lastRepeatCount_` is the count the remainder was last fitted to; it is first set when the links
// are installed. If no remainder was published, the break at the end is left alone too.
void CPattern::onRepeatCountChanged() {
  if (!publishFittedRemainder(getControlInputLink(PARI::SEW_PATTERN_REPEAT_COUNT),
                              getStateOutputLink(PARI::SEW_PATTERN_REPEAT_REMAINDER),
                              lastRepeatCount_)) {
    return;
  }
  const TOperandPtr pause = findControlInputLink(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
  // A missing link reads as 0, so `pause` is only dereferenced when it exists and holds a nonzero
  // value. The break is cleared before the notification, so listeners find 0.
  if (temporaryOf(pause).value_or(0.0) != 0.0) {
    pause->getParameter()->setTempLong(0);
    pause->notify();
  }
}

// No value is written here. The remainder is only reported as changed to the observer, and without
// the link or an observer nothing happens.
void CPattern::resetRepeatRemainder() {
  if (getStateOutputLink(PARI::SEW_PATTERN_REPEAT_REMAINDER).isNull()) return;
  if (getParameterObserver() != nullptr) {
    getParameterObserver()->notifyParameterChanged(PARI::SEW_PATTERN_REPEAT_REMAINDER);
  }
}

void CPattern::publishRecordingState(bool finished) {
  if (getParameterObserver() == nullptr) return;
  getParameterObserver()->updateStateOutput(
      newBoolParameter(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, finished), true, true, -1, -1,
      -1);
}

// Leaves the remainder itself alone and derives the recording state from the length-control mode.
// Modes 0, 2, 5 and 6 publish "not finished", mode 4 publishes nothing, and any other, such as 1
// or 3, publishes "finished". A mode link without a value counts as 0. The result is true in every
// case.
bool CPattern::updateRepeatRemainder() {
  const TOperandPtr mode = findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE);
  if (findStateOutputLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED).isNull() || mode.isNull()) {
    return true;
  }
  const auto value = static_cast<std::int32_t>(temporaryOf(mode).value_or(0.0));
  if (value == 4) return true;
  publishRecordingState(!(value == 0 || value == 2 || value == 5 || value == 6));
  return true;
}

void CPattern::onCounterSequencesChanged() {
  const TOperandPtr sequences =
      getControlInputLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
  const auto mode = temporaryOf(findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE));
  const auto count = temporaryOf(sequences);
  if (sequences.isNull() || !mode || !count) return;
  const auto value = static_cast<std::int32_t>(*mode);
  // Only modes 2 and 6 depend on the number of sequences. There a count of 0 publishes "finished"
  // and a count of 3 "not finished".
  if (value != 2 && value != 6) return;
  publishRecordingState(static_cast<std::int32_t>(*count) == 0);
}

// ---- tapering ----

bool CPattern::fitToPeriod(double& length, double& period, double& remainder, bool roundUp) {
  // Without a usable period nothing is fitted: the arguments, `remainder` included, keep the
  // caller's values. This also keeps the division below away from zero.
  if (period <= 0.0) return false;
  helpers::roundToMultiple(length, 0.01);
  helpers::roundToMultiple(period, 0.01);
  auto n = static_cast<std::int32_t>(length / period);
  const double rest = segmentvalues::rounded(length - n * period, 0.01);
  bool added = false;
  // Without `roundUp` the nearer multiple wins. Length 10 with period 3 gives n = 3 and rest 1, so
  // length 9, remainder 1 and false. Length 11 has rest 2, so n becomes 4: length 12, remainder -1
  // and true. With `roundUp` a period is added whatever the rest.
  if (roundUp || 2.0 * rest >= period) {
    ++n;
    added = true;
  }
  remainder = length - n * period;
  length = n * period;
  return added;
}

void CPattern::onTaperingCenterLineChanged() {
  const auto position =
      temporaryOf(getControlInputLink(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION));
  if (!position) return;
  for (AElement* segment : children_) {
    TCSI::assertThat(segment != nullptr, kAssertSource);
    segment->updateTaperingCenterLine(static_cast<float>(*position));
  }
  // Comes after the segments have taken the new centre line, because the length calculation asks
  // them for their scaled Y extents.
  updateTaperingLength();
}

void CPattern::onTaperingAngleChanged() {
  const auto angle = temporaryOf(getControlInputLink(PARI::SEW_PATTERN_TAPERING_ANGLE));
  // Segments 0 and 2 are the two ends, and both must be validated before either is changed;
  // otherwise only one end might take the new angle.
  if (getChildCount() < 3 || !getChild(0)->isValidated() || !getChild(2)->isValidated() ||
      !angle) {
    return;
  }
  const auto a = static_cast<float>(*angle);
  getChild(0)->updateTaperingAngle(a);
  // The ends taper in opposite directions: an angle of 30 gives segment 0 +30 and segment 2 -30. A
  // fourth segment, if there is one, takes the sign of the first.
  getChild(2)->updateTaperingAngle(-a);
  if (getChildCount() > 3) getChild(3)->updateTaperingAngle(a);
  updateTaperingLength();
}

// The index must name an existing segment; the callers make sure there are at least three. An end
// without a length value counts as 0 and takes nothing from the middle.
double CPattern::fittedEndLength(std::int32_t index) const {
  const TElementPtr segment = getChild(index);
  const auto length = temporaryOf(segment->getControlInputLink(PARI::SEW_SEGMENT_LENGTH));
  if (!length) return 0.0;
  double fitted = *length;
  double period = 0.0;
  segment->getScaledExtendY(period, 0.01);
  double remainder = 0.0;
  // Only the length fitted in place is used; the remainder is dropped. If the period is zero, the
  // length comes back as it was.
  fitToPeriod(fitted, period, remainder, true);
  return fitted;
}

TOperandPtr CPattern::middleLengthLink() const {
  const TElementPtr middle = getChild(1);
  TOperandPtr link;
  if (temporaryOf(middle->getConstProperty(PARI::SEW_SEGMENT_LENGTH))) {
    link = middle->getControlInputLink(PARI::SEW_SEGMENT_LENGTH);
  }
  // Checked second on purpose or not, the counter overrides the segment length when both have a
  // value. With neither, the returned link is null and `updateTaperingLength` stops.
  if (temporaryOf(middle->getConstProperty(PARI::SEW_MM_COUNTER_AMOUNT))) {
    link = middle->getControlInputLink(PARI::SEW_MM_COUNTER_AMOUNT);
  }
  return link;
}

bool CPattern::publishControlInput(const PARI::TParameterPtr& parameter) {
  if (getParameterObserver() == nullptr) return true;
  return getParameterObserver()->setControlLinkValue(parameter, true, true, -1, -1, -1,
                                                     PARI::TEMP);
}

void CPattern::updateTaperingLength() {
  const auto total = temporaryOf(getControlInputLink(PARI::SEW_PATTERN_TAPERING_LENGTH));
  // Tapering needs its two ends and the middle.
  if (!total || getChildCount() < 3) return;
  const TOperandPtr link = middleLengthLink();
  if (link.isNull() || link->getParameter().isNull()) return;
  // The middle gets what the fitted ends leave: a total of 50 with ends of 12 each gives 26.
  double middle = *total - fittedEndLength(0) - fittedEndLength(2);
  // When the ends use up the whole length, the middle still gets its own scaled Y extent. With a
  // total of 20 and ends of 12 each, the -4 is replaced, and the pattern becomes longer than
  // asked.
  if (middle <= 0.0) getChild(1)->getScaledExtendY(middle, 0.01);
  // The new value is put on a clone and handed to the observer, so this step does not alter the
  // linked parameter itself.
  const PARI::TParameterPtr copy(PARI::CParameter::clone(link->getParameter().get()));
  copy->setTempFloat(static_cast<float>(middle));
  publishControlInput(copy);
  const TOperandPtr counter = getChild(1)->getControlInputLink(PARI::SEW_MM_COUNTER_AMOUNT);
  if (temporaryOf(counter)) counter->getParameter()->setTempFloat(static_cast<float>(middle));
}

void CPattern::updateTapering(std::int32_t /*mode*/) {
  const TOperandPtr lengthLink = getControlInputLink(PARI::SEW_PATTERN_TAPERING_LENGTH);
  const auto total = temporaryOf(lengthLink);
  if (!total || getChildCount() < 3) return;
  for (std::int32_t i = 0; i < 3; ++i) {
    // All three parts must be validated before anything is published, as their lengths enter one
    // sum.
    if (!getChild(i)->isValidated()) return;
  }
  const TOperandPtr mode = findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE);
  // The tapering pattern's length control runs inside a length-control mode.
  TCSI::assertThat(!mode.isNull(), kAssertSource);
  const double ends = fittedEndLength(0) + fittedEndLength(2);
  const TElementPtr middleSegment = getChild(1);
  // In mode 6 the length of the middle is taken from its counter state, and the total follows from
  // it: ends of 24 and a counted 30 give 54. In other modes the total is given, the middle is the
  // rest, and the sum published below is the same total again.
  const bool counting = static_cast<std::int32_t>(temporaryOf(mode).value_or(0.0)) == 6;
  double middle =
      counting ? temporaryOf(middleSegment->getStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP))
                     .value_or(0.0)
               : *total - ends;
  const PARI::TParameterPtr totalCopy(PARI::CParameter::clone(lengthLink->getParameter().get()));
  totalCopy->setTempFloat(static_cast<float>(ends + middle));
  publishControlInput(totalCopy);
  const TOperandPtr counter = middleSegment->getControlInputLink(PARI::SEW_MM_COUNTER_AMOUNT);
  if (counter.isNull()) {
    const TOperandPtr length = middleSegment->getControlInputLink(PARI::SEW_SEGMENT_LENGTH);
    if (!temporaryOf(length)) return;
    double period = 0.0;
    middleSegment->getScaledExtendY(period, 0.01);
    // Without a counter link the middle is shortened by one period less 0.1, provided a period
    // fits in: 26 with a period of 4 becomes 22.1. A middle shorter than its period is kept.
    if (period <= middle) middle -= period - 0.1;
    length->getParameter()->setTempFloat(static_cast<float>(middle));
    return;
  }
  const PARI::TParameterPtr copy(PARI::CParameter::clone(counter->getParameter().get()));
  copy->setTempFloat(static_cast<float>(middle));
  // If the observer turns the value down, the counter link is given the clone directly.
  if (!publishControlInput(copy)) counter->setParameter(copy);
  // Announced last, after the counter has been given its final length.
  if (counting) middleSegment->publishRecordingFinished();
}

}  // namespace REZ
