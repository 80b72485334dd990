// The looks of the front panel's widgets: for each its normal, selected and
// pressed states, as records read by the window builder, with the panel's
// compiled-in pictures (sim_panel_images.h), a new provider for every state
// that shows one.
//
// What they show: the keys and knobs draw nothing of their own while at
// rest (the background picture shows them) and a black ring while pressed;
// the key LEDs a translucent green or red disc, or a white field with cut
// corners, while lit; the toggles of the feed dog, bobbin winder and presser
// foot a green field with two marks while pressed and a yellow frame while
// on; the presser-foot buttons their label over a dark field while chosen;
// the hoop cards their hoop over a lighter card while chosen.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>

#include "ui/windows/builder/window_builder.h"

namespace UICSimMirel2 {

enum class EPanelLook : std::uint8_t {
  OUTER,
  LED_GREEN,
  LED_RED,
  LED_WHITE,
  FOOT_LIGHT,
  KEY_RING,
  KEY_LIT,
  KEY_LIT_CUT,
  KEY_ROUND_LIT,
  TERMINATE,
  SCREEN,
  KEY_START,
  PLAIN,
  FOOT_SIDE,
  NEEDLE_BAR,
  KEY_ROUND,
  PEDAL,
  FOOT_5MM,
  FOOT_9MM,
  FOOT_KLV,
  FOOT_LMS,
  FABRIC,
  FOOT_TOP,
  KEY_PLAIN,
  HELP_FRAME,
  HELP_TEXT,
  HOOP_SMALL,
  HOOP_MEDIUM,
  HOOP_OVAL,
  HOOP_LONG_UPPER,
  HOOP_NONE,
  FREE_ARM,
  HOOP_LONG_MIDDLE,
  HOOP_LONG_LOWER,
  SAVE_ITEMS,
  PRESSER_LEVER,
  FEED_DOG,
  BOBBIN_WINDER,
  PRESSURE_PLUS,
  PRESSURE_MINUS,
  THREADLESS,
  CARD,
  HELP_CARD,
  MODULE,
  PRESSURE_SIGN,
  COUNT,
};

const UICMirel1::builder::SLook& panelLook(EPanelLook look);

}  // namespace UICSimMirel2
