#include "ui/framework/uif/numeric_text_model.h"

#include <cmath>
#include <cstdio>

#include "system/tcsi/assertion.h"

namespace UIF {

namespace {

constexpr const char* kSource = "uif/cuifnumerictextpresentationmodel";

CUIFValueModel* checked(CUIFValueModel* valueModel, const char* format) {
  TCSI::assertThat(valueModel != nullptr, kSource);
  TCSI::assertThat(format != nullptr, kSource);
  return valueModel;
}

}  // namespace

CUIFNumericTextPresentationModel::CUIFNumericTextPresentationModel(CUIFValueModel* valueModel,
                                                                   const char* format, float step)
    : format_(format),
      step_(step),
      textProvider_(new CUIFSimpleTextProvider(text_, false)),
      valueModel_(checked(valueModel, format), this) {
  updateText();
}

CUIFNumericTextPresentationModel::~CUIFNumericTextPresentationModel() = default;

void CUIFNumericTextPresentationModel::updateText() {
  // The arithmetic is that of 32-bit floats but for the quotient, which is
  // taken in double precision: with step 0.1, 2.45 becomes 2.5f, and 2.5f
  // over the float nearest 0.1 is just under 25, so it shows 2.4.
  float value = valueModel_->getValue();
  value = value >= 0.0f ? value + step_ / 2.0f : value - step_ / 2.0f;
  const double multiples = std::trunc(static_cast<double>(value) / static_cast<double>(step_));
  const float rounded = static_cast<float>(multiples) * step_;
  std::snprintf(text_, sizeof text_, format_, static_cast<double>(rounded));
}

void CUIFNumericTextPresentationModel::onModelChanged() {
  updateText();
  notifyChanged();
}

}  // namespace UIF
