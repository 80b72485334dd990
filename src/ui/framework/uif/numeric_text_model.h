// A presentation model that prints a value model through a format, rounded
// to the nearest multiple of a step (halves away from zero): "%.1f" with
// step 0.5 shows 1.26 as "1.5". The text is computed at construction and
// again whenever the value model changes; its states are the value model's.
#pragma once

#include <cstddef>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UIF {

class CUIFNumericTextPresentationModel : public CUIFPresentationModel, public CUIFModelCB {
 public:
  // The longest text it keeps; a longer one is cut.
  static constexpr std::size_t kMaxTextLength = 59;

  // A missing value model or format is an assertion failure. The format is
  // kept, not copied, and takes one double.
  CUIFNumericTextPresentationModel(CUIFValueModel* valueModel, const char* format, float step);
  ~CUIFNumericTextPresentationModel() override;

  IUIFTextProvider* getTextProvider() override { return textProvider_.get(); }
  bool isPressed() override { return valueModel_->isPressed(); }
  bool isEnabled() override { return valueModel_->isEnabled(); }
  bool isSelected() override { return valueModel_->isSelected(); }
  bool isVisible() override { return valueModel_->isVisible(); }

  // Prints the value model's value again.
  void updateText();

  void onModelChanged() override;

 private:
  const char* format_;
  float step_;
  char text_[kMaxTextLength + 1] = {};
  MMU::CRcPtr<CUIFSimpleTextProvider> textProvider_;
  CUIFObservedSource<CUIFValueModel> valueModel_;
};

}  // namespace UIF
