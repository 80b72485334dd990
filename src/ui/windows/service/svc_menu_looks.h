// The looks of the service window's chapter menus: the lettered tiles of
// "7 Embroidery", "2 Display", "4 Signals", "6 Adjustments" and "1 Service
// Info" (the tiles of the menu-tile family, svc_families.h), their titles and
// chapter pages, the menus "3 Sensors" and "5 Motors", and the two pages of the attached embroidery module behind
// the tile "a" of "7 Embroidery". The window's build applies each once to a
// widget it has just made, before adding it. Three tiles and the title of
// "1 Service Info" belong to the service information pages' looks.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum class EMenuLook : std::uint8_t {
  // The chapter page of "7 Embroidery" (draw mode 2, no colour).
  EMBROIDERY_PAGE,
  // Its menu's title.
  EMBROIDERY_TITLE,
  EMBROIDERY_A,
  EMBROIDERY_B,
  EMBROIDERY_C,
  EMBROIDERY_D,
  EMBROIDERY_E,
  EMBROIDERY_F,
  EMBROIDERY_G,
  EMBROIDERY_H,
  EMBROIDERY_I,
  EMBROIDERY_J,
  EMBROIDERY_K,
  EMBROIDERY_L,
  EMBROIDERY_M,
  EMBROIDERY_N,
  EMBROIDERY_O,
  // The two pages of the attached embroidery module: their titles, their readout
  // rows (also on pages of chapter 1) and the one row a user edits, the purchase
  // date.
  VERSION_TITLE,
  EMB_VERSION_ROW,
  PURCHASE_DATE_ROW,
  OPERATION_TIMES_TITLE,
  POWER_ON_ROW,
  STANDBY_ROW,
  WORKING_ROW,
  // The menu of "2 Display", its tiles, and the red, green and blue bars inside
  // its tile "e".
  DISPLAY_TITLE,
  DISPLAY_A,
  DISPLAY_B,
  DISPLAY_C,
  DISPLAY_D,
  DISPLAY_E,
  DISPLAY_F,
  DISPLAY_G,
  RED_BAR,
  GREEN_BAR,
  BLUE_BAR,
  // The menu of "4 Signals" and its tiles.
  SIGNALS_TITLE,
  SIGNALS_A,
  SIGNALS_B,
  SIGNALS_C,
  SIGNALS_D,
  SIGNALS_E,
  SIGNALS_G,
  SIGNALS_H,
  SIGNALS_I,
  SIGNALS_J,
  SIGNALS_L,
  SIGNALS_M,
  // The chapter page of "6 Adjustments" (silver), its title and its tiles.
  ADJUSTMENTS_PAGE,
  ADJUSTMENTS_TITLE,
  ADJUSTMENTS_A,
  ADJUSTMENTS_B,
  ADJUSTMENTS_C,
  ADJUSTMENTS_D,
  ADJUSTMENTS_E,
  ADJUSTMENTS_F,
  ADJUSTMENTS_G,
  ADJUSTMENTS_J,
  ADJUSTMENTS_L,
  ADJUSTMENTS_M,
  ADJUSTMENTS_N,
  // The tiles of "1 Service Info" that this table holds.
  SERVICE_INFO_A,
  SERVICE_INFO_B,
  SERVICE_INFO_C,
  SERVICE_INFO_D,
  SERVICE_INFO_F,
  SERVICE_INFO_H,
  // Its yellow tile without letter or picture, which has a pressed state; its
  // tile "j", whose picture is the word "Log" of the panel inside it, and that
  // panel.
  BLANK_TILE,
  LOG_TILE,
  LOG_LABEL,
  // The page of "3 Sensors" and of "5 Motors": white with the machine's
  // picture at its bottom; the titles, and the tiles lying over the picture,
  // silver at alpha 102.
  SENSORS_PAGE,
  SENSORS_TITLE,
  SENSORS_A,
  SENSORS_B,
  SENSORS_C,
  SENSORS_D,
  SENSORS_E,
  SENSORS_F,
  MOTORS_TITLE,
  MOTORS_A,
  MOTORS_C,
  MOTORS_E,
  MOTORS_F,
  MOTORS_G,
};

const builder::SLook& menuLook(EMenuLook look);
// Every menu look, in the order of `EMenuLook`.
std::span<const builder::SLook> menuLooks();

}  // namespace UICMirel1::service
