// The clock window: the popup in which the user sets the time of day, the
// 12- or 24-hour display and the daily alarm with its text. The clock's
// window base gives the models and actions; this class builds the widgets,
// anew at every opening.
//
// The tree fills the machine's 480 x 272 screen, every control on it: the
// time with its steppers and the 12/24 button at the top, the alarm switch
// and the alarm's settings below, and the dialog bar with the time, OK and
// escape along the bottom edge. The desktop's Escape key does what the
// escape button does.
//
// Threads: the screen window thread only.
#pragma once

#include "ui/framework/uici/ui_action.h"
#include "ui/util/uicutil/ui_clock.h"

namespace UICMirel1 {

class CUIWinClock final : public UICUtil::CUIClock::IUIWinClock {
 public:
  // The knobs that step the alarm hour and minute while the alarm settings
  // are shown.
  static constexpr std::int32_t kHourKnob = 1;
  static constexpr std::int32_t kMinuteKnob = 2;
  // The kit's key value of Escape.
  static constexpr int kEscapeKey = 27;

  // The main application's knob action map; a null one is an assertion
  // failure.
  explicit CUIWinClock(UICI::IMIEMapAction* knobs);

  UIF::CUIFWidget* createWidgets() override;

 private:
  UICI::IMIEMapAction* const knobs_;
};

}  // namespace UICMirel1
