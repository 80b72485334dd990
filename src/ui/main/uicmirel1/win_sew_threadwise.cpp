/*
 * Builds a modal assistant of three pages in one deck that follows the model's state: choose a
 * fabric, choose a technique, see the recommendations. The third page holds a second deck with a
 * model of its own, whose first card is the result and whose other six are help texts, one for
 * each recommendation button. While the cards are built, buttons that switch cards are only
 * collected in a list, and they get their actions at the end, when both decks are complete. OK
 * applies the settings and closes; cancel on the three main pages just closes.
 */
#include "ui/main/uicmirel1/win_sew_threadwise.h"

#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/value_model.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/sewing/uicsew/sew_threadwise.h"
#include "ui/util/uicutil/param_to_bitmap_model.h"

namespace UICMirel1 {

namespace {

using namespace parts;
using UIF::CUIFActionButton;
using UIF::CUIFCardDeck;
using UIF::CUIFColor;
using UIF::CUIFPanel;
using UIF::CUIFVisualAspect;
using UIF::CUIFWidget;

constexpr std::int16_t kWidth = 480;
constexpr std::int16_t kHeight = 272;

// Placements of the texts; a text shrinks to fit unless told otherwise.
UIF::CUIFAlignment textCentred() { return centred(true); }
// The offset of 0 puts the text at the left edge; the true lets it shrink to fit.
UIF::CUIFAlignment textLeft() { return left(0, true); }
UIF::CUIFAlignment textTopRight(std::int32_t dx = 0, std::int32_t dy = 0) {
  return placed(kRight, kTop, dx, dy, true);
}

// --- the looks, one per kind of widget --------------------------------------

void lookPlain(CUIFWidget* w) { shape(w->getVisualAspect(0), 1); }
void lookFrame(CUIFWidget* w) { shape(w->getVisualAspect(0), 2); }

void lookPicture(CUIFWidget* w, const char* name) {
  CUIFVisualAspect* normal = w->getVisualAspect(0);
  shape(normal, 1);
  background(normal, name, centred());
}

// An entry keeps its text in the same place in both states; the shape mode and the fill tell the
// chosen one (state 2) from the rest.
void lookEntry(CUIFWidget* w) {
  CUIFVisualAspect* normal = w->getVisualAspect(0);
  shape(normal, 4, CUIFColor(255, 255, 255, 127));
  value(normal, textCentred(), kBlack, 3);
  CUIFVisualAspect* chosen = w->getVisualAspect(2);
  shape(chosen, 6, CUIFColor(255, 255, 0, 127));
  value(chosen, textCentred(), kBlack, 3);
}

// The texts stand on the window's background picture, which is light in the
// data set: they are black.
//
// The recommended text; selected, the needle shows in place of the text.
void lookResultText(CUIFWidget* w) {
  CUIFVisualAspect* normal = w->getVisualAspect(0);
  shape(normal, 1);
  value(normal, textLeft(), kBlack, 4);
  // State 2 is given no value look, which is why the text gives way to the needle picture there.
  CUIFVisualAspect* selected = w->getVisualAspect(2);
  shape(selected, 1);
  foreground(selected, "NEEDLEUP_SMALL", centred());
}

// The foot's own picture from the model; without one (pressed) the general
// picture with the foot's text at the top right.
void lookFootPicture(CUIFWidget* w) {
  CUIFVisualAspect* normal = w->getVisualAspect(0);
  shape(normal, 1);
  // No picture name is fixed here: the name comes from the panel's bitmap model, so this look
  // needs a panel made with such a model.
  foreground(normal, nullptr, centred());
  CUIFVisualAspect* pressed = w->getVisualAspect(4);
  shape(pressed, 1);
  value(pressed, textTopRight(), kBlack, 3);
  background(pressed, "PRESSERFOOT", centred());
}

void lookChosen(CUIFWidget* w) {
  CUIFVisualAspect* normal = w->getVisualAspect(0);
  shape(normal, 1);
  value(normal, textCentred(), kBlack, 3);
  CUIFVisualAspect* selected = w->getVisualAspect(2);
  shape(selected, 6, kPressed);
  value(selected, textCentred(), kBlack, 3);
}

// Both states look alike, so selecting such a button changes nothing in its face. The picture must
// not be null; the caller sends the entry without one to the pressure look.
void lookRecommendation(CUIFWidget* w, const char* picture) {
  for (const std::int32_t state : {0, 2}) {
    CUIFVisualAspect* aspect = w->getVisualAspect(state);
    shape(aspect, 1);
    background(aspect, "BUTTONNORMAL", centred());
    foreground(aspect, picture, centred());
  }
}

// Unlike the other recommendations this button shows a number, the parameter's value at the top
// right, above the foot symbol at the bottom left, and its face changes when selected.
void lookPressure(CUIFWidget* w) {
  for (const auto& [state, face] : {std::pair{0, "BUTTONNORMAL"}, std::pair{2, "BUTTONSEL"}}) {
    CUIFVisualAspect* aspect = w->getVisualAspect(state);
    shape(aspect, 1);
    value(aspect, textTopRight(4, 1), kBlack, 3);
    background(aspect, face, centred());
    foreground(aspect, "PRESSERFOOTPRESSURE", placed(kLeft, kBottom, 4, 4));
  }
}

// Down is shown; up (selected) shows nothing.
void lookFeedDog(CUIFWidget* w) {
  lookPicture(w, "FEEDDOGDOWN");
  shape(w->getVisualAspect(2), 1);
}

void lookStitchNumber(CUIFWidget* w) {
  CUIFVisualAspect* normal = w->getVisualAspect(0);
  shape(normal, 1);
  value(normal, textLeft(), kBlack, 4);
}

// --- the widgets ------------------------------------------------------------

CUIFPanel* page() { return container(panel(0, 0, kWidth, kHeight)); }

// A button with its help page, added to the parent.
CUIFActionButton* helpButton(CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
                             const char* help, UIF::CUIFPresentationModel* model = nullptr) {
  CUIFActionButton* made = addTo(parent, button(x, y, w, h, model));
  made->setHelpPage(help);
  return made;
}

// A panel added to the parent.
CUIFPanel* addPanel(CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
                    UIF::CUIFPresentationModel* model = nullptr) {
  return addTo(parent, panel(x, y, w, h, model));
}

void cancelButton(CUIFWidget* parent, UIF::IUIFActionCB* action) {
  CUIFActionButton* made = helpButton(parent, 424, 215, 50, 50, "w0266");
  faceLooks(made, "BUTTON_CANCEL");
  made->addAction(action);
}

void sign(CUIFWidget* parent) { (void)addTo(parent, picturePanel(424, 157, 50, 50, "THREADWISE")); }

// The button comes without a target: the technique page queues a card choice for it, and the
// result card adds an action directly. A caller that does neither gets a button that does nothing.
CUIFActionButton* backButton(CUIFWidget* parent) {
  CUIFActionButton* made = helpButton(parent, 10, 215, 50, 50, "w4939");
  arrowLooks(made, "PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED");
  made->setRepeat(1);
  return made;
}

// A card-selecting button's target, read from its deck's model once the
// whole tree stands.
struct SCardChoice {
  // The pointers are borrowed from the widget tree and are used only until the end of
  // createWidgets. The offset counts from the minimum of the deck's model, so 0 means its first
  // card.
  CUIFActionButton* button;
  CUIFCardDeck* deck;
  float offset;
};

// The fabric rows: four to a line, three lines.
constexpr std::int16_t kFabricRows[12][2] = {{0, 0},   {104, 0},   {208, 0},   {312, 0},  {0, 89},   {104, 89},
                                             {208, 89}, {312, 89}, {0, 178}, {104, 178}, {208, 178}, {312, 178}};
// Five cells in the first line and four in the second, 75 wide at a pitch of about 79: the last
// column ends at 315 + 75 = 390, inside the list's width of 400.
constexpr std::int16_t kTechniqueRows[9][2] = {{0, 0},  {79, 0},  {158, 0},  {237, 0}, {315, 0},
                                               {0, 80}, {79, 80}, {158, 80}, {237, 80}};

CUIFPanel* fabricPage(UICSew::CUICSewThreadwise* model, UIF::IUIFActionCB* close) {
  CUIFPanel* made = page();
  auto* list = container(new UIF::CUIFList(5, 5, 417, 260, model->getFabricsModel(), 0, 0));
  list->setHelpPage("w4724");
  lookFrame(list);
  // Equal to the number of rows made below, so one scroll step moves on by a full screen of
  // fabrics. Change it together with the row table.
  list->setScrollStep(12);
  for (const auto& at : kFabricRows) {
    auto* row = new CUIFActionButton(at[0], at[1], 100, 85, 0, 0);
    lookEntry(row);
    list->addItem(row);
  }
  made->add(list, false);
  cancelButton(made, close);
  sign(made);
  return made;
}

// Shows the techniques as a list of nine cells. The list goes into the page only after its rows
// have been added, and the back button is queued for the page deck's first card, the fabrics.
CUIFPanel* techniquePage(UICSew::CUICSewThreadwise* model, UIF::IUIFActionCB* close, CUIFCardDeck* pages,
                         std::vector<SCardChoice>& choices) {
  CUIFPanel* made = page();
  cancelButton(made, close);
  sign(made);
  auto* list = container(new UIF::CUIFList(10, 17, 400, 170, model->getTechnicsModel(), 0, 0));
  lookFrame(list);
  // One step is the nine rows of the table, a full screen of techniques.
  list->setScrollStep(9);
  for (const auto& at : kTechniqueRows) {
    auto* row = new CUIFActionButton(at[0], at[1], 75, 75, 0, 0);
    lookEntry(row);
    list->addItem(row);
  }
  made->add(list, false);
  choices.push_back({backButton(made), pages, 0.0f});
  return made;
}

// One recommendation button: its place, help page, picture and parameter. The position in the
// table also decides which help card the button opens, so the order must match that of the help
// parameters.
struct SRecommendation {
  std::int16_t x;
  std::int16_t y;
  const char* help;
  const char* picture;  // null: the pressure's own look
  std::int32_t parameter;  // -1: the button shows no parameter
};

// The six buttons in the order of their help cards.
constexpr SRecommendation kRecommendations[] = {
    {124, 8, "w4851", "STANDARDNEEDLE", -1},
    {124, 66, "w4852", "EBY_BOBBIN", -1},
    {124, 124, "w4853", "PRESSERFOOT", -1},
    {315, 8, "w4854", nullptr, PARI::TW_RECOMMENDED_PRESSER_FOOT_PRESSURE},
    {315, 66, "w4850", "BEILAUFGARN", PARI::TW_REINFORCEMENT_YARN},
    {315, 124, "w4855", "EINLAGE", PARI::TW_FLEECE},
};

// The help parameters of cards 2 to 7.
constexpr std::int32_t kHelpParameters[] = {
    PARI::TW_RECOMMENDED_NEEDLE_HELP,       PARI::TW_THREAD_HELP,
    PARI::TW_RECOMMENDED_PRESSER_FOOT_HELP, PARI::TW_RECOMMENDED_PRESSER_FOOT_PRESSURE_HELP,
    PARI::TW_REINFORCEMENT_YARN_HELP,       PARI::TW_FLEECE_HELP,
};

// Lays out the recommendations beside the choices that led to them. It is the first card of the
// results deck, and its six buttons are queued in the choices list to open the help cards that are
// added after it.
CUIFPanel* resultCard(UICSew::CUICSewThreadwise* model, CUICSewWinThreadwise& window, CUIFCardDeck* results,
                      std::vector<SCardChoice>& choices) {
  CUIFPanel* made = page();
  lookResultText(addPanel(made, 180, 8, 126, 50, model->getParameterModel(PARI::TW_RECOMMENDED_NEEDLE)));
  // Turns the recommended foot's parameter into a picture name that starts with the window's
  // prefix; the panel's pressed look covers a foot without a picture of its own.
  lookFootPicture(addPanel(made, 180, 122, 55, 55,
                        new UICUtil::CUIBitmapStreamFactory::CModelParamToBitmap(
                            model->getParameterModel(PARI::TW_RECOMMENDED_PRESSERFOOT),
                            CUICSewWinThreadwise::kPresserFootPrefix, nullptr)));

  CUIFActionButton* ok = helpButton(made, 358, 215, 50, 50, "w0315");
  faceLooks(ok, "BUTTON_OK");
  // The settings are asked for before the window goes.
  ok->addAction(model->createApplySettingsAction());
  // Actions run in the order they are added, so this must stay behind the apply action.
  ok->addAction(window.getCloseAction());
  cancelButton(made, window.getCloseAction());
  // Back to the techniques whatever the page deck's range.
  backButton(made)->addAction(new UIF::CUIFActionSelectValue(model->getStateModel(), 1.0f));

  // These two panels read the selection from the very models behind the fabric and technique
  // lists, so they show the choices made on the first two pages with nothing copied between pages.
  lookChosen(addPanel(made, 8, 8, 100, 85, new UIF::CUIFValueModel::CUIFSelectedModel(model->getFabricsModel())));
  lookChosen(addPanel(made, 8, 95, 64, 64, new UIF::CUIFValueModel::CUIFSelectedModel(model->getTechnicsModel())));

  // Card 0 is the result itself, so the help cards start at 1: the needle button opens card 1, the
  // thread 2, the foot 3, the pressure 4, the yarn 5 and the fleece 6.
  float card = 1.0f;
  for (const SRecommendation& r : kRecommendations) {
    // The entry is recognised by its address in the table, which works only because the loop
    // variable is a reference; with a copy the test would never be true and the thread's text
    // would be missing.
    const bool thread = &r == &kRecommendations[1];
    // A parameter of -1 gives a null model, so the first three buttons show no value; their
    // recommendations appear in the panels beside them.
    CUIFActionButton* made2 =
        helpButton(made, r.x, r.y, 50, 50, r.help, r.parameter >= 0 ? model->getParameterModel(r.parameter) : nullptr);
    if (r.picture != nullptr) {
      lookRecommendation(made2, r.picture);
    } else {
      lookPressure(made2);
    }
    // Only noted here, because the results deck is still being filled while this card is built.
    choices.push_back({made2, results, card});
    card += 1.0f;
    // The thread's text follows its button.
    if (thread) {
      lookResultText(addPanel(made, 180, 66, 126, 50, model->getParameterModel(PARI::TW_THREAD)));
    }
  }

  // The parameter tells that the feed dog is up, so a set value selects the state without a
  // picture and a cleared one shows the "down" picture.
  lookFeedDog(addPanel(made, 182, 166, 50, 27, model->getParameterModel(PARI::VYX_FEED_DOG_IS_UP)));
  // Two panels share the combination number's model: this one shows the stitch's picture and the
  // next one the number as text.
  CUIFPanel* stitch = addPanel(made, 8, 161, 50, 50, model->getParameterModel(PARI::SEW_COMBINATION_NUMBER));
  stitch->setHelpPage("w4936");
  lookPicture(stitch, "STITCHCATEGORY_PRACTICAL");
  CUIFPanel* number = addPanel(made, 57, 162, 53, 50, model->getParameterModel(PARI::SEW_COMBINATION_NUMBER));
  number->setHelpPage("w4936");
  lookStitchNumber(number);
  sign(made);
  (void)addPanel(made, 178, 125, 58, 57);
  return made;
}

// A help card: the page named by the help parameter, scrolled by both knobs
// while it is shown.
CUIFPanel* helpCard(UICSew::CUICSewThreadwise* model, std::int32_t helpParameter, UICI::IMIEMapAction* knobs,
                    CUIFCardDeck* results, std::vector<SCardChoice>& choices) {
  // The text area is 420 wide, which leaves the strip at the right free for the back button and
  // the knob picture at 424.
  CUIFPanel* made = page();
  CUIFPanel* area = container(panel(0, 0, 420, kHeight));
  auto* text = new UIF::CUIFHTMLPanel(0, 0, 420, kHeight, model->getParameterModel(helpParameter), 0, 0);
  lookPlain(text);
  // Without an encoder map the card is still built and shown; it just has no scrolling by the
  // knobs.
  if (knobs != nullptr) {
    for (const std::int32_t knob : {1, 2}) {
      text->addShowAction(
          knobs->createPushValueAction(knob, text->getScrollModel(), CUICSewWinThreadwise::kHelpScrollAngle, 0.0f));
    }
    // Each push made at showing is matched by a pop for the same knob at hiding, which gives the
    // knob back its earlier function. A push without its pop would leave the knob tied to this
    // text after the card has gone.
    for (const std::int32_t knob : {1, 2}) text->addHideAction(knobs->createPopAction(knob));
  }
  area->add(text, false);
  made->add(area, false);
  CUIFActionButton* back = helpButton(made, 424, 215, 50, 50, "w0266");
  faceLooks(back, "BUTTON_CANCEL");
  // Offset 0 is the result card, so leaving a help text returns to the recommendations and does
  // not close the window.
  choices.push_back({back, results, 0.0f});
  (void)addTo(made, picturePanel(424, 6, 50, 62, "SW_KNOB_SL_KNOB"));
  return made;
}

}  // namespace

// The window is a local object and is destroyed when this returns, so show must not return before
// the dialog has ended.
void CUICSewWinThreadwise::CFactory::create(UICSew::CUICSewThreadwise* model) {
  // The run is modal: the window lives exactly as long as its dialog.
  CUICSewWinThreadwise window(model);
  window.show();
}

// Builds from the inside out: cards first, then their decks, then the root, and last the actions
// of the queued buttons. The list of choices lives only in this call, so every button must have
// its action before the return.
UIF::CUIFWidget* CUICSewWinThreadwise::createWidgets() {
  UICSew::CUICSewThreadwise* model = getThreadwise();
  std::vector<SCardChoice> choices;

  CUIFPanel* root = container(picturePanel(0, 0, kWidth, kHeight, "SWGBACKGROUND"));
  root->setStyleName("_background");

  // The model's state picks the page: 0 the fabrics, 1 the techniques, 2 the result. The back
  // button of the result card relies on this order when it sets the state to 1, so a page added in
  // front would shift its target.
  auto* pages = container(new CUIFCardDeck(0, 0, kWidth, kHeight, model->getStateModel(), 0, 0));
  lookPlain(pages);
  offerCards(pages, 3);
  pages->addCard(fabricPage(model, getCloseAction()));
  pages->addCard(techniquePage(model, getCloseAction(), pages, choices));

  CUIFPanel* result = page();
  // Given no shared model, this deck keeps its own, so opening a help card leaves the state model,
  // and with it the page, unchanged.
  auto* results = container(new CUIFCardDeck(0, 0, kWidth, kHeight, 0, 0));
  lookPlain(results);
  // One result card and six help cards; keep the number in step with the help parameter table.
  offerCards(results, 7);
  results->addCard(resultCard(model, *this, results, choices));
  UICI::IMIEMapAction* knobs = getEncoderMapModel();
  // The table's order fixes the card numbers: its third entry, the presser foot's help, becomes
  // card 3, the one the third recommendation button asks for.
  for (const std::int32_t help : kHelpParameters) results->addCard(helpCard(model, help, knobs, results, choices));
  result->add(results, false);
  pages->addCard(result);
  root->add(pages, false);

  // The target is the model's minimum plus the offset: with a minimum of 0, the foot's button with
  // offset 3 selects the value 3. Reading the minimum here, after both decks have all their cards,
  // avoids taking it from a half-built deck.
  for (const SCardChoice& c : choices) {
    c.button->addAction(new UIF::CUIFActionSelectValue(c.deck->getValueModel(), c.deck->getValueModel()->getMin() + c.offset));
  }
  return root;
}

}  // namespace UICMirel1
