/*
 * Builds two full-screen cards, hoop positioning and needle with stitch plate, by appending rows
 * to the caller's vector through CRows writers. Adding a row returns the writer for that row's
 * children, so the tree follows from which writer a call uses and from the order of the calls.
 * Looks come from one constant table indexed by enumerator, while models, deck keys and actions
 * tie widgets together without pointers between rows. Nothing is kept between calls, and both
 * cards return to card 0 of the deck whose key the caller passes.
 */
#include "ui/windows/embroidery/hoop_positioning_pages.h"

#include <array>

#include "ui/framework/uif/value_button.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// The fourth component is 0 for colours that do show, here and in the fills below, so it must not
// be read as an opacity.
constexpr auto kBlue = rgba(0, 0, 255, 0);
constexpr SPlace kLow{1, 0, 2, 1, false};
constexpr SPlace kTopTaken{1, 0, 0, 0, true};
constexpr SPlace kCentreTaken{1, 0, 1, 0, true};

// One aspect, for eNormal, is enough for panels that just carry a picture; looks that differ by
// state list further aspects.
constexpr std::array<SAspect, 1> background(const char* name) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = name, .backgroundAt = kCentred}}};
}
// A knob button: the knob's picture low, the position as text above it,
// blue on the selected button while it is off its default.
constexpr std::array<SAspect, 4> knobButton(const char* knob) {
  // The knob picture stays at kLow in the normal, disabled and selected aspects, which leaves the
  // top for the position text. The two disabled aspects give no value text and use kKeep instead
  // of a flat drawing. Blue against black text is what tells a moved design from one at its
  // default, together with the BUTTON60SEL background.
  return {{{.state = eNormal, .drawMode = eFlat, .foreground = knob, .foregroundAt = kLow, .value = text(kBlack, 3, kTopTaken)},
           {.state = eDisabled, .drawMode = kKeep, .foreground = knob, .foregroundAt = kLow},
           {.state = eSelected, .drawMode = eFlat, .background = "BUTTON60SEL", .backgroundAt = kCentred, .foreground = knob,
            .foregroundAt = kLow, .value = text(kBlue, 3, kTopTaken)},
           {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = knob, .foregroundAt = kCentred}}};
}
// A row of a list: the button's picture and the model's words over it.
constexpr std::array<SAspect, 2> listRow(const char* normal, const char* selected, std::int32_t font, SPlace at) {
  // Font and place are the same in both states, so the words do not jump when a row becomes the
  // selected one; the background alone marks it.
  return {{{.state = eNormal, .drawMode = eFlat, .background = normal, .backgroundAt = kCentred, .value = text(kBlack, font, at)},
           {.state = eSelected, .drawMode = eFlat, .background = selected, .backgroundAt = kCentred,
            .value = text(kBlack, font, at)}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kDIALOG = background("DIALOG");
constexpr std::array<SAspect, 2> kVIEW{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 1> kPLAIN{{{.state = eNormal, .drawMode = eFlat}}};
// Both states use the same background, because open or closed is not a state of this button: it
// shows by which card of the move deck is up. This is the closed card's button, and
// kMOVE_HOOP_OPEN is its twin on BUTTONSEL.
constexpr std::array<SAspect, 2> kMOVE_HOOP = onButton("BUTTONNORMAL", "BUTTONNORMAL", "MOVEHOOP");
constexpr std::array<SAspect, 1> kCALLOUT = background("CALLOUTRELOCATEHOOP");
constexpr std::array<SAspect, 4> kPOSITION_X = knobButton("KNOBSTITCHWIDTH");
constexpr std::array<SAspect, 4> kPOSITION_Y = knobButton("KNOBSTITCHLENGTH");
constexpr std::array<SAspect, 2> kMOVE_HOOP_OPEN = onButton("BUTTONSEL", "BUTTONSEL", "MOVEHOOP");
constexpr std::array<SAspect, 2> kCENTRE = onButton("BUTTONNORMAL", "BUTTONSEL", "CENTERHOOPHORIZONTAL");
constexpr std::array<SAspect, 2> kESCAPE{{{.state = eNormal, .drawMode = eFlat, .background = "ESC", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "ESC", .backgroundAt = kCentred}}};
// The words are fixed in the look as a label, whereas the value texts elsewhere take their words
// from the model. The switch shows its state by relief and fill: raised grey when off, sunken
// light cyan when on.
constexpr std::array<SAspect, 2> kENDURANCE{{{.state = eNormal, .drawMode = eRaised, .fill = rgba(192, 192, 192, 0),
     .label = text(kBlack, 3, kCentred, "Endurance Test")},
    {.state = eSelected, .drawMode = eSunken, .fill = rgba(128, 255, 255, 0), .label = text(kBlack, 4, kCentreTaken, "Endurance Test")}}};
// This draws the button's face and no symbol. The symbol comes from a card deck laid on top of it,
// so that it can follow the basting value while the face follows the selection.
constexpr std::array<SAspect, 2> kBASTING_BUTTON{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kBASTING = background("EBYBASTING");
constexpr std::array<SAspect, 1> kBASTING_HOOP = background("EBYBASTINGHOOP");
constexpr std::array<SAspect, 2> kBOBBIN_CHANGE = onButton("BUTTONNORMAL", "BUTTONSEL", "EBY_MODULE_TO_BOBBIN_CHANGE_POSITION");
constexpr std::array<SAspect, 2> kCALIBRATE = onButton("BUTTONNORMAL", "BUTTONSEL", "CALIBRATEHOOP");
constexpr std::array<SAspect, 2> kSECURITY{{{.state = eNormal, .drawMode = eFlat, .background = "SECURITY", .backgroundAt = kCentred,
     .value = text(kBlack, 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .background = "SECURITY", .backgroundAt = kCentred, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 2> kNEEDLE = listRow("BUTTON60NORMAL", "BUTTON60SEL", 3, kCentred);
constexpr std::array<SAspect, 4> kLIST_BACK = arrowAspects("SCROLLUPENABLED", "SCROLLUPDISABLED");
constexpr std::array<SAspect, 4> kLIST_ON = arrowAspects("SCROLLDOWNENABLED", "SCROLLDOWNDISABLED");
// Neither state draws a background or text: the list is a bare frame, and the selection shows on
// its rows through kPLATE.
constexpr std::array<SAspect, 2> kPLATES{{{.state = eNormal, .drawMode = eFlat}, {.state = eSelected, .drawMode = eFlat}}};
constexpr std::array<SAspect, 2> kPLATE = listRow("BUTTON70NORMAL", "BUTTON70SEL", 4, kCentreTaken);
// clang-format on

const std::array<SLook, 22> kLooks{{
    {"DIALOG", kDIALOG, ebyPicture},
    {"VIEW", kVIEW, ebyPicture},
    {"PLAIN", kPLAIN, ebyPicture},
    {"MOVE_HOOP", kMOVE_HOOP, ebyPicture},
    {"CALLOUT", kCALLOUT, ebyPicture},
    {"POSITION_X", kPOSITION_X, ebyPicture},
    {"POSITION_Y", kPOSITION_Y, ebyPicture},
    {"MOVE_HOOP_OPEN", kMOVE_HOOP_OPEN, ebyPicture},
    {"CENTRE", kCENTRE, ebyPicture},
    {"ESCAPE", kESCAPE, ebyPicture},
    {"ENDURANCE", kENDURANCE, ebyPicture},
    {"BASTING_BUTTON", kBASTING_BUTTON, ebyPicture},
    {"BASTING", kBASTING, ebyPicture},
    {"BASTING_HOOP", kBASTING_HOOP, ebyPicture},
    {"BOBBIN_CHANGE", kBOBBIN_CHANGE, ebyPicture},
    {"CALIBRATE", kCALIBRATE, ebyPicture},
    {"SECURITY", kSECURITY, ebyPicture},
    {"NEEDLE", kNEEDLE, ebyPicture},
    {"LIST_BACK", kLIST_BACK, ebyPicture},
    {"LIST_ON", kLIST_ON, ebyPicture},
    {"PLATES", kPLATES, ebyPicture},
    {"PLATE", kPLATE, ebyPicture},
}};

// Rows hold looks by pointer. The pointer leads into kLooks, which has static storage, so it stays
// valid however long the rows are kept.
const SLook* look(EHoopPositioningLook which) { return &hoopPositioningLook(which); }

// Knob 1 moves the design horizontally while the horizontal position's
// button shows, knob 2 vertically while the vertical one's shows.
constexpr std::array<SAction, 2> kKnob1Moves{{{EOn::eShow, ePushMoveXKnob}, {EOn::eHide, ePopKnob1}}};
// Push and pop must name the same knob and stay paired. They hang on the position buttons, so
// opening the move deck's second card gives the knobs their new task and closing it gives the old
// one back; without the pop, a knob would go on moving the design after its button is gone.
constexpr std::array<SAction, 2> kKnob2Moves{{{EOn::eShow, ePushMoveYKnob}, {EOn::eHide, ePopKnob2}}};
// The escape first asks for the stitch position to be checked again.
constexpr std::array<SAction, 1> kCheckStitchPosition{{{EOn::eClick, eStitchPositionToCheck}}};

// The needle list moves by its ten rows.
constexpr std::int32_t kNeedleRows = 10;
// Equals the number of places in kPlatePlaces, as kNeedleRows equals that of kNeedlePlaces; a
// scroll step other than the rows laid out would skip or repeat entries.
constexpr std::int32_t kPlateRows = 5;

}  // namespace

// The enumerator is the index, without a range check, so kLooks must keep exactly the order of
// EHoopPositioningLook. For example MOVE_HOOP is 3 and picks the fourth entry; an enumerator
// inserted in the middle needs its entry at the same place.
const SLook& hoopPositioningLook(EHoopPositioningLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> hoopPositioningLooks() { return kLooks; }

// The card's root panel goes in at the given depth and the rest below it. The caller's deck
// numbers its cards by order, so this card has to be appended directly after the stitch-out page
// to be card 1.
void appendHoopPositioningCard(std::vector<SWidget>& rows, std::uint8_t depth, std::int32_t stitchOutDeck) {
  const builder::CRows here(rows, depth);
  const builder::CRows dialog = here.add({.kind = EWidget::ePanel, .width = 480, .height = 272,
                                          .look = look(EHoopPositioningLook::DIALOG), .options = builder::eContainer});
  dialog.add({.kind = EWidget::ePanel, .x = 87, .y = 12, .width = 169, .height = 247,
              .look = look(EHoopPositioningLook::VIEW), .model = eDrawer, .value = kHoopPositioningViewMode,
              .kitStyle = kHoopPositioningView});
  // The deck starts at x 246 while the view ends at 87 + 169 = 256, so the two overlap by 10
  // pixels. The deck has a key because the buttons on its own cards switch it.
  const builder::CRows move = dialog.add({.kind = EWidget::eCardDeck, .x = 246, .y = 31, .width = 150, .height = 150,
                                          .look = look(EHoopPositioningLook::PLAIN), .options = builder::eContainer,
                                          .cards = builder::kCountCards, .key = kMoveDeckKey});
  // The order of these two panels is their card number: closed is 0, open is 1. The closed card's
  // button therefore shows card 1 and the open card's button shows card 0; swapping the panels
  // means swapping those numbers too.
  const builder::CRows closed = move.add({.kind = EWidget::ePanel, .width = 150, .height = 150,
                                          .look = look(EHoopPositioningLook::PLAIN), .options = builder::eContainer});
  closed.add({.kind = EWidget::eButton, .x = 99, .y = 52, .width = 50, .height = 50,
              .look = look(EHoopPositioningLook::MOVE_HOOP), .help = "w0415", .shows = {kMoveDeckKey, 1}});
  const builder::CRows open = move.add({.kind = EWidget::ePanel, .width = 150, .height = 150,
                                        .look = look(EHoopPositioningLook::CALLOUT), .options = builder::eContainer});
  // The step is 0 because a press is meant to reset the position, not to advance it; the moving is
  // done by the knob that kKnob1Moves assigns.
  open.add({.kind = EWidget::eValueButton, .x = 12, .y = 12, .width = 60, .height = 60,
            .look = look(EHoopPositioningLook::POSITION_X), .model = eHorizontalPosition, .help = "w0429",
            .actions = kKnob1Moves, .buttonMode = UIF::CUIFValueButton::eModeResetDefault, .step = 0.0f});
  open.add({.kind = EWidget::eValueButton, .x = 12, .y = 80, .width = 60, .height = 60,
            .look = look(EHoopPositioningLook::POSITION_Y), .model = eVerticalPosition, .help = "w0429",
            .actions = kKnob2Moves, .buttonMode = UIF::CUIFValueButton::eModeResetDefault, .step = 0.0f});
  // Same place and size as the closed card's button, so the icon stays under the finger when the
  // card changes. In the dialog it stands at 246 + 99 = 345 and 31 + 52 = 83, level with the
  // bobbin-change button.
  open.add({.kind = EWidget::eButton, .x = 99, .y = 52, .width = 50, .height = 50,
            .look = look(EHoopPositioningLook::MOVE_HOOP_OPEN), .help = "w0415", .shows = {kMoveDeckKey, 0}});
  // The centre and bobbin-change buttons send the same action; the position id in the text is what
  // tells them apart, 0 here and 1 there.
  dialog.add({.kind = EWidget::eButton, .x = 403, .y = 141, .width = 50, .height = 50,
              .look = look(EHoopPositioningLook::CENTRE), .help = "w0135", .action = eMoveToDefinedPosition,
              .text = kMoveToCentre});
  dialog.add({.kind = EWidget::eButton, .x = 1, .y = 98, .width = 55, .height = 98,
              .look = look(EHoopPositioningLook::ESCAPE), .help = "w4861", .actions = kCheckStitchPosition,
              .shows = {stitchOutDeck, 0}});
  dialog.add({.kind = EWidget::eValueButton, .x = 36, .y = 10, .width = 95, .height = 36,
              .look = look(EHoopPositioningLook::ENDURANCE), .model = eEnduranceTest, .help = "w4657"});
  // Basting: none, around the design (one picture), along the hoop.
  const builder::CRows bastingButton = dialog.add({.kind = EWidget::eValueButton, .x = 345, .y = 25, .width = 50,
                                                   .height = 50, .look = look(EHoopPositioningLook::BASTING_BUTTON),
                                                   .model = eBastingStitches,
                                                   .options = builder::eContainer | builder::eLongPress});
  // The deck reads the same model as the button around it, so a press that changes the basting
  // value also changes the picture, with no action between them. It is inset by one pixel on each
  // side: 1 + 48 + 1 = 50.
  const builder::CRows basting = bastingButton.add({.kind = EWidget::eCardDeck, .x = 1, .y = 1, .width = 48,
                                                    .height = 48, .look = look(EHoopPositioningLook::PLAIN),
                                                    .model = eBastingStitches, .options = builder::eContainer,
                                                    .cards = builder::kCountCards});
  basting.add({.kind = EWidget::ePanel, .width = 48, .height = 48, .look = look(EHoopPositioningLook::BASTING),
               .help = "w4597"});
  // Looks like a duplicate of the card before it but is needed: the values 0, 1 and 2 each need a
  // card of their own. Without it, value 1 would show the hoop picture and value 2 would have no
  // card.
  basting.add({.kind = EWidget::ePanel, .width = 48, .height = 48, .look = look(EHoopPositioningLook::BASTING),
               .help = "w4597"});
  basting.add({.kind = EWidget::ePanel, .width = 48, .height = 48, .look = look(EHoopPositioningLook::BASTING_HOOP),
               .help = "w4655"});
  dialog.add({.kind = EWidget::eButton, .x = 403, .y = 83, .width = 50, .height = 50,
              .look = look(EHoopPositioningLook::BOBBIN_CHANGE), .help = "w4729", .action = eMoveToDefinedPosition,
              .text = kMoveToBobbinChange});
  dialog.add({.kind = EWidget::eButton, .x = 403, .y = 25, .width = 50, .height = 50,
              .look = look(EHoopPositioningLook::CALIBRATE), .help = "w4978", .action = eCalibrate});
}

void appendNeedleCard(std::vector<SWidget>& rows, std::uint8_t depth, std::int32_t stitchOutDeck) {
  const builder::CRows here(rows, depth);
  const builder::CRows dialog = here.add({.kind = EWidget::ePanel, .width = 480, .height = 272,
                                          .look = look(EHoopPositioningLook::DIALOG), .options = builder::eContainer});
  // Serves as display and way back at once: its text comes from eSecurity and a press shows card
  // 0. Unlike the escape of the positioning card, it sends no eStitchPositionToCheck.
  dialog.add({.kind = EWidget::eButton, .x = 3, .y = 99, .width = 53, .height = 88,
              .look = look(EHoopPositioningLook::SECURITY), .model = eSecurity, .shows = {stitchOutDeck, 0}});
  // The plate rows are left to the caller, so they are added here to the returned writer, before
  // anything else goes into the card.
  const builder::CRows plates = appendNeedlesAndPlates(dialog, look(EHoopPositioningLook::PLAIN), kNeedleListKey);
  for (const std::int16_t x : kPlatePlaces) {
    plates.add({.kind = EWidget::eButton, .x = x, .width = 70, .height = 70,
                .look = look(EHoopPositioningLook::PLATE)});
  }
}

// The key must differ from that of other lists and decks in the same window, since the arrows find
// their list by it.
builder::CRows appendNeedlesAndPlates(const builder::CRows& card, const SLook* needleList, std::int32_t key) {
  const builder::CRows needles = card.add({.kind = EWidget::eList, .x = 75, .y = 20, .width = 326, .height = 130,
                                           .look = needleList, .model = eNeedles, .options = builder::eContainer,
                                           .scrollStep = kNeedleRows, .key = key});
  // Ten reusable rows, not ten needles: the list fills them from eNeedles. The last one ends at
  // 260 + 60 = 320 and 65 + 60 = 125, inside the list's 326 by 130.
  for (const SNeedlePlace& needle : kNeedlePlaces) {
    needles.add({.kind = EWidget::eButton, .x = needle.x, .y = needle.y, .width = 60, .height = 60,
                 .look = look(EHoopPositioningLook::NEEDLE)});
  }
  card.add({.kind = EWidget::eButton, .x = 410, .y = 25, .width = 50, .height = 50,
            .look = look(EHoopPositioningLook::LIST_BACK), .help = "w0326", .options = builder::eRepeat,
            .scrolls = {key, false}});
  card.add({.kind = EWidget::eButton, .x = 410, .y = 91, .width = 50, .height = 50,
            .look = look(EHoopPositioningLook::LIST_ON), .help = "w0219", .options = builder::eRepeat,
            .scrolls = {key, true}});
  // This list has neither key nor arrows, so nothing here scrolls it. The five places of 70 pixels
  // end at 312 + 70 = 382, within its width of 390.
  return card.add({.kind = EWidget::eList, .x = 75, .y = 171, .width = 390, .height = 75,
                   .look = look(EHoopPositioningLook::PLATES), .model = eStitchPlates, .options = builder::eContainer,
                   .scrollStep = kPlateRows});
}

}  // namespace UICMirel1::embroidery
