/*
 * Serves the look records of this window by enum value or by name, and makes the pictures those
 * records ask for. The aspect tables describe the window's own looks; CTable sets them in one
 * array with the looks borrowed from the sewing window, one slot per ELook value. The table is
 * built on the first lookup and only read afterwards, so the references and spans handed out stay
 * valid while the program runs. Each record carries klvPicture as its picture source, and
 * klvPicture accepts only the names listed in kProviders.
 */
#include "ui/windows/stitchregulator/klv_looks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/windows/sewing/sewing_looks.h"

namespace UICMirel1::stitchregulator {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;
using builder::SPlace;
using builder::kBlack;
using builder::kCentred;
using builder::kKeep;
using builder::kModelPicture;
using builder::kWhite;
using builder::rgba;
using builder::text;

// Passed to both assertions of this file as their second argument.
constexpr const char* kSource = "uicmirel1/defaultconfig/cuiwinklv";
// The one picture whose white klvPicture leaves solid; the spelling has to match the entry in
// kProviders.
constexpr const char* kOpaque = "SWGBACKGROUND";

// The list klvPicture checks against. Borrowed looks draw through klvPicture too, so a picture
// newly named in one of the sewing window's shared records must also be entered here. The size 75
// counts the repeated FEEDDOGDOWN and the closing nullptr, so code walking the list must test an
// entry for null before comparing it.
constexpr std::array<const char*, 75> kProviders{
    "SWGBACKGROUND", "FABRIC_FUSS_KLV", "BUTTONSW2NORMAL", "LOCK", "LMRICON", "FEEDDOGDOWN", "FEEDDOGDOWN",
    "STITCHLENGTHICON", "NEEDLEDOWN_SMALL", "NEEDLEUP_SMALL", "STITCHINFOCOMBI", "I_BIG", "I_BIG_SEL",
    "I_BIG_ALERT", "SEWTAB1", "STITCHCATEGORY_PRACTICAL", "BUTTONBIGNORMAL", "FORBIDDEN", "BUTTONBIGSEL",
    "BUTTONSEL", "BUTTONNORMAL", "AUDIO_OFF", "AUDIO_ON", "SECURINGFUNCTION", "SEWIDIALOG", "THREADTENSIONICON",
    "SECURITY", "SECURITYALERTED", "PRESSERFOOTPRESSURE", "BACK", "I_SMALL", "I_SMALL_SEL", "I_SMALL_ALERT",
    "SCROLLLEFTENABLED", "SCROLLLEFTDISABLED", "SCROLLRIGHTENABLED", "SCROLLRIGHTDISABLED", "CALLOUTBOTTOM1",
    "CALLOUTBOTTOM1SEL", "SLIDER_INDICATOR_TRANSPARENT", "THREADTENSIONOFFSET", "SLIDER_THREADTENSION",
    "THREAD_TENSION_CARD8", "THREAD_TENSION_CARD7", "THREAD_TENSION_CARD6", "THREAD_TENSION_CARD5",
    "THREAD_TENSION_CARD4", "THREAD_TENSION_CARD3", "THREAD_TENSION_CARD2", "THREAD_TENSION_CARD1",
    "SW_KNOB_SL_KNOB", "CALLOUTRIGHT1", "CALLOUTRIGHT1SEL", "SCROLLUPENABLED", "SCROLLUPDISABLED",
    "SCROLLDOWNENABLED", "SCROLLDOWNDISABLED", "BUTTON70NORMAL", "BUTTON70SEL", "BUTTON60NORMAL", "BUTTON60SEL",
    "KNOBSTITCHWIDTH", "SW_SLIDER5", "SW_SLIDER9", "KNOBSTITCHLENGTH", "SL_SLIDER", "FEEDDOGUP", "FEEDDOGBUTTON",
    "PRESSERFOOTPRESSURESCALE", "PRESSERFOOTPRESSURE_INFO", "CALLOUTLEFT1", "CALLOUTLEFT1SEL", "HOURGLASS_SMALL",
    "BUTTON_CANCEL", nullptr};

// One placement for the captions of BUTTON_KLV_OFF and both mode buttons and for the values of the
// SHRINK looks; a change here moves them all.
constexpr SPlace kShrunk{1, 0, 1, 0, true};

// clang-format off
constexpr std::array<SAspect, 1> kFABRIC_FUSS_KLV{{{.state = eNormal, .drawMode = eFlat, .background = "FABRIC_FUSS_KLV", .backgroundAt = SPlace{1, 0, 0, 0, false}}}};
// State 0 in two steps round the disabled state, which copies it between.
constexpr std::array<SAspect, 4> kBUTTONBIG_ROW{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONBIGNORMAL", .value = text(rgba(77, 77, 77, 0), 2, SPlace{2, 2, 0, 1, false})},
    {.state = eDisabled, .drawMode = kKeep, .background = "FORBIDDEN"},
    {.state = eNormal, .drawMode = kKeep, .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 27, false}},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONBIGSEL", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 28, false}, .value = text(kBlack, 2, SPlace{2, 2, 0, 2, false})}}};
// The pictures are swapped against BUTTON_KLV_OFF: the normal state draws BUTTONSEL and the
// selected state BUTTONNORMAL, so this button looks switched on while its state is normal.
constexpr std::array<SAspect, 2> kBUTTON_KLV_ON{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSEL", .label = text(kBlack, 4, kCentred, "KLV")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .label = text(kBlack, 4, kCentred, "KLV")}}};
constexpr std::array<SAspect, 2> kBUTTON_KLV_OFF{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .label = text(kBlack, 4, kShrunk, "KLV")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .label = text(kBlack, 4, kShrunk, "KLV")}}};
// Swapped against BUTTON_MODE2 so that one boolean can drive both buttons. In the normal state "1"
// draws BUTTONSEL and "2" BUTTONNORMAL; in the selected state it is the other way round. Exactly
// one of the pair therefore looks chosen, as long as both are in the same state.
constexpr std::array<SAspect, 2> kBUTTON_MODE1{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSEL", .label = text(kBlack, 4, kShrunk, "1")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .label = text(kBlack, 4, kShrunk, "1")}}};
constexpr std::array<SAspect, 2> kBUTTON_MODE2{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .label = text(kBlack, 4, kShrunk, "2")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .label = text(kBlack, 4, kShrunk, "2")}}};
// The stitch length on the regulator's light page: its value written on a
// dark field, white (yellow while selected), as the value fields of the
// sewing screen are, beside its picture.
constexpr builder::SColour kValueField = rgba(43, 58, 85, 0);
// Darker than the fill in each channel (31, 45, 68 against 43, 58, 85), which keeps the border
// distinct from the field.
constexpr builder::SColour kValueFrame = rgba(31, 45, 68, 0);
// Each state repeats fill and frame, so a new colour scheme has to reach all three. The pressed
// state names LOCK as its foreground and, unlike the other two, gives no STITCHLENGTHICON
// background.
constexpr std::array<SAspect, 3> kSTITCHLENGTH_FIELD{{
    {.state = eNormal, .drawMode = eDefaultFrame, .fill = kValueField, .frame = kValueFrame, .background = "STITCHLENGTHICON",
     .backgroundAt = SPlace{0, 0, 1, 0, true}, .value = text(kWhite, 3, kCentred)},
    {.state = eSelected, .drawMode = eDefaultFrame, .fill = kValueField, .frame = kValueFrame, .background = "STITCHLENGTHICON",
     .backgroundAt = SPlace{0, 0, 1, 0, true}, .value = text(rgba(255, 255, 0, 0), 4, kCentred)},
    {.state = ePressed, .drawMode = eDefaultFrame, .fill = kValueField, .frame = kValueFrame, .foreground = "LOCK",
     .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(kWhite, 4, kCentred)}}};
// The only colour in these tables whose fourth component is not 0. The solid fills, such as the
// value field's, pass 0 there, so 0 must not be read as invisible.
constexpr std::array<SAspect, 1> kFILL_WHITE_A153{{{.state = eNormal, .drawMode = eFramed, .fill = rgba(255, 255, 255, 153)}}};
// Both layers follow the state: the button face changes together with the symbol on it.
constexpr std::array<SAspect, 2> kBUTTON_AUDIO{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "AUDIO_OFF"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "AUDIO_ON"}}};
// The order of the states matters here and in the right arrow below: CTable takes the first three
// entries as the plain look, so the pressed state must stay last. The selected state repeats the
// enabled arrow, so selecting the arrow does not change its picture.
constexpr std::array<SAspect, 4> kSCROLLLEFT_PRESSABLE{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLLEFTENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLLEFTDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLLEFTENABLED"},
    {.state = ePressed, .drawMode = eFlat}}};
constexpr std::array<SAspect, 4> kSCROLLRIGHT_PRESSABLE{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLRIGHTENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLRIGHTDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLRIGHTENABLED"},
    {.state = ePressed, .drawMode = eFlat}}};
constexpr std::array<SAspect, 2> kBUTTON60_VALUE_SHRINK{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTON60NORMAL", .value = text(kBlack, 3, kShrunk)},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTON60SEL", .value = text(kBlack, 3, kShrunk)}}};
// Only the pressed state styles a value text; the normal state gives just the draw mode, with no
// fill, frame or text.
constexpr std::array<SAspect, 3> kBAR_WHITE_YELLOW_PINK_SHRINK{{{.state = eNormal, .drawMode = eFramed},
    {.state = eSelected, .drawMode = eFramed, .fill = kWhite, .frame = rgba(255, 255, 0, 0)},
    {.state = ePressed, .drawMode = eFramed, .fill = rgba(255, 128, 128, 0), .value = text(kBlack, 3, kShrunk)}}};
// Differs from the look above only in the selected state, where the frame has the fill's white
// instead of yellow and so does not stand out as a border.
constexpr std::array<SAspect, 3> kBAR_WHITE_PINK_SHRINK{{{.state = eNormal, .drawMode = eFramed},
    {.state = eSelected, .drawMode = eFramed, .fill = kWhite, .frame = kWhite},
    {.state = ePressed, .drawMode = eFramed, .fill = rgba(255, 128, 128, 0), .value = text(kBlack, 3, kShrunk)}}};
constexpr std::array<SAspect, 1> kFILL_GREY238{{{.state = eNormal, .drawMode = eFlat, .fill = rgba(238, 238, 238, 0)}}};
// clang-format on

// The scroll looks without a pressed state are the pressable ones' first
// three states; the sewing window's up and down arrows likewise gain one.
std::array<SAspect, 4> pressable(std::span<const SAspect> plain) {
  // The source may hold at most three aspects: a fourth would be overwritten by the pressed state
  // and a fifth would not fit. With three, they land in slots 0 to 2 and the pressed state in slot
  // 3; with fewer, the slots between stay default aspects.
  std::array<SAspect, 4> aspects{};
  std::copy(plain.begin(), plain.end(), aspects.begin());
  // Names no picture, the same as the pressed state of the left and right arrows.
  aspects[3] = {.state = ePressed, .drawMode = eFlat};
  return aspects;
}

using SewLook = sewing::ELook;

// Two arrays run in parallel, and a look's ELook value is its index in both. The constructor fills
// them and nothing changes them later.
class CTable {
 public:
  // The rows must stand in the order of ELook, because klvLook and isSharedLook use the enum value
  // as the index. BUTTONBIG_ROW, for instance, has the value 14 and must be the fifteenth row. The
  // assertion at the end compares the count alone, so the order has to be kept by hand.
  CTable() {
    const auto shared = [](SewLook which) { return sewing::sewingLook(which).aspects; };
    // Static because put passes on a span of these arrays, not a copy; as plain locals they would
    // be gone once the constructor returns, while the looks are still in use.
    static const std::array<SAspect, 4> scrollDown = pressable(shared(SewLook::SCROLLDOWN_2));
    static const std::array<SAspect, 4> scrollUp = pressable(shared(SewLook::SCROLLUP_2));
    // The first three states of the pressable arrow, viewed in place: a change to those states
    // alters the plain and the pressable look together.
    const std::span<const SAspect> leftPlain(kSCROLLLEFT_PRESSABLE.data(), 3);
    const std::span<const SAspect> rightPlain(kSCROLLRIGHT_PRESSABLE.data(), 3);
    std::size_t at = 0;
    // Writes the next free slot and moves on, so after a call the row just written is at - 1.
    // Borrowed looks get klvPicture as well, which keeps their pictures separate from the sewing
    // window's.
    const auto put = [&](const char* name, std::span<const SAspect> aspects) {
      looks_[at++] = SLook{name, aspects, &klvPicture};
    };
    const auto share = [&](SewLook which) {
      put(sewing::sewingLook(which).name, shared(which));
      // put has already advanced the index, hence at - 1.
      shared_[at - 1] = true;
    };
    share(SewLook::SWGBACKGROUND);
    share(SewLook::PLAIN);
    share(SewLook::FRAME_GREY98);
    put("FABRIC_FUSS_KLV", kFABRIC_FUSS_KLV);
    share(SewLook::PLAIN_SELECTABLE);
    share(SewLook::BUTTONSW2_VALUE);
    share(SewLook::LMRICON_PRESSED);
    share(SewLook::FEEDDOGDOWN);
    share(SewLook::STITCHLENGTHICON_VALUE);
    share(SewLook::NEEDLEDOWN_UP);
    share(SewLook::STITCHINFOCOMBI);
    share(SewLook::I_BIG);
    share(SewLook::SEWTAB1);
    share(SewLook::STITCHCATEGORY_PRACTICAL);
    put("BUTTONBIG_ROW", kBUTTONBIG_ROW);
    put("BUTTON_KLV_ON", kBUTTON_KLV_ON);
    put("BUTTON_KLV_OFF", kBUTTON_KLV_OFF);
    put("BUTTON_MODE1", kBUTTON_MODE1);
    put("BUTTON_MODE2", kBUTTON_MODE2);
    put("FILL_WHITE_A153", kFILL_WHITE_A153);
    put("BUTTON_AUDIO", kBUTTON_AUDIO);
    share(SewLook::BUTTON_SECURING);
    share(SewLook::SEWIDIALOG);
    share(SewLook::BUTTON_THREADTENSION_VALUE);
    share(SewLook::BUTTON_SECURITY);
    share(SewLook::BUTTON_PRESSERFOOTPRESSURE_VALUE);
    share(SewLook::BACK_I_SMALL);
    put("SCROLLLEFT_PLAIN", leftPlain);
    put("SCROLLRIGHT_PLAIN", rightPlain);
    share(SewLook::CALLOUTBOTTOM1);
    share(SewLook::VALUE_BOLD_SELECTABLE);
    share(SewLook::SLIDER_INDICATOR_TRANSPARENT);
    share(SewLook::THREADTENSIONOFFSET_VALUE);
    share(SewLook::SLIDER_THREADTENSION);
    share(SewLook::BAR_WHITE);
    share(SewLook::BAR_WHITE_YELLOW);
    // The cards run from 8 down to 1 as in ELook: card 8 takes slot 36 and card 1 slot 43.
    for (const SewLook card : {SewLook::THREAD_TENSION_CARD8, SewLook::THREAD_TENSION_CARD7, SewLook::THREAD_TENSION_CARD6,
                             SewLook::THREAD_TENSION_CARD5, SewLook::THREAD_TENSION_CARD4, SewLook::THREAD_TENSION_CARD3,
                             SewLook::THREAD_TENSION_CARD2, SewLook::THREAD_TENSION_CARD1}) {
      share(card);
    }
    share(SewLook::SW_KNOB_TOPRIGHT);
    share(SewLook::CALLOUTRIGHT1_LEFT);
    share(SewLook::SCROLLUP_2);
    share(SewLook::SCROLLDOWN_2);
    share(SewLook::BACK_THREADTENSIONICON);
    share(SewLook::BACK_SECURITY);
    share(SewLook::BUTTON70);
    put("BUTTON60_VALUE_SHRINK", kBUTTON60_VALUE_SHRINK);
    share(SewLook::BUTTON70_VALUE);
    share(SewLook::BACK_KNOBSTITCHWIDTH);
    share(SewLook::LOCK_PRESSED_2);
    share(SewLook::SW_SLIDER5);
    share(SewLook::SW_SLIDER9);
    put("BAR_WHITE_YELLOW_PINK_SHRINK", kBAR_WHITE_YELLOW_PINK_SHRINK);
    put("BAR_WHITE_PINK_SHRINK", kBAR_WHITE_PINK_SHRINK);
    share(SewLook::PLAIN_PRESSABLE);
    put("SCROLLLEFT_PRESSABLE", kSCROLLLEFT_PRESSABLE);
    put("SCROLLRIGHT_PRESSABLE", kSCROLLRIGHT_PRESSABLE);
    // Down comes before up here, slots 62 and 63, while the pair without a pressed state has up
    // first, slots 46 and 47. Both follow ELook.
    put("SCROLLDOWN_PRESSABLE", scrollDown);
    put("SCROLLUP_PRESSABLE", scrollUp);
    share(SewLook::KNOBSTITCHWIDTH);
    share(SewLook::KNOBSTITCHLENGTH);
    share(SewLook::BACK_KNOBSTITCHLENGTH);
    share(SewLook::SL_SLIDER);
    share(SewLook::CALLOUTRIGHT1);
    share(SewLook::BACK_FEEDDOG);
    share(SewLook::FEEDDOGBUTTON);
    share(SewLook::BACK_PRESSERFOOTPRESSURE);
    share(SewLook::PRESSERFOOTPRESSURESCALE);
    share(SewLook::PRESSERFOOTPRESSURE_INFO);
    share(SewLook::CALLOUTLEFT1);
    put("FILL_GREY238", kFILL_GREY238);
    share(SewLook::HOURGLASS_SMALL_FG);
    share(SewLook::FILL_WHITE);
    share(SewLook::BUTTON_CANCEL);
    share(SewLook::SW_KNOB);
    share(SewLook::SWGBACKGROUND_HOURGLASS);
    put("STITCHLENGTH_FIELD", kSTITCHLENGTH_FIELD);
    // 63 borrowed rows and 19 own ones make 82. A new look needs its enumerator, a row at the same
    // position and a higher kLookCount together.
    TCSI::assertThat(at == kLookCount, kSource);
  }

  std::array<SLook, kLookCount> looks_{};
  // Starts out all false, and only share sets an entry, so the window's own looks need no mark.
  std::array<bool, kLookCount> shared_{};
};

// Built on the first call and not at program start; the language guarantees that the construction
// runs once.
const CTable& table() {
  static const CTable made;
  return made;
}

}  // namespace

// The value goes in as the index without a range check, so it must be one of the enumerators.
const builder::SLook& klvLook(ELook look) { return table().looks_[static_cast<std::size_t>(look)]; }

std::span<const builder::SLook> klvLooks() { return table().looks_; }

// Searches from the front and compares the characters, not the pointers. An unknown name gives
// nullptr, which the caller has to handle; klvPicture, by contrast, asserts on a name it does not
// know.
const builder::SLook* findKlvLook(std::string_view name) {
  const auto& looks = table().looks_;
  const auto* found = std::find_if(looks.begin(), looks.end(), [name](const SLook& l) { return name == l.name; });
  return found != looks.end() ? found : nullptr;
}

bool isSharedLook(ELook look) { return table().shared_[static_cast<std::size_t>(look)]; }

// The span includes the null entry.
std::span<const char* const> klvProviderNames() { return kProviders; }

UIF::IUIFBitmapProvider* klvPicture(const char* name) {
  // Null is ruled out on both sides before strcmp, which must not be given a null pointer. A null
  // name therefore counts as unknown and fails the assertion below.
  const bool known = name != nullptr && std::any_of(kProviders.begin(), kProviders.end(), [name](const char* p) {
                       return p != nullptr && std::strcmp(p, name) == 0;
                     });
  TCSI::assertThat(known, kSource);
  auto* provider = new UIF::CUIFLoadableBitmapProvider(name, nullptr);
  // Pure white, 255 in all three channels, becomes the see-through colour; the background picture
  // skips this and keeps its white.
  if (std::strcmp(name, kOpaque) != 0) provider->setTransparentColor(255, 255, 255);
  return provider;
}

}  // namespace UICMirel1::stitchregulator
