/*
 * Builds the reminder's widget tree: a root panel holding one card deck with two full-screen
 * pages, a lubrication page and a service page. Each page carries a number, and the deck, which
 * follows the window's model, picks the card whose number equals the model's value. The pages are
 * assembled from small helpers for the cancel button, the blinking symbol and the empty page.
 * Buttons act through action objects of the window and its model: cancel only closes, while the OK
 * of the lubrication page first confirms the maintenance and then closes.
 */
#include "ui/main/uicmirel1/win_maintenance.h"

#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/panel.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/util/uicutil/model_maintenance.h"

namespace UICMirel1 {

namespace {

using namespace parts;


// Used by both pages. It runs the close action alone, so leaving this way does not confirm the
// maintenance.
UIF::CUIFActionButton* cancelButton(UIF::CUIFWidget* page, std::int16_t x, std::int16_t y,
                                    UIF::IUIFActionCB* close) {
  UIF::CUIFActionButton* made = addTo(page, button(x, y, 60, 50));
  faceLooks(made, "BUTTON_CANCEL");
  made->addAction(close);
  return made;
}

// The symbol and an empty card, in turn while the page is shown.
void blinker(UIF::CUIFWidget* page, std::int16_t x, std::int16_t y, std::uint16_t w, const char* symbol,
             std::int32_t ticks) {
  UIF::CUIFCardDeck* deck = addTo(page, container(animation(x, y, w, 50, ticks)));
  background(card(deck, 0)->getVisualAspect(0), symbol, centred());
  (void)card(deck, 1);
}

// A page is built whole before it is added as a card: the deck takes its
// selected card into the tree at once.
UIF::CUIFPanel* page(std::int32_t value) {
  UIF::CUIFPanel* made = container(panel(0, 0, 480, 272));
  shape(made->getVisualAspect(0), 1, kYellow);
  // The deck compares this number with its model's value, so it must be the reminder value that is
  // to show the page, not the position at which the card is added.
  made->setValueInt(value);
  return made;
}

UIF::CUIFPanel* lubricationPage(UIF::IUIFActionCB* close, UIF::IUIFActionCB* confirm) {
  UIF::CUIFPanel* made = page(CUIWinMaintenance::kLubricationPage);
  cancelButton(made, 415, 214, close);

  UIF::CUIFPanel* picture = container(picturePanel(0, 0, 480, 205, "MAINTENANCE_LUBRICATION"));
  shape(picture->getVisualAspect(0), 1, kWhite);
  UIF::CUIFActionButton* ok = addTo(picture, button(303, 107, 105, 60));
  shape(ok->getVisualAspect(0), 4, kYellow);
  shape(ok->getVisualAspect(2), 6, kPressed);
  // States 0 and 2 get the same icon and text, so that the button keeps its content when its shape
  // and fill change.
  for (const std::int32_t state : {0, 2}) {
    UIF::CUIFVisualAspect* aspect = ok->getVisualAspect(state);
    background(aspect, "AS1-E", left(7, true));
    foreground(aspect, "OK", centred());
  }
  // The reset is asked for before the window goes.
  ok->addAction(confirm);
  ok->addAction(close);
  made->add(picture, false);

  blinker(made, 13, 214, 50, "EXCLAMATION", CUIWinMaintenance::kExclamationTicks);
  return made;
}

struct SDealerRow {
  std::int32_t parameter;
  const char* help;
  const char* icon;
};

constexpr SDealerRow kDealerRows[] = {
    {PARI::VYX_DEALER_DATA_1, "w4705", "DEALERFIRSTNAME"},
    {PARI::VYX_DEALER_DATA_2, "w4706", "DEALERLASTNAME"},
    {PARI::VYX_DEALER_DATA_3, "w4707", "DEALERTELEPHONENUMBER"},
    {PARI::VYX_DEALER_DATA_4, "w4708", "DEALERMOBILENUMBER"},
};

UIF::CUIFPanel* servicePage(CUIWinMaintenance& window) {
  UIF::CUIFPanel* made = page(CUIWinMaintenance::kServicePage);
  cancelButton(made, 413, 216, window.getCloseAction());
  blinker(made, 9, 216, 54, "SERVICE", CUIWinMaintenance::kServiceTicks);
  made->add(picturePanel(0, 0, 480, 58, "MAINTENANCE_SERVICE"), false);
  made->add(picturePanel(69, 216, 63, 50, "DEALERDATA"), false);

  // Rows are 36 high at a pitch of 38, starting at 1: their tops are 1, 39, 77 and 115, and the
  // last ends at 151 of the 154 available. A fifth row would need a taller panel.
  UIF::CUIFPanel* dealer = container(panel(47, 57, 388, 154));
  std::int16_t y = 1;
  for (const SDealerRow& row : kDealerRows) {
    UIF::CUIFActionButton* made2 = addTo(dealer, button(0, y, 384, 36, window.getParameter(row.parameter)));
    made2->setHelpPage(row.help);
    shape(made2->getVisualAspect(0), 4, kGrey);
    shape(made2->getVisualAspect(2), 6, kPressed);
    for (const std::int32_t state : {0, 2}) {
      UIF::CUIFVisualAspect* aspect = made2->getVisualAspect(state);
      background(aspect, row.icon, left(6, true));
      value(aspect, left(6, true), kBlue, 3);
    }
    y = static_cast<std::int16_t>(y + 38);
  }
  made->add(dealer, false);
  return made;
}

}  // namespace

UIF::CUIFWidget* CUIWinMaintenance::createWidgets() {
  UIF::CUIFPanel* root = container(panel(0, 0, 480, 272));
  shape(root->getVisualAspect(0), 1, kWhite);

  auto* pages = container(new UIF::CUIFCardDeck(0, 0, 480, 272, getModel(), 0, 0));
  shape(pages->getVisualAspect(0), 1);
  // By value, not by order: the value 1 shows the lubrication page and 2 the service page,
  // whichever card is added first.
  pages->setSelectionMode(UIF::CUIFCardDeck::eByCardValue);
  pages->addCard(lubricationPage(getCloseAction(), getModel()->getActionConfirmMaintenance()));
  pages->addCard(servicePage(*this));
  root->add(pages, false);
  return root;
}

}  // namespace UICMirel1
