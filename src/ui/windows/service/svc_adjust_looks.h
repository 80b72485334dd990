// The looks of the adjustment pages of the service window: "6a Test
// Sewing", the buttonhole calibration "6c Adjustments", "6e Test Thread
// Cutter", "6l Calibrate Start-Stop Unit", "6j Adjust Thread Tension", "6b
// Balance Adjustment", the stitch-program loading page, "6o KLV Firmware
// Update" and "6f Reset Thread Tensions" (whose confirmation line "6g Reset
// All Settings" shares). The message tile of "6l" serves the embroidery
// module's motor tests too. The window's build applies each once to a widget
// it has just made, before adding it.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum class EAdjustLook : std::uint8_t {
  // "6a Test Sewing": its title and its tile "a", whose letter stays blue
  // when selected.
  TEST_SEWING_TITLE,
  TEST_SEWING_A,
  // "6c Adjustments": title, the caption "Buttonhole Calibration" and its
  // markers "A" and "B", the fields "A =" and "B =" (pale yellow at alpha 2,
  // green when selected) and their blue values, the two signal bars, the
  // start-stop tile "c" and the lines of its status deck.
  BUTTONHOLE_TITLE,
  BUTTONHOLE_CAPTION,
  MARKER_A,
  MARKER_B,
  FIELD_A,
  FIELD_B,
  FIELD_VALUE,
  SIGNAL_BAR,
  START_STOP_TILE,
  CALIBRATION_RUNNING,
  CALIBRATION_STEPPING,
  CALIBRATION_SUCCESSFUL,
  CALIBRATION_FAILED,
  // "6e Test Thread Cutter": title, icon, the two readouts, the text of the
  // model above them and the lines of its instruction deck.
  THREAD_CUTTER_TITLE,
  THREAD_CUTTER_ICON,
  CUTTER_POSITION,
  CUTTER_TENSION,
  FEATURE_TEXT,
  PRESS_CUTTER,
  CUTTER_RUNNING,
  CUTTER_NEXT_STEP,
  CUTTER_TEST_DONE,
  CUTTER_TEST_FAILED,
  // "6l Calibrate Start-Stop Unit": title, icon and the message tile of the
  // model's text (also on the embroidery module's motor tests).
  START_STOP_CALIBRATION_TITLE,
  START_STOP_CALIBRATION_ICON,
  MESSAGE_TILE,
  // "6j Adjust Thread Tension": title and the icon on its value button.
  THREAD_TENSION_TITLE,
  THREAD_TENSION_ICON,
  // "6b Balance Adjustment": title, icon, the framed balance panel with its
  // bar, thin bar, reset button and the two pictures at its left, the list's
  // buttons (the model's text in their top right corner) and the permanent
  // reverse button.
  BALANCE_TITLE,
  BALANCE_ICON,
  BALANCE_PANEL,
  BALANCE_BAR,
  BALANCE_MARK,
  BALANCE_RESET,
  BALANCE_LIGHT,
  FEED_DOG_UP,
  BALANCE_LIST_BUTTON,
  PERMANENT_REVERSE,
  // The message of the stitch-program loading page.
  LOADING,
  // "6o KLV Firmware Update": title, the icon on its value button, the
  // instruction panel with its three lines and the lines of its status deck.
  FIRMWARE_TITLE,
  FIRMWARE_ICON,
  INSTRUCTION_PANEL,
  ATTACH_FOOT,
  PLUG_STICK,
  PRESS_UPDATE,
  UPDATING,
  UPDATE_STEPPING,
  UPDATED,
  UPDATE_FAILED,
  // "6f Reset Thread Tensions": title, icon, the prompt, and the question of
  // the confirmation decks (also of "6g Reset All Settings").
  RESET_TENSIONS_TITLE,
  RESET_TENSIONS_ICON,
  RESET_TENSIONS_PROMPT,
  CONFIRM_RESET,
};

const builder::SLook& adjustLook(EAdjustLook look);
// Every adjustment look, in the order of `EAdjustLook`.
std::span<const builder::SLook> adjustLooks();

}  // namespace UICMirel1::service
