/*
 * Builds the stitch-out page as a keyed deck of cards: the working page first, then the hoop
 * positioning and the needle card. Buttons change cards by naming a deck's key and a card number,
 * so the order in which cards are appended is part of the behaviour. Smaller decks inside the page
 * choose pictures from a model or turn by themselves to blink. The looks come from one constant
 * table, which other pages can also reach through the accessors. Rows go into a flat vector, so
 * everything inside a widget must be written before its next sibling.
 */
#include "ui/windows/embroidery/stitch_out_page.h"

#include <array>

#include "ui/framework/uif/card_deck.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/hoop_positioning_pages.h"
#include "ui/windows/embroidery/selection_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::kHidden;
using builder::kModelPicture;

// Marks the forms that need attention: the bobbin level and the presser foot's question mark in
// their pressed state.
constexpr auto kRed = rgba(255, 0, 0, 0);

// A button whose normal and selected states differ only in the button's
// picture under the same symbol.
constexpr std::array<SAspect, 2> symbolButton(const char* symbol) {
  // Only the symbol's pointer is stored, so the argument must outlive the table; the string
  // literals used below do.
  return {{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred, .foreground = symbol,
            .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .backgroundAt = kCentred, .foreground = symbol,
            .foregroundAt = kCentred}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kTABSTITCH{{{.state = eNormal, .drawMode = eFlat, .background = "EBYTABSTITCH", .backgroundAt = {2, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 1> kVIEW{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)}}};
// While selected, the button shows an hourglass in place of its own symbol, so the press is seen
// at once.
constexpr std::array<SAspect, 2> kEDIT{{{.state = eNormal, .drawMode = eFlat, .background = "EDIT", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "HOURGLASS_SMALL", .backgroundAt = kCentred}}};
// The model can report the level as pressed, and then the number turns red and goes from 3 to 4 in
// its text setting. The per cent sign stays the same in both forms.
constexpr std::array<SAspect, 2> kBOBBIN_LEVEL{{{.state = eNormal, .drawMode = eFlat, .background = "LOWER_THREAD", .backgroundAt = {1, 0, 0, 0, false},
     .label = text(kBlack, 3, {2, 0, 2, 0, true}, "%"), .value = text(kBlack, 3, {1, 0, 2, 0, true})},
    {.state = ePressed, .drawMode = eFlat, .background = "LOWER_THREAD", .backgroundAt = {1, 0, 0, 0, false},
     .label = text(kBlack, 3, {2, 0, 2, 0, true}, "%"), .value = text(kRed, 4, {1, 0, 2, 0, true})}}};
constexpr std::array<SAspect, 2> kSKIP_STITCHES = symbolButton("STITCHOFFSET");
constexpr std::array<SAspect, 2> kCUT_ON_TRIM = symbolButton("EBY_CUT_ON_TRIM_FUNCTION");
// The normal form draws nothing. The start button lies on the same place and brings its own
// pictures, so this symbol is seen only in the selected form.
constexpr std::array<SAspect, 2> kSTITCH{{{.state = eNormal, .drawMode = eFlat},
    {.state = eSelected, .drawMode = eFlat, .foreground = "EBYSTITCH", .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 2> kTHREAD_TENSION{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
     .foreground = "THREADTENSIONICON", .foregroundAt = {1, 0, 2, 4, false}, .value = text(kBlack, 3, {1, 0, 0, 1, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .backgroundAt = kCentred,
     .foreground = "THREADTENSIONICON", .foregroundAt = {1, 0, 2, 4, false}, .value = text(kBlack, 3, {1, 0, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kHOOP_BUTTON{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONHOOPNORMAL", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONHOOPSEL", .backgroundAt = kCentred}}};
// Draws nothing in either state. It serves widgets whose children are the picture: the hoop deck
// and the start button.
constexpr std::array<SAspect, 2> kBARE_BUTTON{{{.state = eNormal, .drawMode = eFlat}, {.state = eSelected, .drawMode = eFlat}}};
constexpr std::array<SAspect, 1> kHOOP_SMALL = picture("SMALLHOOP_INFO");
constexpr std::array<SAspect, 1> kHOOP_MIDDLE = picture("MIDDLEHOOP_INFO");
constexpr std::array<SAspect, 1> kHOOP_OVAL = picture("OVALHOOP_INFO");
constexpr std::array<SAspect, 1> kHOOP_VASTRIM = picture("VASTRIMHOOP_INFO");
constexpr std::array<SAspect, 1> kHOOP_GRANDRIM = picture("GRANDRIMHOOP_INFO");
constexpr std::array<SAspect, 2> kSTOP_LAYERS{{{.state = eNormal, .drawMode = eFlat, .foreground = "EBY_BOBBIN", .foregroundAt = {2, 8, 1, 0, false},
     .value = text(kWhite, 3, {2, 26, 1, 0, false})},
    {.state = eSelected, .drawMode = eFlat, .foreground = "EBY_BOBBIN", .foregroundAt = {2, 8, 1, 0, false},
     .value = text(kWhite, 3, {2, 26, 1, 0, false})}}};
constexpr std::array<SAspect, 2> kLAYER_ROW{{{.state = eNormal, .drawMode = eFlat, .label = text(kBlack, 2, {0, 7, 1, 0, true}, "1"),
     .value = text(kBlack, 2, {0, 10, 1, 0, false})},
    {.state = eSelected, .drawMode = eFlat, .label = text(kBlack, 2, {0, 7, 1, 0, true}, "1"),
     .value = text(kBlack, 2, {0, 10, 1, 0, false})}}};
// Written out because the bobbin stands at the left of its card with an offset of 12, not where
// picture() would put it.
constexpr std::array<SAspect, 1> kKIND_THREAD{{{.state = eNormal, .drawMode = eFlat, .background = "EBY_BOBBIN", .backgroundAt = {0, 12, 1, 0, false}}}};
constexpr std::array<SAspect, 1> kKIND_CUTTING_TOOL_1 = picture("CUTTING_TOOL_1");
constexpr std::array<SAspect, 1> kKIND_CUTTING_TOOL_2 = picture("CUTTING_TOOL_2");
constexpr std::array<SAspect, 1> kKIND_CUTTING_TOOL_3 = picture("CUTTING_TOOL_3");
constexpr std::array<SAspect, 1> kKIND_CUTTING_TOOL_4 = picture("CUTTING_TOOL_4");
constexpr std::array<SAspect, 1> kKIND_PAINT_PEN = picture("PIGMOPEN");
// Written out instead of using picture() since it also needs a fill behind the crystal; the other
// crystal sizes do without one.
constexpr std::array<SAspect, 1> kKIND_CRYSTAL_SS6{{{.state = eNormal, .drawMode = eFlat, .fill = rgba(0, 0, 0, 229), .background = "CRYSTAL_SS6", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kKIND_CRYSTAL_SS10 = picture("CRYSTAL_SS10");
constexpr std::array<SAspect, 1> kKIND_CRYSTAL_SS12 = picture("CRYSTAL_SS12");
constexpr std::array<SAspect, 1> kKIND_CRYSTAL_SS16 = picture("CRYSTAL_SS16");
constexpr std::array<SAspect, 4> kLAYER_BACK = arrowAspects("SCROLLLEFTENABLED", "SCROLLLEFTDISABLED");
// The pressed forms carry the arrow as their background.
constexpr std::array<SAspect, 4> kLAYER_ON{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLRIGHTENABLED", .foregroundAt = kCentred},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLRIGHTDISABLED", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "SCROLLRIGHTENABLED", .backgroundAt = kCentred},
    {.state = eSelectedDisabled, .drawMode = kKeep, .background = "SCROLLRIGHTDISABLED", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kSTART = picture("SSU_START1");
constexpr std::array<SAspect, 1> kSTITCHING = picture("EBYSTITCH");
constexpr std::array<SAspect, 2> kMONOCHROME = symbolButton("MONOCHROMEDESIGN");
constexpr std::array<SAspect, 2> kFOLDER{{{.state = eNormal, .drawMode = eFlat, .foreground = "FOLDER", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .foreground = "FOLDER", .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kTOTAL_TIME{{{.state = eNormal, .drawMode = eFramed, .background = "WATCH_SMALL", .backgroundAt = {0, 0, 1, 0, true},
     .value = text(kBlack, 3, {0, 4, 1, 0, true})}}};
// The same as the total time except for the EBY_COLOR symbol, which tells the two times apart.
constexpr std::array<SAspect, 1> kLAYER_TIME{{{.state = eNormal, .drawMode = eFramed, .background = "WATCH_SMALL", .backgroundAt = {0, 0, 1, 0, true},
     .foreground = "EBY_COLOR", .foregroundAt = {0, 3, 1, 0, true}, .value = text(kBlack, 3, {0, 4, 1, 0, true})}}};
constexpr std::array<SAspect, 2> kSECURITY{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
     .foreground = "SECURITY", .foregroundAt = kCentred, .value = text(kBlack, 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .backgroundAt = kCentred,
     .foreground = "SECURITY", .foregroundAt = kCentred, .value = text(kBlack, 3, kCentred)}}};
// The fitted foot is the model's picture; without one a question mark.
constexpr std::array<SAspect, 3> kPRESSER_FOOT{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
     .foreground = kModelPicture, .foregroundAt = kCentred, .label = text(kHidden, 3, {1, 0, 1, 0, true}, "?")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
     .foreground = kModelPicture, .foregroundAt = kCentred, .label = text(kHidden, 3, {1, 0, 1, 0, true}, "?")},
    {.state = ePressed, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
     .foreground = "PRESSERFOOT", .foregroundAt = kCentred, .label = text(kRed, 4, {2, 4, 0, 4, true}, "?")}}};
constexpr std::array<SAspect, 1> kFOOT_CALLOUT{{{.state = eNormal, .drawMode = eCutCorners, .background = "CALLOUTSELECTFOOT2", .backgroundAt = kCentred}}};
// Selecting the list changes only the colour of its frame; the cut corners stay.
constexpr std::array<SAspect, 2> kFOOT_LIST{{{.state = eNormal, .drawMode = eCutCorners}, {.state = eSelected, .drawMode = eCutCorners, .frame = rgba(128, 128, 128, 0)}}};
constexpr std::array<SAspect, 2> kFOOT{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
     .value = text(kBlack, 4, {1, 0, 1, 0, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
     .value = text(kBlack, 4, {1, 0, 1, 0, true})}}};
// clang-format on

const std::array<SLook, 40> kLooks{{
    {"TABSTITCH", kTABSTITCH, ebyPicture},
    {"VIEW", kVIEW, ebyPicture},
    {"EDIT", kEDIT, ebyPicture},
    {"BOBBIN_LEVEL", kBOBBIN_LEVEL, ebyPicture},
    {"SKIP_STITCHES", kSKIP_STITCHES, ebyPicture},
    {"CUT_ON_TRIM", kCUT_ON_TRIM, ebyPicture},
    {"STITCH", kSTITCH, ebyPicture},
    {"THREAD_TENSION", kTHREAD_TENSION, ebyPicture},
    {"HOOP_BUTTON", kHOOP_BUTTON, ebyPicture},
    {"BARE_BUTTON", kBARE_BUTTON, ebyPicture},
    {"HOOP_SMALL", kHOOP_SMALL, ebyPicture},
    {"HOOP_MIDDLE", kHOOP_MIDDLE, ebyPicture},
    {"HOOP_OVAL", kHOOP_OVAL, ebyPicture},
    {"HOOP_VASTRIM", kHOOP_VASTRIM, ebyPicture},
    {"HOOP_GRANDRIM", kHOOP_GRANDRIM, ebyPicture},
    {"STOP_LAYERS", kSTOP_LAYERS, ebyPicture},
    {"LAYER_ROW", kLAYER_ROW, ebyPicture},
    {"KIND_THREAD", kKIND_THREAD, ebyPicture},
    {"KIND_CUTTING_TOOL_1", kKIND_CUTTING_TOOL_1, ebyPicture},
    {"KIND_CUTTING_TOOL_2", kKIND_CUTTING_TOOL_2, ebyPicture},
    {"KIND_CUTTING_TOOL_3", kKIND_CUTTING_TOOL_3, ebyPicture},
    {"KIND_CUTTING_TOOL_4", kKIND_CUTTING_TOOL_4, ebyPicture},
    {"KIND_PAINT_PEN", kKIND_PAINT_PEN, ebyPicture},
    {"KIND_CRYSTAL_SS6", kKIND_CRYSTAL_SS6, ebyPicture},
    {"KIND_CRYSTAL_SS10", kKIND_CRYSTAL_SS10, ebyPicture},
    {"KIND_CRYSTAL_SS12", kKIND_CRYSTAL_SS12, ebyPicture},
    {"KIND_CRYSTAL_SS16", kKIND_CRYSTAL_SS16, ebyPicture},
    {"LAYER_BACK", kLAYER_BACK, ebyPicture},
    {"LAYER_ON", kLAYER_ON, ebyPicture},
    {"START", kSTART, ebyPicture},
    {"STITCHING", kSTITCHING, ebyPicture},
    {"MONOCHROME", kMONOCHROME, ebyPicture},
    {"FOLDER", kFOLDER, ebyPicture},
    {"TOTAL_TIME", kTOTAL_TIME, ebyPicture},
    {"LAYER_TIME", kLAYER_TIME, ebyPicture},
    {"SECURITY", kSECURITY, ebyPicture},
    {"PRESSER_FOOT", kPRESSER_FOOT, ebyPicture},
    {"FOOT_CALLOUT", kFOOT_CALLOUT, ebyPicture},
    {"FOOT_LIST", kFOOT_LIST, ebyPicture},
    {"FOOT", kFOOT, ebyPicture},
}};

const SLook* look(EStitchOutLook which) { return &stitchOutLook(which); }
// The look for rows that only hold or place other widgets, and for the empty cards of a blinking
// deck.
const SLook* plain() { return &frameLook(EFrameLook::PLAIN); }

// The hoop pictures in the hoop model's order, and the kind pictures by
// stop-layer kind.
constexpr std::array<EStitchOutLook, 5> kHoops{EStitchOutLook::HOOP_SMALL, EStitchOutLook::HOOP_MIDDLE,
                                               EStitchOutLook::HOOP_OVAL, EStitchOutLook::HOOP_VASTRIM,
                                               EStitchOutLook::HOOP_GRANDRIM};
// The position is the kind's number: 0 is thread, 1 to 4 are the cutting tools, 5 is the paint pen
// and 6 to 9 are the crystals. Both the page's kind cards and stopLayerKindLook depend on this
// order.
constexpr std::array<EStitchOutLook, 10> kKinds{
    EStitchOutLook::KIND_THREAD,       EStitchOutLook::KIND_CUTTING_TOOL_1, EStitchOutLook::KIND_CUTTING_TOOL_2,
    EStitchOutLook::KIND_CUTTING_TOOL_3, EStitchOutLook::KIND_CUTTING_TOOL_4, EStitchOutLook::KIND_PAINT_PEN,
    EStitchOutLook::KIND_CRYSTAL_SS6,  EStitchOutLook::KIND_CRYSTAL_SS10, EStitchOutLook::KIND_CRYSTAL_SS12,
    EStitchOutLook::KIND_CRYSTAL_SS16};
// The feet of the list, a button each.
constexpr std::array<std::int16_t, 5> kFeet{0, 54, 108, 162, 216};

}  // namespace

// The enumerator is used directly as the index, so the forty records must stay in the order of
// EStitchOutLook. The tables of hoops and kinds name enumerators and therefore do not depend on
// that order.
const SLook& stitchOutLook(EStitchOutLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> stitchOutLooks() { return kLooks; }

// The index is checked: a kind of 10 or more throws std::out_of_range instead of reading past the
// table. Kind 6, for example, gives the look KIND_CRYSTAL_SS6.
const SLook& stopLayerKindLook(std::size_t kind) { return stitchOutLook(kKinds.at(kind)); }

// Two decks, one inside the other. The outer one follows eBobbinLow and decides whether there is a
// warning at all; the inner one turns by itself and makes it blink. The place and size of the
// outer deck and the size of the blinking part are given separately, so that other pages can fit
// the warning in.
void appendBobbinWarning(std::vector<SWidget>& rows, std::uint8_t depth, SPlaced deck, SSize blink) {
  const builder::CRows low =
      builder::CRows(rows, depth)
          .add({.kind = EWidget::eCardDeck, .x = deck.x, .y = deck.y, .width = deck.width, .height = deck.height,
                .look = plain(), .model = eBobbinLow, .options = builder::eContainer, .cards = builder::kCountCards});
  // The empty card for a bobbin that is not low. Cards are counted here, so it has to stay in
  // front of the warning card.
  low.add({.kind = EWidget::ePanel, .width = deck.width, .height = deck.height, .look = plain()});
  // The second add is called on the writer of the first, so the result writes into the inner deck
  // and not into the card around it. That card is a container only to hold this deck.
  const builder::CRows blinking =
      low.add({.kind = EWidget::ePanel, .width = deck.width, .height = deck.height, .look = plain(),
               .options = builder::eContainer})
          .add({.kind = EWidget::eCardDeck, .width = blink.width, .height = blink.height, .look = plain(),
                .options = builder::eContainer, .cards = builder::kCountCards, .autoAdvance = kBobbinBlinkTicks});
  // The blank half of the blink. Without this card the deck would have a single card to turn to
  // and the level would stand still.
  blinking.add({.kind = EWidget::ePanel, .width = blink.width, .height = blink.height, .look = plain()});
  blinking.add({.kind = EWidget::ePanel, .width = blink.width, .height = blink.height,
                .look = look(EStitchOutLook::BOBBIN_LEVEL), .model = eBobbinLevel});
}

void appendStitchOutPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  // The key lets buttons anywhere in the page turn this deck. With eFirstCardOnShow the page comes
  // up on its working card again, whichever card was open when it was left.
  const builder::CRows cards = here.add({.kind = EWidget::eCardDeck, .width = 480, .height = 272, .look = plain(),
                                          .options = builder::eContainer | builder::eFirstCardOnShow,
                                          .cards = builder::kCountCards, .key = kStitchOutDeckKey});
  // Card 0. All rows added through this writer, and those below them, belong to the working page.
  const builder::CRows on = cards.add({.kind = EWidget::ePanel, .width = 480, .height = 272,
                                       .look = look(EStitchOutLook::TABSTITCH),
                                       .value = static_cast<float>(kStitchOutPage), .options = builder::eContainer});
  on.add({.kind = EWidget::ePanel, .x = 73, .y = 4, .width = 227, .height = 180, .look = look(EStitchOutLook::VIEW),
          .model = eDrawer, .kitStyle = kStitchOutView});
  on.add({.kind = EWidget::eButton, .x = 425, .y = 76, .width = 54, .height = 54, .look = look(EStitchOutLook::EDIT),
          .help = "w0134", .action = eEditDesign});
  // Passing the depth of this card's writer makes the warning a child of the card. The blinking
  // part, 36 by 35, is slightly smaller than its deck of 38 by 36.
  appendBobbinWarning(rows, on.depth(), {54, 2, 38, 36}, {36, 35});
  // Shows the same model as the undo button of the skip-stitches page, so the number of skipped
  // stitches can be seen here too.
  on.add({.kind = EWidget::eButton, .x = 364, .y = 58, .width = 50, .height = 50,
          .look = look(EStitchOutLook::SKIP_STITCHES), .model = eSkippedStitches, .help = "w0133",
          .action = eSkipStitches});
  // No action is set: a value button changes its model itself, here eCutOnTrim.
  on.add({.kind = EWidget::eValueButton, .x = 364, .y = 111, .width = 50, .height = 50,
          .look = look(EStitchOutLook::CUT_ON_TRIM), .model = eCutOnTrim, .help = "w4657"});
  // Must be written before the start button further down, which has the same place and size and is
  // to lie in front of it.
  on.add({.kind = EWidget::eButton, .x = 425, .y = 208, .width = 54, .height = 54, .look = look(EStitchOutLook::STITCH),
          .help = "w0182", .action = eStitchOut});
  on.add({.kind = EWidget::eButton, .x = 364, .y = 5, .width = 50, .height = 50,
          .look = look(EStitchOutLook::THREAD_TENSION), .model = eThreadTension, .help = "w0129",
          .action = eAdjustThreadTension});
  // The hoop button shows the attached hoop and opens the hoop positioning.
  const builder::CRows hoopButton = on.add({.kind = EWidget::eButton, .x = 3, .y = 3, .width = 68, .height = 100,
                                            .look = look(EStitchOutLook::HOOP_BUTTON), .model = eHoop, .help = "w0143",
                                            .options = builder::eStatusCleared, .shows = {kStitchOutDeckKey, 1}});
  // The deck follows the same model as the button around it. It leaves a margin of 2 on each side:
  // 2 + 64 + 2 = 68 across and 2 + 96 + 2 = 100 down.
  const builder::CRows hoops = hoopButton.add({.kind = EWidget::eCardDeck, .x = 2, .y = 2, .width = 64, .height = 96,
                                               .look = look(EStitchOutLook::BARE_BUTTON), .model = eHoop,
                                               .options = builder::eStatusCleared, .cards = builder::kCountCards});
  // The cards carry no value and are found by counting, so the order of kHoops must be that of the
  // model. The oval hoop, for example, is card 2.
  for (const EStitchOutLook hoop : kHoops) {
    hoops.add({.kind = EWidget::ePanel, .width = 64, .height = 96, .look = look(hoop)});
  }
  on.add({.kind = EWidget::eButton, .x = 425, .y = 142, .width = 54, .height = 54,
          .look = look(EStitchOutLook::STOP_LAYERS), .model = eStopLayerMode, .help = "w0402",
          .action = eShowStopLayerPage});
  // The stop layer stitched next: its number and its kind's picture.
  const builder::CRows stopLayer = on.add({.kind = EWidget::eList, .x = 68, .y = 214, .width = 235, .height = 54,
                                           .look = plain(), .model = eStopLayer, .options = builder::eContainer,
                                           .scrollStep = 1});
  // One row as large as the list itself, so a single stop layer is visible at a time and a scroll
  // step of 1 moves to the next.
  const builder::CRows layerRow = stopLayer.add({.kind = EWidget::eButton, .width = 235, .height = 54,
                                                 .look = look(EStitchOutLook::LAYER_ROW), .help = "w4983",
                                                 .options = builder::eContainer});
  // Unlike the hoops, these cards are chosen by the value they carry and not by their position.
  const builder::CRows kinds = layerRow.add({.kind = EWidget::eCardDeck, .x = 178, .y = 2, .width = 54, .height = 50,
                                             .look = plain(), .model = eStopLayerKind, .options = builder::eContainer,
                                             .cards = builder::kCountCards,
                                             .selectionMode = UIF::CUIFCardDeck::eByCardValue});
  for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
    // The value is what the deck compares with the model's kind. Numbers as small as 0 to 9 are
    // exact in a float, so the comparison is not disturbed by rounding.
    kinds.add({.kind = EWidget::ePanel, .width = 54, .height = 50, .look = look(kKinds[kind]),
               .value = static_cast<float>(kind)});
  }
  // Works on the same model as the list beside it, so the list follows the button. The step of -1
  // goes back a layer, eNoWrap keeps it from running from the first layer to the last, and eRepeat
  // goes on while it is held.
  on.add({.kind = EWidget::eValueButton, .x = 16, .y = 217, .width = 50, .height = 50,
          .look = look(EStitchOutLook::LAYER_BACK), .model = eStopLayer, .help = "w0195",
          .options = builder::eNoWrap | builder::eRepeat, .step = -1.0f});
  // The counterpart going on: it sets no step and relies on the default of the row.
  on.add({.kind = EWidget::eValueButton, .x = 306, .y = 217, .width = 50, .height = 50,
          .look = look(EStitchOutLook::LAYER_ON), .model = eStopLayer, .help = "w0196",
          .options = builder::eNoWrap | builder::eRepeat});
  // The start: in front of the stitch-out button, on the same place.
  const builder::CRows startButton = on.add({.kind = EWidget::eButton, .x = 425, .y = 208, .width = 54, .height = 54,
                                             .look = look(EStitchOutLook::BARE_BUTTON), .help = "w4626", .action = eOK,
                                             .options = builder::eContainer});
  // This deck has no model and turns by its own count, so the two pictures alternate as long as
  // the button is there. The press is taken by the button around it, which sends eOK.
  const builder::CRows start = startButton.add({.kind = EWidget::eCardDeck, .width = 54, .height = 54, .look = plain(),
                                                .options = builder::eContainer, .cards = builder::kCountCards,
                                                .autoAdvance = 20});
  start.add({.kind = EWidget::ePanel, .width = 54, .height = 54, .look = look(EStitchOutLook::START)});
  start.add({.kind = EWidget::ePanel, .width = 54, .height = 54, .look = look(EStitchOutLook::STITCHING)});
  // Two widgets on one place because each row has one model: the panel follows eSeveralLayers, and
  // the button inside it switches eMonochrome. The button fills the panel, so its own place is
  // left at zero.
  const builder::CRows severalLayers = on.add({.kind = EWidget::ePanel, .x = 364, .y = 217, .width = 50, .height = 50,
                                               .look = plain(), .model = eSeveralLayers, .help = "w0142",
                                               .options = builder::eContainer});
  severalLayers.add({.kind = EWidget::eValueButton, .width = 50, .height = 50, .look = look(EStitchOutLook::MONOCHROME),
                     .model = eMonochrome, .help = "w0142"});
  on.add({.kind = EWidget::eButton, .x = 425, .y = 11, .width = 54, .height = 54, .look = look(EStitchOutLook::FOLDER),
          .help = "w4971", .action = eShowFolderPage});
  on.add({.kind = EWidget::ePanel, .x = 72, .y = 186, .width = 133, .height = 25,
          .look = look(EStitchOutLook::TOTAL_TIME), .model = eTotalTimeLeft, .help = "w4984"});
  on.add({.kind = EWidget::ePanel, .x = 191, .y = 186, .width = 131, .height = 25,
          .look = look(EStitchOutLook::LAYER_TIME), .model = eLayerTimeLeft, .help = "w4984"});
  // Opens card 2 of the page's deck, the needle card appended last. The number has to change if a
  // card is put in front of it.
  on.add({.kind = EWidget::eButton, .x = 3, .y = 164, .width = 50, .height = 50, .look = look(EStitchOutLook::SECURITY),
          .model = eSecurity, .help = "w0226", .shows = {kStitchOutDeckKey, 2}});
  // The presser foot: its picture, or in its place the list of feet.
  const builder::CRows foot = on.add({.kind = EWidget::eCardDeck, .x = 1, .y = 103, .width = 332, .height = 68,
                                      .look = plain(), .options = builder::eStatusCleared,
                                      .cards = builder::kCountCards, .key = kPresserFootDeckKey});
  // Card 0 of the foot deck. The button is added to the card's writer, not to the deck; as a
  // direct child of the deck it would become a card itself. Pressing it turns the deck to card 1,
  // the list.
  foot.add({.kind = EWidget::ePanel, .width = 332, .height = 68, .look = plain(), .options = builder::eStatusCleared})
      .add({.kind = EWidget::eButton, .x = 2, .y = 8, .width = 50, .height = 50,
            .look = look(EStitchOutLook::PRESSER_FOOT), .model = ePresserFootPicture, .help = "w4781",
            .shows = {kPresserFootDeckKey, 1}});
  // Card 1, which lies over the same area of 332 by 68 and holds the list of feet with its cancel
  // button.
  const builder::CRows callout = foot.add({.kind = EWidget::ePanel, .width = 332, .height = 68,
                                           .look = look(EStitchOutLook::FOOT_CALLOUT), .options = builder::eContainer});
  // Ends at 5 + 268 = 273, just before the cancel button at 274.
  const builder::CRows feet = callout.add({.kind = EWidget::eList, .x = 5, .y = 8, .width = 268, .height = 53,
                                           .look = look(EStitchOutLook::FOOT_LIST), .model = ePresserFeet,
                                           .options = builder::eStatusCleared});
  // The places are 54 apart for buttons 50 wide, which leaves gaps of 4. The last one ends at 216
  // + 50 = 266, within the list's 268.
  for (const std::int16_t x : kFeet) {
    // The button belongs to the list, whose model is the presser feet, and turning back to card 0
    // closes the list with the same press.
    feet.add({.kind = EWidget::eButton, .x = x, .width = 50, .height = 50, .look = look(EStitchOutLook::FOOT),
              .shows = {kPresserFootDeckKey, 0}});
  }
  // Goes back to the foot's picture as the list buttons do, but stands outside the list and has no
  // model, so it leaves the fitted foot alone.
  callout.add({.kind = EWidget::eButton, .x = 274, .y = 8, .width = 50, .height = 50,
               .look = &selectionLook(ESelectionLook::BUTTON_CANCEL), .help = "w0266",
               .shows = {kPresserFootDeckKey, 0}});
  // Written at the depth of the deck's cards and after everything of card 0. The hoop button opens
  // card 1, so this call must come first and add just one card.
  appendHoopPositioningCard(rows, cards.depth(), kStitchOutDeckKey);
  // Becomes card 2, the one the security button names. Like the card before it, it is given the
  // key of the deck it belongs to.
  appendNeedleCard(rows, cards.depth(), kStitchOutDeckKey);
}

}  // namespace UICMirel1::embroidery
