// The looks of the sensor pages of the service window: "3c Lower Bobbin"
// (three lower-thread signals and a value), "3e Upper Thread", "4g KLV
// Sensor" (the stitch-regulator foot's positions, surface, direction and the
// test's progress), "4l Optical Foot Sensor" (a small picture of the
// recognised presser foot, one card per foot), "4m Presser Foot Interface"
// and "7b Embroidery Free Arm". The window's build applies each once to a
// widget it has just made, before adding it.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum class ESensorLook : std::uint8_t {
  // "7b Embroidery Free Arm": title, the icon on its value button and the
  // row "Free Arm Attached" with the model's text.
  FREE_ARM_TITLE,
  FREE_ARM_ICON,
  FREE_ARM_ATTACHED,
  // "3c Lower Bobbin": title, icon, the three signals ("OFF", or "ON" and
  // green while selected) and the value "BQ:".
  LOWER_BOBBIN_TITLE,
  LOWER_BOBBIN_ICON,
  SIGNAL_A,
  SIGNAL_B,
  SIGNAL_C,
  BQ,
  // "3e Upper Thread": title, icon and its signal.
  UPPER_THREAD_TITLE,
  UPPER_THREAD_ICON,
  UPPER_THREAD_DETECTION,
  // "4g KLV Sensor": title, the icon on its value button, the three values
  // under their names, the direction, and the lines of its status deck.
  KLV_SENSOR_TITLE,
  KLV_SENSOR_ICON,
  X_POSITION,
  Y_POSITION,
  SURFACE,
  DIRECTION,
  MOVE_FABRIC,
  TEST_SUCCESSFUL,
  TEST_FAILED,
  // "4l Optical Foot Sensor": title, icon, and the parts of the foot's
  // picture: the stem, the body (an ellipse), the sensor window lit (with
  // "LIGHT") and dark, the orange and the green mark.
  OPTICAL_FOOT_TITLE,
  OPTICAL_FOOT_ICON,
  FOOT_STEM,
  FOOT_BODY,
  LIT_WINDOW,
  ORANGE_MARK,
  GREEN_MARK,
  DARK_WINDOW,
  // "4m Presser Foot Interface": title, icon (with a pressed state) and
  // its signal, bold in both states.
  FOOT_INTERFACE_TITLE,
  FOOT_INTERFACE_ICON,
  FOOT_INTERFACE,
};

const builder::SLook& sensorLook(ESensorLook look);
// Every sensor look, in the order of `ESensorLook`.
std::span<const builder::SLook> sensorLooks();

}  // namespace UICMirel1::service
