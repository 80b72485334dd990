// The looks of the readout pages of chapter "1 Service Info": the
// machine's versions and technical entries, its operation times, its stitch
// counters (two of them also on the lubrication page) and the attached
// stitch-regulator foot's data, one labelled value per row. The window's
// build applies each once to a widget it has just made, before adding it.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum class EReadoutLook : std::uint8_t {
  // The titles of the readout pages.
  VERSIONS_TITLE,
  TECH_INFO_TITLE,
  OPERATION_TIMES_TITLE,
  STITCH_COUNTER_TITLE,
  KLV_TITLE,
  // The value rows: a label and the model's text after it, framed grey.
  VERSION_SOFTWARE,
  VERSION_BOOTLOADER,
  MEMORY_KB,
  FLASH_KB,
  KLV_VERSION,
  TIME_SEWING,
  TIME_KLV,
  TIME_EMBROIDERY,
  STITCHES_TOTAL,
  STITCHES_SEWING,
  STITCHES_KLV,
  STITCHES_EMBROIDERY,
  STITCHES_SINCE_LUBRICATION,
  STITCHES_SINCE_SERVICE,
  SERIAL_NUMBER,
  CHASSIS_NUMBER,
  PRODUCTION_DATE,
  HARDWARE_REVISION,
  BOOTLOADER_VERSION,
  APPLICATION_VERSION,
  SENSOR_RESOLUTION_X,
  SENSOR_RESOLUTION_Y,
  // The ten numbered entries of "1b) TechInfo": yellow, pale cyan when
  // selected, the value moving from 7 to 15 pixels after the label.
  TECH_INFO_1,
  TECH_INFO_2,
  TECH_INFO_3,
  TECH_INFO_4,
  TECH_INFO_5,
  TECH_INFO_6,
  TECH_INFO_7,
  TECH_INFO_8,
  TECH_INFO_9,
  TECH_INFO_10,
};

const builder::SLook& readoutLook(EReadoutLook look);
// Every readout look, in the order of `EReadoutLook`.
std::span<const builder::SLook> readoutLooks();

}  // namespace UICMirel1::service
