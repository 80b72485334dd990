/*
 * Builds the design edit page as two nested card decks. The outer deck holds the edit deck as card
 * 0, with the hoop page, the rotated view and the needle card after it; the edit deck holds the
 * overview and the closer edit card. Buttons move between cards by a deck's key and a card number,
 * so the order of the append calls is the numbering. The cards share state through models alone:
 * drawer, hoop and presser foot appear on both inner cards, and the edit zoom decides what three
 * places of the edit card show.
 */
#include "ui/windows/embroidery/edit_page.h"

#include <array>

#include "ui/framework/uif/card_deck.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/edit_hoop_pages.h"
#include "ui/windows/embroidery/edit_tools.h"
#include "ui/windows/embroidery/selection_page.h"
#include "ui/windows/embroidery/stitch_out_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// Both states are alike and have no background, so being selected changes nothing in the look of
// such a button.
constexpr std::array<SAspect, 2> symbolAlone(const char* symbol) {
  return {{{.state = eNormal, .drawMode = eFlat, .foreground = symbol, .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .foreground = symbol, .foregroundAt = kCentred}}};
}
// A picture at the left of a line with the model's text after it.
// An item of the design's info row: its picture at the left, its value at
// the right end of the whole item (the pictures are wider than the room
// they would leave a value such as "40 mm" beside them).
constexpr std::array<SAspect, 1> infoItem(std::int32_t drawMode, const char* name) {
  return {{{.state = eNormal, .drawMode = drawMode, .background = name, .backgroundAt = {0, 0, 1, 0, false},
            .value = text(kBlack, 3, {2, 2, 1, 0, true})}}};
}

constexpr SPlace kLeft{0, 0, 1, 0, false};
// This place and kLeft serve all three states of a design row, so number and picture stay put
// while the state changes.
constexpr SPlace kNumber{0, 6, 2, 0, true};

// clang-format off
constexpr std::array<SAspect, 1> kTABEDIT{{{.state = eNormal, .drawMode = eFlat, .background = "EBYTABEDIT", .backgroundAt = {2, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 2> kVIEW{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 2> kEDIT = symbolAlone("EDIT");
constexpr std::array<SAspect, 2> kSTITCH = symbolAlone("EBYSTITCH");
// A design of the list: its number grey, black while selected, larger on
// the alert while it is selected and changed.
constexpr std::array<SAspect, 3> kDESIGN_ROW{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSKEW", .backgroundAt = kLeft,
     .value = text(rgba(0, 0, 0, 102), 2, kNumber)},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSKEWSEL", .backgroundAt = kLeft, .value = text(kBlack, 2, kNumber)},
    {.state = ePressed, .drawMode = eFlat, .background = "BUTTONSKEWALERTED", .backgroundAt = kLeft, .value = text(kBlack, 3, kNumber)}}};
constexpr std::array<SAspect, 2> kZOOM_OUT = onButton("BUTTONNORMAL", "BUTTONNORMAL", "ZOOM_OUT");
constexpr std::array<SAspect, 2> kZOOM_IN = onButton("BUTTONNORMAL", "BUTTONNORMAL", "ZOOM_IN");
constexpr std::array<SAspect, 1> kDESIGN_INFO{{{.state = eNormal, .drawMode = eFlat, .background = "DESIGNINFO", .backgroundAt = {1, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 1> kWIDTH = infoItem(eFlat, "WIDTH");
constexpr std::array<SAspect, 1> kHEIGHT = infoItem(eFramed, "HEIGHT");
constexpr std::array<SAspect, 1> kTIME = infoItem(eFramed, "WATCH_SMALL");
constexpr std::array<SAspect, 2> kPAN = onButton("BUTTONNORMAL", "BUTTONSEL", "ZOOM_IN_AND_PAN");
constexpr std::array<SAspect, 1> kEDIT_FOOT_CALLOUT{{{.state = eNormal, .drawMode = eCutCorners, .background = "CALLOUTSELECTFOOT", .backgroundAt = kCentred}}};
// clang-format on

const std::array<SLook, 13> kLooks{{
    {"TABEDIT", kTABEDIT, ebyPicture},
    {"VIEW", kVIEW, ebyPicture},
    {"EDIT", kEDIT, ebyPicture},
    {"STITCH", kSTITCH, ebyPicture},
    {"DESIGN_ROW", kDESIGN_ROW, ebyPicture},
    {"ZOOM_OUT", kZOOM_OUT, ebyPicture},
    {"ZOOM_IN", kZOOM_IN, ebyPicture},
    {"DESIGN_INFO", kDESIGN_INFO, ebyPicture},
    {"WIDTH", kWIDTH, ebyPicture},
    {"HEIGHT", kHEIGHT, ebyPicture},
    {"TIME", kTIME, ebyPicture},
    {"PAN", kPAN, ebyPicture},
    {"EDIT_FOOT_CALLOUT", kEDIT_FOOT_CALLOUT, ebyPicture},
}};

const SLook* look(EEditLook which) { return &editLook(which); }
const SLook* shared(EStitchOutLook which) { return &stitchOutLook(which); }

// The edit deck makes its edit card the pending edit of the design lists
// each time it shows.
constexpr std::array<SAction, 1> kRegisterEditCard{{{EOn::eShow, eRegisterEditCard, true}}};
// The overview: the stop-layer mode off and the knobs on the design while
// it shows; the view's corner maps the knobs a second time.
constexpr std::array<SAction, 5> kOverviewShown{{{EOn::eShow, eStopLayerModeOff},
                                                 {EOn::eShow, ePushMoveXKnob},
                                                 {EOn::eShow, ePushMoveYKnob},
                                                 {EOn::eHide, ePopKnob1},
                                                 {EOn::eHide, ePopKnob2}}};
// Worn by a tiny panel inside the overview's view. The overview card pushes the same two mappings
// itself, so each knob is mapped twice while the card shows, and each of the two hides takes one
// mapping back. A push without its pop would leave the knob on the design after the page has gone.
constexpr std::array<SAction, 4> kKnobsOnDesign{{{EOn::eShow, ePushMoveXKnob},
                                                 {EOn::eShow, ePushMoveYKnob},
                                                 {EOn::eHide, ePopKnob1},
                                                 {EOn::eHide, ePopKnob2}}};
// The overview's gestures: down selects and zooms in at the point, a drag
// moves the design, up zooms out.
constexpr std::array<SAction, 6> kOverviewGestures{{{EOn::eShow, eInitCheckOutline},
                                                    {EOn::eHide, eExitCheckOutline},
                                                    {EOn::ePress, eSelectStitch},
                                                    {EOn::ePress, eZoomInOverview},
                                                    {EOn::eMove, eMoveDesign},
                                                    {EOn::eClickAt, eZoomOutOverview}}};
// The press selects the design before the drag can move it. Unlike the overview's gestures there
// is no zoom at the touched point, as this card has a zoom model with buttons of its own; the pan
// switch decides what a drag does.
constexpr std::array<SAction, 4> kEditGestures{{{EOn::eShow, eInitCheckOutline},
                                                {EOn::eHide, eExitCheckOutline},
                                                {EOn::ePress, eSelectStitch},
                                                {EOn::eMove, eMoveOrPanEdit}}};
constexpr std::array<SAction, 2> kNamedView{{{EOn::eShow, eInitCheckOutline}, {EOn::eHide, eExitCheckOutline}}};

// The hoop pictures in the hoop model's order.
constexpr std::array<EStitchOutLook, 5> kHoops{EStitchOutLook::HOOP_SMALL, EStitchOutLook::HOOP_MIDDLE,
                                               EStitchOutLook::HOOP_OVAL, EStitchOutLook::HOOP_VASTRIM,
                                               EStitchOutLook::HOOP_GRANDRIM};
// The design list's rows from the bottom up, 61 pixels apart; the feet of
// a callout, a button each.
constexpr std::array<std::int16_t, 4> kDesignRows{183, 122, 61, 0};
// A step of 54 leaves 4 pixels between buttons of 50. The five places are also the most feet a
// callout can have.
constexpr std::array<std::int16_t, 5> kFeet{0, 54, 108, 162, 216};

// The hoop button with the chosen hoop's picture; it opens the hoop page.
void appendHoopButton(const builder::CRows& at, std::int16_t x, std::int16_t y) {
  // The button adds the deck inside it and the chain returns the deck's writer, so the pictures
  // added next become cards, not further children of the button. The deck leaves a rim of 2
  // pixels: 68 by 100 around 64 by 96.
  const builder::CRows hoops =
      at.add({.kind = EWidget::eButton, .x = x, .y = y, .width = 68, .height = 100,
              .look = shared(EStitchOutLook::HOOP_BUTTON), .model = eHoop, .help = "w0143",
              .options = builder::eStatusCleared, .shows = {kDesignPageDeckKey, 1}})
          .add({.kind = EWidget::eCardDeck, .x = 2, .y = 2, .width = 64, .height = 96,
                .look = shared(EStitchOutLook::BARE_BUTTON), .model = eHoop, .options = builder::eStatusCleared,
                .cards = builder::kCountCards});
  // The hoop model's value picks the card by its place: 0 is the small hoop, 4 the fifth picture.
  // Reordering kHoops would show the wrong hoop.
  for (const EStitchOutLook hoop : kHoops) {
    hoops.add({.kind = EWidget::ePanel, .width = 64, .height = 96, .look = shared(hoop)});
  }
}

// A callout of presser feet in a deck of its own: its empty card (on which
// the deck takes no room, so what lies beneath stays within reach), and the
// callout with the feet and the cancel.
struct SCallout {
  std::int16_t x;
  std::int16_t y;
  std::uint16_t width;
  // The name by which buttons open and close this callout, so each callout of the window needs a
  // different one.
  std::int32_t key;
  const SLook* look;
  // The number of the model (EModel) that lists the feet and takes the choice.
  std::int32_t feet;
  // How many foot buttons to make; it indexes kFeet, so at most 5.
  std::size_t rows;
  std::int16_t cancelX;
};
// Card 0 is the closed callout and card 1 the open one: a button outside opens it with {key, 1},
// and each foot and the cancel close it with {key, 0}. The deck has no model, so it turns only
// through such buttons. The empty card must therefore be added first.
void appendFootCallout(const builder::CRows& at, const SCallout& callout) {
  const builder::CRows deck =
      at.add({.kind = EWidget::eCardDeck, .x = callout.x, .y = callout.y, .width = callout.width, .height = 68,
              .look = plainLook(), .options = builder::eStatusCleared, .cards = builder::kCountCards,
              .key = callout.key});
  deck.add({.kind = EWidget::ePanel, .width = callout.width, .height = 68, .look = plainLook(),
            .options = builder::eStatusCleared});
  const builder::CRows open = deck.add({.kind = EWidget::ePanel, .width = callout.width, .height = 68,
                                        .look = callout.look, .options = builder::eContainer});
  // The width follows from the number of feet: 5 give 268 and 4 give 214, which is 2 pixels more
  // than the last button's end (216 + 50 and 162 + 50). The callers' cancelX, 274 and 220, puts
  // the cancel just right of the list, which starts at 5. The cast is needed because braces refuse
  // the narrowing from size_t.
  const builder::CRows feet = open.add({.kind = EWidget::eList, .x = 5, .y = 8,
                                        .width = static_cast<std::uint16_t>(callout.rows * 54 - 2), .height = 53,
                                        .look = shared(EStitchOutLook::FOOT_LIST), .model = callout.feet,
                                        .options = builder::eStatusCleared});
  for (std::size_t i = 0; i < callout.rows; ++i) {
    // One touch does two things: the list's model takes the foot, and the button closes the
    // callout. The cancel below does only the second, so the fitted foot stays.
    feet.add({.kind = EWidget::eButton, .x = kFeet[i], .width = 50, .height = 50, .look = shared(EStitchOutLook::FOOT),
              .shows = {callout.key, 0}});
  }
  open.add({.kind = EWidget::eButton, .x = callout.cancelX, .y = 8, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::BUTTON_CANCEL), .help = "w0266", .shows = {callout.key, 0}});
}

void appendOverviewCard(const builder::CRows& deck) {
  const builder::CRows overview = deck.add({.kind = EWidget::ePanel, .width = 480, .height = 272,
                                            .look = look(EEditLook::TABEDIT), .options = builder::eContainer,
                                            .actions = kOverviewShown});
  const builder::CRows view = overview.add({.kind = EWidget::eButton, .x = 1, .y = 1, .width = 368, .height = 270,
                                            .look = look(EEditLook::VIEW), .model = eDrawer, .text = kOverviewView,
                                            .style = "self", .kitStyle = kEditViewFlags,
                                            .actions = kOverviewGestures});
  appendHoopButton(view, 2, 2);
  // A carrier of actions only: its plain look shows no picture, and it exists for its show and
  // hide.
  view.add({.kind = EWidget::ePanel, .x = 4, .y = 106, .width = 5, .height = 5, .look = plainLook(),
            .actions = kKnobsOnDesign});
  // The folder button asks the control for another page through an action, while the edit button
  // below it only turns the edit deck to card 1 within this page.
  overview.add({.kind = EWidget::eButton, .x = 425, .y = 11, .width = 54, .height = 54,
                .look = shared(EStitchOutLook::FOLDER), .help = "w4971", .action = eShowFolderPage});
  overview.add({.kind = EWidget::eButton, .x = 425, .y = 76, .width = 54, .height = 54, .look = look(EEditLook::EDIT),
                .help = "w0134", .shows = {kEditDeckKey, 1}});
  overview.add({.kind = EWidget::eButton, .x = 425, .y = 208, .width = 54, .height = 54,
                .look = look(EEditLook::STITCH), .help = "w0182", .action = eStitchOut});
  const builder::CRows designs = overview.add({.kind = EWidget::eList, .x = 300, .y = 10, .width = 115,
                                               .height = 249, .look = plainLook(), .model = eNewDesignStack,
                                               .options = builder::eContainer, .scrollStep = 1,
                                               .key = kEditDesignsKey});
  // The first row stands at the bottom, at 183, and ends at 248 in a list 249 high. Rows are 65
  // high but 61 apart, so neighbours overlap by 4 pixels.
  for (const std::int16_t y : kDesignRows) {
    designs.add({.kind = EWidget::eButton, .y = y, .width = 115, .height = 65, .look = look(EEditLook::DESIGN_ROW),
                 .help = "w4860"});
  }
  overview.add({.kind = EWidget::eButton, .x = 254, .y = 2, .width = 50, .height = 50,
                .look = &selectionLook(ESelectionLook::SCROLLUP), .help = "w0326", .options = builder::eRepeat,
                .scrolls = {kEditDesignsKey, true}});
  overview.add({.kind = EWidget::eButton, .x = 254, .y = 217, .width = 50, .height = 50,
                .look = &selectionLook(ESelectionLook::SCROLLDOWN), .help = "w0219", .options = builder::eRepeat,
                .scrolls = {kEditDesignsKey, false}});
  overview.add({.kind = EWidget::eButton, .x = 425, .y = 142, .width = 54, .height = 54,
                .look = shared(EStitchOutLook::STOP_LAYERS), .model = eStopLayerMode, .help = "w0402",
                .action = eShowStopLayerPage});
  overview.add({.kind = EWidget::eButton, .x = 5, .y = 111, .width = 50, .height = 50,
                .look = shared(EStitchOutLook::PRESSER_FOOT), .model = ePresserFootPicture, .help = "w4781",
                .shows = {kOverviewFootDeckKey, 1}});
  // The open callout covers 0 to 332 across and 103 to 171 down, and with it the button that opens
  // it. It is added last, after everything it lies over. Five feet and the cancel fit: 274 + 50 is
  // 324.
  appendFootCallout(overview,
                    {0, 103, 332, kOverviewFootDeckKey, shared(EStitchOutLook::FOOT_CALLOUT), ePresserFeet, 5, 274});
}

void appendEditCard(const builder::CRows& deck) {
  const builder::CRows edit = deck.add({.kind = EWidget::ePanel, .width = 480, .height = 272, .look = plainLook(),
                                        .options = builder::eContainer});
  // A deck that shows its card whose value is the zoom, else its last one
  // (what the card shows at zoom 0, then zoomed in), and a card of it.
  const auto byZoom = [&edit](std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                              std::uint16_t options) {
    // The deck looks for a card whose value equals the zoom and falls back to its last card. With
    // cards of 0 and 1, zoom 0 takes the first, zoom 1 matches the second, and 2 to 5 match none
    // and take the second as well. The card for the zoomed-in view must therefore be the last one
    // added.
    return edit.add({.kind = EWidget::eCardDeck, .x = x, .y = y, .width = width, .height = height,
                     .look = plainLook(), .model = eEditZoom, .options = options, .cards = builder::kCountCards,
                     .selectionMode = UIF::CUIFCardDeck::eByCardValueOrLast});
  };
  const auto card = [](const builder::CRows& zoomDeck, std::uint16_t width, std::uint16_t height, float value,
                       std::uint16_t options) {
    return zoomDeck.add(
        {.kind = EWidget::ePanel, .width = width, .height = height, .look = plainLook(), .value = value,
         .options = options});
  };
  edit.add({.kind = EWidget::eButton, .x = 55, .y = 1, .width = 260, .height = 270, .look = look(EEditLook::VIEW),
            .model = eDrawer, .text = kEditView, .style = "self", .kitStyle = kEditViewFlags,
            .actions = kEditGestures});
  appendToolDeck(edit);
  edit.add({.kind = EWidget::eValueButton, .x = 3, .y = 217, .width = 50, .height = 50,
            .look = look(EEditLook::ZOOM_OUT), .model = eEditZoom, .help = "w4857", .options = builder::eNoWrap,
            .step = -1.0f});
  edit.add({.kind = EWidget::eValueButton, .x = 3, .y = 164, .width = 50, .height = 50,
            .look = look(EEditLook::ZOOM_IN), .model = eEditZoom, .help = "w4856", .options = builder::eNoWrap});
  // The hoop corner: the hoop button, or zoomed in the small overview.
  const builder::CRows corner = byZoom(3, 3, 68, 100, builder::eStatusCleared);
  appendHoopButton(card(corner, 68, 100, 0.0f, builder::eStatusCleared), 0, 0);
  // The small overview also opens the hoop page, as the hoop button on the other card does, so
  // that page can be reached at each zoom. Its text names the view that its show and hide actions
  // make ready and end.
  card(corner, 68, 100, 1.0f, builder::eStatusCleared)
      .add({.kind = EWidget::eButton, .width = 64, .height = 96, .look = plainLook(), .model = eDrawer,
            .text = kEditOverviewView, .kitStyle = kSmallOverviewFlags, .actions = kNamedView,
            .shows = {kDesignPageDeckKey, 1}});
  // The design's width, height and stitching time, or nothing.
  const builder::CRows below = byZoom(54, 242, 288, 30, builder::eContainer);
  const builder::CRows info = below.add({.kind = EWidget::ePanel, .width = 288, .height = 30,
                                         .look = look(EEditLook::DESIGN_INFO), .help = "w4975",
                                         .options = builder::eContainer});
  // The three items join without gaps and fill the panel to its edge: 4 + 95 is 99, 99 + 90 is
  // 189, 189 + 99 is 288. A change to one width moves the others.
  info.add({.kind = EWidget::ePanel, .x = 4, .y = 6, .width = 95, .height = 20, .look = look(EEditLook::WIDTH),
            .model = eDesignWidth});
  info.add({.kind = EWidget::ePanel, .x = 99, .y = 6, .width = 90, .height = 20, .look = look(EEditLook::HEIGHT),
            .model = eDesignHeight});
  info.add({.kind = EWidget::ePanel, .x = 189, .y = 6, .width = 99, .height = 20, .look = look(EEditLook::TIME),
            .model = eStitchingTime});
  // The empty last card, taken at zoom 1 and above, so the information row goes once the view is
  // zoomed in.
  card(below, 288, 30, 0.0f, builder::eNoOption);
  // The presser-foot button, or zoomed in the pan switch.
  const builder::CRows foot = byZoom(3, 111, 50, 50, builder::eContainer);
  // Both cards of this deck carry the value 0, so their order alone tells them apart: at zoom 0
  // the first match is this one, and at any other zoom nothing matches and the last card, the pan
  // switch, is shown.
  card(foot, 50, 50, 0.0f, builder::eContainer)
      .add({.kind = EWidget::eButton, .width = 50, .height = 50, .look = shared(EStitchOutLook::PRESSER_FOOT),
            .model = ePresserFootPicture, .help = "w4781", .shows = {kEditFootDeckKey, 1}});
  card(foot, 50, 50, 0.0f, builder::eContainer)
      .add({.kind = EWidget::eValueButton, .width = 50, .height = 50, .look = look(EEditLook::PAN),
            .model = eEditPanning, .help = "w4976"});
  // Four feet instead of five, from a model that offers just the first four, in a narrower
  // callout: the cancel ends at 270 of 278. It covers the place of the foot button, so it too is
  // added last.
  appendFootCallout(edit,
                    {1, 103, 278, kEditFootDeckKey, look(EEditLook::EDIT_FOOT_CALLOUT), eEditPresserFeet, 4, 220});
}

}  // namespace

// The enumerator is the index into kLooks, so an entry added to one needs its counterpart at the
// same place in the other.
const SLook& editLook(EEditLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> editLooks() { return kLooks; }

// The rows are appended to the caller's list, starting at the given depth. The outer deck has no
// model; it turns only when a button names its key, so the page comes back to the card it was left
// on unless something else turns it.
void appendEditPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows cards =
      builder::CRows(rows, depth)
          .add({.kind = EWidget::eCardDeck, .width = 480, .height = 272, .look = plainLook(),
                .options = builder::eContainer, .cards = builder::kCountCards, .key = kDesignPageDeckKey});
  const builder::CRows edit = cards.add({.kind = EWidget::eCardDeck, .width = 480, .height = 272,
                                         .look = plainLook(), .options = builder::eContainer,
                                         .cards = builder::kCountCards, .key = kEditDeckKey,
                                         .actions = kRegisterEditCard});
  // The overview has to come first: its edit button shows card 1 of this deck, which is the edit
  // card added next.
  appendOverviewCard(edit);
  appendEditCard(edit);
  // With the edit deck as card 0, these three become cards 1, 2 and 3 of the outer deck. The hoop
  // button and the rotated view's cancel both show card 1, and the escape and status tabs show
  // card 0, so swapping calls here would send those buttons to the wrong card without any error.
  appendEditHoopPage(cards);
  appendRotatedView(cards);
  appendEditNeedlePage(cards);
}

}  // namespace UICMirel1::embroidery
