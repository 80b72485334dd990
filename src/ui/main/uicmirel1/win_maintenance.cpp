#include "ui/main/uicmirel1/win_maintenance.h"

#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/panel.h"
#include "ui/main/uicmirel1/internal/win_looks.h"
#include "ui/util/uicutil/model_maintenance.h"

namespace UICMirel1 {

namespace {

using namespace looks;

UIF::CUIFColor yellow() { return rgb(255, 255, 0); }
UIF::CUIFColor white() { return rgb(255, 255, 255); }

UIF::CUIFPanel* panel(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h) {
  return new UIF::CUIFPanel(x, y, w, h, 0, 0);
}

// A flat panel, with a centred picture when named.
UIF::CUIFPanel* picturePanel(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
                             const char* name) {
  UIF::CUIFPanel* made = panel(x, y, w, h);
  UIF::CUIFVisualAspect* normal = made->getVisualAspect(0);
  shape(normal, 1);
  if (name != nullptr) background(normal, name, centred(false));
  return made;
}

UIF::CUIFActionButton* cancelButton(UIF::CUIFWidget* page, std::int16_t x, std::int16_t y,
                                    UIF::IUIFActionCB* close) {
  UIF::CUIFActionButton* made = addTo(page, new UIF::CUIFActionButton(x, y, 60, 50, 0, 0));
  for (const std::int32_t state : {0, 2}) {
    UIF::CUIFVisualAspect* aspect = made->getVisualAspect(state);
    shape(aspect, 1);
    background(aspect, "BUTTON_CANCEL", centred(false));
  }
  made->addAction(close);
  return made;
}

// The symbol and an empty card, in turn while the page is shown.
void blinker(UIF::CUIFWidget* page, std::int16_t x, std::int16_t y, std::uint16_t w, const char* symbol,
             std::int32_t ticks) {
  auto* deck = container(new UIF::CUIFCardDeck(x, y, w, 50, 0, 0));
  shape(deck->getVisualAspect(0), 1);
  deck->addCard(picturePanel(0, 0, w, 50, symbol));
  deck->addCard(picturePanel(0, 0, w, 50, nullptr));
  UIF::CUIFValueModel* model = deck->getValueModel();
  model->setMax(model->getMin() + 1.0f);
  deck->setAutoAdvance(ticks);
  page->add(deck, false);
}

UIF::CUIFPanel* page(std::int32_t value) {
  UIF::CUIFPanel* made = container(panel(0, 0, 480, 272));
  shape(made->getVisualAspect(0), 1, yellow());
  made->setValueInt(value);
  return made;
}

UIF::CUIFPanel* lubricationPage(UIF::IUIFActionCB* close, UIF::IUIFActionCB* confirm) {
  UIF::CUIFPanel* made = page(CUIWinMaintenance::kLubricationPage);
  cancelButton(made, 415, 214, close);

  UIF::CUIFPanel* picture = container(panel(0, 0, 480, 205));
  UIF::CUIFVisualAspect* normal = picture->getVisualAspect(0);
  shape(normal, 1, white());
  background(normal, "MAINTENANCE_LUBRICATION", centred(false));
  UIF::CUIFActionButton* ok = addTo(picture, new UIF::CUIFActionButton(303, 107, 105, 60, 0, 0));
  shape(ok->getVisualAspect(0), 4, yellow());
  shape(ok->getVisualAspect(2), 6, rgb(128, 255, 255));
  for (const std::int32_t state : {0, 2}) {
    UIF::CUIFVisualAspect* aspect = ok->getVisualAspect(state);
    background(aspect, "AS1-E", left(7, true));
    foreground(aspect, "OK", centred(false));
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

  UIF::CUIFPanel* dealer = container(panel(47, 57, 388, 154));
  shape(dealer->getVisualAspect(0), 1);
  std::int16_t y = 1;
  for (const SDealerRow& row : kDealerRows) {
    auto* made2 = new UIF::CUIFActionButton(0, y, 384, 36, window.getParameter(row.parameter), 0, 0);
    made2->setHelpPage(row.help);
    shape(made2->getVisualAspect(0), 4, rgb(192, 192, 192));
    shape(made2->getVisualAspect(2), 6, rgb(128, 255, 255));
    for (const std::int32_t state : {0, 2}) {
      UIF::CUIFVisualAspect* aspect = made2->getVisualAspect(state);
      background(aspect, row.icon, left(6, true));
      value(aspect, left(6, true), rgb(0, 0, 255), 3);
    }
    dealer->add(made2, false);
    y = static_cast<std::int16_t>(y + 38);
  }
  made->add(dealer, false);
  return made;
}

}  // namespace

UIF::CUIFWidget* CUIWinMaintenance::createWidgets() {
  UIF::CUIFPanel* root = container(panel(0, 0, 480, 272));
  shape(root->getVisualAspect(0), 1, white());

  auto* pages = container(new UIF::CUIFCardDeck(0, 0, 480, 272, getModel(), 0, 0));
  shape(pages->getVisualAspect(0), 1);
  pages->setSelectionMode(UIF::CUIFCardDeck::eByCardValue);
  pages->addCard(lubricationPage(getCloseAction(), getModel()->getActionConfirmMaintenance()));
  pages->addCard(servicePage(*this));
  root->add(pages, false);
  return root;
}

}  // namespace UICMirel1
