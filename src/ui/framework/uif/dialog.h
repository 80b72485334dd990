// A widget shown as a dialog on top of a window: attached (the caller goes
// on) or executed modally over the whole of that window (the machine
// screen). The window's children that were shown are hidden while the
// dialog is there, and shown again when it goes, except those below another
// dialog.
//
// Removing the content ends the dialog: an executed one closes its modal
// run, an attached one destroys itself.
//
// `isLargeScreen` tells drawing code whether the machine screen is wider
// than the machine's own 480 pixels (above 500): the root window that holds
// the machine's windows when a window manager named one (a front panel
// around the screen), else the kit's whole screen.
//
// Threads: the screen window thread only.
#pragma once

#include "platform/peg/peg_window.h"

namespace UIF {

class CUIFWidget;

class CUIFDialog : public peg::PegDialog {
 public:
  // The kit status bit that marks a dialog among its parent's children.
  static constexpr std::uint16_t kDialogStatus = peg::eStatusOnTop;

  // A missing content is an assertion failure.
  explicit CUIFDialog(CUIFWidget* content);

  // A missing parent is an assertion failure.
  void attach(peg::PegThing* parent);
  using peg::PegDialog::execute;
  // Answers the result of the modal run.
  int execute(peg::PegThing* parent);
  peg::PegThing* remove(peg::PegThing* what, bool redraw = true) override;

  bool isExecuting() const noexcept { return executing_; }
  CUIFWidget* getContent() const noexcept { return content_; }

  // Shows the hidden children of the former parent down to the next dialog.
  static void showUncovered(peg::PegThing* parent);
  // The end of a dialog whose content went: a modal run gets the close
  // message, any other dialog destroys itself.
  static void close(peg::PegDialog& dialog, bool executing, bool redraw);
  // Takes the dialog (which has a parent) out of its parent; the topmost one
  // shows again what it covered.
  static peg::PegThing* removeFromParent(peg::PegDialog& dialog, bool redraw);
  // Deletes the content at once with the dialog it is shown in (taken off its
  // parent first, so that the tree's hide actions run and what it covered
  // shows again), not through the screen's messages: for the end of the UI,
  // after which the screen handles none. Null is ignored.
  static void deleteNow(CUIFWidget* content);

 private:
  bool executing_ = false;
  CUIFWidget* content_;
};

bool isLargeScreen();
// The thing whose width `isLargeScreen` reads; null: the kit's screen.
void setMachineScreen(const peg::PegThing* root) noexcept;
const peg::PegThing* machineScreen() noexcept;

}  // namespace UIF
