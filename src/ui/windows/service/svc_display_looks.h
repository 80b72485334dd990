// The looks of the display pages of the service window: "2a Display" with
// its calibration button, "2b Display" with the display brightness editor
// (its bars, minus, plus and default buttons and the stitch-width knob's
// picture beside them), and the white and the black test page that fill the
// screen. The minus and plus buttons and the knob picture serve the balance
// adjustment and the knob test page too. The window's build applies each
// once to a widget it has just made, before adding it.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum class EDisplayLook : std::uint8_t {
  // "2a Display": its title, its icon and the button "Calibrate".
  DISPLAY_A_TITLE,
  DISPLAY_A_ICON,
  CALIBRATE,
  // "2b Display": its title and icon, the framed brightness panel, the bar
  // of the brightness and the thin bar under it.
  DISPLAY_B_TITLE,
  DISPLAY_B_ICON,
  BRIGHTNESS_PANEL,
  BRIGHTNESS_BAR,
  BRIGHTNESS_MARK,
  // The silver minus, plus and "Default" buttons of a value; the picture of
  // the stitch-width knob.
  MINUS,
  PLUS,
  DEFAULT,
  STITCH_WIDTH_KNOB,
  // The test pages, each all of one colour.
  BLACK_PAGE,
  WHITE_PAGE,
};

const builder::SLook& displayLook(EDisplayLook look);
// Every display look, in the order of `EDisplayLook`.
std::span<const builder::SLook> displayLooks();

}  // namespace UICMirel1::service
