/*
 * Holds the looks of the read-only information pages: versions, technical information, operation
 * times, stitch counts and the KLV foot. The aspects are computed at compile time from three
 * patterns, a title bar, a value row and a numbered entry, which differ from one look to the next
 * just in their text. A table then joins each set of aspects to a name and to the picture lookup.
 * Callers reach a look by its enumerator, which is used directly as the table index, so
 * enumeration and table must keep the same order.
 */
#include "ui/windows/service/svc_readout_looks.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;

// Yellow with its label and the model's text after it; selected, pale cyan
// with the text 8 pixels further on.
constexpr std::array<SAspect, 2> numberedEntry(const char* label) {
  // Shared by both states, so the label stays where it is when the entry is selected and only the
  // model's text moves.
  constexpr builder::SPlace kLabelAt{0, 7, 1, 0, true};
  // Label and value are separate texts: the label is fixed here, while the value's place is given
  // without a text of its own because the model supplies it. The value's second number goes from 7
  // to 15 on selection, which is the shift of 8. Just the normal and selected states get an
  // aspect.
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kYellow, .label = builder::text(kBlack, 3, kLabelAt, label),
            .value = builder::text(kBlack, 3, {0, 7, 1, 0, true})},
           {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan, .label = builder::text(kBlack, 3, kLabelAt, label),
            .value = builder::text(kBlack, 3, {0, 15, 1, 0, true})}}};
}

// This title and the next both start with "1b)", so the number alone does not tell the two looks
// apart.
constexpr auto kVersionsTitle = titleBar("1b) Versions");
constexpr auto kTechInfoTitle = titleBar("1b) TechInfo");
constexpr auto kOperationTimesTitle = titleBar("1c) Operation Times");
constexpr auto kStitchCounterTitle = titleBar("1d) Stitch Counter");
constexpr auto kKlvTitle = titleBar("1e) KLV (Attach KLV Foot)");
constexpr auto kVersionSoftware = valueRow("Version Software:");
// Not to be confused with `kBootloaderVersion` further down, whose caption has the same words in
// the other order. They are two looks with an index each.
constexpr auto kVersionBootloader = valueRow("Version Bootloader:");
constexpr auto kMemoryKb = valueRow("Memory KB:");
constexpr auto kFlashKb = valueRow("Flash KB:");
// The caption says "KLV Application Version:", while `kApplicationVersion` is the plain
// "Application Version:" row.
constexpr auto kKlvVersion = valueRow("KLV Application Version:");
constexpr auto kTimeSewing = valueRow("Time Sewing:");
constexpr auto kTimeKlv = valueRow("Time KLV:");
constexpr auto kTimeEmbroidery = valueRow("Time Embroidery:");
constexpr auto kStitchesTotal = valueRow("Stitches Total:");
constexpr auto kStitchesSewing = valueRow("Stitches Sewing:");
constexpr auto kStitchesKlv = valueRow("Stitches KLV:");
constexpr auto kStitchesEmbroidery = valueRow("Stitches Embroidery:");
constexpr auto kStitchesSinceLubrication = valueRow("Stitches since last Lubrication:");
constexpr auto kStitchesSinceService = valueRow("Stitches since last Service:");
constexpr auto kSerialNumber = valueRow("Serial Number:");
constexpr auto kChassisNumber = valueRow("Chassis Number:");
constexpr auto kProductionDate = valueRow("Production Date:");
constexpr auto kHardwareRevision = valueRow("Hardware Revision:");
constexpr auto kBootloaderVersion = valueRow("Bootloader Version:");
constexpr auto kApplicationVersion = valueRow("Application Version:");
constexpr auto kSensorResolutionX = valueRow("Sensor Resolution X:");
constexpr auto kSensorResolutionY = valueRow("Sensor Resolution Y:");
// The number is part of the label text and is not derived from the position, so a new entry needs
// its own label as well as a table row.
constexpr auto kTechInfo1 = numberedEntry("1:");
constexpr auto kTechInfo2 = numberedEntry("2:");
constexpr auto kTechInfo3 = numberedEntry("3:");
constexpr auto kTechInfo4 = numberedEntry("4:");
constexpr auto kTechInfo5 = numberedEntry("5:");
constexpr auto kTechInfo6 = numberedEntry("6:");
constexpr auto kTechInfo7 = numberedEntry("7:");
constexpr auto kTechInfo8 = numberedEntry("8:");
constexpr auto kTechInfo9 = numberedEntry("9:");
constexpr auto kTechInfo10 = numberedEntry("10:");

// The position of a row is its index: the 5 titles take 0 to 4, the 22 value rows 5 to 26 and the
// 10 numbered entries 27 to 36. A row added or moved here needs the same change in `EReadoutLook`,
// or every look after it goes to the wrong widget. The name string plays no part in the lookup.
// Each row uses `svcPicture`, so a picture name would resolve to its first entry in the picture
// table.
const std::array<SLook, 37> kLooks{{
    {"VERSIONS_TITLE", kVersionsTitle, svcPicture},
    {"TECH_INFO_TITLE", kTechInfoTitle, svcPicture},
    {"OPERATION_TIMES_TITLE", kOperationTimesTitle, svcPicture},
    {"STITCH_COUNTER_TITLE", kStitchCounterTitle, svcPicture},
    {"KLV_TITLE", kKlvTitle, svcPicture},
    {"VERSION_SOFTWARE", kVersionSoftware, svcPicture},
    {"VERSION_BOOTLOADER", kVersionBootloader, svcPicture},
    {"MEMORY_KB", kMemoryKb, svcPicture},
    {"FLASH_KB", kFlashKb, svcPicture},
    {"KLV_VERSION", kKlvVersion, svcPicture},
    {"TIME_SEWING", kTimeSewing, svcPicture},
    {"TIME_KLV", kTimeKlv, svcPicture},
    {"TIME_EMBROIDERY", kTimeEmbroidery, svcPicture},
    {"STITCHES_TOTAL", kStitchesTotal, svcPicture},
    {"STITCHES_SEWING", kStitchesSewing, svcPicture},
    {"STITCHES_KLV", kStitchesKlv, svcPicture},
    {"STITCHES_EMBROIDERY", kStitchesEmbroidery, svcPicture},
    {"STITCHES_SINCE_LUBRICATION", kStitchesSinceLubrication, svcPicture},
    {"STITCHES_SINCE_SERVICE", kStitchesSinceService, svcPicture},
    {"SERIAL_NUMBER", kSerialNumber, svcPicture},
    {"CHASSIS_NUMBER", kChassisNumber, svcPicture},
    {"PRODUCTION_DATE", kProductionDate, svcPicture},
    {"HARDWARE_REVISION", kHardwareRevision, svcPicture},
    {"BOOTLOADER_VERSION", kBootloaderVersion, svcPicture},
    {"APPLICATION_VERSION", kApplicationVersion, svcPicture},
    {"SENSOR_RESOLUTION_X", kSensorResolutionX, svcPicture},
    {"SENSOR_RESOLUTION_Y", kSensorResolutionY, svcPicture},
    {"TECH_INFO_1", kTechInfo1, svcPicture},
    {"TECH_INFO_2", kTechInfo2, svcPicture},
    {"TECH_INFO_3", kTechInfo3, svcPicture},
    {"TECH_INFO_4", kTechInfo4, svcPicture},
    {"TECH_INFO_5", kTechInfo5, svcPicture},
    {"TECH_INFO_6", kTechInfo6, svcPicture},
    {"TECH_INFO_7", kTechInfo7, svcPicture},
    {"TECH_INFO_8", kTechInfo8, svcPicture},
    {"TECH_INFO_9", kTechInfo9, svcPicture},
    {"TECH_INFO_10", kTechInfo10, svcPicture},
}};

}  // namespace

// No range check: the value must be one of the 37 enumerators. The reference is to the table
// itself and stays valid while the program runs.
const SLook& readoutLook(EReadoutLook look) { return kLooks[static_cast<std::size_t>(look)]; }

// The same table as a view, so an index into it equals the enumerator's value.
std::span<const SLook> readoutLooks() { return kLooks; }

}  // namespace UICMirel1::service
