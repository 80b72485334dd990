// The pattern's scaling and geometry: its summary values, extremes and
// letter metrics, and the chain from the user's relative size and offset
// inputs to the pattern's absolute scale and offset, with the ranges both
// may move in and the operand trees the processor applies to coordinates.
//
// Units. The user's SEW_SCALE_X is a fraction of the machine's X width;
// SEW_PATTERN_SCALE_X multiplies the pattern's own units. `scaleFactorX`
// (machine width per pattern width) turns the one into the other; likewise
// `scaleFactorY` in Y.
//
// Letters have their height in X (X runs across the seam): ascender,
// descender and baseline are X values.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {

using segmentvalues::mirrored;
using segmentvalues::newOperand;
using segmentvalues::overrideLimits;
using segmentvalues::rounded;
using segmentvalues::temporaryOf;

// ---- summary values and geometry ----

bool CPattern::calculateExtents() {
  // A maximum step of 0 or more marks the summary as computed, and the work is skipped. That is
  // why the value is stored only after the loop, once every segment has succeeded.
  if (getMaxStepX() >= 0.0) return true;
  resetSummaryValues();
  // The running sum of the segments' end points, used to place each segment's bounds within the
  // pattern. If the first two end at (2, 10) and (1, 5), the third is moved by (3, 15).
  CFloatPoint sum;
  double previousLastX = 0.0;
  float maxStepX = 0.0F;
  for (std::int32_t i = 0; i < getChildCount(); ++i) {
    AElement* const segment = children_.at(i).get();
    if (segment == nullptr || !segment->calculateExtents()) return false;
    maxSpeed_ = std::min(maxSpeed_, segment->getMaxSpeed());
    if (i == 0) startPoint_ = segment->getStartPoint();
    // The X distance between the end of one segment and the beginning of the next takes part in
    // the maximum as well. For the first segment it is measured from 0.
    const double change = std::fabs(previousLastX - segment->getFirstAbsoluteX());
    maxStepChangeY_ = std::max(maxStepChangeY_, static_cast<float>(change));
    CFloatRect bounds = segment->getDesignBounds();
    bounds.translate(sum);
    designBounds_.unite(bounds);
    maxStepX = std::max(maxStepX, static_cast<float>(segment->getMaxStepX()));
    feedXRange_ = std::max(feedXRange_, static_cast<float>(segment->getFeedXRange()));
    maxStepChangeY_ = std::max(maxStepChangeY_, static_cast<float>(segment->getMaxStepChangeY()));
    const auto larger = [i](float& mine, double theirs) {
      // The first segment assigns unconditionally, so the value left by the reset cannot win. With
      // maxima of -3 and -5 the result is -3, not 0.
      if (i == 0 || theirs > mine) mine = static_cast<float>(theirs);
    };
    const auto smaller = [i](float& mine, double theirs) {
      if (i == 0 || theirs < mine) mine = static_cast<float>(theirs);
    };
    larger(maxX_, segment->getMaxX());
    larger(maxStepY_, segment->getMaxStepY());
    larger(maxFeedX_, segment->getMaxFeedX());
    smaller(minX_, segment->getMinX());
    smaller(minStepY_, segment->getMinStepY());
    smaller(minFeedX_, segment->getMinFeedX());
    // Added after the bounds have been placed: a segment is shifted by the ends of those before
    // it, not by its own.
    const CFloatPoint end = segment->getEndPoint();
    sum.x += end.x;
    sum.y += end.y;
    containsSkip_ = containsSkip_ || segment->containsSkip();
    previousLastX = segment->getLastAbsoluteX();
  }
  setMaxStepX(maxStepX);
  endPoint_ = CFloatPoint(sum.x + startPoint_.x, sum.y);
  return true;
}

// The four values are both input and output: `a` and `d` can only grow, `b` and `c` can only
// shrink. The caller must set them to sensible starting values, as nothing is reset here.
void CPattern::findExtrema(bool inX, double& a, double& b, double& c, double& d,
                           std::int32_t from, std::int32_t index) const {
  for (const AElement* segment : children_) {
    TCSI::assertThat(segment != nullptr, kAssertSource);
    // Each segment starts from the same fresh values, so the result of one does not leak into the
    // search of the next.
    double local[4] = {-100.0, 100.0, 0.0, 0.0};
    if (inX) {
      segment->findCoordinateExtremaX(local[0], local[1], local[2], local[3], from, index);
    } else {
      segment->findCoordinateExtremaY(local[0], local[1], local[2], local[3], from, index);
    }
    a = std::max(a, local[0]);
    b = std::min(b, local[1]);
    c = std::min(c, local[2]);
    d = std::max(d, local[3]);
  }
}

void CPattern::findCoordinateExtremaX(double& a, double& b, double& c, double& d,
                                      std::int32_t from, std::int32_t index) const {
  findExtrema(true, a, b, c, d, from, index);
}

void CPattern::findCoordinateExtremaY(double& a, double& b, double& c, double& d,
                                      std::int32_t from, std::int32_t index) const {
  findExtrema(false, a, b, c, d, from, index);
}

// Reads the bounds gathered by `calculateExtents`, which must have run before. The range is that
// of X, the height of a letter.
void CPattern::getDesignRange(double& min, double& max) const {
  min = designBounds_.getLeft();
  max = designBounds_.getRight();
}

double CPattern::getAscender() const {
  const auto shifted = temporaryOf(getProperty(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE));
  // Without a shifted baseline the whole X extent counts as ascender. For bounds from -2 to 8 and
  // a start at 0 that is 10; with a shifted baseline it is 8, and `getDescender` accounts for the
  // other 2.
  if (!shifted || *shifted == 0.0) {
    return static_cast<double>(designBounds_.getRight()) - designBounds_.getLeft();
  }
  return static_cast<double>(designBounds_.getRight()) - startPoint_.x;
}

double CPattern::getDescender() const {
  // An explicit baseline position takes precedence and is returned as stored. Only without it is
  // the descender measured from the start point.
  if (const auto baseline = temporaryOf(getProperty(PARI::SEW_BASELINE_POSITION))) {
    return *baseline;
  }
  const auto shifted = temporaryOf(getProperty(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE));
  if (shifted && *shifted != 0.0) return static_cast<double>(startPoint_.x) - designBounds_.getLeft();
  return 0.0;
}

// ---- links of the scale ----

void CPattern::installPatternScaleOutputs() {
  const bool combination = isCombinationMode();
  // A pattern with a design range gets the X scale alone. A combination also gets the Y scale, the
  // X offset and both restrictions, and any other pattern gets none of them.
  if (!hasDesignRange() && !combination) return;
  linkOutput(PARI::SEW_PATTERN_SCALE_X);
  if (!combination) return;
  for (const std::int32_t id : {PARI::SEW_PATTERN_SCALE_Y, PARI::SEW_PATTERN_OFFSET_X,
                                PARI::SEW_SCALE_X_RESTRICTION, PARI::SEW_SCALE_Y_RESTRICTION}) {
    linkOutput(id);
  }
}

void CPattern::installUserScaleLinks() {
  const bool combination = isCombinationMode();
  if (hasDesignRange() || combination) {
    // The limits given here are only starting values. `updateScaleRangeX` and `updateScaleRangeY`
    // replace them once the machine range and the pattern size are known.
    fileInput(newFloatParameter(PARI::SEW_SCALE_X, 1.0F, 0.1F, 1.0F), true);
  }
  if (!combination) return;
  fileInput(newFloatParameter(PARI::SEW_SCALE_Y, 1.0F, 0.0F, 1.0F), true);
  fileInput(newFloatParameter(PARI::SEW_OFFSET_X, 0.0F, -1.0F, 1.0F), true);
  const auto type = temporaryOf(getProperty(PARI::SEW_PATTERN_TYPE));
  // Combinations of pattern type 44 get the scale and offset inputs above, but none of the four
  // change inputs below.
  if (type && static_cast<std::int32_t>(*type) == 44) return;
  for (const std::int32_t id :
       {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
        PARI::SEW_CHANGE_PATTERN_OFFSET_Y, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}) {
    // A new parameter, starting at 0, is filed only when `linkInput` yields no link; a link it
    // does return is kept.
    if (linkInput(id).isNull()) fileInput(newLongParameter(id, 0, -1000000, 1000000));
  }
}

// X is checked first, and its failure ends the check. Y is checked only without a design range,
// matching the outputs, where such a pattern has no Y scale.
bool CPattern::checkScaleLimits() {
  if (!restrictScaleLimits({true, 15, "ScaleMinActionsX > ScaleMaxActionsX", 20,
                            "ScaleMin > ScaleMax", PARI::SEW_PATTERN_SCALE_X})) {
    return false;
  }
  if (hasDesignRange()) return true;
  return restrictScaleLimits({false, 16, "ScaleMinActionsY > ScaleMaxActionsY", 21,
                              "ScaleMin > ScaleMax", PARI::SEW_PATTERN_SCALE_Y});
}

bool CPattern::updateScaleRangeX() {
  if (!isCombinationMode() && !hasDesignRange()) return true;
  double machineMin = -10000.0;
  double machineMax = 10000.0;
  double sewableMin = -10000.0;
  double sewableMax = 10000.0;
  if (!getMachineRangeX(machineMin, machineMax) || !getRangeSewable(sewableMin, sewableMax)) {
    return false;
  }
  const double sewableWidth = rounded(sewableMax - sewableMin);
  const double machineWidth = rounded(machineMax - machineMin);
  // A negative width means the range is contradictory and fails the update. A width of 0 is
  // accepted here and handled by the check before the division.
  if (sewableWidth < 0.0 || machineWidth < 0.0) return false;
  double width = designBounds_.getWidth();
  // The initial width, if given, stands in for the designed width when the smallest permitted
  // width is worked out. A width from SEW_PATTERN_EXTREMA_X replaces either one later, but only
  // for the factor.
  if (const auto initial = temporaryOf(getProperty(PARI::SEW_PATTERN_INITIAL_WIDTH))) {
    width = *initial;
  }
  width = rounded(width);
  double factorMin = 0.0;
  double factorMax = 1000.0;
  double widthMin = 0.0;
  const TOperandPtr patternScale = getStateOutputLink(PARI::SEW_PATTERN_SCALE_X);
  const PARI::TParameterPtr scale =
      patternScale.isNull() ? PARI::TParameterPtr() : patternScale->getParameter();
  const bool scaleValued = temporaryOf(scale).has_value();
  if (scaleValued) {
    factorMin = rounded(segmentvalues::limitOr(scale->getMin(), factorMin));
    // The lower limit is turned from a factor into an absolute width, so that it can be compared
    // with the machine's width.
    widthMin = width * factorMin;
    factorMax = rounded(segmentvalues::limitOr(scale->getMax(), factorMax));
  }
  double high = factorMax;
  double low = factorMin;
  if (std::fabs(sewableWidth) > 0.001 && std::fabs(machineWidth) > 0.001) {
    // Both limits become fractions of the machine width. With a sewable width of 6, a machine
    // width of 8, a pattern width of 4 and a smallest factor of 0.5, `high` is 6 / 8 = 0.75 and
    // `low` is 2 / 8 = 0.25.
    high = sewableWidth / machineWidth;
    low = widthMin / machineWidth;
  }
  low = low > 0.0 ? low : 0.0;
  high = high < 1.0 ? high : 1.0;
  // If the limits cross, the upper one wins: a pattern must not exceed the sewable width, even if
  // its own minimum asks for more.
  if (high < low) low = high;
  double restrictionMin = 0.0;
  double restrictionMax = machineWidth;
  const TOperandPtr restriction = getStateOutputLink(PARI::SEW_SCALE_X_RESTRICTION);
  if (!restriction.isNull() &&
      getParameterLimits(restrictionMin, restrictionMax, restriction->getParameter()) &&
      machineWidth > 0.0) {
    // The restriction is given in absolute widths and must become a fraction too. It can only
    // narrow the range, never widen it.
    restrictionMin /= machineWidth;
    restrictionMax /= machineWidth;
    if (low < restrictionMin) low = restrictionMin;
    if (restrictionMax < high) high = restrictionMax;
  }
  if (const auto extrema = temporaryOf(getProperty(PARI::SEW_PATTERN_EXTREMA_X))) {
    width = *extrema;
  }
  // Continuing the example, 8 / 4 gives a factor of 2, so the pattern's scale may run from 0.5 to
  // 1.5, which is 2 to 6 in width. A pattern without width gets the neutral factor 1.0.
  scaleFactorX_ = width > 0.0 ? machineWidth / width : 1.0;
  // Without a valued scale there are no limits to set, but the factor above has still been
  // refreshed for the later conversions.
  if (!scaleValued) return true;
  overrideLimits(scale, low * scaleFactorX_, high * scaleFactorX_);
  // The published upper end lies 0.001 higher, so a value that float rounding lifts slightly above
  // the limit still fits.
  publishSettingRange(getControlInputLink(PARI::SEW_SCALE_X), low, high + 0.001);
  return true;
}

bool CPattern::updateScaleRangeY() {
  if (!isCombinationMode()) return true;
  double measureY = 0.0;
  getScaleMeasureY(measureY);
  double height = designBounds_.getHeight();
  double factorMax = 10.0;
  double factorMin = 10.0;
  if (const PARI::TParameterPtr scale = getProperty(PARI::SEW_PATTERN_SCALE_Y);
      temporaryOf(scale)) {
    factorMax = segmentvalues::limitOr(scale->getMax(), factorMax);
    factorMin = segmentvalues::limitOr(scale->getMin(), factorMin);
  }
  // By default the reference height is the tallest the pattern may become, so a user value of 1
  // means the largest scale. With height 5 and limits 0.5 to 2, it is 10, the factor is 2 and the
  // user range is 0.25 to 1.
  double heightAbs = height * factorMax;
  double measure = 1.0;
  if (const auto extrema = temporaryOf(getProperty(PARI::SEW_PATTERN_EXTREMA_Y))) {
    double machineMin = 0.0;
    double machineMax = 0.0;
    getMachineRangeY(machineMin, machineMax);
    // The last value starts at 0.1 and `findExtrema` can only raise it, so `extent` is at least
    // 0.1 and the division below cannot meet a zero.
    double acc[4] = {-100.0, 100.0, -0.1, 0.1};
    const std::int32_t index = getParent() != nullptr ? getParent()->getChildIndex(this) : -1;
    findCoordinateExtremaY(acc[0], acc[1], acc[2], acc[3], index, -1);
    const double extent = std::max(std::fabs(acc[1]), std::fabs(acc[3]));
    measure = *extrema / extent;
    heightAbs = machineMax;
    height = *extrema;
  }
  height = rounded(height);
  heightAbs = rounded(heightAbs);
  scaleFactorY_ = height > 0.0 ? heightAbs / height : 1.0;
  // The factor and `measure` are divisors in the next lines, so a result that is not positive
  // falls back to 1.0.
  if (scaleFactorY_ <= 0.0) scaleFactorY_ = 1.0;
  if (measure <= 0.0) measure = 1.0;
  double low = rounded(factorMin / scaleFactorY_ / measure);
  double high = rounded(factorMax / scaleFactorY_ / measure);
  double restrictionMin = 0.0;
  double restrictionMax = 0.0;
  if (getParameterLimits(restrictionMin, restrictionMax,
                         getProperty(PARI::SEW_SCALE_Y_RESTRICTION)) &&
      measureY > 0.0) {
    // As in X, the restriction is absolute; here `measureY` turns it into the user's unit. If that
    // is not positive, the restriction is ignored.
    restrictionMin /= measureY;
    restrictionMax /= measureY;
    if (low < restrictionMin) low = restrictionMin;
    if (high > restrictionMax) high = restrictionMax;
  }
  // Done after the restriction, which may have pushed the limits past each other. The upper limit
  // wins again.
  if (high < low) low = high;
  publishSettingRange(getControlInputLink(PARI::SEW_SCALE_Y), low, high + 0.001);
  return true;
}

// ---- operand trees ----

void CPattern::buildScalerX() {
  // The tree grows from the inside out: the pattern scale, then the combination's mirroring, the
  // pattern's own and finally the zoom. It is built from the links, not from their current values,
  // and each optional link adds a layer only if it exists.
  TOperandPtr scaler =
      newOperand<CLinkingOperation>(getStateOutputLink(PARI::SEW_PATTERN_SCALE_X));
  if (const TOperandPtr mirror = findControlInputLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL);
      !mirror.isNull()) {
    scaler = mirrored(scaler, mirror);
  }
  if (const TOperandPtr mirror = getControlInputLink(PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
      !mirror.isNull()) {
    // Wraps the result of the combination's mirroring instead of replacing it, so that both
    // settings take effect together.
    scaler = mirrored(scaler, mirror);
  }
  if (const TOperandPtr zoom = getControlInputLink(PARI::SEW_ZOOM_X); !zoom.isNull()) {
    scaler = newOperand<CProductOperation>(scaler, zoom);
  }
  setScalerX(scaler);
}

void CPattern::buildScalerY() {
  buildReversingScalerY(getStateOutputLink(PARI::SEW_PATTERN_SCALE_Y));
}

void CPattern::buildTranslatorX() {
  const TOperandPtr offset = getStateOutputLink(PARI::SEW_PATTERN_OFFSET_X);
  // Without an offset link the translator stays as it was.
  if (!offset.isNull()) setTranslatorX(newOperand<CLinkingOperation>(offset));
}

// ---- initial user values ----

void CPattern::initUserScale() {
  // This is the inverse of `carryUserScale`: pattern scale 1.0 with a factor of 2 gives the user
  // value 0.5. The scale ranges must have been updated before, since they set the factors used
  // here.
  if (!isCombinationMode() && !hasDesignRange()) return;
  const auto copyLayers = [this](std::int32_t patternId, std::int32_t userId, double factor,
                                 const std::int32_t (&layers)[3]) {
    const PARI::TParameterPtr own = getProperty(patternId);
    // Made by the completion of the properties before.
    TCSI::assertThat(!own.isNull(), kAssertSource);
    const TOperandPtr input = getControlInputLink(userId);
    // A factor of 0 cannot be divided by, so the user input then keeps its own values.
    if (input.isNull() || input->getParameter().isNull() || factor == 0.0) return;
    const PARI::TParameterPtr user = input->getParameter();
    for (const std::int32_t layer : layers) {
      // Each layer is copied to the same layer, and those the pattern lacks are skipped. A default
      // thus stays a default and does not turn into a value chosen by the user.
      if (!own->hasLayerValue(layer)) continue;
      const auto value = segmentvalues::layerValueOf(own, layer);
      if (!value) continue;
      auto* const scaled = new PARI::CVariant(static_cast<float>(*value / factor));
      if (layer == PARI::TEMP) {
        user->setTemp(scaled);
      } else if (layer == PARI::USER) {
        user->setUser(scaled);
      } else {
        user->setDefault(scaled);
      }
    }
  };
  copyLayers(PARI::SEW_PATTERN_SCALE_X, PARI::SEW_SCALE_X, scaleFactorX_,
             {PARI::TEMP, PARI::USER, PARI::DEFAULT});
  // A pattern with a design range is scaled by the user in X only, so it has no SEW_SCALE_Y input
  // to fill.
  if (!hasDesignRange()) {
    copyLayers(PARI::SEW_PATTERN_SCALE_Y, PARI::SEW_SCALE_Y, scaleFactorY_,
               {PARI::DEFAULT, PARI::USER, PARI::TEMP});
  }
}

// The offset needs no factor, so the values are copied unchanged. Each layer receives its own
// clone, which keeps the two parameters from sharing one value object, and layers without a value
// are skipped.
void CPattern::initUserOffset() {
  const PARI::TParameterPtr offset = getProperty(PARI::SEW_PATTERN_OFFSET_X);
  const TOperandPtr input = getControlInputLink(PARI::SEW_OFFSET_X);
  if (offset.isNull() || input.isNull() || input->getParameter().isNull()) return;
  const PARI::TParameterPtr user = input->getParameter();
  for (const std::int32_t layer : {PARI::TEMP, PARI::USER, PARI::DEFAULT}) {
    const PARI::CVariant* value = offset->hasLayerValue(layer) ? offset->getValue(layer, false)
                                                               : nullptr;
    if (value == nullptr) continue;
    if (layer == PARI::TEMP) {
      user->setTemp(value->clone());
    } else if (layer == PARI::USER) {
      user->setUser(value->clone());
    } else {
      user->setDefault(value->clone());
    }
  }
}

// ---- from user value to pattern value ----

namespace {

// Whether the parameter already holds the value: no TEMP value of its own
// and its effective value equal within 0.001.
bool alreadyHolds(const PARI::TParameterPtr& parameter, double value) {
  const auto current = temporaryOf(parameter);
  // An equal TEMP value still answers false, so the caller writes it anew. The parameter must not
  // be null; callers check that first.
  return !parameter->hasLayerValue(PARI::TEMP) && current &&
         helpers::doubleEquals(*current, value, 0.001);
}

}  // namespace

// Multiplies the user's value by the factor, 0.5 times 2 giving 1.0, and brings the output and the
// pattern's property up to it. A missing user value counts as 0. The result is the scale if the
// output needed the change, or -1.0 as a sign that it did not.
double CPattern::carryUserScale(std::int32_t userId, double factor, std::int32_t patternId) {
  const double scale = temporaryOf(getControlInputLink(userId)).value_or(0.0) * factor;
  const TOperandPtr output = getStateOutputLink(patternId);
  bool published = false;
  if (!output.isNull() && !output->getParameter().isNull() &&
      !alreadyHolds(output->getParameter(), scale)) {
    // The observer is given a clone with the new value; the output's current parameter is not
    // modified here.
    const PARI::TParameterPtr copy(PARI::CParameter::clone(output->getParameter().get()));
    copy->setTempFloat(static_cast<float>(scale));
    if (getParameterObserver() != nullptr) {
      getParameterObserver()->updateStateOutput(copy, false, true, -1, -1, -1);
    }
    published = true;
  }
  const PARI::TParameterPtr own = getProperty(patternId);
  // The property is compared separately from the output, so it is brought up to date even when the
  // output already held the value or does not exist.
  if (!own.isNull() && !alreadyHolds(own, scale)) own->setTempFloat(static_cast<float>(scale));
  return published ? scale : -1.0;
}

void CPattern::updatePatternScaleX() {
  const double scale =
      carryUserScale(PARI::SEW_SCALE_X, scaleFactorX_, PARI::SEW_PATTERN_SCALE_X);
  // Negative means that the output was left alone, so there is no new scale to trace.
  if (scale < 0.0) return;
  TCSI::CTraceSource& source = traceSource();
  if (TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) {
    TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindMaster)
        ->writeCString("CPattern::updatePatternScaleX()   Title = ")
        .writeCString(getTitle())
        .writeCString("   CurrentScale = ")
        .writeDouble(scale);
  }
}

void CPattern::updatePatternScaleY() {
  carryUserScale(PARI::SEW_SCALE_Y, scaleFactorY_, PARI::SEW_PATTERN_SCALE_Y);
}

void CPattern::onUserOffsetChanged() {
  const PARI::TParameterPtr offset = getProperty(PARI::SEW_PATTERN_OFFSET_X);
  const auto value = temporaryOf(getControlInputLink(PARI::SEW_OFFSET_X));
  // The user's offset goes into the pattern's property one to one. Without a user value the stored
  // offset is kept.
  if (!offset.isNull() && value) offset->setTempFloat(static_cast<float>(*value));
}

// Runs in the opposite direction to `carryUserScale`, from the pattern's scale outputs back to the
// user's inputs: an output of 1.5 with a factor of 2 sets the input to 0.75.
bool CPattern::refreshUserScale() {
  if (!isCombinationMode()) return true;
  struct SPair {
    std::int32_t userId;
    std::int32_t patternId;
    double factor;
  };
  for (const SPair pair : {SPair{PARI::SEW_SCALE_X, PARI::SEW_PATTERN_SCALE_X, scaleFactorX_},
                           SPair{PARI::SEW_SCALE_Y, PARI::SEW_PATTERN_SCALE_Y, scaleFactorY_}}) {
    const TOperandPtr input = getControlInputLink(pair.userId);
    const auto value = temporaryOf(getStateOutputLink(pair.patternId));
    // An axis without input, value or usable factor is skipped, and the other one is still
    // refreshed.
    if (input.isNull() || input->getParameter().isNull() || !value || pair.factor == 0.0) {
      continue;
    }
    input->getParameter()->setTempFloat(static_cast<float>(*value / pair.factor));
  }
  return true;
}

// Covers patterns with a design range as well, which `refreshUserScale` leaves out. The value is
// read from the property, the same place `onUserOffsetChanged` writes to, so the two directions
// agree.
bool CPattern::refreshUserOffset() {
  if (!isCombinationMode() && !hasDesignRange()) return true;
  const auto offset = temporaryOf(getProperty(PARI::SEW_PATTERN_OFFSET_X));
  const TOperandPtr input = getControlInputLink(PARI::SEW_OFFSET_X);
  if (offset && !input.isNull() && !input->getParameter().isNull()) {
    input->getParameter()->setTempFloat(static_cast<float>(*offset));
  }
  return true;
}

}  // namespace REZ
