/*
 * Holds the painting data of the sensor pages as constant tables, one aspect for each widget state
 * a look covers. Titles, icons, on/off rows and status lines come from shared helper functions,
 * while tiles and the parts of the foot's picture are written out here. Everything meets in
 * kLooks, which sensorLook indexes by enumerator and sensorLooks hands out whole, so its order
 * must stay that of ESensorLook.
 */
#include "ui/windows/service/svc_sensor_looks.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;

// The lit and the dark window share this colour; what tells them apart is the "LIGHT" picture, not
// the fill.
constexpr builder::SColour kSensorWindow = builder::rgba(41, 228, 250, 0);

// A value under its name: pale yellow, the name at the top, the model's
// value blue and bold at the bottom.
constexpr std::array<SAspect, 1> valueTile(const char* name) {
  // Name and value hang from opposite edges, the name 6 pixels below the top and the value 4
  // pixels above the bottom, so a taller tile moves them apart. The value has a style but no
  // string, since its text comes from the model.
  return {{{.state = eNormal, .drawMode = eFramed, .fill = kPaleYellow, .label = builder::text(kBlack, 3, {1, 0, 0, 6, true}, name),
            .value = builder::text(kBlue, 4, {1, 0, 2, 4, true})}}};
}

// Label and value are defined once and used by both states below, so the text keeps its place and
// style when the arm is attached or removed.
constexpr builder::SText kFreeArmLabel = builder::text(kBlack, 4, kCentreShrinking, "Free Arm Attached");
constexpr builder::SText kFreeArmValue = builder::text(kBlack, 3, kCentre);
// "OFF" and "ON" both start 6 pixels from the left edge, centred in height, so one replaces the
// other on the same spot.
constexpr builder::SPlace kSignAt{0, 6, 1, 0, true};

constexpr auto kFreeArmTitle = titleBar("7b Embroidery Free Arm");
constexpr auto kFreeArmIcon = iconValueButton({.letter = "b", .picture = "AS6-B"});
// The row keeps its cut corners in both states; being selected turns it green, adds a grey frame
// and changes the sign to "ON".
constexpr std::array<SAspect, 2> kFreeArmAttached{
    {{.state = eNormal, .drawMode = eCutCorners, .fill = kPaleYellow, .foreground = "OFF", .foregroundAt = kSignAt,
      .label = kFreeArmLabel, .value = kFreeArmValue},
     {.state = eSelected, .drawMode = eCutCorners, .fill = kGreen, .frame = kGrey, .foreground = "ON", .foregroundAt = kSignAt,
      .label = kFreeArmLabel, .value = kFreeArmValue}}};
constexpr auto kLowerBobbinTitle = titleBar("3c Lower Bobbin");
constexpr auto kLowerBobbinIcon = pageIcon("c", "BOBBIN", kAtRight);
constexpr auto kSignalA = indicatorRow("Signal A");
constexpr auto kSignalB = indicatorRow("Signal B");
constexpr auto kSignalC = indicatorRow("Signal C");
// One state is enough because this row reports a value and not an on/off signal. The label starts
// 7 pixels from the left edge and the value is centred.
constexpr std::array<SAspect, 1> kBq{{{.state = eNormal, .drawMode = eCutCorners, .fill = kPaleYellow,
                                       .label = builder::text(kBlack, 4, {0, 7, 1, 0, true}, "BQ:"),
                                       .value = builder::text(kBlue, 4, kCentreShrinking)}}};
constexpr auto kUpperThreadTitle = titleBar("3e Upper Thread");
constexpr auto kUpperThreadIcon = pageIcon("e", "AS4-H");
constexpr auto kUpperThreadDetection = indicatorRow("Upper Thread Detection");
constexpr auto kKlvSensorTitle = titleBar("4g KLV Sensor");
constexpr auto kKlvSensorIcon = iconValueButton({.letter = "g", .picture = "SRC_4T", .pressed = true});
constexpr auto kXPosition = valueTile("X-Pos");
constexpr auto kYPosition = valueTile("Y-Pos");
constexpr auto kSurface = valueTile("Surface");
// Unlike the tiles above, name and value are both measured from the top left corner: the name 3
// pixels in and 2 down, the value 7 in and 23 down. The gap between them therefore does not depend
// on the panel's height.
constexpr std::array<SAspect, 1> kDirection{{{.state = eNormal, .drawMode = eFramed, .fill = kPaleYellow,
                                              .label = builder::text(kBlack, 3, {0, 3, 0, 2, false}, "Direction"),
                                              .value = builder::text(kBlue, 4, {0, 7, 0, 23, true})}}};
// The three status lines come from the same helper and differ in text and colour alone: black
// while the test runs, then green or red for its result.
constexpr auto kMoveFabric = statusLine("Move fabric", kBlack);
constexpr auto kTestSuccessful = statusLine("Test successful", kDarkGreen);
constexpr auto kTestFailed = statusLine("Test failed!", kRedFill);
constexpr auto kOpticalFootTitle = titleBar("4l Optical Foot Sensor");
constexpr auto kOpticalFootIcon = pageIcon("l", "OPTIC");
// Stem and body use the same fill and frame colours, so the rectangle and the ellipse look like
// one foot when drawn together.
constexpr std::array<SAspect, 1> kFootStem{{{.state = eNormal, .drawMode = eFramed, .fill = kYellow, .frame = kPaleYellow}}};
constexpr std::array<SAspect, 1> kFootBody{{{.state = eNormal, .drawMode = eEllipse, .fill = kYellow, .frame = kPaleYellow}}};
constexpr std::array<SAspect, 1> kLitWindow{
    {{.state = eNormal, .drawMode = eEllipse, .fill = kSensorWindow, .frame = kBlack, .background = "LIGHT", .backgroundAt = kCentre}}};
constexpr std::array<SAspect, 1> kOrangeMark{{{.state = eNormal, .drawMode = eFramed, .fill = builder::rgba(255, 128, 0, 0)}}};
constexpr std::array<SAspect, 1> kGreenMark{{{.state = eNormal, .drawMode = eFramed, .fill = builder::rgba(0, 174, 87, 0)}}};
constexpr std::array<SAspect, 1> kDarkWindow{{{.state = eNormal, .drawMode = eEllipse, .fill = kSensorWindow, .frame = kBlack}}};
constexpr auto kFootInterfaceTitle = titleBar("4m Presser Foot Interface");
// The place has to be written out because the flag for the pressed state comes after it in the
// argument list.
constexpr auto kFootInterfaceIcon = pageIcon("m", "AS3U", kCentre, true);
// The flag makes the text bold in both states, which the other signal rows of this file do not ask
// for.
constexpr auto kFootInterface = indicatorRow("KLV Presser Foot Interface", true);

// Entries are found by position: DARK_WINDOW has the value 28 and must stay the 29th entry. A new
// look needs its enumerator and its entry at the same position, and a larger array size. Icons go
// in through span(), while the plain arrays are passed as they are.
const std::array<SLook, 32> kLooks{{
    {"FREE_ARM_TITLE", kFreeArmTitle, svcPicture},
    {"FREE_ARM_ICON", kFreeArmIcon.span(), svcPicture},
    {"FREE_ARM_ATTACHED", kFreeArmAttached, svcPicture},
    {"LOWER_BOBBIN_TITLE", kLowerBobbinTitle, svcPicture},
    {"LOWER_BOBBIN_ICON", kLowerBobbinIcon.span(), svcPicture},
    {"SIGNAL_A", kSignalA, svcPicture},
    {"SIGNAL_B", kSignalB, svcPicture},
    {"SIGNAL_C", kSignalC, svcPicture},
    {"BQ", kBq, svcPicture},
    {"UPPER_THREAD_TITLE", kUpperThreadTitle, svcPicture},
    {"UPPER_THREAD_ICON", kUpperThreadIcon.span(), svcPicture},
    {"UPPER_THREAD_DETECTION", kUpperThreadDetection, svcPicture},
    {"KLV_SENSOR_TITLE", kKlvSensorTitle, svcPicture},
    {"KLV_SENSOR_ICON", kKlvSensorIcon.span(), svcPicture},
    {"X_POSITION", kXPosition, svcPicture},
    {"Y_POSITION", kYPosition, svcPicture},
    {"SURFACE", kSurface, svcPicture},
    {"DIRECTION", kDirection, svcPicture},
    {"MOVE_FABRIC", kMoveFabric, svcPicture},
    {"TEST_SUCCESSFUL", kTestSuccessful, svcPicture},
    {"TEST_FAILED", kTestFailed, svcPicture},
    {"OPTICAL_FOOT_TITLE", kOpticalFootTitle, svcPicture},
    {"OPTICAL_FOOT_ICON", kOpticalFootIcon.span(), svcPicture},
    {"FOOT_STEM", kFootStem, svcPicture},
    {"FOOT_BODY", kFootBody, svcPicture},
    {"LIT_WINDOW", kLitWindow, svcPicture},
    {"ORANGE_MARK", kOrangeMark, svcPicture},
    {"GREEN_MARK", kGreenMark, svcPicture},
    {"DARK_WINDOW", kDarkWindow, svcPicture},
    {"FOOT_INTERFACE_TITLE", kFootInterfaceTitle, svcPicture},
    {"FOOT_INTERFACE_ICON", kFootInterfaceIcon.span(), svcPicture},
    {"FOOT_INTERFACE", kFootInterface, svcPicture},
}};

}  // namespace

// Returns a reference into the static table, never a copy. The sensor pages keep the addresses of
// these looks in a static table of their own, so the entries must stay where they are for the
// whole run.
const SLook& sensorLook(ESensorLook look) { return kLooks[static_cast<std::size_t>(look)]; }

// The view covers the static table itself, so it stays valid after the call and its index equals
// the enumerator's value.
std::span<const SLook> sensorLooks() { return kLooks; }

}  // namespace UICMirel1::service
