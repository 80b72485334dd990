/*
 * Puts a widget on top of a parent window, hides what the parent was showing, and brings it back
 * when the dialog goes. Both ways of opening pass through attach; execute then adds a modal run
 * and marks it in executing_. That flag decides how the dialog ends once its content is removed: a
 * modal run is sent a close message, any other dialog leaves its parent and is destroyed. A
 * separate pointer to the machine screen, when set, replaces the kit's screen in the width test.
 */
#include "ui/framework/uif/dialog.h"

#include "platform/peg/peg_presentation_manager.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/widget.h"

namespace UIF {

namespace {

constexpr const char* kSource = "uif/cuifdialog";
constexpr int kMachineScreenLimit = 500;
const peg::PegThing* gMachineScreen = nullptr;

}  // namespace

// The base class is built before the assertion in the body runs, so the initializer has to test
// the content for null itself.
CUIFDialog::CUIFDialog(CUIFWidget* content)
    : peg::PegDialog(content != nullptr ? content->real() : peg::PegRect(), nullptr, nullptr, peg::eFrameThick),
      content_(content) {
  TCSI::assertThat(content != nullptr, kSource);
  addStatus(kDialogStatus);
  // No frame: the client area is the content's rectangle, so that a
  // window's widgets sit on the screen where the window places them.
  setStyle(peg::eFrameNone);
  resize(content->real());
  setClient(content->real());
  initClient();
  add(content, false);
}

void CUIFDialog::attach(peg::PegThing* parent) {
  TCSI::assertThat(parent != nullptr, kSource);
  executing_ = false;
  // The siblings are hidden before the dialog is added, so it does not receive the hide message
  // itself. The next pointer is read first because handling the message may change the list.
  for (peg::PegThing* c = parent->first(); c != nullptr;) {
    peg::PegThing* const next = c->next();
    if (c->isShown()) (void)c->message(peg::PegMessage(peg::eMsgHide, c));
    c = next;
  }
  parent->center(this);
  parent->add(this, true);
}

int CUIFDialog::execute(peg::PegThing* parent) {
  attach(parent);
  // This must follow attach, which clears the flag. While it is set, removing the content ends the
  // modal run instead of destroying the dialog under it.
  executing_ = true;
  // Over the whole of the window it runs on (the machine screen).
  peg::PegThing::resize(parent->real());
  const int result = peg::PegDialog::execute();
  executing_ = false;
  // The modal run takes the dialog off its parent.
  if (this->parent() == nullptr) showUncovered(parent);
  return result;
}

// Starts at the front of the child list and stops after showing a hidden dialog. With a hidden
// widget, a hidden dialog and another hidden widget in that order, the first two are shown and the
// last stays covered.
void CUIFDialog::showUncovered(peg::PegThing* parent) {
  for (peg::PegThing* c = parent->first(); c != nullptr; c = c->next()) {
    if (c->isShown()) continue;
    (void)c->message(peg::PegMessage(peg::eMsgShow, c));
    if ((c->status() & kDialogStatus) != 0) break;
  }
  if (peg::PegMessageQueue* queue = messageQueue()) queue->push(peg::PegMessage(peg::eMsgDraw, presentation()));
}

peg::PegThing* CUIFDialog::remove(peg::PegThing* what, bool redraw) {
  if (what != nullptr && what == content_) {
    peg::PegThing* const out = peg::PegDialog::remove(what, false);
    // The pointer is cleared before close, since that may destroy this dialog; no member is
    // touched afterwards.
    content_ = nullptr;
    close(*this, executing_, redraw);
    return out;
  }
  if (what == this && parent() != nullptr) return removeFromParent(*this, redraw);
  return peg::PegDialog::remove(what, redraw);
}

void CUIFDialog::close(peg::PegDialog& dialog, bool executing, bool redraw) {
  if (executing) {
    if (peg::PegMessageQueue* queue = messageQueue()) queue->push(peg::PegMessage(peg::eMsgClose, &dialog));
  } else {
    (void)dialog.remove(&dialog, redraw);
    dialog.destroy(&dialog);
  }
}

peg::PegThing* CUIFDialog::removeFromParent(peg::PegDialog& dialog, bool redraw) {
  // The parent and the topmost test must be taken before the removal, which changes both. A dialog
  // that was not in front leaves the hidden siblings as they are, because another child still lies
  // over them.
  peg::PegThing* const up = dialog.parent();
  // The topmost dialog uncovers what it hid.
  const bool topmost = up->first() == &dialog;
  peg::PegThing* const out = up->remove(&dialog, redraw);
  if (topmost) showUncovered(up);
  return out;
}

void CUIFDialog::deleteNow(CUIFWidget* content) {
  if (content == nullptr) return;
  // Content whose parent is not a CUIFDialog is deleted alone; otherwise deletion goes through the
  // dialog that holds it.
  auto* const dialog = dynamic_cast<CUIFDialog*>(content->parent());
  if (dialog == nullptr) {
    delete content;
    return;
  }
  if (dialog->parent() != nullptr) (void)removeFromParent(*dialog, false);
  delete dialog;
}

void setMachineScreen(const peg::PegThing* root) noexcept { gMachineScreen = root; }
const peg::PegThing* machineScreen() noexcept { return gMachineScreen; }

bool isLargeScreen() {
  // The comparison is strict: a width of 500 is not large, 501 is.
  if (gMachineScreen != nullptr) return gMachineScreen->real().width() > kMachineScreenLimit;
  const peg::PegScreen* s = peg::PegThing::screen();
  return s != nullptr && s->xRes() > kMachineScreenLimit;
}

}  // namespace UIF
