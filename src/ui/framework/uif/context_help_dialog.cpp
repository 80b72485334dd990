// The context-help dialog and the model of its help window.
#include "ui/framework/uif/context_help_dialog.h"

#include <string>
#include <utility>

#include "platform/peg/peg_presentation_manager.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget.h"

namespace UIF {

namespace {

constexpr const char* kSource = "cuifcontexthelpdialog";

CUIFContextHelpDialog* gOpen = nullptr;
// The page found last; the help model points at it.
std::string gPageName;

peg::PegRect windowRect(IUIFWinContextHelp* window) {
  TCSI::assertThat(window != nullptr, kSource);
  peg::PegThing* root = window->getRoot();
  return root != nullptr ? root->real() : peg::PegRect();
}

}  // namespace

// --- the help window's models ------------------------------------------------

IUIFWinContextHelp::CModelHelp::~CModelHelp() {
  if (bitmap_ != nullptr) bitmap_->release();
}

IUIFTextProvider* IUIFWinContextHelp::CModelHelp::getTextProvider() {
  return pageName_ != nullptr ? new CUIFSimpleTextProvider(pageName_, true) : nullptr;
}

IUIFBitmapProvider* IUIFWinContextHelp::CModelHelp::getBitmapProvider() {
  if (bitmap_ == nullptr) {
    bitmap_ = new CUIFLoadableBitmapProvider(pageName_ != nullptr ? pageName_ : "", nullptr);
    bitmap_->addRef();
  }
  return bitmap_;
}

IUIFWinContextHelp::IUIFWinContextHelp()
    : helpModel_(new CModelHelp), pageModel_(new CUIFDefaultValueModel) {}

IUIFWinContextHelp::~IUIFWinContextHelp() = default;

void IUIFWinContextHelp::showPage(const char* name) {
  helpModel_->setPageName(name);
  pageModel_->setValue(1.0f);
}

// --- the dialog ----------------------------------------------------------------

CUIFContextHelpDialog::CUIFContextHelpDialog(IUIFWinContextHelp* window)
    : PegDialog(windowRect(window), nullptr, nullptr, 4), window_(window) {
  setStyle(1);
  addStatus(peg::eStatusOnTop);
  const peg::PegRect rect = windowRect(window);
  setReal(rect);
  setClient(rect);
  if (peg::PegThing* root = window->getRoot()) add(root, false);
}

CUIFContextHelpDialog::~CUIFContextHelpDialog() {
  if (gOpen == this) gOpen = nullptr;
  // The help window's root is the kit's: a child still here goes with the
  // dialog, so the window object must not delete it again.
  delete window_;
}

bool CUIFContextHelpDialog::show(peg::PegThing* owner) {
  if (gOpen != nullptr) {
    closeCurrent();
    delete this;
    return false;
  }
  gOpen = this;
  TCSI::assertThat(owner != nullptr, kSource);
  modal_ = false;
  owner->center(this);
  // Centring resizes the dialog, which frames its client area: the client
  // is the whole rectangle again, so that the window lies on the screen
  // where it places its widgets, not a pixel down and right.
  setClient(real());
  owner->add(this, true);
  return true;
}

int CUIFContextHelpDialog::showModal(peg::PegThing* owner) {
  if (!show(owner)) return 0;
  modal_ = true;
  return execute();
}

void CUIFContextHelpDialog::closeCurrent() {
  if (gOpen == nullptr || gOpen->window_ == nullptr) return;
  if (peg::PegThing* root = gOpen->window_->getRoot()) gOpen->destroy(root);
}

void CUIFContextHelpDialog::closeCurrentNow() {
  if (gOpen == nullptr) return;
  if (gOpen->modal_) {
    closeCurrent();
    return;
  }
  CUIFContextHelpDialog* const open = std::exchange(gOpen, nullptr);
  if (open->parent() != nullptr) (void)CUIFDialog::removeFromParent(*open, false);
  delete open;
}

CUIFContextHelpDialog* CUIFContextHelpDialog::getCurrent() noexcept { return gOpen; }

const char* CUIFContextHelpDialog::getHelpPage(peg::PegThing* thing) {
  if (thing == nullptr || thing->type() != CUIFWidget::kWidgetType) return nullptr;
  auto* widget = dynamic_cast<CUIFWidget*>(thing);
  return widget != nullptr ? widget->getHelpPage() : nullptr;
}

void CUIFContextHelpDialog::draw() {
  beginDraw();
  peg::PegThing* root = window_ != nullptr ? window_->getRoot() : nullptr;
  if (isShown() && root != nullptr) root->draw();
  endDraw();
}

peg::PegThing* CUIFContextHelpDialog::remove(peg::PegThing* what, bool redraw) {
  if (what != nullptr && window_ != nullptr && what == window_->getRoot()) {
    peg::PegThing* const out = peg::PegDialog::remove(what, false);
    if (gOpen == this) gOpen = nullptr;
    CUIFDialog::close(*this, modal_, redraw);
    return out;
  }
  if (what == this && parent() != nullptr) return CUIFDialog::removeFromParent(*this, redraw);
  return peg::PegDialog::remove(what, redraw);
}

int CUIFContextHelpDialog::message(const peg::PegMessage& m) {
  // The rest of the touch that chose the page is the dialog's: released
  // over the page just shown, it would follow whatever link lies there.
  if ((status() & peg::eStatusHasCapture) != 0 &&
      (m.type == peg::eMsgLButtonUp || m.type == peg::eMsgPointerMove)) {
    if (m.type == peg::eMsgLButtonUp) releasePointer();
    return 0;
  }
  if (m.type != peg::eMsgLButtonDown) return peg::PegDialog::message(m);
  capturePointer();
  CUIFWidget::runGlobalActions(nullptr);
  gPageName.clear();
  peg::PegThing* up = parent();
  for (peg::PegThing* thing = up != nullptr ? up->first() : nullptr; thing != nullptr;) {
    if (thing != this && thing->clip().contains(m.point)) {
      if (const char* page = getHelpPage(thing)) gPageName = page;
      thing = thing->first();
    } else {
      thing = thing->next();
    }
  }
  if (window_ != nullptr) window_->showPage(gPageName.empty() ? kDefaultPage : gPageName.c_str());
  return 0;
}

}  // namespace UIF
