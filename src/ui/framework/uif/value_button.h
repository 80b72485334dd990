// A button that changes one number of a value model when pressed: it steps
// the value up or down (wrapping at the limits or stopping there), sets a
// fixed value, or resets the value to its default. It shows itself disabled
// when a press would change nothing, and in the fixed-value mode selected
// while the model holds that value.
//
// Stepping by a whole step (|step| >= 1) keeps the value on multiples of the
// step: the sum is cut toward zero to a multiple and then brought back into
// the range by one step where the cut left it.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/class_pooled.h"
#include "ui/framework/uif/value_model.h"

namespace UIF {

// Whether a and b differ by less than 0.0001.
bool isNearlyEqual(float a, float b) noexcept;

class CUIFValueButton : public CUIFClassPooled<CUIFValueButton, "CUIFValueButton", CUIFButton> {
 public:
  enum EMode : std::int32_t { eModeStep = 0, eModeSetFixed = 1, eModeResetDefault = 2 };

  // On a new default value model.
  CUIFValueButton(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
                  std::uint32_t style);
  // On the given value model, or none.
  CUIFValueButton(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, CUIFValueModel* model,
                  std::uint16_t id, std::uint32_t style);
  ~CUIFValueButton() override;

  CUIFPresentationModel* getModel() override { return model_.get(); }
  CUIFValueModel* getValueModel() const noexcept { return model_.get(); }
  std::int32_t getKind() override { return eKindValueButton; }
  void setModel(CUIFValueModel* model);

  void setStep(float step) noexcept { step_ = step; }
  void setMode(std::int32_t mode) noexcept { mode_ = mode; }
  // Stores the value and switches to the fixed-value mode.
  void setFixedValue(float value) noexcept {
    fixedValue_ = value;
    mode_ = eModeSetFixed;
  }
  void setWrap(bool wrap) noexcept { wrap_ = wrap; }
  float getStep() const noexcept { return step_; }
  std::int32_t getMode() const noexcept { return mode_; }
  float getFixedValue() const noexcept { return fixedValue_; }
  bool getWrap() const noexcept { return wrap_; }

  bool isEnabled() override;
  bool isSelected() override;
  void click() override;
  // Sets the model's default.
  void onLongPress() override;

 private:
  // The value a step press sets.
  float steppedValue();

  bool wrap_ = true;
  float step_ = 1.0f;
  std::int32_t mode_ = eModeStep;
  float fixedValue_ = 0.0f;
  MMU::CRcPtr<CUIFValueModel> model_;
};

}  // namespace UIF
