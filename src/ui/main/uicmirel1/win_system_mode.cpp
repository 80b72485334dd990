/*
 * Builds the whole widget tree of the system-mode overlay in one call and returns its root. A main
 * deck picks its card by sub mode, and one of those cards, the machine state, holds a second deck
 * whose three pages are picked by position. Look helpers dress the visual aspects, and the card
 * and page builders put the widgets together. Each page builder also notes its list, scroll arrows
 * and page buttons in an SPageControls, which createWidgets uses to connect them once all three
 * pages are in their deck.
 */
#include "ui/main/uicmirel1/win_system_mode.h"

#include <array>
#include <utility>

#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/panel.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/util/uicutil/observables_models.h"
#include "ui/util/uicutil/param_list_models.h"
#include "ui/util/uicutil/param_tracker.h"

namespace UICMirel1 {

namespace {

using namespace parts;
using UIF::CUIFColor;

constexpr std::uint16_t kScreenWidth = 480;
constexpr std::uint16_t kScreenHeight = 272;

// ---- looks ----

void plainLook(UIF::CUIFWidget* widget) { shape(widget->getVisualAspect(0), 1); }


void lockedLook(UIF::CUIFWidget* widget) {
  UIF::CUIFVisualAspect* normal = widget->getVisualAspect(0);
  shape(normal, 1, kBlack);
  background(normal, "LOCKED", centred());
}

void ecoLook(UIF::CUIFWidget* widget) {
  UIF::CUIFVisualAspect* normal = widget->getVisualAspect(0);
  shape(normal, 1);
  label(normal, "eco", centred(true), CUIFColor(255, 255, 255, 89), 4);
}

void lineLook(UIF::CUIFWidget* widget) { shape(widget->getVisualAspect(0), 2, CUIFColor(128, 128, 128)); }

void escLook(UIF::CUIFWidget* widget) {
  UIF::CUIFVisualAspect* normal = widget->getVisualAspect(0);
  shape(normal, 4, CUIFColor(164, 164, 164));
  background(normal, "ESC", centred());
  shape(widget->getVisualAspect(2), 6, kPressed);
}

// The scroll arrows' face; the page buttons are on the grey one.
const CUIFColor kArrowFace(255, 153, 187);

// Aspect 0 is the face at rest and aspect 2 the selected one. They are dressed separately, so the
// text is set on both.
void modeButtonLook(UIF::CUIFWidget* widget, const char* text) {
  UIF::CUIFVisualAspect* normal = widget->getVisualAspect(0);
  shape(normal, 4, kGrey);
  label(normal, text, centred(true), kBlack, 4);
  UIF::CUIFVisualAspect* selected = widget->getVisualAspect(2);
  shape(selected, 6, kPressed);
  label(selected, text, centred(true), kBlack, 3);
}

void captionLook(UIF::CUIFWidget* widget, const char* text) {
  UIF::CUIFVisualAspect* normal = widget->getVisualAspect(0);
  shape(normal, 1);
  label(normal, text, centred(true), kBlack, 3);
}

// A list row: the entry's text, after the place of the entry's picture.
void rowLook(UIF::CUIFWidget* widget, std::int32_t font) {
  struct SState {
    std::int32_t state;
    std::int32_t drawMode;
    CUIFColor fill;
    CUIFColor text;
  };
  // One row for each visual state: the state's number, its draw mode, then the fill and text
  // colours. A further state needs only a row here and a larger array size.
  const std::array<SState, 3> states{{{0, 4, kGrey, kBlack},
                                      {2, 6, CUIFColor(0, 255, 255), kBlue},
                                      {4, 4, CUIFColor(0, 255, 0), kBlack}}};
  for (const SState& s : states) {
    UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(s.state);
    shape(aspect, s.drawMode, s.fill);
    value(aspect, left(7, true), s.text, font);
    // The null name sets no picture, only the place where the entry's own picture goes.
    foreground(aspect, nullptr, left(4, true));
  }
}

// The parameter's item model writes its name into the label when it draws.
void paramRowLook(UIF::CUIFWidget* widget) {
  for (const std::int32_t state : {0, 2}) {
    UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(state);
    shape(aspect, 4, kGrey);
    // The text is a stand-by until the item model writes the parameter's name over it.
    label(aspect, "Param", left(3, false), kBlack, 3);
    value(aspect, right(3, false), kBlue, 3);
  }
}

void trackLook(UIF::CUIFWidget* widget) {
  UIF::CUIFVisualAspect* normal = widget->getVisualAspect(0);
  shape(normal, 2, kGrey);
  normal->frameColor() = CUIFColor(128, 128, 128);
}

void dotLook(UIF::CUIFWidget* widget) { shape(widget->getVisualAspect(0), 8, kBlue); }

// ---- parts of the tree ----

// The controls of one machine-state page, bound once the tree is whole.
struct SPageControls {
  // Plain pointers to widgets that belong to the tree. A page builder fills them, and they are
  // read once, at the end of createWidgets.
  UIF::CUIFList* list = nullptr;
  UIF::CUIFActionButton* scrollUp = nullptr;
  UIF::CUIFActionButton* scrollDown = nullptr;
  // The page buttons with the page each selects.
  std::array<std::pair<UIF::CUIFActionButton*, std::int32_t>, 2> pages{};
};

// Adds a previous or next button to the bar and records it with its target page. It sets no
// action, since the deck's value model is not at hand here; createWidgets adds the action later.
UIF::CUIFActionButton* pageButton(UIF::CUIFWidget* bar, std::int16_t x, bool next, std::int32_t page,
                                  SPageControls& controls) {
  UIF::CUIFActionButton* made = addTo(bar, button(x, 3, 60, 36));
  made->setStyleName("scroll");
  if (next) {
    arrowLooks(made, "NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED", kGrey);
  } else {
    arrowLooks(made, "PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED", kGrey);
  }
  made->setRepeat(UIF::CUIFClickable::eRepeatAuto);
  // Takes the first slot if it is still null, else the second, so a page can have at most two page
  // buttons. On the parameters page the previous button lands in slot 0 with page 0 and the next
  // button in slot 1 with page 2; on the observables page slot 1 stays null.
  auto& slot = controls.pages[controls.pages[0].first == nullptr ? 0 : 1];
  slot = {made, page};
  return made;
}

// Top 3 and height 36 are those of the bar's buttons, so the caption lines up with them.
void caption(UIF::CUIFWidget* bar, std::int16_t x, std::uint16_t w, const char* text) {
  captionLook(addTo(bar, panel(x, 3, w, 36)), text);
}

// The page's button bar up to its page controls: the delimiter, close, the
// scroll arrows and the two mode buttons.
UIF::CUIFPanel* bar(CUIWinSystemMode& window, SPageControls& controls) {
  // The bar fills the bottom of the screen: 230 + 42 = 272. It is returned without a parent, so
  // the page can still put its page buttons and caption in before adding it.
  UIF::CUIFPanel* made = container(panel(0, 230, 480, 42));
  made->setStyleName("_dialogbar");

  UIF::CUIFPanel* delimiter = addTo(made, panel(0, 0, 480, 1));
  delimiter->setStyleName("_delemiter");
  lineLook(delimiter);

  UIF::CUIFActionButton* close = addTo(made, button(415, 3, 60, 36));
  close->setStyleName("esc");
  escLook(close);
  close->addAction(window.getCloseAction());

  controls.scrollUp = addTo(made, button(307, 3, 38, 36));
  controls.scrollDown = addTo(made, button(350, 3, 38, 36));
  // The table copies the two button pointers, so both buttons must be made before it.
  const struct {
    UIF::CUIFActionButton* widget;
    const char* help;
    const char* enabled;
    const char* disabled;
  } arrows[] = {{controls.scrollUp, "w0326", "SCROLLUP", "SCROLL_UP_DISABLED"},
                {controls.scrollDown, "w0219", "SCROLLDOWN", "SCROLL_DOWN_DISABLED"}};
  for (const auto& arrow : arrows) {
    arrow.widget->setStyleName("scroll");
    arrow.widget->setHelpPage(arrow.help);
    arrowLooks(arrow.widget, arrow.enabled, arrow.disabled, kArrowFace);
    arrow.widget->setRepeat(UIF::CUIFClickable::eRepeatAuto);
  }

  // The run mode goes into the button's change action: 0 for SEW, 2 for SRC.
  const struct {
    std::int16_t x;
    const char* text;
    std::int32_t runMode;
  } modes[] = {{5, "SEW", 0}, {48, "SRC", 2}};
  for (const auto& mode : modes) {
    UIF::CUIFActionButton* made2 = addTo(made, button(mode.x, 3, 38, 36));
    modeButtonLook(made2, mode.text);
    made2->addAction(window.createChangeSystemModeAction(mode.runMode, 0));
  }
  return made;
}

// The list comes back without rows and without a parent; the page builder adds it to the page and
// then gives it its rows. The step is how many entries one scroll moves.
UIF::CUIFList* list(UIF::CUIFValueModel* model, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
                    std::int32_t step) {
  auto* made = new UIF::CUIFList(x, y, w, h, model, 0, 0);
  made->setStyleName("list");
  plainLook(made);
  made->setScrollStep(step);
  return made;
}

UIF::CUIFPanel* observablesPage(CUIWinSystemMode& window, SPageControls& controls) {
  UIF::CUIFPanel* page = container(panel(0, 0, kScreenWidth, kScreenHeight));
  controls.list = addTo(page, list(window.createObservablesModel(), 5, 2, 470, 227, CUIWinSystemMode::kObservablesStep));
  // Six rows, as many as kObservablesStep, so one scroll replaces the whole visible set. The last
  // row ends at 181 + 36 = 217, inside the list's height of 227. Change the rows and the step
  // together.
  for (const std::int16_t y : {0, 36, 73, 109, 145, 181}) {
    UIF::CUIFActionButton* row = button(0, y, 470, 36);
    rowLook(row, 4);
    controls.list->addItem(row);
  }
  UIF::CUIFPanel* buttons = bar(window, controls);
  // The first page has a next button only; there is nothing before it.
  pageButton(buttons, 221, true, CUIWinSystemMode::ePageParameters, controls);
  page->add(buttons, false);
  return page;
}

UIF::CUIFPanel* parametersPage(CUIWinSystemMode& window, SPageControls& controls) {
  UIF::CUIFPanel* page = container(panel(0, 0, kScreenWidth, kScreenHeight));
  UIF::CUIFPanel* buttons = bar(window, controls);
  caption(buttons, 91, 61, "Params");
  pageButton(buttons, 156, false, CUIWinSystemMode::ePageObservables, controls);
  pageButton(buttons, 221, true, CUIWinSystemMode::ePageTracks, controls);
  page->add(buttons, false);
  // This model is made anew for each tree, while the lists of the other two pages take theirs from
  // the window.
  controls.list = addTo(page, list(new UICUtil::CUIModelParams, 5, 2, 470, 227, CUIWinSystemMode::kParametersStep));
  // Twelve rows of 18, matching kParametersStep; the last one ends at 199 + 18 = 217. Some tops
  // are 19 apart instead of 18, which spreads the rows over the same height as the observables'
  // rows.
  for (const std::int16_t y : {0, 18, 36, 54, 73, 91, 109, 127, 145, 163, 181, 199}) {
    UIF::CUIFActionButton* row = button(0, y, 470, 18);
    paramRowLook(row);
    controls.list->addItem(row);
  }
  return page;
}

UIF::CUIFPanel* tracksPage(CUIWinSystemMode& window, SPageControls& controls) {
  UIF::CUIFPanel* page = container(panel(0, 0, kScreenWidth, kScreenHeight));
  // One tracker serves both the list of tracks and the drawing panel above it, so the two work on
  // the same data.
  UICUtil::CUIParamTracker* tracker = window.getParamTrackerModel();
  controls.list = addTo(page, list(tracker, 5, 170, 471, 59, CUIWinSystemMode::kTracksStep));
  // The rows are added column by column: (0,0), (0,19), (0,39), then (157,0) and so on. Entries
  // therefore run down a column before they go to the next. Three by three makes nine, the value
  // of kTracksStep.
  for (const std::int16_t x : {0, 157, 313}) {
    for (const std::int16_t y : {0, 19, 39}) {
      UIF::CUIFActionButton* row = button(x, y, 156, 19);
      rowLook(row, 3);
      controls.list->addItem(row);
    }
  }
  UIF::CUIFPanel* buttons = bar(window, controls);
  pageButton(buttons, 156, false, CUIWinSystemMode::ePageParameters, controls);
  caption(buttons, 88, 67, "TR_XX_PARAMS Tracks");
  page->add(buttons, false);
  // The drawing panel covers 4 to 168, the list 170 to 228, and the bar starts at 230, so none of
  // them overlap.
  trackLook(addTo(page, panel(5, 4, 470, 165, tracker)));
  return page;
}

UIF::CUIFPanel* lockedCard() {
  UIF::CUIFPanel* locked = container(panel(0, 0, kScreenWidth, kScreenHeight));
  lockedLook(locked);
  // The main deck selects by card value, so this number is the sub mode that brings up the card.
  locked->setValueInt(156);
  // Only the first card gets the text. The second is left empty, and changing between the two
  // makes the "eco" blink.
  UIF::CUIFCardDeck* blink = addTo(locked, container(animation(338, 244, 50, 27, CUIWinSystemMode::kEcoBlinkTicks)));
  ecoLook(card(blink, 0));
  (void)card(blink, 1);
  return locked;
}

UIF::CUIFPanel* regulatorUpdateCard() {
  UIF::CUIFPanel* update = container(panel(0, 0, kScreenWidth, kScreenHeight));
  // The sub mode that selects this card in the main deck.
  update->setValueInt(104);
  (void)addTo(update, picturePanel(259, 84, 64, 77, "KLV_UPDA"));
  UIF::CUIFCardDeck* transfer = container(animation(206, 126, 60, 14, CUIWinSystemMode::kDotTicks));
  // The same id on both cards: the deck moves the dot from one end to the
  // other. Each end is whole before it is a card.
  for (const std::int16_t x : {0, 47}) {
    // The dot is 13 wide and starts at 0 on one card and at 47 on the other. As 47 + 13 = 60, it
    // travels the full width of the deck.
    UIF::CUIFPanel* end = container(panel(0, 0, 60, 14));
    dotLook(addTo(end, panel(x, 0, 13, 12, 1)));
    transfer->addCard(end);
  }
  // The deck joins the card only after both of its ends are in.
  update->add(transfer, false);
  (void)addTo(update, picturePanel(165, 114, 38, 36, "HOURGLASS_SMALL"));
  return update;
}

// The three thread-cutting sub modes share one picture and differ only in the card value, so each
// still needs a card of its own.
UIF::CUIFPanel* animationCard(std::int32_t subMode) {
  UIF::CUIFPanel* made = picturePanel(0, 0, kScreenWidth, kScreenHeight, "ANIMATION_100");
  made->setValueInt(subMode);
  return made;
}

}  // namespace

// Works from the inside out: a deck gets its cards before it is added to its parent, and the
// scroll and page buttons are connected last.
UIF::CUIFWidget* CUIWinSystemMode::createWidgets() {
  UIF::CUIFPanel* root =
      container(picturePanel(0, 0, kScreenWidth, kScreenHeight, "SWGBACKGROUND", centred(), ETransparency::eAsFound));
  root->setStyleName("_background");

  // The sub-mode model drives the main deck directly, so a change of its value changes the card
  // with no further code here.
  UIF::CUIFValueModel* subModes = getSubModeModel();
  auto* main = container(new UIF::CUIFCardDeck(0, 0, kScreenWidth, kScreenHeight, subModes, 0, 0));
  main->setStyleName("default");
  plainLook(main);
  main->setSelectionMode(UIF::CUIFCardDeck::eByCardValue);
  // The deck's usual range of six cards; the model does not hold its value
  // to it, so the cards' sub modes (104 to 161) still select them.
  subModes->setMax(subModes->getMin() + 5.0f);

  for (const std::int32_t subMode : {144, 149, 150}) main->addCard(animationCard(subMode));
  main->addCard(lockedCard());

  // Indexed by EPage. The pages must be added to their deck in the same order, because a page
  // button selects its target by position.
  std::array<SPageControls, 3> controls{};
  UIF::CUIFPanel* machineState = container(panel(0, 0, kScreenWidth, kScreenHeight));
  // The machine-state pages are the card for the case that no sub mode is set.
  machineState->setValueInt(kNoSubMode);
  auto* pages = container(new UIF::CUIFCardDeck(0, 0, kScreenWidth, kScreenHeight, 0, 0));
  plainLook(pages);
  pages->addCard(observablesPage(*this, controls[ePageObservables]));
  pages->addCard(parametersPage(*this, controls[ePageParameters]));
  pages->addCard(tracksPage(*this, controls[ePageTracks]));
  // The count is read after the three pages are added; read earlier, it would be too low.
  offerCards(pages, static_cast<std::int32_t>(pages->getCardCount()));
  machineState->add(pages, false);
  main->addCard(machineState);

  main->addCard(regulatorUpdateCard());
  root->add(main, false);

  // The controls act on widgets of other branches: bound once every branch
  // is in place. The framework's up control shows later entries; the up
  // arrow here shows earlier ones.
  UIF::CUIFValueModel* page = pages->getValueModel();
  // The pointers in controls are used only here; the array ends with this call while the widgets
  // live on in the tree.
  for (const SPageControls& c : controls) {
    c.list->setScrollDownButton(c.scrollUp);
    c.list->setScrollUpButton(c.scrollDown);
    for (const auto& [widget, target] : c.pages) {
      // The target is counted from the model's minimum, so the tracks page, 2, is selected with
      // minimum + 2. The null check skips the unused second slot of the observables and tracks
      // pages.
      if (widget != nullptr) widget->addAction(new UIF::CUIFActionSelectValue(page, page->getMin() + static_cast<float>(target)));
    }
  }
  return root;
}

}  // namespace UICMirel1
