// The looks of the signal pages of the service window, where the machine's
// operating elements are tested: "4h Signals / Sensors" (five signal lamps
// and a position readout), "4b Buttons" (a round tile per machine key),
// "4c Start-Stop Unit" (the slider's bar), "4a Signals" (the stitch-length
// and stitch-width knobs' bars), "4i Speaker", "4d Foot Control" and "4j USB
// Host Interface". The slider's bar serves "4e Presser Foot Pressure" too.
// The window's build applies each once to a widget it has just made, before
// adding it.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum class ESignalLook : std::uint8_t {
  // "4h Signals / Sensors": its title, the five lamps (green with "ON" while
  // their model is selected), the readout "Position:" of the model's value,
  // blue at the right, and the page's icon.
  SIGNALS_SENSORS_TITLE,
  SIGNAL_1,
  SIGNAL_2,
  SIGNAL_3,
  SIGNAL_4,
  SIGNAL_5,
  POSITION,
  SIGNALS_SENSORS_ICON,
  // "4b Buttons": its title and icon and the round tiles of the machine's
  // keys (disabled, "OFF" in the top left corner instead of the key;
  // selected, green with the model's text).
  BUTTONS_TITLE,
  BUTTONS_ICON,
  KEY_3C1,
  KEY_3C2,
  KEY_3C3,
  KEY_START_STOP,
  KEY_3C7,
  KEY_THREAD_CUTTER,
  KEY_QUICK_REVERSE,
  // "4c Start-Stop Unit": title, icon and the slider's bar (also of "4d Foot
  // Control" and "4e Presser Foot Pressure").
  START_STOP_UNIT_TITLE,
  START_STOP_UNIT_ICON,
  SLIDER_BAR,
  // "4a Signals": title, icon, the bars of the two knobs and the
  // stitch-length knob's picture.
  KNOBS_TITLE,
  KNOBS_ICON,
  KNOB_BAR,
  STITCH_LENGTH_KNOB,
  // "4i Speaker": title, icon and the buttons that start and stop the test.
  SPEAKER_TITLE,
  SPEAKER_ICON,
  SPEAKER_START,
  SPEAKER_STOP,
  // "4d Foot Control": title, icon and the pedal's tile with its value.
  FOOT_CONTROL_TITLE,
  FOOT_CONTROL_ICON,
  FOOT_PEDAL,
  // "4j USB Host Interface": title and the icon on its value button.
  USB_TITLE,
  USB_ICON,
};

const builder::SLook& signalLook(ESignalLook look);
// Every signal look, in the order of `ESignalLook`.
std::span<const builder::SLook> signalLooks();

}  // namespace UICMirel1::service
