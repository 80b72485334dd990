/*
 * Lays out the endless repeat page as plain rows of data and adds no behaviour of its own.
 * Constant looks come first, then the action lists and the hoop and marker tables, and the
 * functions at the end read all of these. Widgets that belong together are tied by a shared model
 * id: the minus, plus and reset buttons of the count all name eRepeatCount, so none of them refers
 * to another. Each container is added before its children, which go in through the writer that add
 * returned. Looks are reached by enumerator, so the enum in the header and the look table must
 * keep the same order.
 */
#include "ui/windows/embroidery/endless_page.h"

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
// The two places differ only in their first value, 1 for centred and 0 for left. Used together
// they put a picture at the left edge and its value in the middle of the same panel.
constexpr SPlace kCentreTaken{1, 0, 1, 0, true};
constexpr SPlace kLeftTaken{0, 0, 1, 0, true};

// A raised grey button, sunken cyan while selected, with a symbol.
constexpr std::array<SAspect, 2> raised(const char* symbol) {
  // Both states carry the same symbol, so a press shows only in the relief and the fill. The
  // pointer itself is stored, so the name must live as long as the look; string literals do.
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kGrey, .foreground = symbol, .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .foreground = symbol, .foregroundAt = kCentred}}};
}
// A value beside its picture, in bold blue.
constexpr std::array<SAspect, 1> valueBeside(const char* name) {
  // The picture takes the background slot because the value is drawn as text over the same panel.
  // The value comes from the model of the row that uses the look, so a row without a model would
  // have no number to show.
  return {{{.state = eNormal, .drawMode = eFlat, .background = name, .backgroundAt = kLeftTaken,
            .value = text(kBlue, 4, kCentreTaken)}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kPLAIN{{{.state = eNormal, .drawMode = eFlat}}};
constexpr std::array<SAspect, 2> kMINUS = raised("MINUS");
constexpr std::array<SAspect, 2> kPLUS = raised("PLUS");
// Both states are the same on purpose of display: selecting the preview changes nothing in how its
// text is drawn.
constexpr std::array<SAspect, 2> kPREVIEW{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)}}};
// The reset face stays raised and grey in both states and has no picture of its own. What is seen
// on it comes from the value panel and the knob panel placed inside the button.
constexpr std::array<SAspect, 2> kRESET{{{.state = eNormal, .drawMode = eRaised, .fill = kGrey}, {.state = eSelected, .drawMode = eRaised, .fill = kGrey}}};
constexpr std::array<SAspect, 1> kCOUNT = valueBeside("EBY_ENDLESS_EMBROIDERY");
constexpr std::array<SAspect, 1> kCOUNT_KNOB = picture("KNOBSTITCHWIDTH");
constexpr std::array<SAspect, 1> kGAP_KNOB = picture("KNOBSTITCHLENGTH");
constexpr std::array<SAspect, 1> kGAP = valueBeside("EBY_ENDLESS_GAPY");
// No picture here: the card deck inside the button draws the hoop.
constexpr std::array<SAspect, 2> kHOOP_BUTTON{{{.state = eNormal, .drawMode = eRaised, .fill = kGrey}, {.state = eSelected, .drawMode = eSunken, .fill = kCyan}}};
// The cyan repeats the selected fill of the button around it. The deck covers 46 by 73 of the
// button's 48 by 75, so with another colour here the button would show two colours while selected.
constexpr std::array<SAspect, 2> kHOOP_DECK{{{.state = eNormal, .drawMode = eFlat}, {.state = eSelected, .drawMode = eFlat, .fill = kCyan}}};
// The small hoop has an offset of 10 where the next three have 4, and the last hoop takes the
// default place of picture().
constexpr std::array<SAspect, 1> kHOOP_SMALL = picture("SMALLHOOP_INFO", {1, 0, 2, 10, false});
constexpr std::array<SAspect, 1> kHOOP_MIDDLE = picture("MIDDLEHOOP_INFO", {1, 0, 2, 4, false});
constexpr std::array<SAspect, 1> kHOOP_OVAL = picture("OVALHOOP_INFO", {1, 0, 2, 4, false});
constexpr std::array<SAspect, 1> kHOOP_VASTRIM = picture("VASTRIMHOOP_INFO", {1, 0, 2, 4, false});
constexpr std::array<SAspect, 1> kHOOP_GRANDRIM = picture("GRANDRIMHOOP_INFO");
// The switch shows its state twice, by the OFF or ON picture in the background and by the face.
// The symbol in the foreground is the same in both states.
constexpr std::array<SAspect, 2> kFIT{{{.state = eNormal, .drawMode = eRaised, .fill = kGrey, .background = "OFF", .backgroundAt = {0, 3, 1, 0, true},
     .foreground = "EBY_ENDLESS_FIT_HOOP", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .background = "ON", .backgroundAt = {0, 3, 1, 0, true},
     .foreground = "EBY_ENDLESS_FIT_HOOP", .foregroundAt = kCentred}}};
// While selected, the hourglass takes the place of the ESC picture. The OK look below keeps its
// picture instead and lays the hourglass over it, which is why it needs the foreground slot as
// well.
constexpr std::array<SAspect, 2> kESCAPE{{{.state = eNormal, .drawMode = eRaised, .fill = rgba(164, 164, 164, 0), .background = "ESC", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .background = "HOURGLASS_SMALL", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 2> kOK{{{.state = eNormal, .drawMode = eRaised, .fill = rgba(164, 164, 164, 0), .background = "OK", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .background = "OK", .backgroundAt = kCentred, .foreground = "HOURGLASS_SMALL",
     .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kMARKER_FIELD{{{.state = eNormal, .drawMode = eFlat, .frame = rgba(0, 0, 0, 0)}}};
constexpr std::array<SAspect, 1> kDESIGN{{{.state = eNormal, .drawMode = eFramed, .fill = kGrey, .frame = rgba(128, 128, 128, 0)}}};
// Four looks serve eight markers: this one the three along the top, the bottom look the three
// along the bottom, and the right and left looks one marker each.
constexpr std::array<SAspect, 2> kMARKER_CORNER = raised("AS6-H3");
constexpr std::array<SAspect, 2> kMARKER_RIGHT = raised("AS6-H7");
constexpr std::array<SAspect, 2> kMARKER_BOTTOM = raised("AS6-H9");
constexpr std::array<SAspect, 2> kMARKER_LEFT = raised("AS6-H5");
// clang-format on

const std::array<SLook, 25> kLooks{{
    {"PLAIN", kPLAIN, ebyPicture},
    {"MINUS", kMINUS, ebyPicture},
    {"PLUS", kPLUS, ebyPicture},
    {"PREVIEW", kPREVIEW, ebyPicture},
    {"RESET", kRESET, ebyPicture},
    {"COUNT", kCOUNT, ebyPicture},
    {"COUNT_KNOB", kCOUNT_KNOB, ebyPicture},
    {"GAP_KNOB", kGAP_KNOB, ebyPicture},
    {"GAP", kGAP, ebyPicture},
    {"HOOP_BUTTON", kHOOP_BUTTON, ebyPicture},
    {"HOOP_DECK", kHOOP_DECK, ebyPicture},
    {"HOOP_SMALL", kHOOP_SMALL, ebyPicture},
    {"HOOP_MIDDLE", kHOOP_MIDDLE, ebyPicture},
    {"HOOP_OVAL", kHOOP_OVAL, ebyPicture},
    {"HOOP_VASTRIM", kHOOP_VASTRIM, ebyPicture},
    {"HOOP_GRANDRIM", kHOOP_GRANDRIM, ebyPicture},
    {"FIT", kFIT, ebyPicture},
    {"ESCAPE", kESCAPE, ebyPicture},
    {"OK", kOK, ebyPicture},
    {"MARKER_FIELD", kMARKER_FIELD, ebyPicture},
    {"DESIGN", kDESIGN, ebyPicture},
    {"MARKER_CORNER", kMARKER_CORNER, ebyPicture},
    {"MARKER_RIGHT", kMARKER_RIGHT, ebyPicture},
    {"MARKER_BOTTOM", kMARKER_BOTTOM, ebyPicture},
    {"MARKER_LEFT", kMARKER_LEFT, ebyPicture},
}};

const SLook* look(EEndlessLook which) { return &endlessLook(which); }

constexpr std::array<SAction, 1> kInitOnShow{{{EOn::eShow, eInitFillHoop}}};
// The push on show and the pop on hide must stay a pair. Without the pop, the knob would go on
// changing the count after the page has gone.
constexpr std::array<SAction, 2> kCountKnob{{{EOn::eShow, ePushCountKnob}, {EOn::eHide, ePopKnob1}}};
// Same pairing for the gap, on the other knob: the pop names the knob and not the value, so it
// must match the knob that the push takes.
constexpr std::array<SAction, 2> kGapKnob{{{EOn::eShow, ePushGapKnob}, {EOn::eHide, ePopKnob2}}};
// OK places the copies, then goes on.
constexpr std::array<SAction, 2> kApply{{{EOn::eClick, eApplyFillHoop}, {EOn::eClick, eOK}}};

// The order is the order of the cards in the hoop deck, which follows the model eHoop. The hoop
// dialog lists its buttons in the same order under the same model, so a change here has to be made
// there too.
constexpr std::array<EEndlessLook, 5> kHoops{EEndlessLook::HOOP_SMALL, EEndlessLook::HOOP_MIDDLE,
                                             EEndlessLook::HOOP_OVAL, EEndlessLook::HOOP_VASTRIM,
                                             EEndlessLook::HOOP_GRANDRIM};
// One marker button: the value it switches, its top left corner inside the marker field, and its
// look. The buttons are 38 by 36, so the last column ends at 86 + 38 = 124 of the field's 125 and
// the last row at 77 + 36 = 113, exactly the field's height.
struct SMarker {
  // The ids run on from eMarker1 without a gap, up to eMarker1 + 7, so the eight marker ids must
  // stay consecutive and in clockwise order.
  std::int32_t model;
  std::int16_t x;
  std::int16_t y;
  EEndlessLook look;
};
// Clockwise from the top left corner of the design.
constexpr std::array<SMarker, 8> kMarkers{{{eMarker1, 0, 0, EEndlessLook::MARKER_CORNER},
                                           {eMarker1 + 1, 43, 0, EEndlessLook::MARKER_CORNER},
                                           {eMarker1 + 2, 86, 0, EEndlessLook::MARKER_CORNER},
                                           {eMarker1 + 3, 86, 39, EEndlessLook::MARKER_RIGHT},
                                           {eMarker1 + 4, 86, 77, EEndlessLook::MARKER_BOTTOM},
                                           {eMarker1 + 5, 43, 77, EEndlessLook::MARKER_BOTTOM},
                                           {eMarker1 + 6, 0, 77, EEndlessLook::MARKER_BOTTOM},
                                           {eMarker1 + 7, 0, 39, EEndlessLook::MARKER_LEFT}}};

}  // namespace

// The enumerator is used directly as the index, with no check. RESET has the value 4 and so gets
// the fifth row; a new enumerator needs its row at the same position in kLooks, and the array size
// raised with it.
const SLook& endlessLook(EEndlessLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> endlessLooks() { return kLooks; }

// Works on its own copy of the given row and hands that back. Help and actions are replaced, not
// merged, so actions the given panel already had are lost.
SWidget endlessPagePanel(SWidget panel) {
  panel.help = "t129";
  panel.actions = kInitOnShow;
  return panel;
}

// Appends to rows and leaves what is already there alone. The children are placed relative to
// their container, so moving a container moves all it holds.
void appendEndlessPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  constexpr std::uint16_t kHeld = builder::eRepeat | builder::eNoWrap;
  // Minus and plus are the same kind of button on the same model; only the step of -1 makes this
  // one count down. The plus buttons leave the step at the row's default.
  here.add({.kind = EWidget::eValueButton, .x = 307, .y = 2, .width = 38, .height = 36,
            .look = look(EEndlessLook::MINUS), .model = eRepeatCount, .help = "w4724", .options = kHeld,
            .step = -1.0f});
  here.add({.kind = EWidget::eValueButton, .x = 437, .y = 2, .width = 38, .height = 36,
            .look = look(EEndlessLook::PLUS), .model = eRepeatCount, .help = "w4724", .options = kHeld});
  here.add({.kind = EWidget::eValueButton, .x = 307, .y = 41, .width = 38, .height = 36,
            .look = look(EEndlessLook::MINUS), .model = eRepeatGap, .help = "w4724", .options = kHeld, .step = -1.0f});
  here.add({.kind = EWidget::eValueButton, .x = 437, .y = 41, .width = 38, .height = 36,
            .look = look(EEndlessLook::PLUS), .model = eRepeatGap, .help = "w4724", .options = kHeld});
  // The preview is a button with a model but no action: what it shows is drawn from
  // eFillHoopPreview, with the drawing chosen by the kit style.
  here.add({.kind = EWidget::eButton, .x = 64, .y = 2, .width = 196, .height = 267, .look = look(EEndlessLook::PREVIEW),
            .model = eFillHoopPreview, .style = "self", .kitStyle = kEndlessPreviewStyle});
  // Shares the model with the two step buttons at its sides, but its mode makes a touch restore
  // the default instead of stepping. It is a container, so the value and the knob picture lie on
  // its face.
  const builder::CRows countReset = here.add({.kind = EWidget::eValueButton, .x = 350, .y = 2, .width = 82,
                                              .height = 36, .look = look(EEndlessLook::RESET), .model = eRepeatCount,
                                              .help = "w4623", .options = builder::eContainer, .style = "reset",
                                              .buttonMode = UIF::CUIFValueButton::eModeResetDefault});
  countReset.add({.kind = EWidget::ePanel, .x = 2, .width = 35, .height = 36, .look = look(EEndlessLook::COUNT),
                  .model = eRepeatCount});
  // The knob mapping hangs on this panel, so it lasts exactly as long as the knob's picture is
  // shown.
  countReset.add({.kind = EWidget::ePanel, .x = 42, .width = 38, .height = 36, .look = look(EEndlessLook::COUNT_KNOB),
                  .actions = kCountKnob});
  const builder::CRows gapReset = here.add({.kind = EWidget::eValueButton, .x = 350, .y = 41, .width = 82, .height = 36,
                                            .look = look(EEndlessLook::RESET), .model = eRepeatGap, .help = "w4624",
                                            .options = builder::eContainer, .style = "reset",
                                            .buttonMode = UIF::CUIFValueButton::eModeResetDefault});
  gapReset.add({.kind = EWidget::ePanel, .x = 42, .width = 38, .height = 36, .look = look(EEndlessLook::GAP_KNOB),
                .model = eRepeatGap, .actions = kGapKnob});
  // Shows eRepeatGapText and not eRepeatGap, the value that the buttons and the knob change. The
  // panel ends at 2 + 39 = 41, one pixel before the knob picture at 42.
  gapReset.add({.kind = EWidget::ePanel, .x = 2, .width = 39, .height = 36, .look = look(EEndlessLook::GAP),
                .model = eRepeatGapText});
  // Button and deck both follow eHoop: the button for its own state, the deck for the card it
  // shows. The touch belongs to the button, since the deck has no action.
  const builder::CRows hoopButton = here.add({.kind = EWidget::eButton, .x = 5, .y = 2, .width = 48, .height = 75,
                                              .look = look(EEndlessLook::HOOP_BUTTON), .model = eHoop, .help = "w0143",
                                              .action = eSelectHoop, .options = builder::eContainer});
  const builder::CRows hoops = hoopButton.add({.kind = EWidget::eCardDeck, .x = 1, .y = 1, .width = 46, .height = 73,
                                               .look = look(EEndlessLook::HOOP_DECK), .model = eHoop,
                                               .options = builder::eContainer, .cards = builder::kCountCards});
  // The cards carry no model or value of their own; a card is told from the others only by its
  // position.
  for (const EEndlessLook hoop : kHoops) {
    hoops.add({.kind = EWidget::ePanel, .width = 46, .height = 73, .look = look(hoop)});
  }
  here.add({.kind = EWidget::eValueButton, .x = 350, .y = 79, .width = 82, .height = 36,
            .look = look(EEndlessLook::FIT), .model = eRepeatFit, .help = "w4625"});
  here.add({.kind = EWidget::eButton, .x = 415, .y = 233, .width = 60, .height = 36, .look = look(EEndlessLook::ESCAPE),
            .help = "w0266", .action = eEscape});
  // Two steps on one click need the action list, where the escape button gets by with the single
  // action. The copies must be placed before eOK moves on from the page.
  here.add({.kind = EWidget::eButton, .x = 350, .y = 233, .width = 60, .height = 36, .look = look(EEndlessLook::OK),
            .help = "w0315", .actions = kApply});
  const builder::CRows markers = here.add({.kind = EWidget::ePanel, .x = 350, .y = 118, .width = 125, .height = 113,
                                           .look = look(EEndlessLook::MARKER_FIELD), .options = builder::eContainer});
  // The design's outline is centred in the field: 29 + 67 / 2 = 62.5 is half of 125, and 27 + 59 /
  // 2 = 56.5 is half of 113. The markers overlap its edges, the top row reaching down to 36 while
  // the outline starts at 27, so they come after it in the rows.
  markers.add({.kind = EWidget::ePanel, .x = 29, .y = 27, .width = 67, .height = 59, .look = look(EEndlessLook::DESIGN),
               .help = "w4724", .style = "_transparent"});
  for (const SMarker& marker : kMarkers) {
    markers.add({.kind = EWidget::eValueButton, .x = marker.x, .y = marker.y, .width = 38, .height = 36,
                 .look = look(marker.look), .model = marker.model, .help = "w4656"});
  }
}

}  // namespace UICMirel1::embroidery
