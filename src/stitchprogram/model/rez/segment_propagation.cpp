// The segment's settings and the generic ones kept in step both ways: its
// own offset and scale reach SEW_OFFSET_X, SEW_SCALE_X and SEW_SCALE_Y when
// it is processed and checked, and the user's changes of those come back
// into the segment's own; and the length of a tapered segment from its width
// and angle.
#include <cmath>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

using segmentvalues::temporaryOf;

// The parameter's own value at the layer (no inheritance).
std::optional<double> ownLayerValue(const PARI::TParameterConstPtr& parameter,
                                    std::int32_t layer) {
  // Testing the layer first keeps "nothing stored" apart from a stored 0.0: an unset layer gives
  // nullopt, and the callers then skip the write.
  if (parameter.isNull() || !parameter->hasLayerValue(layer)) return std::nullopt;
  return segmentvalues::numberOf(parameter->getValue(layer, false));
}

// Stores the float into the layer of the parameter (telling its callbacks).
void setLayer(const PARI::TParameterPtr& parameter, std::int32_t layer, float value) {
  // Each call makes a fresh variant and hands it to exactly one setter; it is not deleted here.
  // Any layer other than TEMP and USER ends in the default.
  auto* const variant = new PARI::CVariant(value);
  switch (layer) {
    case PARI::TEMP:
      parameter->setTemp(variant);
      break;
    case PARI::USER:
      parameter->setUser(variant);
      break;
    default:
      parameter->setDefault(variant);
      break;
  }
}

// Whether the parameter's TEMP value is within 0.001 of the value already.
bool holdsAlready(const PARI::TParameterConstPtr& parameter, double value) {
  // An empty TEMP layer counts as not held, so a first value gets written. With 0.5 asked for, a
  // current 0.5004 is held and 0.502 is not.
  const auto current = ownLayerValue(parameter, PARI::TEMP);
  return current && std::fabs(*current - value) <= 0.001;
}

}  // namespace

// ---- segment values to the generic ones ----

void CSegment::propagateSegmentOffset() {
  // These two cases leave before the assertion below, so a segment in combination mode or with a
  // design range may lack the offset or its setting.
  if (isCombinationMode() || hasDesignRange()) return;
  const PARI::TParameterPtr offset = getProperty(PARI::SEW_SEGMENT_OFFSET_X);
  const TOperandPtr setting = getControlInputLink(PARI::SEW_OFFSET_X);
  // Both are made by the segment's defaults and settings steps.
  TCSI::assertThat(!offset.isNull() && !setting.isNull() && !setting->getParameter().isNull(),
                   kAssertSource);
  // Layer goes to the same layer, without any scaling. A layer the segment's offset does not have
  // is skipped, which leaves the setting's value there as it was.
  for (const std::int32_t layer : {PARI::TEMP, PARI::USER, PARI::DEFAULT}) {
    if (const auto value = ownLayerValue(offset, layer)) {
      setLayer(setting->getParameter(), layer, static_cast<float>(*value));
    }
  }
}

void CSegment::propagateSegmentScale() {
  if (isCombinationMode()) return;
  // Turns the segment's multiplier into the user's fraction by dividing by the factor, the inverse
  // of the product in onScaleXChanged(). With a factor of 2.0, a multiplier of 1.2 is written as
  // 0.6. A zero factor, which configureScaleX() yields for a machine width of 0, is skipped since
  // it cannot be divided by.
  const auto propagate = [](const PARI::TParameterPtr& from, const TOperandPtr& to, double factor,
                            std::initializer_list<std::int32_t> layers) {
    if (from.isNull() || to.isNull() || to->getParameter().isNull() || factor == 0.0) return;
    for (const std::int32_t layer : layers) {
      if (const auto value = ownLayerValue(from, layer)) {
        setLayer(to->getParameter(), layer, static_cast<float>(*value / factor));
      }
    }
  };
  // A design range holds back X only; Y below is still passed on.
  if (!hasDesignRange()) {
    propagate(getProperty(PARI::SEW_SEGMENT_SCALE_X), getControlInputLink(PARI::SEW_SCALE_X),
              scaleFactorX_, {PARI::TEMP, PARI::USER, PARI::DEFAULT});
  }
  // Y writes DEFAULT first and TEMP last, the reverse of X, so the temporary value is the last one
  // the setting's callbacks are told of.
  if (!isLmsFillGapNeeded() && !hasRefProperty(PARI::SEW_SEGMENT_SCALE_Y)) {
    propagate(getProperty(PARI::SEW_SEGMENT_SCALE_Y), getControlInputLink(PARI::SEW_SCALE_Y),
              scaleFactorY_, {PARI::DEFAULT, PARI::USER, PARI::TEMP});
  }
}

// Carries over the TEMP value alone, where propagateSegmentOffset() copies all three layers. The
// result is true on every path: a missing value or setting means there is nothing to apply, not a
// failure.
bool CSegment::applySegmentOffsetToTemp() {
  if (isCombinationMode() || hasDesignRange()) return true;
  const auto offset = temporaryOf(getProperty(PARI::SEW_SEGMENT_OFFSET_X));
  const TOperandPtr setting = getControlInputLink(PARI::SEW_OFFSET_X);
  if (!offset || setting.isNull() || setting->getParameter().isNull()) return true;
  setting->getParameter()->setTemp(new PARI::CVariant(static_cast<float>(*offset)));
  return true;
}

bool CSegment::applySegmentScaleToTemp() {
  if (isCombinationMode() || hasRefProperty(PARI::SEW_SEGMENT_SCALE_Y)) return true;
  // Same division as in propagateSegmentScale(), but the source is the state output's temporary
  // value, not the segment's property. X passes true for unlessHeld, so a setting already within
  // 0.001 is not written again and its callbacks stay quiet; Y is written every time.
  const auto apply = [](const TOperandPtr& from, const TOperandPtr& to, double factor,
                        bool unlessHeld) {
    const auto value = temporaryOf(from);
    if (!value || to.isNull() || to->getParameter().isNull() || factor == 0.0) return;
    const double scaled = *value / factor;
    if (unlessHeld && holdsAlready(to->getParameter(), scaled)) return;
    to->getParameter()->setTemp(new PARI::CVariant(static_cast<float>(scaled)));
  };
  apply(getStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y), getControlInputLink(PARI::SEW_SCALE_Y),
        scaleFactorY_, false);
  if (!hasDesignRange()) {
    apply(getStateOutputLink(PARI::SEW_SEGMENT_SCALE_X), getControlInputLink(PARI::SEW_SCALE_X),
          scaleFactorX_, true);
  }
  return true;
}

// ---- the user's changes back into the segment ----

void CSegment::onOffsetXChanged() {
  // The way back of applySegmentOffsetToTemp(): the number is taken over unscaled, and only into
  // the TEMP layer, so the segment's USER and DEFAULT offsets survive.
  const auto offset = temporaryOf(getControlInputLink(PARI::SEW_OFFSET_X));
  const PARI::TParameterPtr own = getProperty(PARI::SEW_SEGMENT_OFFSET_X);
  if (!offset || own.isNull()) return;
  own->setTemp(new PARI::CVariant(static_cast<float>(*offset)));
}

void CSegment::onScaleXChanged() {
  const auto setting = temporaryOf(getControlInputLink(PARI::SEW_SCALE_X));
  const TOperandPtr link = getStateOutputLink(PARI::SEW_SEGMENT_SCALE_X);
  if (!setting || link.isNull() || link->getParameter().isNull()) return;
  // Fraction to multiplier: a setting of 0.6 with a factor of 2.0 gives 1.2. configureScaleX() has
  // to have set the factor before this means anything.
  const double value = *setting * scaleFactorX_;
  // The new value goes into a clone, and the clone is handed to the observer; the linked parameter
  // is not written here. Without an observer this half has no effect, and only the property below
  // changes.
  const PARI::TParameterPtr copy(PARI::CParameter::clone(link->getParameter().get()));
  if (!holdsAlready(copy, value)) {
    copy->setTemp(new PARI::CVariant(static_cast<float>(value)));
    if (getParameterObserver() != nullptr) {
      getParameterObserver()->updateStateOutput(copy, false, true, -1, -1, -1);
    }
  }
  // A referenced multiplier is changed at the parameter it refers to. Otherwise the property is
  // fetched through the base class by name, which bypasses any override of getProperty() in
  // CSegment.
  const TOperandPtr reference = getRefProperty(PARI::SEW_SEGMENT_SCALE_X);
  const PARI::TParameterPtr target = !reference.isNull()
                                         ? reference->getParameter()
                                         : AAdvancedElement::getProperty(PARI::SEW_SEGMENT_SCALE_X);
  if (!target.isNull() && !holdsAlready(target, value)) {
    target->setTemp(new PARI::CVariant(static_cast<float>(value)));
  }
}

// Works like the first half of onScaleXChanged(), but reports each change without comparing it to
// the current value, and does not write the segment's own property.
void CSegment::onScaleYChanged() {
  if (isLmsFillGapNeeded()) return;
  const auto setting = temporaryOf(getControlInputLink(PARI::SEW_SCALE_Y));
  const TOperandPtr link = getStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y);
  if (!setting || link.isNull() || link->getParameter().isNull()) return;
  const PARI::TParameterPtr copy(PARI::CParameter::clone(link->getParameter().get()));
  copy->setTemp(new PARI::CVariant(static_cast<float>(*setting * scaleFactorY_)));
  if (getParameterObserver() != nullptr) {
    getParameterObserver()->updateStateOutput(copy, false, true, -1, -1, -1);
  }
}

// ---- tapering ----

void CSegment::updateGeometry() {
  if (getParent() != nullptr) getParent()->updateGeometry();
}

void CSegment::updateTaperingAngle(float angle) {
  const TOperandPtr link = getControlInputLink(PARI::SEW_SEGMENT_TAPERING_ANGLE);
  // This test is the only guard before the link is dereferenced. It also means that an angle is
  // replaced only where the segment already has a temporary one; otherwise neither the angle nor
  // the length changes.
  if (!temporaryOf(link)) return;
  link->getParameter()->setTemp(new PARI::CVariant(angle));
  updateTaperingFactors();
}

void CSegment::updateTaperingCenterLine(float position) {
  const TOperandPtr link = getControlInputLink(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION);
  if (!temporaryOf(link)) return;
  link->getParameter()->setTemp(new PARI::CVariant(position));
  updateTaperingFactors();
}

void CSegment::updateTaperingFactors() {
  const AElement* const pattern = getParent();
  TOperandPtr angleLink = getControlInputLink(PARI::SEW_SEGMENT_TAPERING_ANGLE);
  // The pattern's angle stands in only when the segment has no link of its own. A link without a
  // temporary value does not fall back; it ends the method below.
  if (angleLink.isNull() && pattern != nullptr) {
    angleLink = pattern->getControlInputLink(PARI::SEW_PATTERN_TAPERING_ANGLE);
  }
  const auto angle = temporaryOf(angleLink);
  // An angle near zero has a tangent near zero, and the division below would give a huge or
  // infinite length, so the old length is kept.
  if (!angle || std::fabs(*angle) < 0.001) return;
  double width = 0.0;
  getCurrentWidth(width);
  // The angle is in degrees and its sign does not matter. A width of 4 at 45 degrees gives 4 / 1 =
  // 4.
  double length = width / std::tan(std::fabs(*angle) * helpers::getPi() / 180.0);
  TOperandPtr centreLink = getControlInputLink(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION);
  if (centreLink.isNull() && pattern != nullptr) {
    centreLink = pattern->getControlInputLink(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION);
  }
  const double centre = std::fabs(temporaryOf(centreLink).value_or(0.0));
  // The centre line position shortens the length: at 0, also used when none is given, the 4 from
  // above becomes 4 / 2 = 2, and at 1 or -1 it stays 4.
  length *= 1.0 / (2.0 - centre);
  const PARI::TParameterPtr segmentLength = getProperty(PARI::SEW_SEGMENT_LENGTH);
  if (segmentLength.isNull()) return;
  // TEMP and DEFAULT get the same length, each with its own variant; the USER layer is not
  // touched.
  segmentLength->setTemp(new PARI::CVariant(static_cast<float>(length)));
  segmentLength->setDefault(new PARI::CVariant(static_cast<float>(length)));
}

void CSegment::updateSiblingTapering() {
  AElement* const pattern = getParent();
  if (pattern == nullptr) return;
  // The loop runs over all the pattern's children, so this segment is recomputed too if it is
  // among them. The pattern itself follows once they are done.
  for (std::int32_t i = 0; i < pattern->getChildCount(); ++i) {
    const TElementPtr sibling = pattern->getChild(i);
    if (!sibling.isNull()) sibling->updateTaperingFactors();
  }
  pattern->updateTaperingFactors();
}

bool CSegment::chainActionPositions(CElementVector& actions) {
  const std::int32_t count = static_cast<std::int32_t>(actions.size());
  if (count == 0) return true;
  // X values are steps, so the running sum is an absolute position. Steps of 1, 2 and 3 give the
  // first action 1 and the second 1 + 2 = 3. Each action also takes FFX and Y from its successor;
  // the last one has none and is left as it is, as is a lone action.
  float position = actions.at(0)->getX();
  for (std::int32_t i = 1; i < count; ++i) {
    const TElementPtr action = actions.at(i);
    const TElementPtr previous = actions.at(i - 1);
    previous->setNpx(position);
    previous->setFfx(action->getFFX());
    previous->setFfy(action->getY());
    position += action->getX();
  }
  return true;
}

}  // namespace REZ
