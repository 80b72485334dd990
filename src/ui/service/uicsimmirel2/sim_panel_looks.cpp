/*
 * Builds the table from which the panel's widgets take their appearance, all of it at compile
 * time. Small helpers make one aspect, the drawing of one widget state; constant arrays group one
 * to three aspects; and a macro joins each array with its name and the picture function into
 * `kLooks`, which `EPanelLook` indexes. Other code reaches a look through `panelLook`. The aspects
 * hold picture names alone, and a provider is made when `picture` is called with one of them.
 */
#include "ui/service/uicsimmirel2/sim_panel_looks.h"

#include <array>
#include <cstddef>

#include "ui/service/uicsimmirel2/sim_panel_images.h"

namespace UICSimMirel2 {

namespace {

using UICMirel1::builder::kBlack;
using UICMirel1::builder::kCentred;
using UICMirel1::builder::rgba;
using UICMirel1::builder::SAspect;
using UICMirel1::builder::SColour;
using UICMirel1::builder::SLook;
using UICMirel1::builder::SPlace;
using UICMirel1::builder::text;
using enum UICMirel1::builder::EDrawMode;
using enum UICMirel1::builder::EWidgetState;

// Each look carries this function's address beside its picture names, which keeps the table
// constant while every call still gives a provider of its own. A misspelt name in an aspect
// compiles and fails only when that picture is asked for.
UIF::IUIFBitmapProvider* picture(const char* name) { return panelPicture(name); }

// The fourth number counts towards see-through: 0 is the full colour, as in `kPressedGreen`, and
// 229 of 255 leaves about a tenth of the white, so the key drawn in the background picture stays
// visible under it.
constexpr SColour kLitWhite = rgba(255, 255, 255, 229);
constexpr SColour kPressedGreen = rgba(0, 255, 0, 0);
constexpr SPlace kTopLeft{0, 0, 0, 0, false};
constexpr SPlace kFootSign{0, 5, 1, 0, true};
constexpr SPlace kShrunk{1, 0, 1, 0, true};
constexpr SPlace kMarkAt{0, 5, 1, 0, true};
// A key or knob while pressed: a black ring.
constexpr SAspect kRing{.state = ePressed, .drawMode = eEllipse, .frame = kBlack};
// A toggle while pressed: a green field, two marks.
constexpr SAspect kToggled{.state = ePressed, .drawMode = eRaised, .fill = kPressedGreen, .background = "pressed_mark_1",
                           .backgroundAt = kMarkAt, .foreground = "pressed_mark_2"};

constexpr auto kLedText = text(kBlack, 3, kCentred);

constexpr SAspect plain(std::int32_t state) { return {.state = state, .drawMode = eFlat}; }
constexpr SAspect shows(std::int32_t state, const char* background, SPlace at = kCentred) {
  return {.state = state, .drawMode = eFlat, .background = background, .backgroundAt = at};
}
// Any state but `eNormal` takes the lit card, so `overCard(eSelected, "oval_hoop")` gives
// "hoop_card_lit" behind "oval_hoop". The hoop needs the foreground slot because the card fills
// the background one.
constexpr SAspect overCard(std::int32_t state, const char* hoop) {
  return {.state = state, .drawMode = eFlat, .background = state == eNormal ? "hoop_card" : "hoop_card_lit",
          .foreground = hoop};
}
// The same choice of card as in `overCard`, with a word in place of the hoop picture.
constexpr SAspect cardLabel(std::int32_t state, const char* label) {
  return {.state = state, .drawMode = eFlat, .background = state == eNormal ? "hoop_card" : "hoop_card_lit",
          .label = text(kBlack, 3, kCentred, label)};
}
// At rest the sign is the background. When selected, the dark field needs that slot, so the sign
// moves to the foreground but keeps its `kFootSign` place. The label's fourth colour number drops
// from 51 to 0, which makes the chosen label the stronger one.
constexpr std::array<SAspect, 2> footType(const char* label) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = "foot_sign", .backgroundAt = kFootSign,
            .label = text(rgba(255, 255, 255, 51), 2, kShrunk, label)},
           {.state = eSelected, .drawMode = eFlat, .background = "dark_field", .foreground = "foot_sign",
            .foregroundAt = kFootSign, .label = text(rgba(255, 255, 255, 0), 2, kShrunk, label)}}};
}

// clang-format off
constexpr std::array<SAspect, 2> kOUTER{{{.state = eNormal, .drawMode = eFlat, .fill = rgba(99, 99, 99, 0), .background = "background", .backgroundAt = kTopLeft},
    {.state = ePressed, .drawMode = eFramed, .fill = rgba(255, 0, 0, 0), .frame = kBlack}}};
// Unlit, the LEDs draw no disc or field, so two of them can share one place on the panel and the
// lit one shows.
constexpr std::array<SAspect, 2> kLED_GREEN{{{.state = eNormal, .drawMode = eFlat, .value = kLedText},
    {.state = eSelected, .drawMode = eEllipse, .fill = rgba(0, 255, 0, 153), .value = kLedText}}};
constexpr std::array<SAspect, 2> kLED_RED{{{.state = eNormal, .drawMode = eFlat, .value = kLedText},
    {.state = eSelected, .drawMode = eEllipse, .fill = rgba(255, 0, 0, 153), .value = kLedText}}};
constexpr std::array<SAspect, 2> kLED_WHITE{{{.state = eNormal, .drawMode = eFlat, .value = kLedText},
    {.state = eSelected, .drawMode = eCutCorners, .fill = kLitWhite, .frame = rgba(255, 255, 255, 0), .value = kLedText}}};
constexpr std::array<SAspect, 2> kFOOT_LIGHT{{plain(eNormal), {.state = eSelected, .drawMode = eCutCorners, .fill = rgba(255, 40, 40, 0)}}};
constexpr std::array<SAspect, 3> kKEY_RING{{plain(eNormal), shows(eSelected, kNoPicture), kRing}};
// This look and the two below share the white and the ring; they differ in the draw mode of the
// selected state: flat, cut corners, ellipse.
constexpr std::array<SAspect, 3> kKEY_LIT{{plain(eNormal), {.state = eSelected, .drawMode = eFlat, .fill = kLitWhite}, kRing}};
constexpr std::array<SAspect, 3> kKEY_LIT_CUT{{plain(eNormal), {.state = eSelected, .drawMode = eCutCorners, .fill = kLitWhite}, kRing}};
constexpr std::array<SAspect, 3> kKEY_ROUND_LIT{{plain(eNormal), {.state = eSelected, .drawMode = eEllipse, .fill = kLitWhite}, kRing}};
constexpr std::array<SAspect, 3> kTERMINATE{{shows(eNormal, "cross"), shows(eSelected, "cross"), kRing}};
constexpr std::array<SAspect, 1> kSCREEN{{{.state = eNormal, .drawMode = eFramed, .frame = kBlack}}};
// Like `kKEY_LIT_CUT` but without a pressed aspect, so it names no ring.
constexpr std::array<SAspect, 2> kKEY_START{{plain(eNormal), {.state = eSelected, .drawMode = eCutCorners, .fill = kLitWhite}}};
constexpr std::array<SAspect, 1> kPLAIN{{plain(eNormal)}};
constexpr std::array<SAspect, 1> kFOOT_SIDE{{shows(eNormal, "foot_side", SPlace{0, 0, 2, 0, false})}};
constexpr std::array<SAspect, 1> kNEEDLE_BAR{{shows(eNormal, "needle_bar", kTopLeft)}};
constexpr std::array<SAspect, 2> kKEY_ROUND{{plain(eNormal), {.state = eSelected, .drawMode = eEllipse, .fill = kLitWhite}}};
constexpr std::array<SAspect, 2> kPEDAL{{shows(eNormal, "pedal_up"), shows(eSelected, "pedal_down")}};
constexpr std::array<SAspect, 2> kFOOT_5MM = footType("5 mm");
constexpr std::array<SAspect, 2> kFOOT_9MM = footType("9 mm");
constexpr std::array<SAspect, 2> kFOOT_KLV = footType("KLV");
constexpr std::array<SAspect, 2> kFOOT_LMS = footType("LMS");
constexpr std::array<SAspect, 2> kFABRIC{{shows(eNormal, "fabric_light"),
    {.state = eSelected, .drawMode = eCutCorners, .fill = rgba(192, 192, 192, 0), .background = "fabric_green"}}};
constexpr std::array<SAspect, 1> kFOOT_TOP{{shows(eNormal, "foot_top", SPlace{1, 0, 2, 45, false})}};
constexpr std::array<SAspect, 2> kKEY_PLAIN{{plain(eNormal), plain(eSelected)}};
constexpr std::array<SAspect, 1> kHELP_FRAME{{{.state = eNormal, .drawMode = eFramed, .fill = rgba(255, 255, 255, 0)}}};
constexpr std::array<SAspect, 1> kHELP_TEXT{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 2> kHOOP_SMALL{{overCard(eNormal, "small_hoop"), overCard(eSelected, "small_hoop")}};
constexpr std::array<SAspect, 2> kHOOP_MEDIUM{{overCard(eNormal, "medium_hoop"), overCard(eSelected, "medium_hoop")}};
constexpr std::array<SAspect, 2> kHOOP_OVAL{{overCard(eNormal, "oval_hoop"), overCard(eSelected, "oval_hoop")}};
constexpr std::array<SAspect, 2> kHOOP_LONG_UPPER{{overCard(eNormal, "long_hoop_upper"), overCard(eSelected, "long_hoop_upper")}};
constexpr std::array<SAspect, 2> kHOOP_NONE{{cardLabel(eNormal, "No Hoop"), cardLabel(eSelected, "No Hoop")}};
constexpr std::array<SAspect, 2> kFREE_ARM{{cardLabel(eNormal, "Free Arm"), cardLabel(eSelected, "Free Arm")}};
constexpr std::array<SAspect, 2> kHOOP_LONG_MIDDLE{{overCard(eNormal, "long_hoop_middle"), overCard(eSelected, "long_hoop_middle")}};
constexpr std::array<SAspect, 2> kHOOP_LONG_LOWER{{overCard(eNormal, "long_hoop_lower"), overCard(eSelected, "long_hoop_lower")}};
// When selected, the frame takes the background slot, so the sheet returns as another picture in
// the foreground. The feed dog and bobbin winder below do the same.
constexpr std::array<SAspect, 2> kSAVE_ITEMS{{{.state = eNormal, .drawMode = eFlat, .background = "sheet", .value = kLedText},
    {.state = eSelected, .drawMode = eFlat, .background = "yellow_frame", .foreground = "sheet_small", .value = kLedText}}};
// The arrow is the same whether selected or not; the pressed aspect alone differs.
constexpr std::array<SAspect, 3> kPRESSER_LEVER{{shows(eNormal, "up_down_arrow", SPlace{2, 5, 1, 0, false}),
    shows(eSelected, "up_down_arrow", SPlace{2, 5, 1, 0, false}), kToggled}};
constexpr std::array<SAspect, 3> kFEED_DOG{{shows(eNormal, "zigzag_white"),
    {.state = eSelected, .drawMode = eFlat, .background = "yellow_frame", .foreground = "zigzag_yellow"}, kToggled}};
constexpr std::array<SAspect, 3> kBOBBIN_WINDER{{shows(eNormal, "spool", kShrunk),
    {.state = eSelected, .drawMode = eFlat, .background = "yellow_frame", .foreground = "spool"}, kToggled}};
constexpr std::array<SAspect, 2> kPRESSURE_PLUS{{shows(eNormal, "plus"), shows(eSelected, "plus")}};
constexpr std::array<SAspect, 2> kPRESSURE_MINUS{{shows(eNormal, "minus"), shows(eSelected, "minus")}};
// Nothing is drawn until selected, so the crossed spool works as a lamp.
constexpr std::array<SAspect, 2> kTHREADLESS{{plain(eNormal), shows(eSelected, "spool_crossed")}};
constexpr std::array<SAspect, 1> kCARD{{shows(eNormal, kNoPicture)}};
constexpr std::array<SAspect, 2> kHELP_CARD{{shows(eNormal, "question"), shows(eSelected, "question_lit")}};
constexpr std::array<SAspect, 2> kMODULE{{shows(eNormal, "module"), shows(eSelected, "module")}};
constexpr std::array<SAspect, 1> kPRESSURE_SIGN{{shows(eNormal, "pressure_sign")}};

// One name yields all three parts of a record: `OUTER` gives the text "OUTER", the array `kOUTER`
// and the address of `picture`. An array must therefore be called `k` plus the exact spelling of
// its enumerator.
#define VYX_PANEL_LOOK(name) SLook{#name, k##name, &picture}
// A record's position is its enumerator's value, so the order must follow `EPanelLook`: `OUTER` is
// 0, `LED_GREEN` 1, and so on to `PRESSURE_SIGN` at 44. The compiler refuses an entry too many,
// but accepts two swapped ones, which then give widgets each other's look, and a missing one,
// which shifts all that follow. Add a new look at the same place in both lists.
constexpr std::array<SLook, static_cast<std::size_t>(EPanelLook::COUNT)> kLooks{{
    VYX_PANEL_LOOK(OUTER), VYX_PANEL_LOOK(LED_GREEN), VYX_PANEL_LOOK(LED_RED), VYX_PANEL_LOOK(LED_WHITE),
    VYX_PANEL_LOOK(FOOT_LIGHT), VYX_PANEL_LOOK(KEY_RING), VYX_PANEL_LOOK(KEY_LIT), VYX_PANEL_LOOK(KEY_LIT_CUT),
    VYX_PANEL_LOOK(KEY_ROUND_LIT), VYX_PANEL_LOOK(TERMINATE), VYX_PANEL_LOOK(SCREEN), VYX_PANEL_LOOK(KEY_START),
    VYX_PANEL_LOOK(PLAIN), VYX_PANEL_LOOK(FOOT_SIDE), VYX_PANEL_LOOK(NEEDLE_BAR), VYX_PANEL_LOOK(KEY_ROUND),
    VYX_PANEL_LOOK(PEDAL), VYX_PANEL_LOOK(FOOT_5MM), VYX_PANEL_LOOK(FOOT_9MM), VYX_PANEL_LOOK(FOOT_KLV),
    VYX_PANEL_LOOK(FOOT_LMS), VYX_PANEL_LOOK(FABRIC), VYX_PANEL_LOOK(FOOT_TOP), VYX_PANEL_LOOK(KEY_PLAIN),
    VYX_PANEL_LOOK(HELP_FRAME), VYX_PANEL_LOOK(HELP_TEXT), VYX_PANEL_LOOK(HOOP_SMALL), VYX_PANEL_LOOK(HOOP_MEDIUM),
    VYX_PANEL_LOOK(HOOP_OVAL), VYX_PANEL_LOOK(HOOP_LONG_UPPER), VYX_PANEL_LOOK(HOOP_NONE), VYX_PANEL_LOOK(FREE_ARM),
    VYX_PANEL_LOOK(HOOP_LONG_MIDDLE), VYX_PANEL_LOOK(HOOP_LONG_LOWER), VYX_PANEL_LOOK(SAVE_ITEMS),
    VYX_PANEL_LOOK(PRESSER_LEVER), VYX_PANEL_LOOK(FEED_DOG), VYX_PANEL_LOOK(BOBBIN_WINDER),
    VYX_PANEL_LOOK(PRESSURE_PLUS), VYX_PANEL_LOOK(PRESSURE_MINUS), VYX_PANEL_LOOK(THREADLESS), VYX_PANEL_LOOK(CARD),
    VYX_PANEL_LOOK(HELP_CARD), VYX_PANEL_LOOK(MODULE), VYX_PANEL_LOOK(PRESSURE_SIGN),
}};
#undef VYX_PANEL_LOOK
// clang-format on

}  // namespace

// The reference stays valid for the whole run, so a row may keep its address. `COUNT` is the size
// of the table and not a look; never pass it.
const UICMirel1::builder::SLook& panelLook(EPanelLook look) { return kLooks[static_cast<std::size_t>(look)]; }

}  // namespace UICSimMirel2
