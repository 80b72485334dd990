// The bobbin winder's speed window, shown while the winder runs: the speed
// (`VYX_BOBBIN_WINDER_SPEED`) set by a slider, by knob 1 in steps of 5, or
// back to its default by a button; the winding picture closes it. Whenever
// the window goes, the parameter settings are saved.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "ui/util/uicutil/win_model_windows.h"

namespace UICMirel1 {

class CUIWinBobbinWinderSpeed final : public UICUtil::IUIWinBobbinWinderSpeed {
 public:
  // The knob that sets the speed while the window is shown, one turn over
  // the whole range, in steps of 5.
  static constexpr std::int32_t kKnob = 1;
  static constexpr float kKnobRangeAngle = 360.0f;
  static constexpr float kKnobStep = 5.0f;
  // The kit id by which the value bar finds the slider's knob.
  static constexpr std::uint16_t kSliderKnobId = 1;

  // A null model is an assertion failure.
  explicit CUIWinBobbinWinderSpeed(UICUtil::CUIModelBobbinWinderSpeed* model) : IUIWinBobbinWinderSpeed(model) {}

  UIF::CUIFWidget* createWidgets() override;
};

}  // namespace UICMirel1
