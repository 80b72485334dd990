/*
 * Turns the width parameter's factor into millimetres and text, beside a scale model that limits
 * them. The scale works out its range when built and again on each change. `create` makes the
 * width model an observer of the scale, so a new needle or foot range also rewrites the text.
 * Until `create` has run, and after `terminate`, the getters fall back to a factor of 0 and a
 * scale of 5.5 mm.
 */
#include "ui/sewing/uicsew/sew_stitch_width.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "parameters/pari/param_ids.h"
#include "system/tcsi/assertion.h"

namespace UICSew {

namespace {

CUICSewModelStitchWidth* gStitchWidth = nullptr;

// What a reported needle range below this means: none known.
constexpr float kSmallestRange = 1.0f;
constexpr float kNarrowScale = 5.5f;
constexpr float kMiddleScale = 9.0f;
constexpr float kWideScale = 11.0f;

}  // namespace

// --- scale -------------------------------------------------------------------

CUICSewModelStitchWidth::CModelScaleX::CModelScaleX(UICI::CUIParameters* registry) {
  TCSI::assertThat(registry != nullptr, kAssertSource);
  machineRange_.take(*registry, PARI::SEW_MACHINE_RANGE_X, this);
  footRange_.take(*registry, PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, this);
  updateRange();
}

CUICSewModelStitchWidth::CModelScaleX::~CModelScaleX() {
  machineRange_.drop();
  footRange_.drop();
}

void CUICSewModelStitchWidth::CModelScaleX::updateRange() {
  range_ = machineRange_->getMax() - machineRange_->getMin();
  // A machine that reports equal ends gives 0 here and is treated as 5.5 mm wide.
  if (range_ <= kSmallestRange) range_ = kNarrowScale;
}

float CUICSewModelStitchWidth::CModelScaleX::getValue() {
  // The foot range is a vector whose first and last elements are its ends.
  const float usable = std::min(footRange_->getMax() - footRange_->getMin(), range_);
  // The narrower of foot and needle range is rounded up, and a limit belongs to its own step: 5.5
  // stays 5.5, while a foot of 7 on a 9 mm machine gives 9.
  if (usable <= kNarrowScale) return kNarrowScale;
  if (usable <= kMiddleScale) return kMiddleScale;
  return kWideScale;
}

void CUICSewModelStitchWidth::CModelScaleX::onModelChanged() {
  updateRange();
  notifyChanged();
}

// --- width -------------------------------------------------------------------

CUICSewModelStitchWidth::CUICSewModelStitchWidth(UICI::CUIParameters* registry) : registry_(registry) {
  TCSI::assertThat(registry != nullptr, kAssertSource);
  gStitchWidth = this;
}

CUICSewModelStitchWidth::~CUICSewModelStitchWidth() {
  // A newer model may already have taken the record; it must stay current when an older one goes.
  if (gStitchWidth == this) gStitchWidth = nullptr;
}

CUICSewModelStitchWidth* CUICSewModelStitchWidth::getInstance() noexcept { return gStitchWidth; }

bool CUICSewModelStitchWidth::create() {
  UIF::CUIFValueModel::addRef();
  width_.take(*registry_, PARI::SEW_SCALE_X, this);
  scale_ = new CModelScaleX(registry_);
  scale_->addCallback(this);
  // The text needs both the factor and the scale's range, so it is written once both are there.
  updateText();
  return true;
}

void CUICSewModelStitchWidth::terminate() {
  width_.drop();
  // Others may still hold the scale, so it must forget this observer before the reference goes.
  if (scale_.get() != nullptr) scale_->removeCallback(this);
  scale_.release();
  // This may delete the model, so nothing may touch a member after it.
  UIF::CUIFValueModel::release();
}

UIF::IUIFTextProvider* CUICSewModelStitchWidth::getTextProvider() {
  if (textProvider_.get() == nullptr) textProvider_ = new UIF::CUIFSimpleTextProvider(text_, false);
  return textProvider_.get();
}

float CUICSewModelStitchWidth::getValue() {
  const float factor = width_ ? width_->getValue() : 0.0f;
  // With a 9 mm range, a factor of 0.8 and a scale of 5.5, the product 7.2 is cut to 5.5.
  return std::min(getMax(), range() * factor);
}

float CUICSewModelStitchWidth::getMax() { return scale_.get() != nullptr ? scale_->getValue() : kNarrowScale; }

float CUICSewModelStitchWidth::getDefault() { return (width_ ? width_->getDefault() : 0.0f) * range(); }

bool CUICSewModelStitchWidth::isPressed() { return width_ && width_->isPressed(); }
bool CUICSewModelStitchWidth::isSelected() { return width_ && width_->isSelected(); }
bool CUICSewModelStitchWidth::isVisible() { return width_ && width_->isVisible(); }

void CUICSewModelStitchWidth::onModelChanged() {
  updateText();
  notifyChanged();
}

// In hundredths of a millimetre, the tenth rounded half up (so that 1.25
// shows as 1.3 whatever the printing does with halves).
void CUICSewModelStitchWidth::updateText() {
  const float factor = width_ ? width_->getValue() : 0.0f;
  std::int32_t n = static_cast<std::int32_t>(std::trunc(range() * factor * 100.0f));
  // Adding 5 when the tenth must go up leaves a last digit of 0 to 4, which the printing can only
  // round down: 247 becomes 252 and prints 2.5, while 243 stays and prints 2.4.
  if ((n + 5) / 10 > n / 10) n += 5;
  const double width = static_cast<double>(n) / 100.0;
  std::snprintf(text_, sizeof text_, "%.1f", std::min(static_cast<double>(getMax()), width));
}

}  // namespace UICSew
