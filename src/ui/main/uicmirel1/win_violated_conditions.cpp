/*
 * Builds the violated-conditions screen from one model: a deck of condition pictures, a deck of
 * hoop pictures, a blinking mark and the answer buttons. Both picture decks sit in the single row
 * of a list on the model's list face and pick their card by item id, while the button deck picks
 * by position from the confirmation model. The condition cards are made in the order of
 * kCardItems: a switch sends the ones with a layout of their own to a builder, and the others take
 * their picture from a table.
 */
#include "ui/main/uicmirel1/win_violated_conditions.h"

#include <string_view>

#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/list.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/util/uicutil/model_violated_conditions.h"

namespace UICMirel1 {
namespace {

using namespace parts;
using UIF::CUIFCardDeck;
using UIF::CUIFColor;
using UIF::CUIFPanel;
using UIF::CUIFWidget;

// Given to a picture on both cards of an animation, so that the deck moves it from its first place
// to its second instead of swapping two pictures.
constexpr std::uint16_t kSlidingId = 1;

// A card that shows one picture, centred.
struct SPictureCard {
  std::int32_t item;
  const char* name;
};
// Each item of kCardItems that has no case in addConditionCards needs a row here. Items may share
// a picture, as 35, 29 and 39 do, but an item must appear only once, since each matching row makes
// a card.
constexpr SPictureCard kPictureCards[] = {
    {20, "ANIMATION_50"},  {15, "ANIMATION_61"},  {5, "ANIMATION_25"},
    {14, "ANIMATION_47"},  {17, "ANIMATION_12"},  {1, "ANIMATION_40"},
    {35, "ANIMATION_53"},  {16, "ANIMATION_48"},  {37, "ANIMATION_54"},
    {29, "ANIMATION_53"},  {39, "ANIMATION_53"},  {34, "ANIMATION_103"},
    {49, "ANIMATION_48"},  {50, "ANIMATION_48"},  {51, "ANIMATION_48"},
    {26, "REPOSITIONTOVASTRIMUPPER"}, {25, "REPOSITIONTOVASTRIMMIDDLE"}, {24, "REPOSITIONTOVASTRIMLOWER"},
    {2, "ANIMATION_40"},   {9, "ANIMATION_100"},  {6, "ANIMATION_80"},
    {10, "PIGMOHOOPS"},    {65, "PRESSERFOOTFITSNOTTOOPTIC"},
};

// The pictures that keep their white.
ETransparency transparencyOf(const char* name) {
  for (const char* opaque : {"SWGBACKGROUND", "ANIMATION_47", "ANIMATION_48", "ANIMATION_54", "PIGMOHOOPS"}) {
    // Compares the text and not the pointers, since equal literals in different places need not
    // have the same address.
    if (std::string_view(name) == opaque) return ETransparency::eAsFound;
  }
  return ETransparency::eWhite;
}

void centredPicture(CUIFWidget* widget, const char* name) {
  background(widget->getVisualAspect(0), name, centred(), transparencyOf(name));
}

// A panel with one picture in it, added to the parent.
CUIFPanel* addPicture(CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
                      const char* name, const UIF::CUIFAlignment& where, std::uint16_t id = 0) {
  return addTo(parent, picturePanel(x, y, w, h, name, where, transparencyOf(name), id));
}

// The foot going up (or down): the arrow on the first card, the foot at its
// two heights.
void presserFoot(CUIFCardDeck* deck, bool raised) {
  // Item 23 is the foot going up, item 22 the foot going down.
  CUIFPanel* at = card(deck, raised ? 23 : 22);
  // The two decks differ by one in left edge and width but share the right edge: 129 + 66 and 128
  // + 67 are both 195. The arrow is placed at the right, so it keeps its column.
  CUIFCardDeck* moving = raised ? addTo(at, animation(129, 53, 66, 77, CUIWinViolatedConditions::kPresserFootTicks))
                                : addTo(at, animation(128, 53, 67, 77, CUIWinViolatedConditions::kPresserFootTicks));
  CUIFPanel* first = card(moving, 0);
  if (raised) {
    background(first->getVisualAspect(0), "ARROW_SMALL_UP", placed(kRight, kBottom));
  } else {
    foreground(first->getVisualAspect(0), "ARROW_SMALL_DOWN", placed(kRight, kBottom));
  }
  // Tops count downwards, so going from 17 to 0 raises the foot and going from 0 to 15 lowers it.
  // The foot is 60 high, and 17 + 60 = 77 just fits the height of the deck.
  const std::int16_t firstTop = raised ? 17 : 0;
  const std::int16_t secondTop = raised ? 0 : 15;
  (void)addPicture(first, 0, firstTop, 50, 60, "PRESSERFOOT_BIG", placed(kLeft, kCentre), kSlidingId);
  (void)addPicture(card(moving, 1), 0, secondTop, 50, 60, "PRESSERFOOT_BIG", placed(kLeft, kCentre), kSlidingId);
}

// The feed dog moving below the foot: the dog's top part at its two
// heights, its bottom part fixed.
void feedDogPair(CUIFPanel* at, std::int16_t top) {
  (void)addPicture(at, 0, top, 50, 25, "FEEDDOGITEM1", centred(), kSlidingId);
  (void)addPicture(at, 0, 16, 50, 17, "FEEDDOGITEM2", centred());
}

// Item 18 comes with lowered set, item 19 without. The presser foot stands still on the outer card
// while the small deck below it moves the dog.
void feedDog(CUIFCardDeck* deck, std::int32_t item, bool lowered) {
  CUIFPanel* at = card(deck, item);
  background(at->getVisualAspect(0), "FEEDDOGBUTTON", right(5, false));
  (void)addPicture(at, lowered ? 38 : 37, lowered ? 43 : 40, 50, 60, "PRESSERFOOT_BIG", placed(kCentre, kBottom),
                     kSlidingId);
  CUIFCardDeck* moving = addTo(at, animation(40, lowered ? 90 : 88, 64, 57, CUIWinViolatedConditions::kFeedDogTicks));
  CUIFPanel* first = card(moving, 0);
  if (lowered) {
    foreground(first->getVisualAspect(0), "ARROW_SMALL_DOWN", right(0, false));
  } else {
    background(first->getVisualAspect(0), "ARROW_SMALL_UP", right(0, false));
  }
  // Lowering takes the dog's top part from 0 to 26, raising takes it from 26 to 0. The arrow is on
  // the first card only, so it comes and goes with the movement.
  feedDogPair(first, lowered ? 0 : 26);
  feedDogPair(card(moving, 1), lowered ? 26 : 0);
}

void embroideryModuleReady(CUIFCardDeck* deck) {
  CUIFPanel* at = card(deck, 7);
  shape(at->getVisualAspect(0), 1, kWhite);
  centredPicture(at, "EBYDOWNLOADFIRMWARE");
  (void)addPicture(at, 103, 32, 120, 120, "ANIMATION_100", centred());
}

void klvFootAttached(CUIFCardDeck* deck) {
  CUIFPanel* at = card(deck, 3);
  (void)addPicture(at, 155, 57, 53, 56, "KLVFOOT", centred());
  // Arrow and text share one panel 40 high: the arrow sits at its top right, the "KLV" label at
  // its bottom right.
  CUIFPanel* arrow = addPicture(at, 107, 65, 50, 40, "ARROW_SMALL_UP", placed(kRight, kTop));
  label(arrow->getVisualAspect(0), "KLV", placed(kRight, kBottom, 0, 0, true), kBlack, 4);
}

void upperThreadInserted(CUIFCardDeck* deck) {
  // Neither picture has a sliding id, so this animation just changes between two whole pictures.
  CUIFCardDeck* moving = addTo(card(deck, 33), animation(116, 49, 88, 80, CUIWinViolatedConditions::kThreadTicks));
  centredPicture(card(moving, 0), "UPPERTHREADMONITOR2");
  centredPicture(card(moving, 1), "UPPERTHREADMONITOR1");
}

// The one condition told in words; its card has a label and no picture.
void mainShaftPositionSynchronized(CUIFCardDeck* deck) {
  label(card(deck, 48)->getVisualAspect(0), CUIWinViolatedConditions::kMainShaftText, centred(true),
        CUIFColor(255, 0, 0), 4);
}

// The tools that need clearance, each with the smile that says it has it.
struct SClearedTool {
  // The card the tool belongs to. Several rows may name the same item, and each of them adds one
  // more tool to that card.
  std::int32_t item;
  std::int16_t x, y;
  std::uint16_t w, h;
  const char* name;
  // Whether the tool's panel also gets a shape in draw mode 2.
  bool framed;
};
// The three tools of item 56 stand side by side without a gap: 23 + 95 = 118 and 118 + 95 = 213. A
// new width there means new left edges too.
constexpr SClearedTool kClearedTools[] = {
    {57, 121, 97, 87, 78, "STITCH_PLATE_CUT", false},  {57, 120, 3, 90, 90, "PRESSER_FOOT_RQ1", false},
    {58, 120, 95, 90, 80, "STITCH_PLATE_CUT", false},  {58, 120, 3, 90, 90, "PRESSER_FOOT_RQ2", false},
    {59, 120, 46, 90, 90, "PRESSER_FOOT_RQ3", false},  {56, 23, 56, 95, 95, "NEEDLE_PUNCH", true},
    {56, 118, 56, 95, 95, "PRESSER_FOOT_RQ4", true},   {56, 213, 56, 95, 95, "STITCH_PLATE_PUNCH", true},
};

void toolsClearance(CUIFCardDeck* deck, std::int32_t item) {
  CUIFPanel* at = card(deck, item);
  for (const SClearedTool& tool : kClearedTools) {
    // The whole table is searched for each item, so the rows of one item need not be neighbours:
    // item 57 finds two rows, item 59 one.
    if (tool.item != item) continue;
    CUIFPanel* made = addPicture(at, tool.x, tool.y, tool.w, tool.h, tool.name, centred());
    foreground(made->getVisualAspect(0), "SMILE", placed(kRight, kBottom));
    if (tool.framed) shape(made->getVisualAspect(0), 2);
  }
}

// The page scrolls under both knobs while it is on the screen.
void crystalFillLevelReached(CUIFCardDeck* deck, UICI::IMIEMapAction* knobs) {
  CUIFPanel* at = card(deck, 61);
  // As large as the picture deck, 321 by 182, so the page fills the card.
  auto* page = addTo(at, new UIF::CUIFHTMLPanel(0, 0, 321, 182, 0, 0));
  shape(page->getVisualAspect(0), 1, kWhite);
  page->loadPage(CUIWinViolatedConditions::kCrystalPage, true);
  // Without a knob map the page is still shown; it just gets no knob actions.
  if (knobs == nullptr) return;
  for (const std::int32_t knob : {1, 2}) {
    // Showing the page pushes one entry for each knob and hiding it pops that entry again. The two
    // must stay paired, or a knob would go on driving the scroll model of a page that is off the
    // screen.
    page->addShowAction(knobs->createPushValueAction(knob, page->getScrollModel(),
                                                     CUIWinViolatedConditions::kCrystalPageAngle, 0.0f));
    page->addHideAction(knobs->createPopAction(knob));
  }
}

// Every card in the deck's order, each made by its builder.
void addConditionCards(CUIFCardDeck* deck, UICI::IMIEMapAction* knobs) {
  // Makes the card only when the table has a row for the item; with no row, the deck gets no card
  // for it.
  const auto pictureCard = [deck](std::int32_t item) {
    for (const SPictureCard& c : kPictureCards) {
      if (c.item == item) centredPicture(card(deck, item), c.name);
    }
  };
  // The order of kCardItems becomes the order of the cards. Selection goes by item id, so the
  // order does not decide which card shows.
  for (const std::int32_t item : CUIWinViolatedConditions::kCardItems) {
    switch (item) {
      case 23: presserFoot(deck, true); break;
      case 22: presserFoot(deck, false); break;
      case 18: feedDog(deck, item, true); break;
      case 19: feedDog(deck, item, false); break;
      case 7: embroideryModuleReady(deck); break;
      case 3: klvFootAttached(deck); break;
      case 33: upperThreadInserted(deck); break;
      case 48: mainShaftPositionSynchronized(deck); break;
      case 56: case 57: case 58: case 59: toolsClearance(deck, item); break;
      case 61: crystalFillLevelReached(deck, knobs); break;
      default: pictureCard(item); break;
    }
  }
}

// A list of one row on the model's list face, whose row holds a deck that
// shows the listed item's card.
CUIFCardDeck* itemDeck(CUIFWidget* root, UICUtil::CUIModelViolatedConditions* model, std::int16_t x, std::int16_t y,
                       std::uint16_t w, std::uint16_t h, UIF::CUIFActionButton*& row) {
  // The row is as large as the list, so exactly one entry is visible at a time. The deck comes
  // back empty, and the row is handed out through the reference so the caller can dress it.
  auto* list = new UIF::CUIFList(x, y, w, h, &model->getListModel(), 0, 0);
  shape(list->getVisualAspect(0), 1);
  list->setScrollStep(1);
  root->add(list, false);
  row = button(0, 0, w, h);
  list->addItem(row);
  auto* deck = new CUIFCardDeck(0, 0, w, h, 0, 0);
  shape(deck->getVisualAspect(0), 1);
  // Item ids are not positions: item 23 is the first card of the picture deck. The deck therefore
  // has to match the value of the card.
  deck->setSelectionMode(CUIFCardDeck::eByCardValue);
  return addTo(row, deck);
}

}  // namespace

CUIWinViolatedConditions::CUIWinViolatedConditions(UICUtil::CUIModelViolatedConditions* model)
    : IUIWinViolatedConditions(model) {}

UIF::CUIFWidget* CUIWinViolatedConditions::createWidgets() {
  UICUtil::CUIModelViolatedConditions* model = getModelViolatedConditions();
  CUIFPanel* root = container(panel(0, 0, 480, 272));
  root->setStyleName("_background");
  centredPicture(root, "SWGBACKGROUND");

  CUIFCardDeck* blink = addTo(root, animation(14, 214, 54, 50, kBlinkTicks));
  // The second card stays empty, which makes the mark blink.
  centredPicture(card(blink, 0), "EXCLAMATION");
  (void)card(blink, 1);

  UIF::CUIFActionButton* row = nullptr;
  CUIFCardDeck* pictures = itemDeck(root, model, 79, 16, 321, 182, row);
  // The row must be dressed before the next itemDeck call, which puts the hoop row into the same
  // variable.
  shape(row->getVisualAspect(0), 7, CUIFColor(255, 255, 255, 204));
  row->getVisualAspect(0)->frameColor() = CUIFColor(255, 255, 255, 153);
  addConditionCards(pictures, getEncoderMapModel());

  CUIFCardDeck* hoops = itemDeck(root, model, 6, 16, 66, 90, row);
  row->setStyleName("self");
  // Items 16 and 49 share the oval hoop picture, while 50 and 51 have their own. Cards are made
  // for these four items only.
  for (const std::int32_t item : kHoopItems) {
    const char* name = item == 50 ? "VASTRIM_INFO" : item == 51 ? "GRANDRIM_INFO" : "OVALHOOP_INFO";
    centredPicture(card(hoops, item), name);
  }

  // By position: Cancel alone, or OK and Cancel while any listed item needs
  // the user's answer.
  UICUtil::CUIModelViolatedConditions::CModelNeedsUserConfirmation* needed = model->getModelNeedsUserConfirmation();
  auto* buttons = new CUIFCardDeck(330, 213, 149, 50, needed, 0, 0);
  shape(buttons->getVisualAspect(0), 1);
  buttons->setSelectionMode(CUIFCardDeck::eByIndex);
  root->add(buttons, false);
  // Makes a new button at each call, because both cards need a Cancel of their own. It stands at
  // the same place on each, so Cancel does not move when OK appears beside it.
  const auto cancel = [model](CUIFWidget* on) {
    UIF::CUIFActionButton* made = addTo(on, button(83, 0, 60, 50));
    for (const std::int32_t state : {0, 2}) background(made->getVisualAspect(state), "BUTTON_CANCEL", centred());
    made->addAction(model->getActionConfirmCancel());
  };
  cancel(card(buttons, 0));
  CUIFPanel* both = card(buttons, 1);
  // OK covers 13 to 73 and Cancel starts at 83, so they stay 10 apart.
  UIF::CUIFActionButton* ok = addTo(both, button(13, 0, 60, 50, needed));
  for (const std::int32_t state : {0, 2}) background(ok->getVisualAspect(state), "BUTTON_OK", centred());
  ok->addAction(model->getActionConfirmOK());
  cancel(both);
  return root;
}

}  // namespace UICMirel1
