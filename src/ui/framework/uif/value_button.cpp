/*
 * Turns a press into at most one write to the value model, and derives the enabled and selected
 * looks from the same model, mode and limits. The click picks the new value by mode, writes it and
 * then hands over to the base button; a long press writes the default in whatever mode is set. The
 * model may be null, and then nothing is written.
 */
#include "ui/framework/uif/value_button.h"

#include <cmath>

namespace UIF {

bool isNearlyEqual(float a, float b) noexcept {
  const float difference = std::fabs(a - b);
  // Scaling and cutting to an integer sets the tolerance: a difference of 0.00005 becomes 0.5, cut
  // to 0, and counts as equal, while 0.0002 becomes 2 and does not.
  return difference == 0.0f || static_cast<std::int32_t>(difference * 10000.0f) == 0;
}

CUIFValueButton::CUIFValueButton(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                                 std::uint16_t id, std::uint32_t style)
    : CUIFValueButton(x, y, width, height, new CUIFDefaultValueModel(), id, style) {}

CUIFValueButton::CUIFValueButton(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                                 CUIFValueModel* model, std::uint16_t id, std::uint32_t style)
    : CUIFClassPooled(x, y, width, height, id, style) {
  (void)replaceObservedModel(model_, model, this);
}

CUIFValueButton::~CUIFValueButton() { (void)replaceObservedModel<CUIFValueModel>(model_, nullptr, this); }

void CUIFValueButton::setModel(CUIFValueModel* model) {
  if (!replaceObservedModel(model_, model, this)) return;
  if (isShown()) onModelChanged();
}

bool CUIFValueButton::isEnabled() {
  if (!CUIFClickable::isEnabled()) return false;
  CUIFValueModel* const model = model_.get();
  if (model == nullptr) return true;
  switch (mode_) {
    case eModeSetFixed:
      return !(fixedValue_ > model->getMax() || fixedValue_ < model->getMin());
    case eModeResetDefault:
      return !isNearlyEqual(model->getValue(), model->getDefault());
    case eModeStep:
      // A wrapping step at a limit goes to the other end, so neither limit disables the button.
      if (wrap_) return true;
      if (step_ > 0.0f) return model->getValue() < model->getMax();
      return model->getValue() > model->getMin();
    default:
      return true;
  }
}

bool CUIFValueButton::isSelected() {
  if (mode_ == eModeSetFixed && !model_.isNull()) return isNearlyEqual(model_->getValue(), fixedValue_);
  return CUIFButton::isSelected();
}

float CUIFValueButton::steppedValue() {
  CUIFValueModel& model = *model_;
  const float min = model.getMin();
  const float max = model.getMax();
  float e = model.getValue() + step_;
  if (e > max) {
    e = wrap_ ? min : max;
  } else if (e < min) {
    e = wrap_ ? max : min;
  }
  if (step_ >= 1.0f || step_ <= -1.0f) {
    const float size = std::fabs(step_);
    // With step 5 and a range of 3 to 20, a press at 20 wraps to 3, which is cut to 0 here and
    // then raised by one step to 5.
    e = static_cast<float>(static_cast<std::int32_t>(e / step_)) * step_;
    if (e < min) e += size;
    if (e > max) e -= size;
  }
  return e;
}

void CUIFValueButton::click() {
  if (!model_.isNull()) {
    switch (mode_) {
      case eModeSetFixed:
        model_->setValue(fixedValue_);
        break;
      case eModeResetDefault:
        onLongPress();
        break;
      case eModeStep:
        model_->setValue(steppedValue());
        break;
      default:
        break;
    }
  }
  // The base click comes after the write, so whatever it runs finds the model already changed.
  CUIFButton::click();
}

void CUIFValueButton::onLongPress() {
  CUIFButton::onLongPress();
  if (!model_.isNull()) model_->setValue(model_->getDefault());
}

}  // namespace UIF
