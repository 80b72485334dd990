// The segment's length control and repeat: the condition that ends the
// segment (the operator's change, a repeat count, a stitch count, counted
// millimetres, a measured length or the tapered length), the estimates of
// its passes, and its reactions while it is sewn.
//
// Recording and replay. In a recording mode the operator sews until the
// segment change and the segment counts what was sewn; replay sews the
// counted amount again. The same conditions serve both: the switched and
// observed conditions read the mode when they are evaluated.
#include <cmath>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "stitchprogram/processor/rez/repeat_conditions.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

using segmentvalues::layerValueOf;
using segmentvalues::newCondition;
using segmentvalues::newOperand;
using segmentvalues::temporaryOf;
using segmentvalues::valueOf;

// Unknown or unlimited.
constexpr std::int32_t kUnknown = 9999;

// These texts label the conditions built below and do not identify one builder: kCompare goes to
// the measured and the tapered comparison, and kEither to the tapered length as well as the repeat
// count.
constexpr const char* kSegmentChange = "PARI::SEW_SEGMENT_CHANGE";
constexpr const char* kCompare = "COMPARE REPEAT CONDITION";
constexpr const char* kEither = "EITHER SEGMENT REPEAT CONDITION OR SEGMENT CHANGE";
constexpr const char* kStitchCounter = "PARI::SEW_STITCH_COUNTER_AMOUNT";

// Wraps a plain number as an operand so that it can stand beside links in an operation; the number
// is fixed when the tree is built.
TOperandPtr constant(double value) { return newOperand<CConstantOperation>(value); }

// Whether the mode operand's value equals the value (1 or 0).
TOperandPtr modeIs(const TOperandPtr& mode, double value) {
  // Returns an operand and not a bool, because the comparison has to be made again whenever a
  // condition asks. A mode that changes after the tree was built is therefore still seen.
  return newOperand<CEqualOperation>(mode, constant(value));
}

// Cuts toward zero, so 3.9 gives 3 and -3.9 gives -3. The value has to fit 32 bits, since C++
// leaves the conversion of a larger one undefined.
std::int32_t truncated(double value) { return static_cast<std::int32_t>(value); }

}  // namespace

// ---- the mode ----

std::optional<std::int32_t> CSegment::lengthControlMode() const {
  // The result is empty when the mode has no temporary value. Callers may compare it directly with
  // a number, as in lengthControlMode() == 4, because an empty optional equals no number.
  const auto mode = temporaryOf(findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE));
  if (!mode) return std::nullopt;
  return truncated(*mode);
}

// A mode records only together with its own counter: 5 with the length measurement, 2 with the
// stitch counter, 6 with the millimetre counter. Mode 5 on a segment with only an active stitch
// counter gives false, and so does a missing mode.
bool CSegment::isRecording() const {
  const std::optional<std::int32_t> mode = lengthControlMode();
  if (!mode) return false;
  return (hasLmsActive() && *mode == 5) || (hasStitchCounterActive() && *mode == 2) ||
         (hasMmCounterActive() && *mode == 6);
}

// Gives the length of one pass as an operand: the end point's Y times the Y scaler, for example
// 2.5 * 0.8 = 2.0. The end point is copied as a constant, while the scaler is taken as it stands
// at the call, so the steps that set the scaler have to run first. The parent's scaler is used
// only when the segment has none and the caller allows it, as the millimetre counter does.
TOperandPtr CSegment::nominalLength(bool parentScalerToo) const {
  TOperandPtr scaler = getScalerY();
  if (scaler.isNull() && parentScalerToo && getParent() != nullptr) {
    scaler = getParent()->getScalerY();
  }
  return newOperand<CProductOperation>(constant(endPoint_.y), scaler);
}

// ---- the choice and the builders ----

void CSegment::buildLengthControlCondition() {
  // The order of the branches is their priority, and the first match wins. A segment with an
  // active stitch counter and a segment change takes the counter branch, whose builder works the
  // change into its own condition; the plain change branch is reached only when no counter, manual
  // mode or tapering applies.
  const bool change = hasProperty(PARI::SEW_SEGMENT_CHANGE);
  const bool count = hasProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
  TRepeatConditionPtr condition;
  if (hasLmsActive() && hasProperty(PARI::SEW_LMS_CURRENT_LENGTH)) {
    condition = makeLmsCondition();
  } else if (hasStitchCounterActive() && hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) {
    condition = makeStitchCounterCondition();
  } else if (hasMmCounterActive() && hasProperty(PARI::SEW_MM_COUNTER_AMOUNT)) {
    condition = makeMmCounterCondition();
  } else if (isManualLengthMode() && hasTaperingActive()) {
    // Tapering in manual mode is tested before plain manual mode, which would otherwise match
    // first and build a condition without the programmed length.
    condition = makeSegmentLengthCondition();
  } else if (isManualLengthMode()) {
    condition = makeManualCondition();
  } else if (hasTaperingActive()) {
    condition = makeSegmentLengthCondition();
  } else if (change && !count) {
    condition = makeSegmentChangeCondition();
  } else if (count && !change) {
    condition = makeRepeatCountCondition();
  } else if (count && change) {
    condition = makeRepeatOrChangeCondition();
  } else {
    // With nothing to end the segment, the condition already held is left as it is. releaseRepeat
    // clears it, so a fresh run of the steps starts with none.
    return;
  }
  // A builder may have returned a null condition, for example when a link it needs is absent. It
  // is stored all the same and replaces the earlier one.
  setLengthControlCondition(condition);
}

// Without a segment change only a reference extent can end the segment, so a missing reference
// gives no condition. With a change the result switches: while lmsRepeatOperand_ reports
// measuring, the operator's change ends the segment, otherwise the length comparison does.
TRepeatConditionPtr CSegment::makeLmsCondition() {
  // processLms makes this link, which is why it runs before processRepeat in validate().
  const TOperandPtr measured = getControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH);
  const bool has118 = hasProperty(PARI::SEW_LMS_CURRENT_LENGTH);
  if (getProperty(PARI::SEW_SEGMENT_CHANGE).isNull()) {
    if (refExtY_.isNull() || !has118) return TRepeatConditionPtr();
    // The pass length is kept in a member because the repeat estimates and the snapshot later
    // divide by the same operand that the condition was given.
    passLengthOperand_ = nominalLength(false);
    return newCondition<CRepeatConditionCompared>(measured, refExtY_, passLengthOperand_, kCompare);
  }
  const TRepeatConditionPtr trigger = newCondition<CRepeatConditionTriggered>(
      getControlInputLink(PARI::SEW_SEGMENT_CHANGE), kSegmentChange);
  if (!has118) return TRepeatConditionPtr();
  // The operand is handed over here, so processRepeat assigns lmsRepeatOperand_ for a segment with
  // a change and no count before it asks for the condition.
  const TRepeatConditionPtr measuring =
      newCondition<CRepeatConditionObserved>(lmsRepeatOperand_, "PARI::SEW_LMS_CURRENT_LENGTH");
  passLengthOperand_ = nominalLength(false);
  // The measured length is set against the reference extent where there is one, and otherwise
  // against the length kept in SEW_LMS_LENGTH_TEMP.
  const TRepeatConditionPtr compared =
      !refExtY_.isNull()
          ? newCondition<CRepeatConditionCompared>(measured, refExtY_, passLengthOperand_, kCompare)
          : newCondition<CRepeatConditionCompared>(getStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP),
                                                   measured, passLengthOperand_, kCompare);
  return newCondition<CRepeatConditionSwitched>(measuring, trigger, compared, TOperandPtr(),
                                                TOperandPtr(), "MASTER REPEAT CONDITION");
}

TRepeatConditionPtr CSegment::makeStitchCounterCondition() {
  // The counted condition runs the temporary counter up to the programmed amount. Both links come
  // from processCounters, which has to run before the condition is built.
  if (!hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) return TRepeatConditionPtr();
  const TRepeatConditionPtr counted = newCondition<CRepeatConditionCountedAscending>(
      getStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP),
      getControlInputLink(PARI::SEW_STITCH_COUNTER_AMOUNT), kStitchCounter);
  // Without a segment change the operator has no means to end a recording, so the count alone
  // decides in each mode.
  if (getProperty(PARI::SEW_SEGMENT_CHANGE).isNull()) return counted;
  const TRepeatConditionPtr trigger = newCondition<CRepeatConditionTriggered>(
      getControlInputLink(PARI::SEW_SEGMENT_CHANGE), kSegmentChange);
  // In mode 2 the operator's change ends the segment, while updateStitchCounterAmount counts; in
  // other modes the recorded amount ends it.
  const TRepeatConditionPtr recording = newCondition<CRepeatConditionObserved>(
      modeIs(findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE), 2.0), kStitchCounter);
  return newCondition<CRepeatConditionSwitched>(recording, trigger, counted, TOperandPtr(),
                                                TOperandPtr(), kStitchCounter);
}

// Nests two switches over the same trigger. Mode 4 is caught by the outer one and ends on the
// operator's change; mode 6 passes to the inner one and ends on the change too, while the
// millimetres are recorded. Mode 1, for example, passes both and ends when the counted millimetres
// reach the amount.
TRepeatConditionPtr CSegment::makeMmCounterCondition() {
  // Set before the branch because both results compare with it. This is the one builder that lets
  // the parent's Y scaler stand in for a missing own one.
  passLengthOperand_ = nominalLength(true);
  const TOperandPtr counted = getStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
  const TOperandPtr amount = getControlInputLink(PARI::SEW_MM_COUNTER_AMOUNT);
  if (getProperty(PARI::SEW_SEGMENT_CHANGE).isNull()) {
    return newCondition<CRepeatConditionCompared>(
        counted, amount, passLengthOperand_,
        "PARI::SEW_MM_COUNTER_AMOUNT_TEMP -> source  PARI::SEW_MM_COUNTER_AMOUNT -> target");
  }
  const TOperandPtr change = getControlInputLink(PARI::SEW_SEGMENT_CHANGE);
  const TRepeatConditionPtr trigger =
      change.isNull() ? TRepeatConditionPtr()
                      : newCondition<CRepeatConditionTriggered>(change, kSegmentChange);
  const TOperandPtr mode = findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE);
  const TRepeatConditionPtr manual = newCondition<CRepeatConditionObserved>(
      modeIs(mode, 4.0), "PARI::SEW_LENGTH_CONTROL_MODE is MANUAL?");
  const TRepeatConditionPtr compared = newCondition<CRepeatConditionCompared>(
      counted, amount, passLengthOperand_, "PARI::SEW_MM_COUNTER_AMOUNT");
  const TRepeatConditionPtr recording =
      newCondition<CRepeatConditionObserved>(modeIs(mode, 6.0), "PARI::SEW_MM_COUNTER_AMOUNT");
  const TRepeatConditionPtr counter = newCondition<CRepeatConditionSwitched>(
      recording, trigger, compared, TOperandPtr(), TOperandPtr(), "MM COUNTER REPEAT CONDITION");
  return newCondition<CRepeatConditionSwitched>(manual, trigger, counter, TOperandPtr(),
                                                TOperandPtr(),
                                                "MM COUNTER UND MANUAL REPEAT CONDITION");
}

// Compares the accumulated length with the programmed one. If either link is absent, only the
// operator's change can end the segment, and without a change property the result is null.
TRepeatConditionPtr CSegment::makeSegmentLengthCondition() {
  const bool change = !getProperty(PARI::SEW_SEGMENT_CHANGE).isNull();
  const TRepeatConditionPtr trigger =
      change ? newCondition<CRepeatConditionTriggered>(
                   getControlInputLink(PARI::SEW_SEGMENT_CHANGE), kSegmentChange)
             : TRepeatConditionPtr();
  const TOperandPtr sewn = getControlInputLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
  const TOperandPtr length = getControlInputLink(PARI::SEW_SEGMENT_LENGTH);
  if (sewn.isNull() || length.isNull()) return trigger;
  passLengthOperand_ = nominalLength(false);
  const TRepeatConditionPtr compared =
      newCondition<CRepeatConditionCompared>(sewn, length, passLengthOperand_, kCompare);
  if (!change) return compared;
  // The trigger serves both as the switch and as the branch it selects: once the change is
  // requested the segment ends at once, and until then the length comparison decides.
  return newCondition<CRepeatConditionSwitched>(trigger, trigger, compared, TOperandPtr(),
                                                TOperandPtr(), kEither);
}

TRepeatConditionPtr CSegment::makeManualCondition() {
  // The count is read from the property and not from a link, because processRepeat makes no count
  // link for a manual segment that has a count but no change.
  const auto count = temporaryOf(getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT));
  // Only a count of exactly 1 means once; a missing count or a count of 2 does not.
  const bool once = count && *count == 1.0;
  if (hasProperty(PARI::SEW_BREAK_AT_END)) {
    if (once) return TRepeatConditionPtr();
    // Never met: the segment repeats until sewing leaves it otherwise.
    return newCondition<CRepeatConditionObserved>(constant(0.0), "MANUAL MODE");
  }
  const TOperandPtr change = getControlInputLink(PARI::SEW_SEGMENT_CHANGE);
  // No condition is built for a single pass, nor when there is no link through which the
  // operator's change could arrive.
  if (change.isNull() || once) return TRepeatConditionPtr();
  return newCondition<CRepeatConditionTriggered>(change, kSegmentChange);
}

TRepeatConditionPtr CSegment::makeSegmentChangeCondition() {
  const TOperandPtr change = getControlInputLink(PARI::SEW_SEGMENT_CHANGE);
  if (change.isNull()) return TRepeatConditionPtr();
  return newCondition<CRepeatConditionTriggered>(change, kSegmentChange);
}

TRepeatConditionPtr CSegment::makeRepeatCountCondition() {
  // Counts the remainder down from the programmed count. Both links are made by processRepeat
  // before it has the condition built, and the remainder starts at the count.
  return newCondition<CRepeatConditionCountedDescending>(
      getStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER),
      getControlInputLink(PARI::SEW_SEGMENT_REPEAT_COUNT), "PARI::SEW_SEGMENT_REPEAT_REMAINDER");
}

TRepeatConditionPtr CSegment::makeRepeatOrChangeCondition() {
  // The same trigger is switch and first branch, so a requested change ends the segment even with
  // passes left; without one the remainder decides.
  const TRepeatConditionPtr trigger = newCondition<CRepeatConditionTriggered>(
      getControlInputLink(PARI::SEW_SEGMENT_CHANGE), kSegmentChange);
  return newCondition<CRepeatConditionSwitched>(trigger, trigger, makeRepeatCountCondition(),
                                                TOperandPtr(), TOperandPtr(), kEither);
}

// ---- estimates ----

namespace {

// The passes a length takes at the pass length; unknown for a pass length
// below 0.01 in size.
std::int32_t passesOver(double length, const TOperandPtr& passLength) {
  // A partial pass is dropped: 100 over 2.5 gives 40, and 7 over 2 gives 3. The sign is kept, so
  // 10 over -2.5 gives -4. An operand without a value is treated like a pass length that is too
  // small.
  double pass = 0.0;
  if (!valueOf(passLength, pass) || std::fabs(pass) < 0.01) return kUnknown;
  return truncated(length / pass);
}

}  // namespace

std::int32_t CSegment::estimateLmsRepeatCount() const {
  double measuring = 0.0;
  // While the length is still being measured there is no total to divide, so the count is unknown.
  if (valueOf(lmsRepeatOperand_, measuring) && measuring > 0.1) return kUnknown;
  double length = 0.0;
  // The reference extent has priority and needs no lmsRepeatOperand_. A reference of 60 at a pass
  // length of 2.5 gives 24 passes.
  if (!refExtY_.isNull()) {
    if (!refExtY_->getValue(&length)) return kUnknown;
    return passesOver(length, passLengthOperand_);
  }
  // Without a reference, the stored length counts only if the operand is there and reads exactly
  // 0, which means that measuring is off.
  if (lmsRepeatOperand_.isNull() || !valueOf(lmsRepeatOperand_, measuring) || measuring != 0.0) {
    return kUnknown;
  }
  if (!valueOf(getStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP), length)) return kUnknown;
  return passesOver(length, passLengthOperand_);
}

// Follows the same choices as estimateLmsRepeatCount but takes off what is already measured: a
// reference of 60 with 20 sewn and a pass length of 2.5 leaves 16 passes. The two have to keep the
// same tests, or the total and the remainder would describe different lengths. Once more is sewn
// than the length holds, the result is negative: 65 sewn gives -2.
std::int32_t CSegment::estimateLmsRemainingRepeats() const {
  double measuring = 0.0;
  if (valueOf(lmsRepeatOperand_, measuring) && measuring > 0.1) return kUnknown;
  const double sewn = static_cast<float>(
      temporaryOf(getProperty(PARI::SEW_LMS_CURRENT_LENGTH)).value_or(0.0));
  double length = 0.0;
  if (!refExtY_.isNull()) {
    if (!refExtY_->getValue(&length)) return kUnknown;
    return passesOver(length - sewn, passLengthOperand_);
  }
  if (lmsRepeatOperand_.isNull() || !valueOf(lmsRepeatOperand_, measuring) || measuring != 0.0) {
    return kUnknown;
  }
  if (!valueOf(getStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP), length)) return kUnknown;
  return passesOver(length - sewn, passLengthOperand_);
}

std::int32_t CSegment::estimateStitchCounterRepeatCount() const {
  const auto change = temporaryOf(getProperty(PARI::SEW_SEGMENT_CHANGE));
  // A requested change that is not zero makes the count unknown before the counter is looked at.
  if (change && *change != 0.0) return kUnknown;
  const TOperandPtr counted = getStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
  // The counter link exists only after createCounterTemps has run. Asking without it is reported
  // with the segment's path and answered as unknown; a link without a value counts as 0.
  if (counted.isNull()) {
    std::string path;
    getPathText(path);
    reportWarning(8, PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, path.c_str());
    return kUnknown;
  }
  return truncated(temporaryOf(counted).value_or(0.0));
}

std::int32_t CSegment::estimateStitchCounterRemainingRepeats() const {
  return estimateStitchCounterRepeatCount();
}

// Returns whole passes and hands out the exact ratio. Without both a measured length and a segment
// change, the answer stays 1 and the ratio 0. The ratio keeps its sign while the answer does not:
// 30 over -2 gives a ratio of -15 and an answer of 15.
std::int32_t CSegment::getLengthRatio(double& ratio) const {
  std::int32_t answer = 1;
  ratio = 0.0;
  const auto cuttingSpace =
      temporaryOf(findControlInputLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH));
  const auto passesFor = [&](double length) {
    double divisor = 0.0;
    const PARI::TParameterPtr range = getProperty(PARI::SEW_DYNAMIC_FEED_RANGE);
    // The smallest feed is the divisor when the segment has a feed range, and the nominal pass
    // length otherwise.
    if (!range.isNull()) {
      divisor = segmentvalues::limitOr(range->getMin(), 0.0);
    } else {
      valueOf(passLengthOperand_, divisor);
    }
    // A cutting space length with a value replaces the length passed in, whichever call below
    // supplied it.
    if (cuttingSpace) length = *cuttingSpace;
    if (std::fabs(divisor) > 0.0) {
      ratio = length / divisor;
      answer = truncated(std::fabs(ratio));
    } else {
      // A zero divisor allows no ratio. Four passes are answered, and the ratio keeps its earlier
      // value.
      answer = 4;
    }
  };
  if (hasProperty(PARI::SEW_LMS_CURRENT_LENGTH) && hasProperty(PARI::SEW_SEGMENT_CHANGE)) {
    passesFor(temporaryOf(getStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP)).value_or(0.0));
    if (!refExtY_.isNull()) {
      // The result of getValue is not tested, so the variable starts at a usable 20. This second
      // call overwrites the answer of the one before.
      double reference = 20.0;
      refExtY_->getValue(&reference);
      passesFor(reference);
    }
  }
  return answer;
}

// ---- repeat counts ----

std::int32_t CSegment::getRepeatCount() const {
  // The change is tested first: a segment the operator ends has no count known beforehand, unless
  // a measured length allows an estimate.
  if (!getProperty(PARI::SEW_SEGMENT_CHANGE).isNull()) {
    return hasProperty(PARI::SEW_LMS_CURRENT_LENGTH) ? estimateLmsRepeatCount() : kUnknown;
  }
  if (hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) return estimateStitchCounterRepeatCount();
  const PARI::TParameterPtr count = getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
  if (!getStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER).isNull() && !count.isNull()) {
    const std::int32_t passes = truncated(temporaryOf(count).value_or(0.0));
    // A programmed count of 0 stands for unlimited and is answered as 9999, while a count of 3 is
    // answered as 3. The final 0 further down means that the segment has no repeat at all.
    return passes == 0 ? kUnknown : passes;
  }
  return 0;
}

std::int32_t CSegment::getRepeatRemainder() const {
  const PARI::TParameterPtr change = getProperty(PARI::SEW_SEGMENT_CHANGE);
  if (!change.isNull()) {
    if (hasProperty(PARI::SEW_LMS_CURRENT_LENGTH)) return estimateLmsRemainingRepeats();
    // For the operator's change, nothing is left once it is requested; until then the remainder is
    // unknown.
    return temporaryOf(change).value_or(0.0) != 0.0 ? 0 : kUnknown;
  }
  if (hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) {
    return estimateStitchCounterRemainingRepeats();
  }
  const TOperandPtr remainder = getStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
  if (remainder.isNull()) return 0;
  const std::int32_t left = truncated(temporaryOf(remainder).value_or(0.0));
  const auto count = temporaryOf(getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT));
  // A remainder of 0 has two meanings. With a count of 3 it means all passes are done and 0 is
  // returned; with a count of 0 or none it means unlimited.
  if (left == 0 && (!count || *count == 0.0)) return kUnknown;
  return left;
}

// Works through numbered steps in which a later match overwrites an earlier one. The return value
// is the whole number of passes to draw, and the output keeps the exact, possibly fractional,
// number.
std::int32_t CSegment::getRepeatCountSnapshot(double& passes) const {
  std::int32_t count = 1;
  passes = 0.0;
  const bool lengthControl = isRecording();
  const PARI::TParameterPtr repeatCount = getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
  const bool change = !getProperty(PARI::SEW_SEGMENT_CHANGE).isNull();
  // 1. The programmed passes; ten for a segment the operator ends.
  if (!repeatCount.isNull()) {
    count = truncated(temporaryOf(repeatCount).value_or(0.0));
  } else if (change) {
    count = 10;
  }
  // 2. Manual mode: once, or as many passes as the snapshot's length holds.
  if (isManualLengthMode()) {
    if (!repeatCount.isNull()) {
      count = 1;
    } else if (change) {
      double one = 0.0;
      valueOf(passLengthOperand_, one);
      const double snapshot =
          temporaryOf(findControlInputLink(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH)).value_or(0.0);
      if (std::fabs(one) > 0.0) {
        // A snapshot length of 30 over a pass length of 4 gives 7.5 passes and a count of 7. A
        // pass length of zero falls back to 4 passes.
        passes = std::fabs(snapshot / one);
        count = truncated(passes);
      } else {
        count = 4;
      }
    }
  }
  // 3. The stitch counter of the pattern's first counting segment.
  if (hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) {
    // Starts from this segment so that one without a parent still has a counter to read. The
    // siblings are searched in child order, and the first with the property wins, even if this
    // segment has one of its own.
    const AElement* counting = this;
    if (const AElement* pattern = getParent(); pattern != nullptr) {
      for (std::int32_t i = 0; i < pattern->getChildCount(); ++i) {
        const TElementPtr sibling = pattern->getChild(i);
        if (!sibling.isNull() && sibling->hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) {
          counting = sibling.get();
          break;
        }
      }
    }
    const PARI::TParameterPtr amount = counting->getProperty(PARI::SEW_STITCH_COUNTER_AMOUNT);
    // While recording, the temporary layer takes the running count from updateStitchCounterAmount,
    // so the default layer is read then. In the other case the temporary layer holds the amount to
    // sew.
    if (const auto value =
            layerValueOf(amount, lengthControl ? PARI::DEFAULT : PARI::TEMP)) {
      count = truncated(*value);
    }
  }
  // 4. Counted millimetres over the scaled extent.
  if (hasProperty(PARI::SEW_MM_COUNTER_AMOUNT)) {
    const PARI::TParameterPtr own = getProperty(PARI::SEW_MM_COUNTER_AMOUNT);
    std::optional<double> amount = layerValueOf(own, PARI::DEFAULT);
    if (!lengthControl) {
      if (const auto current = temporaryOf(getControlInputLink(PARI::SEW_MM_COUNTER_AMOUNT))) {
        amount = current;
      }
    }
    double extent = 0.0;
    // The parent's design height steps in only outside recording and only when the segment's own
    // scaled extent is not available.
    if (!getScaledExtendY(extent, 0.01) && !lengthControl && getParent() != nullptr) {
      extent = getParent()->getDesignBounds().getHeight();
    }
    if (extent > 0.001) {
      // 50 over an extent of 20 gives 2.5 passes and a count of 3. One is added to an exact fit as
      // well: 40 over 20 gives 2.0 passes and a count of 3.
      const double ratio = amount.value_or(0.0) / extent;
      passes = std::fabs(ratio);
      count = truncated(ratio) + 1;
    }
  }
  // 5. The programmed length over the (scaled) height.
  if (const auto length = temporaryOf(getControlInputLink(PARI::SEW_SEGMENT_LENGTH))) {
    double height = designBounds_.getHeight();
    double factor = 1.0;
    // A height of 10 scaled by 1.5 becomes 15, so a length of 45 gives 3.0 passes and a count of
    // 4. Without a scaler value the design height is used unscaled.
    if (valueOf(getScalerY(), factor)) height *= factor;
    if (std::fabs(height) > 0.0) {
      passes = std::fabs(*length / height);
      count = truncated(passes) + 1;
    } else {
      count = 4;
    }
  }
  // 6. A measured length.
  if (hasLmsActive()) {
    passes = 1.0;
    count = getLengthRatio(passes);
  }
  // No step has worked out a ratio, so the output takes the whole count: a segment the operator
  // ends reports 10 both ways.
  if (passes < 0.00001) passes = count;
  return count;
}

// ---- reactions to changes ----

void CSegment::onLengthControlModeChanged() {
  // Writes the feed for the current mode into the temporary layer of the feed range itself. With
  // limits of 0.5 and 3, mode 5 sets 0.5, while another mode, or a mode without a value, sets 3. A
  // missing limit counts as 0. linkLmsParameters also calls this directly for the first value.
  const std::optional<std::int32_t> mode = lengthControlMode();
  const TOperandPtr range = getControlInputLink(PARI::SEW_DYNAMIC_FEED_RANGE);
  if (findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE).isNull() || range.isNull() ||
      range->getParameter().isNull()) {
    return;
  }
  const PARI::TParameterPtr parameter = range->getParameter();
  // Measuring feeds at the smallest step, everything else at the largest.
  const double value = segmentvalues::limitOr(
      mode && *mode == 5 ? parameter->getMin() : parameter->getMax(), 0.0);
  parameter->setTemp(new PARI::CVariant(static_cast<float>(value)));
}

void CSegment::onAccumulatedLengthChanged() {
  // In manual mode the millimetre counter is left as it is.
  if (lengthControlMode() == 4) return;
  const auto sewn = temporaryOf(findControlInputLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH));
  const TOperandPtr counted = getStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
  // Both values have to be there before the counter's parameter is dereferenced below; a segment
  // without a millimetre counter leaves here.
  if (!sewn || !temporaryOf(counted)) return;
  counted->getParameter()->setTemp(new PARI::CVariant(static_cast<float>(*sewn)));
  if (getParameterObserver() != nullptr) {
    getParameterObserver()->notifyParameterChanged(PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
  }
}

void CSegment::onSegmentChangeRequested() {
  // The pattern's tapering is updated only when a change is really requested, the tapering is
  // active and the mode is 6. A change that falls back to 0 notifies as well and is dropped here.
  const auto change = temporaryOf(getControlInputLink(PARI::SEW_SEGMENT_CHANGE));
  AElement* const pattern = getParent();
  if (!change || *change == 0.0 || pattern == nullptr) return;
  const auto tapering = temporaryOf(pattern->getProperty(PARI::SEW_TAPERING_IS_ACTIVE));
  if (tapering && *tapering != 0.0 && lengthControlMode() == 6) pattern->updateTapering(6);
}

// Each path returns true, so the result tells nothing about what was done. The effects are the
// published end of a recording, a cleared stitch counter or a restart left for prepareRun.
bool CSegment::updateRepeatRemainder() {
  const TOperandPtr changeLink = getControlInputLink(PARI::SEW_SEGMENT_CHANGE);
  if (findStateOutputLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED).isNull() ||
      findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE).isNull() || changeLink.isNull()) {
    return true;
  }
  const std::int32_t mode = lengthControlMode().value_or(-1);
  const bool change = temporaryOf(changeLink).value_or(0.0) != 0.0;
  if (!getControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH).isNull()) {
    if (mode != 5) return true;
    if (change) {
      // A child action that allows adjusting in Y holds back the end of the recording, so nothing
      // is published.
      for (const AElement* action : children_) {
        if (action->hasProperty(PARI::SEW_ACTION_ALLOW_ADJUST_Y)) return true;
      }
      publishRecordingFinished();
    }
    return true;
  }
  if (hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) {
    // The order inside the test matters, since decrementCounterSequences uses up a sequence as it
    // is called: it may run only in mode 2 with a change requested. With 2 sequences left it
    // leaves 1 and returns false, and the counter below goes to 0 for the next one. With 1 left it
    // returns true, and the counter keeps its count.
    if (mode != 2 || !change || decrementCounterSequences()) return true;
    const TOperandPtr counted = getStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
    if (counted.isNull() || counted->getParameter().isNull()) return true;
    counted->getParameter()->setTemp(new PARI::CVariant(std::int32_t{0}));
    publishStateOutput(counted->getParameter());
    return true;
  }
  if (hasProperty(PARI::SEW_MM_COUNTER_AMOUNT) && mode == 6 && change) {
    decrementCounterSequences();
    // The restart waits for prepareRun, where restartLengthControl reads the sequences left after
    // this decrement and publishes the end only when none remain.
    lengthControlRestartPending_ = true;
  }
  return true;
}

void CSegment::onRepeatCountChanged() {
  const TOperandPtr remainder = getStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
  const TOperandPtr count = getControlInputLink(PARI::SEW_SEGMENT_REPEAT_COUNT);
  if (remainder.isNull() || count.isNull() || remainder->getParameter().isNull() ||
      count->getParameter().isNull()) {
    return;
  }
  const auto newCount = truncated(temporaryOf(count).value_or(0.0));
  // Without an earlier count the new one stands in for it, so the difference is 0 and the
  // remainder does not move.
  const auto oldCount =
      truncated(temporaryOf(repeatCountReference_).value_or(static_cast<double>(newCount)));
  // The remainder moves by the change of the count. From 5 to 8 with 2 left gives 5; from 5 to 2
  // with 2 left gives -1, which is raised to 1 so that a pass remains. It is also held to the new
  // count, and a new count of 0 sets it to 0, which getRepeatRemainder reports as unknown.
  std::int32_t left = truncated(temporaryOf(remainder).value_or(0.0)) + (newCount - oldCount);
  if (left > 0) {
    left = std::min(left, newCount);
  } else {
    left = 1;
  }
  if (newCount == 0) left = 0;
  const PARI::TParameterPtr copy(PARI::CParameter::clone(remainder->getParameter().get()));
  copy->setTemp(new PARI::CVariant(left));
  publishStateOutput(copy);
  // The next change is measured from this count. Keeping the old reference would add the same
  // difference again.
  repeatCountReference_ = PARI::TParameterPtr(PARI::CParameter::clone(count->getParameter().get()));
}

void CSegment::onLmsLengthChanged() {
  double measuring = 0.0;
  // A new measured length matters only while measuring; at other times it is ignored.
  if (!valueOf(lmsRepeatOperand_, measuring) || measuring <= 0.1) return;
  // This call can also publish a new cutting space length, so it comes before the link is read.
  const float length = computeLmsLength();
  const TOperandPtr cuttingSpace = findControlInputLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
  if (!temporaryOf(cuttingSpace)) return;
  const auto maximum = segmentvalues::numberOf(cuttingSpace->getParameter()->getMax());
  // Reaching the cutting space's maximum is enough: a maximum of 500 and a length of 500 ask for
  // the restart. It is carried out by the next prepareRun.
  if (maximum && *maximum <= length) lengthControlRestartPending_ = true;
}

// Corrects the measured length by the gap between the reference and the cutting space: 100
// measured, a reference of 80 and a cutting space of 10 give 100 - (80 - 10) = 30. Although const,
// it is no plain query, since the corrected value is also sent to the notifier as the new cutting
// space length.
float CSegment::computeLmsLength() const {
  auto length = static_cast<float>(
      temporaryOf(getControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH)).value_or(0.0));
  const auto cuttingSpace =
      temporaryOf(findControlInputLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH));
  if (!refExtY_.isNull() && cuttingSpace) {
    double reference = 0.0;
    if (!refExtY_->getValue(&reference)) reference = 0.0;
    length = static_cast<float>(length - (reference - *cuttingSpace));
    if (getParameterObserver() != nullptr) {
      getParameterObserver()->setControlLinkValue(
          newFloatParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, length, -10000.0F, 10000.0F),
          true, true, -1, -1, -1, PARI::TEMP);
    }
  }
  return length;
}

float CSegment::getMmCounterTemp() const {
  return static_cast<float>(
      temporaryOf(getStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP)).value_or(0.0));
}

bool CSegment::hasFewProgrammingSequences() const {
  const auto left =
      temporaryOf(findControlInputLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES));
  // True with fewer than two sequences left; a missing value gives false.
  return left && *left < 2.0;
}

// ---- the stitch counter ----

void CSegment::startStitchCounter() {
  if (!hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT) || !hasStitchCounterActive()) return;
  const std::optional<std::int32_t> mode = lengthControlMode();
  if (findControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE).isNull()) return;
  // Fetched only after the early returns, because notifier() asserts that a notifier is installed.
  // A segment without an active stitch counter does not need one.
  IParameterNotifier& observer = notifier();
  const TOperandPtr amount = getControlInputLink(PARI::SEW_STITCH_COUNTER_AMOUNT);
  const TOperandPtr counted = getStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
  // A stored pattern may carry a counter without a value: it is not started.
  if (!temporaryOf(amount) || !temporaryOf(counted)) {
    std::string line = "CSegment::startStitchCounter()  the stitch counter of \"";
    line += getTitle();
    line += "\" has no value: it is not started";
    traceLine(TCSI::eTraceWarning, line);
    return;
  }
  counted->getParameter()->setTemp(new PARI::CVariant(std::int32_t{0}));
  if (mode == 2) {
    // In mode 2 the flag makes the next updateStitchCounterAmount count from 0, whatever value the
    // counter shows by then. The cleared counter is also announced, which other modes leave out.
    stitchCounterRestart_ = true;
    observer.updateStateOutput(counted->getParameter(), true, true, -1, -1, -1);
    observer.notifyParameterChanged(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
  } else {
    stitchCounterRestart_ = false;
  }
}

void CSegment::updateStitchCounterAmount() {
  if (!isRecording() || !hasStitchCounterActive() ||
      !hasProperty(PARI::SEW_SEGMENT_CHANGE) || !hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT)) {
    return;
  }
  const TOperandPtr counted = getStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
  if (counted.isNull() || counted->getParameter().isNull()) return;
  // The count is raised on a copy, and the new value reaches the link through the notifier.
  const PARI::TParameterPtr copy(PARI::CParameter::clone(counted->getParameter().get()));
  const auto current = temporaryOf(copy);
  if (!current) return;
  std::int32_t count = truncated(*current);
  // With the restart flag set, an old count of 7 is dropped and the first stitch gives 1; the next
  // one gives 2. The flag is used up here.
  if (stitchCounterRestart_) {
    count = 0;
    stitchCounterRestart_ = false;
  }
  ++count;
  copy->setTemp(new PARI::CVariant(count));
  publishStateOutput(copy);
  // The same count is sent as the temporary value of the amount, so that replay has the recorded
  // number as its target. It is set on a copy and not on the segment's own property.
  const PARI::TParameterPtr amount = getPropertyCopy(PARI::SEW_STITCH_COUNTER_AMOUNT);
  amount->setTemp(new PARI::CVariant(count));
  TCSI::CTraceSource& source = traceSource();
  // The level is tested first so that no trace line is put together when tracing is off.
  if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) {
    TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("StCnt CSegment::updateStitchCounterAmount()  on ")
        .writeCString(getTitle())
        .writeCString("  Count = ")
        .writeLong(count);
  }
  if (getParameterObserver() != nullptr) {
    getParameterObserver()->setControlLinkValue(amount, true, true, -1, -1, -1, PARI::TEMP);
  }
}

// ---- reactions while sewing ----

void CSegment::resetRepeatRemainder() {
  // The stitch is counted before the remainder is announced. The remainder's value is not written
  // here; its observers are only told to read it again.
  if (hasStitchCounterActive() && isRecording()) updateStitchCounterAmount();
  if (!getStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER).isNull() &&
      getParameterObserver() != nullptr) {
    getParameterObserver()->notifyParameterChanged(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
  }
}

void CSegment::restartLengthControl() {
  // A length measurement ends its recording at once. The millimetre counter ends it only when no
  // programming sequence is left, and a missing number of sequences ends nothing.
  if (hasLmsActive()) {
    publishRecordingFinished();
  } else if (hasMmCounterActive()) {
    const auto left =
        temporaryOf(findControlInputLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES));
    if (left && *left <= 0.0) publishRecordingFinished();
  }
}

void CSegment::prepareRun() {
  if (lengthControlRestartPending_) {
    // Cleared before the restart, so that a request raised while the restart publishes its result
    // is kept for the next run.
    lengthControlRestartPending_ = false;
    restartLengthControl();
  }
  const AElement* const pattern = getParent();
  if (pattern == nullptr || getParameterObserver() == nullptr) return;
  const TOperandPtr chain = pattern->getControlInputLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
  // Both links have to carry a value: the sibling index limits this to patterns that have one, and
  // the chain's parameter is cloned below.
  if (!temporaryOf(pattern->getControlInputLink(PARI::SEW_PATTERN_SIBLING_INDEX)) ||
      !temporaryOf(chain)) {
    return;
  }
  const PARI::TParameterPtr off(PARI::CParameter::clone(chain->getParameter().get()));
  off->setTemp(new PARI::CVariant(false));
  getParameterObserver()->setControlLinkValue(off, true, true, -1, -1, -1, PARI::TEMP);
}

void CSegment::publishRecordingFinished() {
  // The value is true within the limits false and true. Without a notifier nothing is published.
  const PARI::TParameterPtr finished(new PARI::CParameter(
      PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, new PARI::CVariant(true),
      new PARI::CVariant(false), new PARI::CVariant(true)));
  if (getParameterObserver() != nullptr) {
    getParameterObserver()->updateStateOutput(finished, true, true, -1, -1, -1);
  }
}

bool CSegment::updateAfterLengthMeasurement() {
  // The result says whether the segment has a measured length at all, not whether a recording was
  // ended.
  if (!hasProperty(PARI::SEW_LMS_CURRENT_LENGTH)) return false;
  if (lengthControlMode() == 5) restartLengthControl();
  return true;
}

void CSegment::resetCounters() {
  for (const TOperandPtr& link : {getStateOutputLink(PARI::SEW_MM_COUNTER_AMOUNT_TEMP),
                                  getControlInputLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH)}) {
    // A segment without a millimetre counter lacks the first link; it is passed over, and the
    // accumulated length is still reset.
    if (!temporaryOf(link)) continue;
    link->getParameter()->setTemp(new PARI::CVariant(0.0F));
    if (getParameterObserver() != nullptr) {
      getParameterObserver()->notifyParameterChanged(link->getParameter()->getId());
    }
  }
}

void CSegment::resetLengthMeasurement() {
  const TOperandPtr measured = getControlInputLink(PARI::SEW_LMS_CURRENT_LENGTH);
  if (!measured.isNull() && !measured->getParameter().isNull()) {
    // Only the temporary layer is removed, so values in the other layers remain.
    measured->getParameter()->clearLayer(PARI::TEMP);
  }
}

void CSegment::invertOffsetX() {
  const PARI::TParameterPtr offset = getProperty(PARI::SEW_SEGMENT_OFFSET_X);
  const auto value = temporaryOf(offset);
  // Without a value there is nothing to negate. Otherwise the property and the SEW_OFFSET_X
  // setting both receive the same result, 0.4 becoming -0.4, so that they do not drift apart.
  if (!value) return;
  const auto inverted = static_cast<float>(-*value);
  offset->setTemp(new PARI::CVariant(inverted));
  const TOperandPtr setting = getControlInputLink(PARI::SEW_OFFSET_X);
  if (!setting.isNull() && !setting->getParameter().isNull()) {
    setting->getParameter()->setTemp(new PARI::CVariant(inverted));
  }
}

}  // namespace REZ
