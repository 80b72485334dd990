// The looks of the motor test pages of the service window: "6m Start/Stop
// Unit" (the prompt, the watt and speed readouts and the icon of the
// chapter-6 tile "m") and the five stepping-motor pages "5e", "5g", "5a",
// "5c" and "5f Motoric", each with its title, the caption that names its
// motor and the value button that repeats the "5 Motors" tile. The "OK"
// buttons and the bottom lines of these pages are the frame's looks. The
// window's build applies each once to a widget it has just made, before
// adding it.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum class EMotorLook : std::uint8_t {
  // "6m Start/Stop Unit".
  START_STOP_TITLE,
  START_STOP_PROMPT,
  WATT,
  SPEED,
  START_STOP_ICON,
  // The stepping-motor pages: titles, captions and value buttons (selected,
  // cyan at alpha 2 with picture and letter kept; "5f" pressed shows its
  // letter and the model's value).
  MOTORIC_E_TITLE,
  PINNING_CAPTION,
  STEPPER_E,
  MOTORIC_G_TITLE,
  STITCH_LENGTH_CAPTION,
  STEPPER_G,
  MOTORIC_A_TITLE,
  STITCH_WIDTH_CAPTION,
  STEPPER_A,
  MOTORIC_C_TITLE,
  THREAD_TENSION_CAPTION,
  STEPPER_C,
  MOTORIC_F_TITLE,
  BOBBIN_WINDER_CAPTION,
  STEPPER_F,
};

const builder::SLook& motorLook(EMotorLook look);
// Every motor look, in the order of `EMotorLook`.
std::span<const builder::SLook> motorLooks();

}  // namespace UICMirel1::service
