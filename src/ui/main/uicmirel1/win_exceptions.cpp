/*
 * Builds the exceptions window as a deck of two cards, a list of faults and a trace log, and moves
 * between them by writing a card index to the deck's value model. createWidgets makes the root and
 * the deck and has each page function fill its card. The buttons carry actions and the lists read
 * from the models, so the class needs no widget pointers of its own after building.
 */
#include "ui/main/uicmirel1/win_exceptions.h"

#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/list.h"
#include "ui/main/uicmirel1/internal/log_list.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/util/uicutil/model_exceptions.h"
#include "ui/util/uicutil/trace_log.h"

namespace UICMirel1 {
namespace {

using namespace parts;
using UIF::CUIFActionButton;
using UIF::CUIFColor;
using UIF::CUIFWidget;


// A list on the model with its rows, scrolling a page at a time.
UIF::CUIFList* list(CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
                    UIF::CUIFValueModel* model, std::int32_t step) {
  auto* made = new UIF::CUIFList(x, y, w, h, model, 0, 0);
  shape(made->getVisualAspect(0), 1);
  // The callers pass the number of rows they show, which is what makes one scroll step a page.
  made->setScrollStep(step);
  parent->add(made, false);
  return made;
}

// The button that moves the list back (up) or forward (down) while held;
// the up arrow's pressed picture may sit at the top.
CUIFActionButton* scrollButton(CUIFWidget* parent, UIF::CUIFList* list, std::int16_t x, std::int16_t y,
                               std::uint16_t h, bool up, const UIF::CUIFAlignment& pressedArrow = centred()) {
  // The button belongs to the page and not to the list, so it must also be registered with the
  // list below; otherwise it would be drawn but move nothing.
  CUIFActionButton* made = addTo(parent, button(x, y, 60, h));
  made->setHelpPage(up ? "w0326" : "w0219");
  made->setRepeat(UIF::CUIFClickable::eRepeatAuto);
  arrowLooks(made, up ? "SCROLLUP" : "SCROLLDOWN", up ? "SCROLL_UP_DISABLED" : "SCROLL_DOWN_DISABLED", kGrey,
             pressedArrow);
  // The list's own "up" control shows later entries: the arrow up is its
  // control back.
  if (up) {
    list->setScrollDownButton(made);
  } else {
    list->setScrollUpButton(made);
  }
  return made;
}

// Sets the deck's card index when clicked or shown.
UIF::IUIFActionCB* selectCard(UIF::CUIFCardDeck* deck, float index) {
  // Makes a new action at every call, so each button or show event has its own. The index is fixed
  // at that moment: 0 is the fault page, 1 the log page.
  return new UIF::CUIFActionSelectValue(deck->getValueModel(), index);
}

void faultPage(UIF::CUIFCardDeck* deck, UICUtil::CUIModelExceptions* model) {
  UIF::CUIFPanel* page = container(card(deck, 0));
  UIF::CUIFList* faults = list(page, 5, 76, 471, 133, &model->getListModel(), CUIWinExceptions::kFaultRows);
  // Two rows 60 high at 4 and 69 leave a gap of 5 and end at 129, within the list's height of 133.
  // Changing the number of rows means fitting these positions and kFaultRows together.
  for (const std::int16_t y : {4, 69}) {
    CUIFActionButton* row = button(0, y, 471, 60);
    // Both states get the same shape and red text; only state 0 has its frame colour set below.
    for (const std::int32_t state : {0, 2}) {
      UIF::CUIFVisualAspect* aspect = row->getVisualAspect(state);
      shape(aspect, 7, kGrey);
      value(aspect, centred(), CUIFColor(255, 0, 0), 4);
    }
    row->getVisualAspect(0)->frameColor() = CUIFColor(98, 98, 98);
    faults->addItem(row);
  }
  CUIFActionButton* ok = addTo(page, button(416, 214, 60, 50));
  faceLooks(ok, "BUTTON_OK");
  ok->addAction(model->getActionConfirmOK());
  (void)scrollButton(page, faults, 114, 214, 50, true);
  (void)scrollButton(page, faults, 188, 214, 50, false);
  CUIFActionButton* log = addTo(page, button(278, 214, 84, 50));
  shape(log->getVisualAspect(0), 4, kGrey);
  label(log->getVisualAspect(0), CUIWinExceptions::kLogLabel, centred(), kBlack, 4);
  shape(log->getVisualAspect(2), 6, kPressed);
  label(log->getVisualAspect(2), CUIWinExceptions::kLogLabel, centred(), kBlack, 3);
  // The minimum is read now, while the page is built, and not at the click, so the deck's range
  // must already be set.
  log->addAction(selectCard(deck, deck->getValueModel()->getMin() + 1.0f));
  UIF::CUIFPanel* fatal = addTo(page, picturePanel(8, 4, 465, 70, "VYX_FATAL_ERROR"));
  shape(fatal->getVisualAspect(0), 1, kWhite);
}

void logPage(UIF::CUIFCardDeck* deck, UICUtil::CUITraceLog* traceLog) {
  UIF::CUIFPanel* page = container(card(deck, 1));
  shape(page->getVisualAspect(0), 1, kYellow);
  // Runs when the page is shown, so leaving the log and opening it again takes a new snapshot.
  page->addShowAction(traceLog->getActionDoSnapshot());
  CUIFActionButton* back = addTo(page, button(410, 228, 60, 41));
  // Pairs a button state with the shape mode it is drawn in: state 0 with 4 and state 2 with 6.
  // Colour and picture are the same in both.
  for (const auto& [state, mode] : {std::pair{0, 4}, std::pair{2, 6}}) {
    UIF::CUIFVisualAspect* aspect = back->getVisualAspect(state);
    shape(aspect, mode, CUIFColor(164, 164, 164));
    background(aspect, "ESC", centred());
  }
  back->addAction(selectCard(deck, deck->getValueModel()->getMin()));
  // The list has to exist before the two scroll buttons, which register themselves with it.
  UIF::CUIFList* lines = logList(page, 5, 3, CUIWinExceptions::kLogRows, traceLog);
  (void)scrollButton(page, lines, 114, 228, 41, true, placed(kCentre, kTop, 0, 6));
  (void)scrollButton(page, lines, 188, 228, 41, false);
}

}  // namespace

CUIWinExceptions::CUIWinExceptions(UICUtil::CUIModelExceptions* model) : IUIWinExceptions(model) {}

UIF::CUIFWidget* CUIWinExceptions::createWidgets() {
  UIF::CUIFPanel* root = container(panel(0, 0, 480, 272));
  shape(root->getVisualAspect(0), 1, kYellow);
  auto* deck = new UIF::CUIFCardDeck(0, 0, 480, 272, 0, 0);
  shape(deck->getVisualAspect(0), 1);
  // Comes before faultPage and logPage, which fetch cards 0 and 1 and read the minimum of the
  // deck's value model.
  offerCards(deck, 2);
  // Every showing starts on the fault page.
  deck->addShowAction(selectCard(deck, 0.0f));
  root->add(deck, false);
  faultPage(deck, getModelExceptions());
  logPage(deck, getTraceLog());
  return root;
}

}  // namespace UICMirel1
