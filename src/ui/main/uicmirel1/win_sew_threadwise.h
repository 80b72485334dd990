// The sewing-advice window: the sewer picks a fabric, then a technique, and
// reads what the machine recommends for the pair (needle, thread, presser
// foot and its pressure, feed dog, reinforcement yarn, fleece and stitch),
// with a help card behind each recommendation; OK applies it.
//
// The window is reached only through its factory, which the sewing
// sub-application registers while it is active. Each opening builds a new
// window object for the time of its modal run; the page and the choices are
// the advice model's and survive the window, the result deck's card does
// not (each opening that lands on the result page shows the result card).
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "ui/sewing/uicsew/win_threadwise.h"

namespace UIF {
class CUIFWidget;
}

namespace UICMirel1 {

class CUICSewWinThreadwise final : public UICSew::IUICSewWinThreadwise {
 public:
  // Opens one window over the model for the time of its modal run.
  class CFactory final : public UICSew::IUICSewWinThreadwise::IFactory {
   public:
    void create(UICSew::CUICSewThreadwise* model) override;
  };

  // The prefix of the presser-foot pictures, followed by the foot's text.
  static constexpr const char* kPresserFootPrefix = "presser_foot_";
  // Both knobs sweep a help card's text in two full turns.
  static constexpr float kHelpScrollAngle = 720.0f;

  // A null model is an assertion failure.
  explicit CUICSewWinThreadwise(UICSew::CUICSewThreadwise* model) : IUICSewWinThreadwise(model) {}

  UIF::CUIFWidget* createWidgets() override;
};

}  // namespace UICMirel1
