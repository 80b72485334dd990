/*
 * Builds the context help window as a two-card deck, an instruction picture and a page card, and
 * hands it to the framework's dialog, which runs it. The deck follows the page model and the HTML
 * panel follows the help model, both inherited from the window's base, so whoever sets those
 * models switches the card and loads the page. The knobs, arrows and cancel button are wired once,
 * in the constructor.
 */
#include "ui/main/uicmirel1/action_context_help.h"

#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/value_model.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICMirel1 {

namespace {

using namespace parts;
using UIF::CUIFColor;

constexpr std::int32_t kFont = 3;
constexpr std::uint16_t kScreenWidth = 480;
constexpr std::uint16_t kScreenHeight = 272;

// The model's text nowhere: the page name is for loading, not for showing.
void noText(UIF::CUIFVisualAspect* aspect) { value(aspect, centred(true), kBlack, kFont); }

// A history control: enabled, disabled and selected pictures.
UIF::CUIFActionButton* arrow(std::int16_t y, const char* enabled, const char* disabled) {
  // All controls of the right column start at x 428, just past the page area's 425 pixels; only
  // the height on the screen differs.
  UIF::CUIFActionButton* made = button(428, y, 50, 55);
  made->setRepeat(1);
  arrowLooks(made, enabled, disabled);
  return made;
}

}  // namespace

// Widgets are attached to their parents as they are made, and root_ is the top that getRoot hands
// out. The page card is filled first and joins the deck last.
CUIActionContextHelp::CWinContextHelp::CWinContextHelp() {
  root_ = container(panel(0, 0, kScreenWidth, kScreenHeight));

  UIF::CUIFValueModel* pageModel = getPageModel();
  // A range of one step gives the model two values, matching the two cards added below: the
  // picture first, then the page.
  pageModel->setMax(pageModel->getMin() + 1.0f);
  auto* pages = addTo(root_, container(new UIF::CUIFCardDeck(0, 0, kScreenWidth, kScreenHeight, pageModel, 0, 0)));
  UIF::CUIFVisualAspect* pagesLook = pages->getVisualAspect(0);
  shape(pagesLook, 1);
  noText(pagesLook);

  pages->addCard(picturePanel(0, 0, kScreenWidth, kScreenHeight, "CONTEXTHELP"));

  UIF::CUIFPanel* card = container(panel(0, 0, kScreenWidth, kScreenHeight));
  shape(card->getVisualAspect(0), 1, CUIFColor(0xEE, 0xEE, 0xEE));
  UIF::CUIFPanel* area = addTo(card, container(panel(0, 0, 425, kScreenHeight)));
  auto* page = addTo(area, new UIF::CUIFHTMLPanel(0, 0, 425, kScreenHeight, getHelpModel(), 0, 0));
  UIF::CUIFVisualAspect* pageLook = page->getVisualAspect(0);
  shape(pageLook, 1, kWhite);
  noText(pageLook);
  // Without a knob map the page is still built, only without knob scrolling. The pushes are tied
  // to the page being shown and the pops to its hiding, so each knob gets its former use back.
  // Both knobs move the same scroll model: two steps of knob 1 (2 x 20) go as far as one of knob 2
  // (40).
  if (UICI::IMIEMapAction* knobs = getEncoderMapModel()) {
    UIF::CUIFValueModel* scroll = page->getScrollModel();
    page->addShowAction(knobs->createPushValueAction(1, scroll, 0.0f, kKnob1Step));
    page->addShowAction(knobs->createPushValueAction(2, scroll, 0.0f, kKnob2Step));
    page->addHideAction(knobs->createPopAction(1));
    page->addHideAction(knobs->createPopAction(2));
  }

  (void)addTo(card, picturePanel(428, 8, 50, 62, "SW_KNOB_SL_KNOB"));
  // The panel is given both arrows so that it can tie them to its own page history; no action is
  // added to them here.
  page->setBackButton(addTo(card, arrow(78, "SCROLLLEFTENABLED", "SCROLLLEFTDISABLED")));
  page->setForwardButton(addTo(card, arrow(138, "SCROLLRIGHTENABLED", "SCROLLRIGHTDISABLED")));

  UIF::CUIFActionButton* cancel = addTo(card, button(428, 212, 50, 60));
  faceLooks(cancel, "BUTTON_CANCEL");
  cancel->addAction(getCloseAction());
  pages->addCard(card);
}

peg::PegThing* CUIActionContextHelp::CWinContextHelp::getRoot() { return root_; }

// Asks the root to go instead of deleting it here; the dialog ends as a result of that.
void CUIActionContextHelp::CWinContextHelp::close() {
  if (root_ != nullptr) root_->postDestroy();
}

// The whole window is built even when the request ends up closing an open dialog. The new dialog
// may already be deleted when show returns, so the pointer must not be used after that call.
void CUIActionContextHelp::execute(float) {
  auto* dialog = new UIF::CUIFContextHelpDialog(new CWinContextHelp);
  // With a dialog open, this one is deleted and the open one closes.
  (void)dialog->show(UICUtil::getDialogRootWindow());
}

}  // namespace UICMirel1
