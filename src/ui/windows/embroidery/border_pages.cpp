/*
 * Describes two pages of a window as widget rows appended to a vector the caller owns: one with a
 * drawer view and a moving arrow, one with two views, nine reference point buttons and a deck that
 * holds position buttons or the hoop picture. Aspect arrays feed a table of looks, the rows point
 * into that table through `EBorderLook`, and their model and action ids get a meaning once a
 * window's parts answer for them. Nothing here makes a widget. The order of the calls matters,
 * since a row's parent is found from its depth and the rows above it. What the rows point at is
 * static, because rows keep pointers and spans, not copies.
 */
#include "ui/windows/embroidery/border_pages.h"

#include <array>

#include "ui/framework/uif/value_button.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

constexpr auto kGrey = rgba(192, 192, 192, 0);
constexpr auto kCyan = rgba(128, 255, 255, 0);
constexpr auto kBlue = rgba(0, 0, 255, 0);
// The values are horizontal mode and offset, vertical mode and offset, then the shrink flag. Here
// 1, 0 centres across and 0, 0 puts the picture at the top edge; `kLow` has vertical mode 2, the
// bottom, with an offset of 1.
constexpr SPlace kTop{1, 0, 0, 0, false};
// The same place as `kTop` but with shrink set; the knob buttons use it for the position text that
// shares the button with the knob picture.
constexpr SPlace kTopTaken{1, 0, 0, 0, true};
constexpr SPlace kLow{1, 0, 2, 1, false};
constexpr SPlace kCorner{0, 1, 0, 1, false};

// A raised grey button, sunken cyan while selected, with a picture or a
// symbol over it.
constexpr std::array<SAspect, 2> raisedPicture(const char* picture) {
  // The picture is named in both states because a look sets pictures state by state. The name is
  // kept as a pointer, so pass a string literal or other static text.
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kGrey, .background = picture, .backgroundAt = kCentred},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .background = picture, .backgroundAt = kCentred}}};
}
constexpr std::array<SAspect, 2> raisedSymbol(const char* symbol) {
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kGrey, .foreground = symbol, .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .foreground = symbol, .foregroundAt = kCentred}}};
}
// A knob button: the knob low, the position as text above it, blue while
// selected.
constexpr std::array<SAspect, 3> knobButton(const char* knob) {
  // The disabled row has to follow the normal one: a disabled state is derived from its finished
  // enabled state, and this row then changes the derived aspect. `kKeep` and the absent colours
  // leave the derived draw mode and colours alone.
  return {{{.state = eNormal, .drawMode = eRaised, .foreground = knob, .foregroundAt = kLow, .value = text(kBlack, 3, kTopTaken)},
           {.state = eDisabled, .drawMode = kKeep, .foreground = knob, .foregroundAt = kLow},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .foreground = knob, .foregroundAt = kLow,
            .value = text(kBlue, 3, kTopTaken)}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kPLAIN{{{.state = eNormal, .drawMode = eFlat}}};
constexpr std::array<SAspect, 2> kFORWARD = raisedPicture("NEXT_PAGE_ENABLED");
constexpr std::array<SAspect, 2> kLEAVE{{{.state = eNormal, .drawMode = eRaised, .fill = kGrey, .background = "ESC", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eSunken, .fill = kCyan}}};
constexpr std::array<SAspect, 1> kVIEW{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 1> kARROW_DECK{{{.state = eNormal, .drawMode = eFlat, .fill = builder::kWhite}}};
constexpr std::array<SAspect, 1> kARROW_LOW = picture("ARROW_UP_ENABLED");
constexpr std::array<SAspect, 1> kARROW_HIGH = picture("ARROW_UP_ENABLED", kTop);
// Both rows give the frame, as a colour that a row leaves unset stays whatever the aspect had;
// between the two states just the fill differs.
constexpr std::array<SAspect, 2> kHOOP_DECK{{{.state = eNormal, .drawMode = eCutCorners, .fill = kCyan, .frame = rgba(98, 98, 98, 0)},
    {.state = ePressed, .drawMode = eCutCorners, .fill = rgba(255, 0, 0, 0), .frame = rgba(98, 98, 98, 0)}}};
constexpr std::array<SAspect, 1> kHOOP_SMALL = picture("SMALLHOOP_INFO", {1, 0, 2, 10, false});
constexpr std::array<SAspect, 1> kHOOP_MIDDLE = picture("MIDDLEHOOP_INFO", {1, 0, 2, 4, false});
constexpr std::array<SAspect, 1> kHOOP_OVAL = picture("OVALHOOP_INFO", {1, 0, 2, 4, false});
constexpr std::array<SAspect, 1> kHOOP_VASTRIM = picture("VASTRIMHOOP_INFO", {1, 0, 2, 4, false});
constexpr std::array<SAspect, 1> kHOOP_GRANDRIM = picture("GRANDRIMHOOP_INFO");
constexpr std::array<SAspect, 2> kPLACE = raisedPicture("OK");
constexpr std::array<SAspect, 1> kZOOM{{{.state = eNormal, .drawMode = eCutCorners, .fill = builder::kWhite, .frame = rgba(128, 128, 128, 0),
    .background = "ZOOM_IN", .backgroundAt = kCorner, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 2> kBACK = raisedPicture("PREVIOUS_PAGE_ENABLED");
constexpr std::array<SAspect, 1> kREFERENCE_FIELD{{{.state = eNormal, .drawMode = eFlat, .frame = kBlack}}};
constexpr std::array<SAspect, 2> kREFERENCE_BOTTOM = raisedSymbol("AS6-H9");
constexpr std::array<SAspect, 2> kREFERENCE_RIGHT = raisedSymbol("AS6-H7");
constexpr std::array<SAspect, 2> kREFERENCE_LEFT = raisedSymbol("AS6-H5");
constexpr std::array<SAspect, 2> kREFERENCE_TOP = raisedSymbol("AS6-H3");
// The label is fixed in the look because the row's own text is taken: for this button it is the
// point number "0", the argument of its action, and a label without fixed text would show that
// "0".
constexpr std::array<SAspect, 2> kREFERENCE_AUTO{{{.state = eNormal, .drawMode = eRaised, .fill = kGrey, .label = text(kBlack, 4, {1, 0, 1, 0, true}, "Auto")},
    {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .label = text(kBlack, 4, {1, 0, 1, 0, true}, "Auto")}}};
constexpr std::array<SAspect, 3> kPOSITION_X = knobButton("KNOBSTITCHWIDTH");
constexpr std::array<SAspect, 3> kPOSITION_Y = knobButton("KNOBSTITCHLENGTH");
constexpr std::array<SAspect, 1> kMOVE_HOOP = picture("MOVEHOOP");
constexpr std::array<SAspect, 1> kARROW_RIGHT = picture("ARROW_RIGHT_ENABLED");
// clang-format on

const std::array<SLook, 26> kLooks{{
    {"PLAIN", kPLAIN, ebyPicture},
    {"FORWARD", kFORWARD, ebyPicture},
    {"LEAVE", kLEAVE, ebyPicture},
    {"VIEW", kVIEW, ebyPicture},
    {"ARROW_DECK", kARROW_DECK, ebyPicture},
    {"ARROW_LOW", kARROW_LOW, ebyPicture},
    {"ARROW_HIGH", kARROW_HIGH, ebyPicture},
    {"HOOP_DECK", kHOOP_DECK, ebyPicture},
    {"HOOP_SMALL", kHOOP_SMALL, ebyPicture},
    {"HOOP_MIDDLE", kHOOP_MIDDLE, ebyPicture},
    {"HOOP_OVAL", kHOOP_OVAL, ebyPicture},
    {"HOOP_VASTRIM", kHOOP_VASTRIM, ebyPicture},
    {"HOOP_GRANDRIM", kHOOP_GRANDRIM, ebyPicture},
    {"PLACE", kPLACE, ebyPicture},
    {"ZOOM", kZOOM, ebyPicture},
    {"BACK", kBACK, ebyPicture},
    {"REFERENCE_FIELD", kREFERENCE_FIELD, ebyPicture},
    {"REFERENCE_BOTTOM", kREFERENCE_BOTTOM, ebyPicture},
    {"REFERENCE_RIGHT", kREFERENCE_RIGHT, ebyPicture},
    {"REFERENCE_LEFT", kREFERENCE_LEFT, ebyPicture},
    {"REFERENCE_TOP", kREFERENCE_TOP, ebyPicture},
    {"REFERENCE_AUTO", kREFERENCE_AUTO, ebyPicture},
    {"POSITION_X", kPOSITION_X, ebyPicture},
    {"POSITION_Y", kPOSITION_Y, ebyPicture},
    {"MOVE_HOOP", kMOVE_HOOP, ebyPicture},
    {"ARROW_RIGHT", kARROW_RIGHT, ebyPicture},
}};

// The address stays valid for as long as the program runs, since it points into the static table,
// so rows can hold it after the page functions return.
const SLook* look(EBorderLook which) { return &borderLook(which); }

// Pushed on show and popped on hide, so the two entries belong together. They run on showing and
// hiding the value button, not on a click, which is why they are in the row's action list and not
// in its `action` field.
constexpr std::array<SAction, 2> kKnob1Moves{{{EOn::eShow, ePushMoveXKnob}, {EOn::eHide, ePopKnob1}}};
constexpr std::array<SAction, 2> kKnob2Moves{{{EOn::eShow, ePushMoveYKnob}, {EOn::eHide, ePopKnob2}}};
// A press action receives the pressed point, so the window's parts answer this id through
// `positionAction`, whose default gives none.
constexpr std::array<SAction, 1> kSelectEndPoint{{{EOn::ePress, eSelectBorderEndPoint}}};

// The order is the order of the deck's cards, numbered from 0, so `HOOP_SMALL` is card 0 and
// `HOOP_GRANDRIM` card 4. Moving an entry changes which picture a card number shows.
constexpr std::array<EBorderLook, 5> kHoops{EBorderLook::HOOP_SMALL, EBorderLook::HOOP_MIDDLE, EBorderLook::HOOP_OVAL,
                                            EBorderLook::HOOP_VASTRIM, EBorderLook::HOOP_GRANDRIM};

// One button of the reference field: `point` gives both its model id and its action text, while
// `x` and `y` are relative to the field's panel.
struct SReference {
  std::int32_t point;
  std::int16_t x;
  std::int16_t y;
  EBorderLook look;
};
// The link points turned by a half turn, "Auto" in the middle last.
constexpr std::array<SReference, 9> kReferences{{{7, 0, 0, EBorderLook::REFERENCE_BOTTOM},
                                                 {6, 43, 0, EBorderLook::REFERENCE_BOTTOM},
                                                 {5, 86, 0, EBorderLook::REFERENCE_BOTTOM},
                                                 {4, 0, 39, EBorderLook::REFERENCE_RIGHT},
                                                 {8, 86, 39, EBorderLook::REFERENCE_LEFT},
                                                 {1, 0, 77, EBorderLook::REFERENCE_TOP},
                                                 {2, 43, 77, EBorderLook::REFERENCE_TOP},
                                                 {3, 86, 77, EBorderLook::REFERENCE_TOP},
                                                 {0, 43, 39, EBorderLook::REFERENCE_AUTO}}};
// Indexed by point number, so entry n must read as n. Literals are used because the row keeps the
// pointer; a string put together in the loop would be gone before the action is made.
constexpr std::array<const char*, 9> kPointNames{"0", "1", "2", "3", "4", "5", "6", "7", "8"};

// The attached hoop's picture in a deck on the hoop model, at the depth.
void appendHoopDeck(std::vector<SWidget>& rows, std::uint8_t depth) {
  // The writer that `add` returns puts rows one level deeper, so what is added through `hoops`
  // becomes a card of this deck. The deck counts its cards from those rows: five here, with no
  // number to update when `kHoops` grows.
  const builder::CRows hoops =
      builder::CRows(rows, depth)
          .add({.kind = EWidget::eCardDeck, .width = 48, .height = 75, .look = look(EBorderLook::HOOP_DECK),
                .model = eHoop, .options = builder::eContainer, .cards = builder::kCountCards});
  for (const EBorderLook hoop : kHoops) {
    hoops.add({.kind = EWidget::ePanel, .width = 48, .height = 75, .look = look(hoop)});
  }
}

}  // namespace

// The enum value is the index, unchecked, so `kLooks` must list the looks in the order of
// `EBorderLook`, with a row for every value passed in. Adding a look means the same position in
// both, and a new array size.
const SLook& borderLook(EBorderLook which) { return kLooks[static_cast<std::size_t>(which)]; }

// A view of the static table, in enum order; the caller owns nothing.
std::span<const SLook> borderLooks() { return kLooks; }

// Works on its own copy of the row and replaces any help page it came with; the caller must use
// the returned row, as the argument itself is unchanged.
SWidget borderPagePanel(SWidget panel) {
  panel.help = "t129";
  return panel;
}

// `depth` is the level of the page's own widgets, so the page's panel must already be in `rows`
// one level above it, with no other row of that level after it.
void appendBorderMoveFabricPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::eButton, .x = 437, .y = 118, .width = 38, .height = 36, .look = look(EBorderLook::FORWARD),
            .help = "w4724", .action = eOK});
  here.add({.kind = EWidget::eButton, .x = 437, .y = 233, .width = 38, .height = 36, .look = look(EBorderLook::LEAVE),
            .help = "w0266", .action = eEndlessFillHoop});
  // Has the container bit because the arrow deck is its child; the views of the other page hold
  // nothing and go without it.
  const builder::CRows view = here.add({.kind = EWidget::ePanel, .x = 134, .y = 2, .width = 168, .height = 267,
                                        .look = look(EBorderLook::VIEW), .model = eDrawer,
                                        .options = builder::eContainer, .style = "self",
                                        .kitStyle = kBorderFabricViewStyle});
  // No model is named, so the deck runs on a new one of its own and steps by its ticks. Without
  // `eAdvanceOnce` it does not stop after the first step, so the two cards take turns and the
  // arrow seems to move.
  const builder::CRows arrows = view.add({.kind = EWidget::eCardDeck, .x = 64, .y = 99, .width = 38, .height = 83,
                                          .look = look(EBorderLook::ARROW_DECK), .options = builder::eContainer,
                                          .cards = builder::kCountCards, .autoAdvance = kBorderArrowTicks});
  const builder::CRows low = arrows.add({.kind = EWidget::ePanel, .width = 38, .height = 83,
                                         .look = look(EBorderLook::PLAIN), .options = builder::eContainer});
  // This arrow starts at 44 in the card and the one on the next card at 0, a jump of 44 pixels up.
  // It must be added before the `high` card: a row's parent is the nearest row above that is one
  // level less deep, so later it would land in that card.
  low.add({.kind = EWidget::ePanel, .y = 44, .width = 38, .height = 36, .look = look(EBorderLook::ARROW_LOW),
           .widgetId = 1});
  const builder::CRows high = arrows.add({.kind = EWidget::ePanel, .width = 38, .height = 83,
                                          .look = look(EBorderLook::PLAIN), .options = builder::eContainer});
  high.add({.kind = EWidget::ePanel, .width = 38, .height = 36, .look = look(EBorderLook::ARROW_HIGH), .widgetId = 1});
  const builder::CRows hoopField = here.add({.kind = EWidget::ePanel, .x = 5, .y = 2, .width = 48, .height = 75,
                                             .look = look(EBorderLook::PLAIN), .help = "w0143",
                                             .options = builder::eContainer});
  // Has to come straight after the field's row: the deck finds its parent by depth, and another
  // panel added in between at the field's level would take the deck instead.
  appendHoopDeck(rows, hoopField.depth());
}

// The page is laid out in columns: the whole view spans 5 to 173, the deck 178 to 261, the zoomed
// view 262 to 430, and the buttons start at 437. Widening one means moving its neighbours.
void appendBorderPlacePage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::eButton, .x = 437, .y = 233, .width = 38, .height = 36, .look = look(EBorderLook::PLACE),
            .help = "w0315", .action = eEndlessFillHoop});
  here.add({.kind = EWidget::ePanel, .x = 5, .y = 2, .width = 168, .height = 267, .look = look(EBorderLook::VIEW),
            .model = eDrawer, .style = "self", .kitStyle = kBorderWholeViewStyle});
  // Shares the `eDrawer` model with the view before it; the kit style and the widget value set the
  // two apart. A press here runs `eSelectBorderEndPoint` with the point.
  here.add({.kind = EWidget::ePanel, .x = 262, .y = 2, .width = 168, .height = 152, .look = look(EBorderLook::ZOOM),
            .model = eDrawer, .value = 4.0f, .style = "self", .kitStyle = kBorderZoomViewStyle,
            .actions = kSelectEndPoint});
  here.add({.kind = EWidget::eButton, .x = 437, .y = 118, .width = 38, .height = 36, .look = look(EBorderLook::BACK),
            .help = "w4724", .action = eEscape});
  // The field just holds its buttons: the last column ends at 86 + 38 = 124 of 125 and the last
  // row at 77 + 36 = 113 of 113.
  const builder::CRows references = here.add({.kind = EWidget::ePanel, .x = 284, .y = 156, .width = 125, .height = 113,
                                              .look = look(EBorderLook::REFERENCE_FIELD), .help = "w4724",
                                              .options = builder::eContainer});
  for (const SReference& reference : kReferences) {
    // The model ids must run without a gap from `eReferencePoint0` to `eReferencePoint0` + 8. One
    // action id serves all nine buttons and the text tells them apart: the button at 0, 0 has
    // point 7, so it gets model `eReferencePoint0` + 7 and the text "7".
    references.add({.kind = EWidget::eButton, .x = reference.x, .y = reference.y, .width = 38, .height = 36,
                    .look = look(reference.look), .model = eReferencePoint0 + reference.point,
                    .help = reference.point == 0 ? "w4724" : nullptr, .action = eSelectReferencePoint,
                    .text = kPointNames[static_cast<std::size_t>(reference.point)]});
  }
  // The `eNoHoop` model picks between two cards, the position buttons as card 0 and the hoop
  // picture as card 1. Swapping the two blocks below would swap what a value of the model shows.
  const builder::CRows noHoop = here.add({.kind = EWidget::eCardDeck, .x = 178, .y = 2, .width = 83, .height = 156,
                                          .look = look(EBorderLook::PLAIN), .model = eNoHoop,
                                          .options = builder::eContainer, .cards = builder::kCountCards});
  const builder::CRows position = noHoop.add({.kind = EWidget::ePanel, .width = 83, .height = 156,
                                              .look = look(EBorderLook::PLAIN), .options = builder::eContainer});
  // The step is written out as 0 because a row's default is 1. Position 58 of the next button
  // follows from this one's end at 1 + 56 = 57.
  position.add({.kind = EWidget::eValueButton, .y = 1, .width = 38, .height = 56, .look = look(EBorderLook::POSITION_X),
                .model = eHorizontalPosition, .help = "w0429", .style = "reset", .actions = kKnob1Moves,
                .buttonMode = UIF::CUIFValueButton::eModeResetDefault, .step = 0.0f});
  position.add({.kind = EWidget::eValueButton, .y = 58, .width = 38, .height = 56,
                .look = look(EBorderLook::POSITION_Y), .model = eVerticalPosition, .help = "w0429", .style = "reset",
                .actions = kKnob2Moves, .buttonMode = UIF::CUIFValueButton::eModeResetDefault, .step = 0.0f});
  position.add({.kind = EWidget::ePanel, .y = 116, .width = 38, .height = 36, .look = look(EBorderLook::MOVE_HOOP)});
  position.add({.kind = EWidget::ePanel, .x = 43, .y = 116, .width = 38, .height = 36,
                .look = look(EBorderLook::ARROW_RIGHT)});
  // Added after all rows of the position card, so that those stay with their own card; from here
  // on, rows one level deeper belong to this one.
  const builder::CRows hoopCard = noHoop.add({.kind = EWidget::ePanel, .width = 83, .height = 156,
                                              .look = look(EBorderLook::PLAIN), .options = builder::eContainer});
  const builder::CRows hoopField = hoopCard.add({.kind = EWidget::ePanel, .y = 78, .width = 48, .height = 75,
                                                 .look = look(EBorderLook::PLAIN), .help = "w0143",
                                                 .options = builder::eContainer});
  // The same deck as on the other page, here two levels further down, inside the second card; its
  // field at 78 ends at 78 + 75 = 153, within the card's 156.
  appendHoopDeck(rows, hoopField.depth());
}

}  // namespace UICMirel1::embroidery
