// The command creator's geometry: the one command of the current element, its
// X scaled and placed inside the machine's X range, its Y scaled, tapered and
// distorted.
//
// Symbols of the placements: s the X scale in force (`myScaleX`), sigma its
// sign, D0 .. D1 the design range, R0 .. R1 the X range, t the translator
// (-1 left, 0 centred, +1 right), A the X accumulated since the last origin
// and X0 the absolute X before the command. A placement computes the target
// absolute X of A; the command's X distance is target - X0.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/command_creator.h"
#include "stitchprogram/processor/rez/internal/creator_values.h"
#include "stitchprogram/processor/rez/processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {

using namespace creatorvalues;

namespace {

// The step to which tapering rounds lengths and extents.
constexpr double kTaperingStep = 0.01;
// How close to 0 a tapering length may come before it divides.
constexpr double kSmallestLength = 0.001;
// The share of the machine range a lower-case letter keeps for its body
// when the line has room for ascender and descender.
constexpr double kLowerCaseBody = 0.74;

double sign(double scale) { return scale >= 0.0 ? 1.0 : -1.0; }

// An info line with the value in the middle of two texts (the second may be
// none), when info lines are on: the check comes first, so a silent trace
// costs no formatting.
void traceRange(const char* text, double value, const char* then, double limit) {
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) return;
  auto line = TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault);
  line->writeCString(text).writeDouble(value);
  if (then != nullptr) line->writeCString(then).writeDouble(limit);
}

}  // namespace

// ---- the command ----

RcCommandPtr CCommandCreator::createCommand() {
  const std::int32_t type = commandTypeOf(myElement);
  double x = myElement != nullptr ? myElement->getX() : 0.0;
  const double y = scaledY(myElement != nullptr ? myElement->getY() : 0.0);

  // The scaler X is read once for placing X and the X feed (its operands
  // only read parameters, and nothing in between writes one); tapering and
  // the extremes read it for themselves.
  std::optional<double> scale;
  bool scaleRead = false;
  if (hasRefGeometryX()) {
    placeByReference(x);
  } else {
    scale = placeNormally(x, type);
    scaleRead = true;
    if (myIsCombinationMode && type == ePatternOrigin) recordPatternExtremes();
  }
  if (type == eStopSkip) {
    x = -mySkipXDistance;
    setMyAbsoluteX(0.0);
    myAccumulatedX = 0.0;
    mySkipXDistance = 0.0;
  } else {
    mySkipXDistance += x;
  }

  double min = 0.0;
  double max = 0.0;
  machineRangeX(min, max);
  const double feedX = myElement != nullptr ? myElement->getFFX() : 0.0;
  const RcCommandPtr command = CCommand::create(type, getMyAbsoluteX(), x, y, min, max, feedX);
  myAccumulatedFFY += command->getMyFFY();

  if (myMode != 1 && myElement != nullptr && myElement->getLevel() == kAction &&
      myElement->getParent() != nullptr &&
      hasOperand(myElement->getParent()->getParent(), PARI::SEW_TAPERING_IS_ACTIVE)) {
    const double length = static_cast<float>(
        operandValue(myElement->getParent(), PARI::SEW_SEGMENT_LENGTH).value_or(0.0));
    taperCommand(command, length, myAccumulatedFFY, segmentExtent());
  }

  double fx = feedX;
  if (!scaleRead) scale = scalerXValue();
  if (scale) {
    myScaleX = *scale;
    fx *= myScaleX;
  }
  if (const std::optional<double> dX = operandValue(myPattern, PARI::SEW_DISTORTION_X)) {
    fx += command->getMyFFY() * *dX;
  }
  command->setMyFFX(fx);
  distort(command);
  myLastCommand = command;
  return command;
}

std::int32_t CCommandCreator::commandTypeOf(const AElement* element) const {
  if (element == nullptr) return 0;
  switch (element->getLevel()) {
    case kCombination:
      return eCombinationOrigin;
    case kPattern:
      return ePatternOrigin;
    case kSegment:
      return eSegmentOrigin;
    default:
      break;
  }
  const AElement* segment = element->getParent();
  if (segment == nullptr) return 0;
  // A segment may hold thousands of actions: its two ends are looked at
  // first, and the element is looked for among the others only when it
  // stands at the end (the first place it is found at decides).
  const std::int32_t count = segment->getChildCount();
  if (count > 0 && segment->getChildElement(0) == element) return eStartSkip;
  if (count > 0 && segment->getChildElement(count - 1) != element) return eSew;
  return segment->getChildIndex(element) == count - 1 ? eStopSkip : eSew;
}

double CCommandCreator::scaledY(double y) {
  double factor = 1.0;
  if (!myScalerY.isNull() && myScalerY->getValue(&factor)) y *= factor;
  if (myElement != nullptr && myElement->getLevel() == kAction &&
      myElement->hasProperty(PARI::SEW_ACTION_ALLOW_ADJUST_Y) && myElement->getParent() != nullptr) {
    myElement->getParent()->needsFillGapY(y, myMode == 1);
  }
  if (const std::optional<double> dY = operandValue(myPattern, PARI::SEW_DISTORTION_Y)) {
    y += y * *dY;
  }
  return y;
}

// ---- absolute X ----

double CCommandCreator::getMyAbsoluteX() {
  if (myAbsoluteX < -kNeedleLimit) {
    traceRange("Out of Range     getMyAbsoluteX() = ", myAbsoluteX, nullptr, 0.0);
    myAbsoluteX = -kNeedleLimit;
  } else if (myAbsoluteX > kNeedleLimit) {
    traceRange("Out of Range     getMyAbsoluteX() = ", myAbsoluteX, nullptr, 0.0);
    myAbsoluteX = kNeedleLimit;
  }
  return myAbsoluteX;
}

void CCommandCreator::setMyAbsoluteX(double x) {
  if (myRangeMin > x) {
    traceRange("Out of Range     setMyAbsoluteX( ", x, " )   =====> lower range is = ", myRangeMin);
    myAbsoluteX = myRangeMin;
  } else if (x > myRangeMax) {
    traceRange("Out of Range     setMyAbsoluteX( ", x, " )   =====> upper range is = ", myRangeMax);
    myAbsoluteX = myRangeMax;
  } else {
    TCSI::CTraceSource& source = traceSource();
    if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) {
      TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
          ->writeCString("CCommandCreator::setMyAbsoluteX( ")
          .writeDouble(x)
          .writeCString(" )");
    }
    myAbsoluteX = x;
  }
}

// ---- placing X ----

std::optional<double> CCommandCreator::placeNormally(double& x, std::int32_t type) {
  if (myResetAtStartSkip && type == eStartSkip) {
    myAccumulatedX = 0.0;
    setMyAbsoluteX(0.0);
  }
  myAccumulatedX += x;
  const std::optional<double> scale = scalerXValue();
  if (scale) {
    myScaleX = *scale;
    x *= myScaleX;
  }
  switch (myElement != nullptr ? myElement->getLevel() : 0) {
    case kAction:
      if (!hasOperand(myElement->getParent() != nullptr ? myElement->getParent()->getParent()
                                                        : nullptr,
                      PARI::SEW_TAPERING_IS_ACTIVE) &&
          !myElement->hasProperty(PARI::SEW_SEGMENT_CHANGE)) {
        fitX(x);
      }
      break;
    case kCombination:
    case kPattern:
      setMyAbsoluteX(0.0);
      myAccumulatedX = 0.0;
      break;
    default:
      break;
  }
  setMyAbsoluteX(getMyAbsoluteX() + x);
  return scale;
}

void CCommandCreator::placeByReference(double& x) {
  if (myRefExtX.isNull() || myRefOffX.isNull()) return;
  switch (myElement->getLevel()) {
    case kCombination:
    case kPattern:
      setMyAbsoluteX(0.0);
      myAccumulatedX = 0.0;
      break;
    case kSegment:
      myAccumulatedX += x;
      break;
    case kAction: {
      double width = segmentvalues::valueOrZero(myRefExtX);
      double offset = segmentvalues::valueOrZero(myRefOffX);
      offset += cuttingSpaceShift();
      if (offset < myRangeMin) offset = myRangeMin;
      if (offset + width > myRangeMax) width = myRangeMax - offset;
      const double design = myDesignRangeMax - myDesignRangeMin;
      if (std::fabs(design) < 0.001) {
        myScaleX = 1.0;
        if (offset > myRangeMax) offset = myRangeMax;
      } else {
        myScaleX = width / design;
      }
      myAccumulatedX += x;
      x = myScaleX * (myAccumulatedX - myDesignRangeMin) + offset - getMyAbsoluteX();
      break;
    }
    default:
      break;
  }
  setMyAbsoluteX(getMyAbsoluteX() + x);
}

// A cutting space that spans an odd number of X steps is not centred on a
// step: the offset moves by half a step to the side the pattern names.
double CCommandCreator::cuttingSpaceShift() const {
  const std::optional<double> space = ownValue(myPattern, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH);
  const std::optional<double> step =
      myPattern == nullptr
          ? std::nullopt
          : segmentvalues::temporaryOf(myPattern->findControlInputLink(PARI::SEW_X_AXIS_RESOLUTION));
  if (!space || !step) return 0.0;
  const double resolution = static_cast<float>(*step);
  // A resolution that is no step (0, negative, or so small the count runs
  // away) gives no shift rather than a division by it.
  if (!(resolution > 0.0)) return 0.0;
  const double steps = std::floor((resolution / 2.0 + *space) / resolution);
  if (!std::isfinite(steps) || std::fabs(steps) > 1.0e9) return 0.0;
  if (static_cast<std::int64_t>(steps) % 2 == 0) return 0.0;
  const std::optional<double> right =
      ownValue(myPattern, PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT);
  if (!right) return 0.0;
  return *right != 0.0 ? resolution / 2.0 : -resolution / 2.0;
}

void CCommandCreator::fitX(double& x) {
  const double s = myScaleX;
  const double sigma = sign(s);
  const double d0 = myDesignRangeMin;
  const double d1 = myDesignRangeMax;
  const double r0 = myRangeMin;
  const double r1 = myRangeMax;
  const double t = translatorValue();
  const double a = myAccumulatedX;
  const double width = sigma * s * (d1 - d0);
  double target = 0.0;
  if (!myAlphabet.myIsAlphabet) {
    const double home = sigma > 0.0 ? d0 : d1;
    target = s * a + r0 + (1.0 + t) * ((r1 - r0) - width) / 2.0 - s * home;
  } else if (!myAlphabet.myIsLowerCase) {
    const double base = r0 + myAlphabet.myBaselinePosition;
    const double space = r1 - base;
    const double half = (space - width) / 2.0;
    const double start = sigma > 0.0 ? base + (t + 1.0) * half : base - (t - 1.0) * half;
    if (width > 0.0 && space < width) myScaleX = s * space / width;
    target = sigma > 0.0 ? (a - d0) * myScaleX + start : (a - d0) * myScaleX - start;
  } else {
    double k = 1.0;
    double p0 = 0.0;
    double p1 = 0.0;
    machineRangeX(p0, p1);
    const double machine = p1 - p0;
    if (myAlphabet.myBaselinePosition < 0.001 &&
        myAlphabet.myAscender + myAlphabet.myDescender < machine && machine * kLowerCaseBody > 0.0) {
      k = machine / (machine * kLowerCaseBody);
    }
    const double base = r0 + myAlphabet.myBaselinePosition - myAlphabet.myDescender;
    const double space = r1 - base;
    double scale = s;
    double w = width;
    const bool shrink = w > 0.0 && space < w;
    if (shrink) {
      scale = scale * space / w;
      w = sigma * scale * (d1 - d0);
    }
    const double half = (space - w) / 2.0;
    double start = sigma > 0.0 ? base + (t + 1.0) * half : base - (t - 1.0) * half;
    scale *= k;
    if (w > 0.0 && space < w) scale *= space / w;
    start += myAlphabet.myDescender * (1.0 - std::fabs(scale));
    myScaleX = scale;
    target = sigma > 0.0 ? (a - d0) * scale + start : (a - d0) * scale - start;
  }
  x = target - getMyAbsoluteX();
}

// The pattern's first and last point, placed as its actions will be, for the
// pattern to keep (where the next pattern of a combination may join it).
void CCommandCreator::recordPatternExtremes() {
  TCSI::assertThat(myPattern != nullptr, kAssertSource);
  const double first = convertExtreme(myPattern->getStartPoint().x);
  const double last = convertExtreme(myPattern->getEndPoint().x);
  myPattern->setFirstAbsoluteX(static_cast<float>(first));
  myPattern->setLastAbsoluteX(static_cast<float>(last));
}

double CCommandCreator::convertExtreme(double value) {
  myAccumulatedX = value;
  // The scaled value itself is not used: the fit scales A on its own.
  refreshScaleX();
  double x = value;
  fitX(x);
  setMyAbsoluteX(0.0);
  myAccumulatedX = 0.0;
  return x;
}

// ---- tapering and distortion ----

void CCommandCreator::taperCommand(const RcCommandPtr& command, double length,
                                   double accumulatedFFY, double extent) {
  if (mySegment == nullptr || command.isNull()) return;
  const double x = command->getMyAbsoluteX();
  double factor = 1.0;
  double centre = 0.0;
  double segmentWidth = myDesignRangeMax - myDesignRangeMin;
  double patternWidth = segmentWidth;

  helpers::roundToMultiple(length, kTaperingStep);
  helpers::roundToMultiple(extent, kTaperingStep);
  if (const auto line = operandValue(mySegment, PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION)) {
    centre = *line;
  }
  factor = taperFactor(length, accumulatedFFY, extent);
  if (mySegment->hasProperty(PARI::SEW_BREAK_AT_END)) factor = 0.0;

  if (refreshScaleX()) segmentWidth *= myScaleX;
  if (const AElement* pattern = mySegment->getParent()) {
    const PARI::TParameterConstPtr scale = pattern->getConstProperty(PARI::SEW_PATTERN_SCALE_X);
    if (const auto value = segmentvalues::layerValueOf(scale, PARI::DEFAULT)) patternWidth *= *value;
  }
  const double offset = std::fabs(patternWidth - segmentWidth) / 2.0 * translatorValue();
  const double tapered = x * factor + (1.0 - factor) * (segmentWidth / 2.0 * centre) + offset;

  switch (command->getType()) {
    case eCombinationOrigin:
    case ePatternOrigin:
    case eSegmentOrigin:
      break;
    case eStopSkip:
      command->setMyAbsoluteX(0.0);
      command->setMyXDistanceToNextAbsX(-myLastTaperedX);
      break;
    default:
      command->setMyAbsoluteX(tapered);
      command->setMyXDistanceToNextAbsX(tapered - myLastTaperedX);
      break;
  }
  myLastTaperedX = command->getMyAbsoluteX();
}

// How far a stitch keeps its own X (1) rather than the centre line (0): a
// rising taper opens over the length, a falling one closes over what is left
// of it after the whole extents that fit.
double CCommandCreator::taperFactor(double length, double accumulatedFFY, double extent) const {
  if (!operandValue(mySegment, PARI::SEW_SEGMENT_LENGTH) ||
      !operandValue(mySegment, PARI::SEW_SEGMENT_ACCUMULATED_LENGTH)) {
    return 1.0;
  }
  bool rising = true;
  if (const auto angle = operandValue(mySegment, PARI::SEW_SEGMENT_TAPERING_ANGLE)) {
    const float a = static_cast<float>(*angle);
    rising = a >= 0.0F;
    if (a >= -0.1F && a < 0.1F) return 1.0;
  }
  if (std::fabs(length) < kSmallestLength) length = length < 0.0 ? -kSmallestLength : kSmallestLength;
  double factor = 0.0;
  if (rising) {
    factor = accumulatedFFY / length;
  } else {
    double rest = 0.0;
    if (extent > 0.0) {
      // What remains of the length after every whole extent and one more.
      rest = length;
      if (rest >= 0.0) rest -= extent * (std::floor(rest / extent) + 1.0);
      while (rest >= 0.0) rest -= extent;
    }
    factor = std::clamp((accumulatedFFY + rest) / length, 0.0, 1.0);
  }
  factor = std::clamp(factor, 0.0, 1.0);
  return rising ? factor : 1.0 - factor;
}

// The X feed is corrected by the Y feed once where the command is made and
// once more here: both corrections are kept.
void CCommandCreator::distort(const RcCommandPtr& command) const {
  if (myPattern == nullptr || command.isNull()) return;
  const double ffx = command->getMyFFX();
  const double ffy = command->getMyFFY();
  double fx = ffx;
  double fy = ffy;
  if (const std::optional<double> dX = operandValue(myPattern, PARI::SEW_DISTORTION_X)) {
    fx = ffx + ffy * *dX;
  }
  if (const std::optional<double> dY = operandValue(myPattern, PARI::SEW_DISTORTION_Y)) {
    fy = ffy + (command->getMyXDistanceToNextAbsX() + ffx) * *dY;
  }
  command->setMyFFX(fx);
  command->setMyFFY(fy);
}

// ---- helpers ----

std::optional<double> CCommandCreator::scalerXValue() const {
  double value = 0.0;
  if (myScalerX.isNull() || !myScalerX->getValue(&value)) return std::nullopt;
  return value;
}

bool CCommandCreator::refreshScaleX() {
  const std::optional<double> value = scalerXValue();
  if (!value) return false;
  myScaleX = *value;
  return true;
}

double CCommandCreator::translatorValue() const {
  return segmentvalues::valueOrZero(myTranslatorX);
}

double CCommandCreator::segmentExtent() const {
  double extent = 0.0;
  if (mySegment == nullptr || !mySegment->getScaledExtendY(extent, kTaperingStep)) return 0.0;
  return extent;
}

void CCommandCreator::takeAlphabet(AElement* element) {
  if (element->getLevel() == kPattern) {
    myAlphabet.myIsAlphabet = false;
    myAlphabet.myIsLowerCase = false;
    myAlphabet.myAscender = element->getAscender();
    myAlphabet.myDescender = element->getDescender();
    myAlphabet.myIsAlphabet = element->hasProperty(PARI::SEW_PATTERN_IS_ALPHABET_TYPE);
    const std::optional<double> ascii = ownValue(element, PARI::SEW_PATTERN_ASCII_VALUE);
    myAlphabet.myIsLowerCase =
        (ascii && *ascii >= 97.0 && *ascii <= 122.0) ||
        isTrue(ownValue(element, PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE));
    return;
  }
  myAlphabet.clear();
  myAlphabet.myBaselinePosition =
      segmentvalues::temporaryOf(element->findStateOutputLink(PARI::SEW_BASELINE_POSITION))
          .value_or(0.0);
}

bool CCommandCreator::hasRefGeometryX() const {
  return myElement != nullptr && myElement->hasDesignRange();
}

void CCommandCreator::machineRangeX(double& min, double& max) const {
  min = -10000.0;
  max = 10000.0;
  if (myProcessor != nullptr) myProcessor->getMachineRangeX(min, max);
}

}  // namespace REZ
