// Context help: the help function opens a full-screen help window over
// whatever is shown. The window first shows an instruction picture; the
// next touch picks the element under the finger and its help page fills the
// window, with back and forward through the pages followed and the knobs
// scrolling it. The function again, or the cancel button, closes it.
//
// Each request builds a new window and dialog; the dialog deletes its window
// when it goes. At most one help dialog is open: the framework's dialog
// closes the open one instead of showing a second.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/framework/uif/context_help_dialog.h"

namespace UIF {
class CUIFPanel;
}

namespace UICMirel1 {

class CUIActionContextHelp final : public UICI::IUIAction {
 public:
  // The help window: the instruction card, then the page card with its
  // navigation column.
  class CWinContextHelp final : public UIF::IUIFWinContextHelp, public UICI::IUIWinAdapter {
   public:
    // How far one knob step scrolls the page.
    static constexpr float kKnob1Step = 20.0f;
    static constexpr float kKnob2Step = 40.0f;

    // Builds the widget tree.
    CWinContextHelp();

    peg::PegThing* getRoot() override;
    // Has the root take itself away, which ends the dialog.
    void close() override;

   private:
    UIF::CUIFPanel* root_ = nullptr;
  };

  using UICI::IUIAction::execute;
  // Shows a new help window on the screen, or closes the open one.
  void execute(float value) override;
};

}  // namespace UICMirel1
