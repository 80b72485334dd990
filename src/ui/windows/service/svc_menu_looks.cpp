#include "ui/windows/service/svc_menu_looks.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;
using builder::SText;

constexpr auto kEmbroideryA = menuTile({.letter = "a", .picture = "AS6-A", .selectedFrame = kGrey});
constexpr auto kEmbroideryB = menuTile({.letter = "b", .picture = "AS6-B", .pictureAt = {2, 6, 1, 0, false}, .selectedFrame = kGrey});
constexpr auto kEmbroideryC = menuTile({.letter = "c", .picture = "AS6-C", .selectedFrame = kGrey});
constexpr auto kEmbroideryD = menuTile({.letter = "d", .picture = "AS6-D", .selectedFrame = kGrey});
constexpr auto kEmbroideryE = menuTile({.letter = "e", .picture = "AS6-E", .selectedFrame = kGrey});
constexpr auto kEmbroideryF = menuTile({.letter = "f", .picture = "AS6-F", .selectedFrame = kGrey});
constexpr auto kEmbroideryG = menuTile({.letter = "g", .picture = "AS6-G", .selectedFrame = kGrey});
constexpr auto kEmbroideryH = menuTile({.letter = "h", .picture = "AS6-H", .selectedFrame = kGrey});
constexpr auto kEmbroideryI = menuTile({.letter = "i", .picture = "AS6-I", .selectedFrame = kGrey});
constexpr auto kEmbroideryJ = menuTile({.letter = "j", .picture = "USEREMBROIDERY", .pressed = true});
constexpr auto kEmbroideryK = menuTile({.letter = "k", .pressed = true});
constexpr auto kEmbroideryL = menuTile({.letter = "l", .pressed = true});
constexpr auto kEmbroideryM = menuTile({.letter = "m", .pressed = true});
constexpr auto kEmbroideryN = menuTile({.letter = "n", .pressed = true});
constexpr auto kEmbroideryO = menuTile({.letter = "o", .pressed = true});
constexpr auto kDisplayA = menuTile({.letter = "a", .picture = "AS2-A", .selectedFrame = kGrey, .letterOffset = 3});
constexpr auto kDisplayB = menuTile({.letter = "b", .picture = "AS2-B", .selectedFrame = kGrey});
constexpr auto kDisplayC = menuTile({.letter = "c", .picture = "AS2-C", .selectedFrame = kCyan});
constexpr auto kDisplayD = menuTile({.letter = "d", .picture = "AS2-D", .selectedFrame = kCyan});
constexpr auto kDisplayE = menuTile({.letter = "e", .selectedFrame = kGrey});
constexpr auto kDisplayF = menuTile({.letter = "f", .picture = "SRC_3C", .selectedFrame = kGrey});
constexpr auto kDisplayG = menuTile({.letter = "g", .picture = "LIGHT", .selectedFrame = kGrey});
constexpr auto kSignalsA = menuTile({.letter = "a", .picture = "SRC_3B", .selectedFrame = kGrey});
constexpr auto kSignalsB = menuTile({.letter = "b", .picture = "SRC_3C", .selectedFrame = kGrey});
constexpr auto kSignalsC = menuTile({.letter = "c", .picture = "SRC_3D", .selectedFrame = kGrey});
constexpr auto kSignalsD = menuTile({.letter = "d", .picture = "AS3-D", .selectedFrame = kGrey});
constexpr auto kSignalsE = menuTile({.letter = "e", .picture = "SRC_3G", .selectedFrame = kGrey});
constexpr auto kSignalsG = menuTile({.letter = "g", .picture = "SRC_4T", .selectedFrame = kGrey});
constexpr auto kSignalsH = menuTile({.letter = "h", .picture = "AS3-E", .selectedFrame = kGrey, .letterOffset = 3});
constexpr auto kSignalsI = menuTile({.letter = "i", .picture = "AUDIO_ON", .selectedFrame = kGrey, .letterOffset = 3});
constexpr auto kSignalsJ = menuTile({.letter = "j", .picture = "AS5-J", .selectedFrame = kGrey});
constexpr auto kSignalsL = menuTile({.letter = "l", .picture = "OPTIC", .selectedFrame = kGrey});
constexpr auto kSignalsM = menuTile({.letter = "m", .picture = "AS3U", .selectedFrame = kGrey});
constexpr auto kAdjustmentsA = menuTile({.letter = "a", .picture = "AS5-A"});
constexpr auto kAdjustmentsB = menuTile({.letter = "b", .picture = "AS5-B"});
constexpr auto kAdjustmentsC = menuTile({.letter = "c", .picture = "AS5-C"});
constexpr auto kAdjustmentsD = menuTile({.letter = "d", .picture = "AS4-N", .selectedFrame = kGrey});
constexpr auto kAdjustmentsE = menuTile({.letter = "e", .picture = "AS4-J", .selectedFrame = kGrey});
constexpr auto kAdjustmentsF = menuTile({.letter = "f", .picture = "AS5-E"});
constexpr auto kAdjustmentsG = menuTile({.letter = "g", .picture = "VYX_RESET_SETTINGS"});
constexpr auto kAdjustmentsJ = menuTile({.letter = "j", .picture = "THREADTENSIONOFFSET", .pressed = true});
constexpr auto kAdjustmentsL = menuTile({.letter = "l", .picture = "SRC_4I", .pressed = true});
constexpr auto kAdjustmentsM = menuTile({.letter = "m", .picture = "SRC_4J", .pressed = true});
constexpr auto kAdjustmentsN = menuTile({.letter = "n", .picture = "SRC_4T", .pressed = true});
constexpr auto kServiceInfoA = menuTile({.letter = "a", .picture = "AS1-A"});
constexpr auto kServiceInfoB = menuTile({.letter = "b", .picture = "AS1-B"});
constexpr auto kServiceInfoC = menuTile({.letter = "c", .picture = "AS1-C"});
constexpr auto kServiceInfoD = menuTile({.letter = "d", .picture = "AS1-D"});
constexpr auto kServiceInfoF = menuTile({.letter = "f", .picture = "AS1-F"});
constexpr auto kServiceInfoH = menuTile({.letter = "h", .picture = "AS1-H"});

constexpr std::array<SAspect, 1> kEmbroideryPage{{{.state = eNormal, .drawMode = eFramed}}};
constexpr auto kEmbroideryTitle = titleBar("7 Embroidery");
constexpr auto kVersionTitle = titleBar("7a) Version");
constexpr auto kOperationTimesTitle = titleBar("7a) Operation Times (Attach Module)");
constexpr auto kEmbVersionRow = valueRow("EMB Application Version:");
constexpr auto kPowerOnRow = valueRow("Time Power On:");
constexpr auto kStandbyRow = valueRow("Time Standby:");
constexpr auto kWorkingRow = valueRow("Time Working:");
constexpr SText kPurchaseLabel = builder::text(kBlack, 3, {0, 15, 1, 0, true}, "Purchase Date [MMDDYYYY]");
constexpr SText kPurchaseValue = builder::text(builder::rgba(0, 0, 255, 0), 3, {0, 15, 1, 0, true});
constexpr std::array<SAspect, 2> kPurchaseDateRow{
    {{.state = eNormal, .drawMode = eRaised, .fill = kYellow, .label = kPurchaseLabel, .value = kPurchaseValue},
     {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan, .label = kPurchaseLabel, .value = kPurchaseValue}}};
constexpr auto kDisplayTitle = titleBar("2 Display");
constexpr std::array<SAspect, 1> kRedBar{{{.state = eNormal, .drawMode = eFramed, .fill = kRedFill}}};
constexpr std::array<SAspect, 1> kGreenBar{{{.state = eNormal, .drawMode = eFramed, .fill = kGreen}}};
constexpr std::array<SAspect, 1> kBlueBar{{{.state = eNormal, .drawMode = eFramed, .fill = builder::rgba(0, 0, 255, 0)}}};
constexpr auto kSignalsTitle = titleBar("4 Signals");
constexpr std::array<SAspect, 1> kAdjustmentsPage{{{.state = eNormal, .drawMode = eFramed, .fill = kSilver}}};
constexpr auto kAdjustmentsTitle = titleBar("6 Adjustments");
constexpr std::array<SAspect, 3> kBlankTile{
    {{.state = eNormal, .drawMode = eRaised, .fill = kYellow}, {.state = eSelected, .drawMode = eSunken}, {.state = ePressed, .drawMode = eRaised}}};
constexpr std::array<SAspect, 2> kLogTile{
    {{.state = eNormal, .drawMode = eRaised, .fill = kYellow, .label = builder::text(kMenuBlue, 4, {0, 7, 0, 0, true}, "j")},
     {.state = eSelected, .drawMode = eSunken, .label = builder::text(kGreen, 4, {0, 7, 0, 0, true}, "j")}}};
constexpr std::array<SAspect, 1> kLogLabel{
    {{.state = eNormal, .drawMode = eFlat, .label = builder::text(kBlack, 4, {1, 0, 1, 0, true}, "Log")}}};

// A tile of "3 Sensors": translucent silver over the page's picture, its
// letter blue; selected, framed grey with the fill given (or none).
constexpr std::array<SAspect, 2> sensorTile(const char* letter, const char* picture, builder::SPlace at,
                                            builder::SColour selectedFill) {
  return {{{.state = eNormal, .drawMode = eRaised, .fill = builder::rgba(192, 192, 192, 102), .background = picture,
            .backgroundAt = at, .label = builder::text(kMenuBlue, 4, {0, 7, 0, 0, true}, letter)},
           {.state = eSelected, .drawMode = eSunken, .fill = selectedFill, .frame = kGrey, .label = builder::text(kBlack, 3, kCentre, letter)}}};
}
// A tile of "5 Motors": translucent silver, its letter 3 pixels from the
// left; selected, nothing but the letter black and centred.
constexpr std::array<SAspect, 2> motorTile(const char* letter, const char* picture) {
  return {{{.state = eNormal, .drawMode = eRaised, .fill = builder::rgba(192, 192, 192, 102), .background = picture,
            .backgroundAt = kCentre, .label = builder::text(kMenuBlue, 4, {0, 3, 0, 0, true}, letter)},
           {.state = eSelected, .drawMode = eSunken, .label = builder::text(kBlack, 3, kCentre, letter)}}};
}

constexpr std::array<SAspect, 1> kSensorsPage{
    {{.state = eNormal, .drawMode = eFlat, .fill = kWhite, .background = "SENSOR1", .backgroundAt = {1, 0, 2, 0, false}}}};
constexpr auto kSensorsTitle = titleBar("3 Sensors");
constexpr auto kSensorsA = sensorTile("a", "SENSOR_LOWER_SWIVEL", kAtRight, kYellow);
constexpr auto kSensorsB = sensorTile("b", "FOOTPRESS", kAtRight, kYellow);
constexpr auto kSensorsC = sensorTile("c", "BOBBIN", kAtRight, {});
constexpr auto kSensorsD = sensorTile("d", "AS3-G", kAtRight, kYellow);
constexpr auto kSensorsE = sensorTile("e", "AS4-H", kCentre, {});
constexpr auto kSensorsF = sensorTile("f", "BOBBIN", kAtRight, {});
constexpr auto kMotorsTitle = titleBar("5 Motors");
constexpr auto kMotorsA = motorTile("a", "SB");
constexpr auto kMotorsC = motorTile("c", "TT");
constexpr auto kMotorsE = motorTile("e", "WINKEL");
constexpr auto kMotorsF = motorTile("f", "SPU");
constexpr auto kMotorsG = motorTile("g", "SL");

const std::array<SLook, 83> kLooks{{
    {"EMBROIDERY_PAGE", kEmbroideryPage, svcPicture},
    {"EMBROIDERY_TITLE", kEmbroideryTitle, svcPicture},
    {"EMBROIDERY_A", kEmbroideryA.span(), svcPicture},
    {"EMBROIDERY_B", kEmbroideryB.span(), svcPicture},
    {"EMBROIDERY_C", kEmbroideryC.span(), svcPicture},
    {"EMBROIDERY_D", kEmbroideryD.span(), svcPicture},
    {"EMBROIDERY_E", kEmbroideryE.span(), svcPicture},
    {"EMBROIDERY_F", kEmbroideryF.span(), svcPicture},
    {"EMBROIDERY_G", kEmbroideryG.span(), svcPicture},
    {"EMBROIDERY_H", kEmbroideryH.span(), svcPicture},
    {"EMBROIDERY_I", kEmbroideryI.span(), svcPicture},
    {"EMBROIDERY_J", kEmbroideryJ.span(), svcPicture},
    {"EMBROIDERY_K", kEmbroideryK.span(), svcPicture},
    {"EMBROIDERY_L", kEmbroideryL.span(), svcPicture},
    {"EMBROIDERY_M", kEmbroideryM.span(), svcPicture},
    {"EMBROIDERY_N", kEmbroideryN.span(), svcPicture},
    {"EMBROIDERY_O", kEmbroideryO.span(), svcPicture},
    {"VERSION_TITLE", kVersionTitle, svcPicture},
    {"EMB_VERSION_ROW", kEmbVersionRow, svcPicture},
    {"PURCHASE_DATE_ROW", kPurchaseDateRow, svcPicture},
    {"OPERATION_TIMES_TITLE", kOperationTimesTitle, svcPicture},
    {"POWER_ON_ROW", kPowerOnRow, svcPicture},
    {"STANDBY_ROW", kStandbyRow, svcPicture},
    {"WORKING_ROW", kWorkingRow, svcPicture},
    {"DISPLAY_TITLE", kDisplayTitle, svcPicture},
    {"DISPLAY_A", kDisplayA.span(), svcPicture},
    {"DISPLAY_B", kDisplayB.span(), svcPicture},
    {"DISPLAY_C", kDisplayC.span(), svcPicture},
    {"DISPLAY_D", kDisplayD.span(), svcPicture},
    {"DISPLAY_E", kDisplayE.span(), svcPicture},
    {"DISPLAY_F", kDisplayF.span(), svcPicture},
    {"DISPLAY_G", kDisplayG.span(), svcPicture},
    {"RED_BAR", kRedBar, svcPicture},
    {"GREEN_BAR", kGreenBar, svcPicture},
    {"BLUE_BAR", kBlueBar, svcPicture},
    {"SIGNALS_TITLE", kSignalsTitle, svcPicture},
    {"SIGNALS_A", kSignalsA.span(), svcPicture},
    {"SIGNALS_B", kSignalsB.span(), svcPicture},
    {"SIGNALS_C", kSignalsC.span(), svcPicture},
    {"SIGNALS_D", kSignalsD.span(), svcPicture},
    {"SIGNALS_E", kSignalsE.span(), svcPicture},
    {"SIGNALS_G", kSignalsG.span(), svcPicture},
    {"SIGNALS_H", kSignalsH.span(), svcPicture},
    {"SIGNALS_I", kSignalsI.span(), svcPicture},
    {"SIGNALS_J", kSignalsJ.span(), svcPicture},
    {"SIGNALS_L", kSignalsL.span(), svcPicture},
    {"SIGNALS_M", kSignalsM.span(), svcPicture},
    {"ADJUSTMENTS_PAGE", kAdjustmentsPage, svcPicture},
    {"ADJUSTMENTS_TITLE", kAdjustmentsTitle, svcPicture},
    {"ADJUSTMENTS_A", kAdjustmentsA.span(), svcPicture},
    {"ADJUSTMENTS_B", kAdjustmentsB.span(), svcPicture},
    {"ADJUSTMENTS_C", kAdjustmentsC.span(), svcPicture},
    {"ADJUSTMENTS_D", kAdjustmentsD.span(), svcPicture},
    {"ADJUSTMENTS_E", kAdjustmentsE.span(), svcPicture},
    {"ADJUSTMENTS_F", kAdjustmentsF.span(), svcPicture},
    {"ADJUSTMENTS_G", kAdjustmentsG.span(), svcPicture},
    {"ADJUSTMENTS_J", kAdjustmentsJ.span(), svcPicture},
    {"ADJUSTMENTS_L", kAdjustmentsL.span(), svcPicture},
    {"ADJUSTMENTS_M", kAdjustmentsM.span(), svcPicture},
    {"ADJUSTMENTS_N", kAdjustmentsN.span(), svcPicture},
    {"SERVICE_INFO_A", kServiceInfoA.span(), svcPicture},
    {"SERVICE_INFO_B", kServiceInfoB.span(), svcPicture},
    {"SERVICE_INFO_C", kServiceInfoC.span(), svcPicture},
    {"SERVICE_INFO_D", kServiceInfoD.span(), svcPicture},
    {"SERVICE_INFO_F", kServiceInfoF.span(), svcPicture},
    {"SERVICE_INFO_H", kServiceInfoH.span(), svcPicture},
    {"BLANK_TILE", kBlankTile, svcPicture},
    {"LOG_TILE", kLogTile, svcPicture},
    {"LOG_LABEL", kLogLabel, svcPicture},
    {"SENSORS_PAGE", kSensorsPage, svcPicture},
    {"SENSORS_TITLE", kSensorsTitle, svcPicture},
    {"SENSORS_A", kSensorsA, svcPicture},
    {"SENSORS_B", kSensorsB, svcPicture},
    {"SENSORS_C", kSensorsC, svcPicture},
    {"SENSORS_D", kSensorsD, svcPicture},
    {"SENSORS_E", kSensorsE, svcPicture},
    {"SENSORS_F", kSensorsF, svcPicture},
    {"MOTORS_TITLE", kMotorsTitle, svcPicture},
    {"MOTORS_A", kMotorsA, svcPicture},
    {"MOTORS_C", kMotorsC, svcPicture},
    {"MOTORS_E", kMotorsE, svcPicture},
    {"MOTORS_F", kMotorsF, svcPicture},
    {"MOTORS_G", kMotorsG, svcPicture},
}};

}  // namespace

const SLook& menuLook(EMenuLook look) { return kLooks[static_cast<std::size_t>(look)]; }

std::span<const SLook> menuLooks() { return kLooks; }

}  // namespace UICMirel1::service
