// The statics of the stitch-regulator window: its 81 looks as records read
// by the window builder's look function, and its pictures.
//
// Looks. 63 of them are the sewing window's looks of the same name: their
// records give the same aspects, state by state (sewing_looks.h), and only
// the pictures differ in where they come from. The 18 others are this
// window's own. `BUTTONBIG_ROW` writes its states out of order: state 0's
// mode, value and background, then the disabled state, which the widget
// makes as a copy of state 0 at that moment and which takes "FORBIDDEN" as
// its background, then state 0's foreground (the model's picture), then the
// selected state; so a disabled row shows state 0's text over "FORBIDDEN"
// and no model picture.
//
// Pictures. Every picture a look asks for is a new provider of its name,
// owned by the aspect that holds it (no provider is shared between widgets
// or with the sewing window's list); every picture but the full-screen
// background draws its white as see-through. The 75 provider functions of
// the statics are a table of 73 names ("FEEDDOGDOWN" twice) and the one that
// gives none, for the model's own picture.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/windows/builder/window_builder.h"

namespace UIF {
class IUIFBitmapProvider;
}

namespace UICMirel1::stitchregulator {

enum class ELook : std::uint8_t {
  SWGBACKGROUND,
  PLAIN,
  FRAME_GREY98,
  FABRIC_FUSS_KLV,
  PLAIN_SELECTABLE,
  BUTTONSW2_VALUE,
  LMRICON_PRESSED,
  FEEDDOGDOWN,
  STITCHLENGTHICON_VALUE,
  NEEDLEDOWN_UP,
  STITCHINFOCOMBI,
  I_BIG,
  SEWTAB1,
  STITCHCATEGORY_PRACTICAL,
  BUTTONBIG_ROW,
  BUTTON_KLV_ON,
  BUTTON_KLV_OFF,
  BUTTON_MODE1,
  BUTTON_MODE2,
  FILL_WHITE_A153,
  BUTTON_AUDIO,
  BUTTON_SECURING,
  SEWIDIALOG,
  BUTTON_THREADTENSION_VALUE,
  BUTTON_SECURITY,
  BUTTON_PRESSERFOOTPRESSURE_VALUE,
  BACK_I_SMALL,
  SCROLLLEFT_PLAIN,
  SCROLLRIGHT_PLAIN,
  CALLOUTBOTTOM1,
  VALUE_BOLD_SELECTABLE,
  SLIDER_INDICATOR_TRANSPARENT,
  THREADTENSIONOFFSET_VALUE,
  SLIDER_THREADTENSION,
  BAR_WHITE,
  BAR_WHITE_YELLOW,
  THREAD_TENSION_CARD8,
  THREAD_TENSION_CARD7,
  THREAD_TENSION_CARD6,
  THREAD_TENSION_CARD5,
  THREAD_TENSION_CARD4,
  THREAD_TENSION_CARD3,
  THREAD_TENSION_CARD2,
  THREAD_TENSION_CARD1,
  SW_KNOB_TOPRIGHT,
  CALLOUTRIGHT1_LEFT,
  SCROLLUP_2,
  SCROLLDOWN_2,
  BACK_THREADTENSIONICON,
  BACK_SECURITY,
  BUTTON70,
  BUTTON60_VALUE_SHRINK,
  BUTTON70_VALUE,
  BACK_KNOBSTITCHWIDTH,
  LOCK_PRESSED_2,
  SW_SLIDER5,
  SW_SLIDER9,
  BAR_WHITE_YELLOW_PINK_SHRINK,
  BAR_WHITE_PINK_SHRINK,
  PLAIN_PRESSABLE,
  SCROLLLEFT_PRESSABLE,
  SCROLLRIGHT_PRESSABLE,
  SCROLLDOWN_PRESSABLE,
  SCROLLUP_PRESSABLE,
  KNOBSTITCHWIDTH,
  KNOBSTITCHLENGTH,
  BACK_KNOBSTITCHLENGTH,
  SL_SLIDER,
  CALLOUTRIGHT1,
  BACK_FEEDDOG,
  FEEDDOGBUTTON,
  BACK_PRESSERFOOTPRESSURE,
  PRESSERFOOTPRESSURESCALE,
  PRESSERFOOTPRESSURE_INFO,
  CALLOUTLEFT1,
  FILL_GREY238,
  HOURGLASS_SMALL_FG,
  FILL_WHITE,
  BUTTON_CANCEL,
  SW_KNOB,
  SWGBACKGROUND_HOURGLASS,
  STITCHLENGTH_FIELD,
};
inline constexpr std::size_t kLookCount = 82;
// The looks only this window has.
inline constexpr std::size_t kOwnLookCount = 19;

// The record of a look.
const builder::SLook& klvLook(ELook look);
// Every look, in the order of `ELook`.
std::span<const builder::SLook> klvLooks();
// The look of the name, or none.
const builder::SLook* findKlvLook(std::string_view name);
// Whether the look is one of the sewing window's.
bool isSharedLook(ELook look);

// The provider functions' names in the order of the statics; none for the
// one that gives no provider.
std::span<const char* const> klvProviderNames();
// A new provider of the named picture (count 0: the descriptor that takes
// it holds it); a name the window does not know is an assertion failure.
UIF::IUIFBitmapProvider* klvPicture(const char* name);

}  // namespace UICMirel1::stitchregulator
