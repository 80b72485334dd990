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

UIF::IUIFBitmapProvider* picture(const char* name) { return panelPicture(name); }

constexpr SColour kLitWhite = rgba(255, 255, 255, 229);
constexpr SColour kPressedGreen = rgba(0, 255, 0, 0);
constexpr SPlace kTopLeft{0, 0, 0, 0, false};
constexpr SPlace kFootSign{0, 5, 1, 0, true};
constexpr SPlace kShrunk{1, 0, 1, 0, true};
constexpr SPlace kMarkAt{0, 5, 1, 0, true};
// A key or knob while pressed: a black ring.
constexpr SAspect kRing{.state = 4, .drawMode = 8, .frame = kBlack};
// A toggle while pressed: a green field, two marks.
constexpr SAspect kToggled{.state = 4, .drawMode = 4, .fill = kPressedGreen, .background = "pressed_mark_1",
                           .backgroundAt = kMarkAt, .foreground = "pressed_mark_2"};

constexpr auto kLedText = text(kBlack, 3, kCentred);

constexpr SAspect plain(std::int32_t state) { return {.state = state, .drawMode = 1}; }
constexpr SAspect shows(std::int32_t state, const char* background, SPlace at = kCentred) {
  return {.state = state, .drawMode = 1, .background = background, .backgroundAt = at};
}
constexpr SAspect overCard(std::int32_t state, const char* hoop) {
  return {.state = state, .drawMode = 1, .background = state == 0 ? "hoop_card" : "hoop_card_lit",
          .foreground = hoop};
}
constexpr SAspect cardLabel(std::int32_t state, const char* label) {
  return {.state = state, .drawMode = 1, .background = state == 0 ? "hoop_card" : "hoop_card_lit",
          .label = text(kBlack, 3, kCentred, label)};
}
constexpr std::array<SAspect, 2> footType(const char* label) {
  return {{{.state = 0, .drawMode = 1, .background = "foot_sign", .backgroundAt = kFootSign,
            .label = text(rgba(255, 255, 255, 51), 2, kShrunk, label)},
           {.state = 2, .drawMode = 1, .background = "dark_field", .foreground = "foot_sign",
            .foregroundAt = kFootSign, .label = text(rgba(255, 255, 255, 0), 2, kShrunk, label)}}};
}

// clang-format off
constexpr std::array<SAspect, 2> kOUTER{{{.state = 0, .drawMode = 1, .fill = rgba(99, 99, 99, 0), .background = "background", .backgroundAt = kTopLeft},
    {.state = 4, .drawMode = 2, .fill = rgba(255, 0, 0, 0), .frame = kBlack}}};
constexpr std::array<SAspect, 2> kLED_GREEN{{{.state = 0, .drawMode = 1, .value = kLedText},
    {.state = 2, .drawMode = 8, .fill = rgba(0, 255, 0, 153), .value = kLedText}}};
constexpr std::array<SAspect, 2> kLED_RED{{{.state = 0, .drawMode = 1, .value = kLedText},
    {.state = 2, .drawMode = 8, .fill = rgba(255, 0, 0, 153), .value = kLedText}}};
constexpr std::array<SAspect, 2> kLED_WHITE{{{.state = 0, .drawMode = 1, .value = kLedText},
    {.state = 2, .drawMode = 7, .fill = kLitWhite, .frame = rgba(255, 255, 255, 0), .value = kLedText}}};
constexpr std::array<SAspect, 2> kFOOT_LIGHT{{plain(0), {.state = 2, .drawMode = 7, .fill = rgba(255, 40, 40, 0)}}};
constexpr std::array<SAspect, 3> kKEY_RING{{plain(0), shows(2, kNoPicture), kRing}};
constexpr std::array<SAspect, 3> kKEY_LIT{{plain(0), {.state = 2, .drawMode = 1, .fill = kLitWhite}, kRing}};
constexpr std::array<SAspect, 3> kKEY_LIT_CUT{{plain(0), {.state = 2, .drawMode = 7, .fill = kLitWhite}, kRing}};
constexpr std::array<SAspect, 3> kKEY_ROUND_LIT{{plain(0), {.state = 2, .drawMode = 8, .fill = kLitWhite}, kRing}};
constexpr std::array<SAspect, 3> kTERMINATE{{shows(0, "cross"), shows(2, "cross"), kRing}};
constexpr std::array<SAspect, 1> kSCREEN{{{.state = 0, .drawMode = 2, .frame = kBlack}}};
constexpr std::array<SAspect, 2> kKEY_START{{plain(0), {.state = 2, .drawMode = 7, .fill = kLitWhite}}};
constexpr std::array<SAspect, 1> kPLAIN{{plain(0)}};
constexpr std::array<SAspect, 1> kFOOT_SIDE{{shows(0, "foot_side", SPlace{0, 0, 2, 0, false})}};
constexpr std::array<SAspect, 1> kNEEDLE_BAR{{shows(0, "needle_bar", kTopLeft)}};
constexpr std::array<SAspect, 2> kKEY_ROUND{{plain(0), {.state = 2, .drawMode = 8, .fill = kLitWhite}}};
constexpr std::array<SAspect, 2> kPEDAL{{shows(0, "pedal_up"), shows(2, "pedal_down")}};
constexpr std::array<SAspect, 2> kFOOT_5MM = footType("5 mm");
constexpr std::array<SAspect, 2> kFOOT_9MM = footType("9 mm");
constexpr std::array<SAspect, 2> kFOOT_KLV = footType("KLV");
constexpr std::array<SAspect, 2> kFOOT_LMS = footType("LMS");
constexpr std::array<SAspect, 2> kFABRIC{{shows(0, "fabric_light"),
    {.state = 2, .drawMode = 7, .fill = rgba(192, 192, 192, 0), .background = "fabric_green"}}};
constexpr std::array<SAspect, 1> kFOOT_TOP{{shows(0, "foot_top", SPlace{1, 0, 2, 45, false})}};
constexpr std::array<SAspect, 2> kKEY_PLAIN{{plain(0), plain(2)}};
constexpr std::array<SAspect, 1> kHELP_FRAME{{{.state = 0, .drawMode = 2, .fill = rgba(255, 255, 255, 0)}}};
constexpr std::array<SAspect, 1> kHELP_TEXT{{{.state = 0, .drawMode = 1, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 2> kHOOP_SMALL{{overCard(0, "small_hoop"), overCard(2, "small_hoop")}};
constexpr std::array<SAspect, 2> kHOOP_MEDIUM{{overCard(0, "medium_hoop"), overCard(2, "medium_hoop")}};
constexpr std::array<SAspect, 2> kHOOP_OVAL{{overCard(0, "oval_hoop"), overCard(2, "oval_hoop")}};
constexpr std::array<SAspect, 2> kHOOP_LONG_UPPER{{overCard(0, "long_hoop_upper"), overCard(2, "long_hoop_upper")}};
constexpr std::array<SAspect, 2> kHOOP_NONE{{cardLabel(0, "No Hoop"), cardLabel(2, "No Hoop")}};
constexpr std::array<SAspect, 2> kFREE_ARM{{cardLabel(0, "Free Arm"), cardLabel(2, "Free Arm")}};
constexpr std::array<SAspect, 2> kHOOP_LONG_MIDDLE{{overCard(0, "long_hoop_middle"), overCard(2, "long_hoop_middle")}};
constexpr std::array<SAspect, 2> kHOOP_LONG_LOWER{{overCard(0, "long_hoop_lower"), overCard(2, "long_hoop_lower")}};
constexpr std::array<SAspect, 2> kSAVE_ITEMS{{{.state = 0, .drawMode = 1, .background = "sheet", .value = kLedText},
    {.state = 2, .drawMode = 1, .background = "yellow_frame", .foreground = "sheet_small", .value = kLedText}}};
constexpr std::array<SAspect, 3> kPRESSER_LEVER{{shows(0, "up_down_arrow", SPlace{2, 5, 1, 0, false}),
    shows(2, "up_down_arrow", SPlace{2, 5, 1, 0, false}), kToggled}};
constexpr std::array<SAspect, 3> kFEED_DOG{{shows(0, "zigzag_white"),
    {.state = 2, .drawMode = 1, .background = "yellow_frame", .foreground = "zigzag_yellow"}, kToggled}};
constexpr std::array<SAspect, 3> kBOBBIN_WINDER{{shows(0, "spool", kShrunk),
    {.state = 2, .drawMode = 1, .background = "yellow_frame", .foreground = "spool"}, kToggled}};
constexpr std::array<SAspect, 2> kPRESSURE_PLUS{{shows(0, "plus"), shows(2, "plus")}};
constexpr std::array<SAspect, 2> kPRESSURE_MINUS{{shows(0, "minus"), shows(2, "minus")}};
constexpr std::array<SAspect, 2> kTHREADLESS{{plain(0), shows(2, "spool_crossed")}};
constexpr std::array<SAspect, 1> kCARD{{shows(0, kNoPicture)}};
constexpr std::array<SAspect, 2> kHELP_CARD{{shows(0, "question"), shows(2, "question_lit")}};
constexpr std::array<SAspect, 2> kMODULE{{shows(0, "module"), shows(2, "module")}};
constexpr std::array<SAspect, 1> kPRESSURE_SIGN{{shows(0, "pressure_sign")}};

#define VYX_PANEL_LOOK(name) SLook{#name, k##name, &picture}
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

const UICMirel1::builder::SLook& panelLook(EPanelLook look) { return kLooks[static_cast<std::size_t>(look)]; }

}  // namespace UICSimMirel2
