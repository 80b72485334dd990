/*
 * Holds the painting data for the pages that test signals, buttons, knobs, speaker, foot control
 * and USB. Two local functions make the repeated lamps and round keys, shared helpers make titles
 * and icons, and the remaining looks are written out state by state. All of them are gathered in
 * kLooks; signalLook picks one by the enumerator's value and signalLooks returns the whole table,
 * so enumerators and entries must keep the same order.
 */
#include "ui/windows/service/svc_signal_looks.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;

// A lamp: pale yellow with its text bold at the left; selected, green with
// a grey frame and "ON" at its right.
constexpr std::array<SAspect, 2> signalLamp(const char* name) {
  // One place serves both states, so the name stays anchored at the same spot when the lamp
  // lights.
  constexpr builder::SPlace kNameAt{0, 4, 1, 0, true};
  // The normal state has no sign at all: an unlit lamp shows just its name. When selected, the
  // corners are no longer cut, the text changes from font 4 to font 3, and "ON" stands 2 pixels
  // from the right edge.
  return {{{.state = eNormal, .drawMode = eCutCorners, .fill = kPaleYellow, .label = builder::text(kBlack, 4, kNameAt, name)},
           {.state = eSelected, .drawMode = eFramed, .fill = kGreen, .frame = kGrey, .foreground = "ON",
            .foregroundAt = {2, 2, 1, 0, true}, .label = builder::text(kBlack, 3, kNameAt, name)}}};
}

// A round key tile: yellow with the key centred; disabled, derived from the
// normal state with "OFF" in the top left corner in place of the key;
// selected, green with a black frame and the model's text over the key.
constexpr std::array<SAspect, 3> keyTile(const char* key) {
  // "OFF" goes into the same background slot as the key picture, which is why it replaces the key
  // instead of lying over it. In the selected state the key stays in the background and the
  // model's text is a separate value, so both are visible together.
  return {{{.state = eNormal, .drawMode = eEllipse, .fill = kYellow, .background = key, .backgroundAt = kCentre},
           {.state = eDisabled, .drawMode = builder::kKeep, .background = "OFF", .backgroundAt = {0, 0, 0, 0, false}},
           {.state = eSelected, .drawMode = eEllipse, .fill = kGreen, .frame = kBlack, .background = key, .backgroundAt = kCentre,
            .value = builder::text(kBlack, 3, kCentre)}}};
}

constexpr auto kSignalsSensorsTitle = titleBar("4h Signals / Sensors");
// The five lamps differ in their name only; a change to signalLamp reaches all of them.
constexpr auto kSignal1 = signalLamp("Signal 1");
constexpr auto kSignal2 = signalLamp("Signal 2");
constexpr auto kSignal3 = signalLamp("Signal 3");
constexpr auto kSignal4 = signalLamp("Signal 4");
constexpr auto kSignal5 = signalLamp("Signal 5");
// The label starts 3 pixels from the left edge and the value ends 6 pixels from the right one, so
// a longer number grows towards the label and keeps its right end in place.
constexpr std::array<SAspect, 1> kPosition{{{.state = eNormal, .drawMode = eCutCorners, .fill = kPaleYellow,
                                             .label = builder::text(kBlack, 4, {0, 3, 1, 0, true}, "Position:"),
                                             .value = builder::text(kBlue, 4, {2, 6, 1, 0, true})}}};
// Written out instead of made by pageIcon: the picture stands 7 pixels from the right edge and the
// letter 3 pixels from the left, at the top. Being a plain array, it enters kLooks without span().
constexpr std::array<SAspect, 1> kSignalsSensorsIcon{
    {{.state = eNormal, .drawMode = eFramed, .fill = kYellow, .background = "AS3-E", .backgroundAt = {2, 7, 1, 0, false},
      .label = builder::text(kMenuBlue, 4, {0, 3, 0, 0, true}, "h")}}};
constexpr auto kButtonsTitle = titleBar("4b Buttons");
constexpr auto kButtonsIcon = pageIcon("b", "SRC_3C");
// The argument is the name of the key's picture, not a caption; it is used for the normal and the
// selected state alike.
constexpr auto kKey3C1 = keyTile("SRC_3C1");
constexpr auto kKey3C2 = keyTile("SRC_3C2");
constexpr auto kKey3C3 = keyTile("SRC_3C3");
constexpr auto kKeyStartStop = keyTile("STARTSTOPBUTTON");
constexpr auto kKey3C7 = keyTile("SRC_3C7");
constexpr auto kKeyThreadCutter = keyTile("THREADCUTTERBUTTON");
constexpr auto kKeyQuickReverse = keyTile("QUICKREVERSEREQUESTED1");
constexpr auto kStartStopUnitTitle = titleBar("4c Start-Stop Unit");
constexpr auto kStartStopUnitIcon = pageIcon("c", "SRC_3D");
constexpr auto kSliderBar = valueBar(kBlack, builder::rgba(255, 255, 128, 2));
constexpr auto kKnobsTitle = titleBar("4a Signals");
constexpr auto kKnobsIcon = pageIcon("a", "SRC_3B");
// The normal state gives a black frame and names no fill. When selected, fill and frame are both
// cyan, so the bar becomes one solid block with no visible outline.
constexpr std::array<SAspect, 2> kKnobBar{{{.state = eNormal, .drawMode = eFramed, .frame = kBlack},
                                           {.state = eSelected, .drawMode = eFramed, .fill = kCyan, .frame = kCyan}}};
constexpr auto kStitchLengthKnob = picturePanel("KNOBSTITCHLENGTH");
constexpr auto kSpeakerTitle = titleBar("4i Speaker");
constexpr auto kSpeakerIcon = pageIcon("i", "AUDIO_ON");
// Both speaker buttons turn green when selected and differ at rest: start is raised and yellow,
// stop is sunken and pale cyan.
constexpr auto kSpeakerStart = greenWhenSelected("Start Speaker Test", eRaised, kYellow);
constexpr auto kSpeakerStop = greenWhenSelected("Stop Speaker Test", eSunken, kPaleCyan);
constexpr auto kFootControlTitle = titleBar("4d Foot Control");
constexpr auto kFootControlIcon = pageIcon("d", "AS3-D");
// Shared by the three pedal states, so the value keeps its font, colour and centred place
// whichever state is shown.
constexpr builder::SText kPedalValue = builder::text(kBlack, 3, kCentre);
// Normal and selected both name the pedal picture and differ in fill. The pressed state names just
// a raised draw mode and the value's style.
constexpr std::array<SAspect, 3> kFootPedal{
    {{.state = eNormal, .drawMode = eFramed, .fill = kPaleYellow, .background = "AS3-D1", .backgroundAt = kCentre, .value = kPedalValue},
     {.state = eSelected, .drawMode = eFramed, .fill = kCyan, .background = "AS3-D1", .backgroundAt = kCentre, .value = kPedalValue},
     {.state = ePressed, .drawMode = eRaised, .value = kPedalValue}}};
constexpr auto kUsbTitle = titleBar("4j USB Host Interface");
constexpr auto kUsbIcon = iconValueButton({.letter = "j", .picture = "AS5-J", .pressed = true});

// The order is the contract with ESignalLook: the value 22 yields KNOB_BAR, the 23rd entry.
// Inserting a look in the middle shifts every later one, so the enumerator must go in at the same
// position and the array size must grow with it.
const std::array<SLook, 33> kLooks{{
    {"SIGNALS_SENSORS_TITLE", kSignalsSensorsTitle, svcPicture},
    {"SIGNAL_1", kSignal1, svcPicture},
    {"SIGNAL_2", kSignal2, svcPicture},
    {"SIGNAL_3", kSignal3, svcPicture},
    {"SIGNAL_4", kSignal4, svcPicture},
    {"SIGNAL_5", kSignal5, svcPicture},
    {"POSITION", kPosition, svcPicture},
    {"SIGNALS_SENSORS_ICON", kSignalsSensorsIcon, svcPicture},
    {"BUTTONS_TITLE", kButtonsTitle, svcPicture},
    {"BUTTONS_ICON", kButtonsIcon.span(), svcPicture},
    {"KEY_3C1", kKey3C1, svcPicture},
    {"KEY_3C2", kKey3C2, svcPicture},
    {"KEY_3C3", kKey3C3, svcPicture},
    {"KEY_START_STOP", kKeyStartStop, svcPicture},
    {"KEY_3C7", kKey3C7, svcPicture},
    {"KEY_THREAD_CUTTER", kKeyThreadCutter, svcPicture},
    {"KEY_QUICK_REVERSE", kKeyQuickReverse, svcPicture},
    {"START_STOP_UNIT_TITLE", kStartStopUnitTitle, svcPicture},
    {"START_STOP_UNIT_ICON", kStartStopUnitIcon.span(), svcPicture},
    {"SLIDER_BAR", kSliderBar, svcPicture},
    {"KNOBS_TITLE", kKnobsTitle, svcPicture},
    {"KNOBS_ICON", kKnobsIcon.span(), svcPicture},
    {"KNOB_BAR", kKnobBar, svcPicture},
    {"STITCH_LENGTH_KNOB", kStitchLengthKnob, svcPicture},
    {"SPEAKER_TITLE", kSpeakerTitle, svcPicture},
    {"SPEAKER_ICON", kSpeakerIcon.span(), svcPicture},
    {"SPEAKER_START", kSpeakerStart, svcPicture},
    {"SPEAKER_STOP", kSpeakerStop, svcPicture},
    {"FOOT_CONTROL_TITLE", kFootControlTitle, svcPicture},
    {"FOOT_CONTROL_ICON", kFootControlIcon.span(), svcPicture},
    {"FOOT_PEDAL", kFootPedal, svcPicture},
    {"USB_TITLE", kUsbTitle, svcPicture},
    {"USB_ICON", kUsbIcon.span(), svcPicture},
}};

}  // namespace

// There is no range check, so `look` has to be a declared enumerator. The reference points into
// static storage and may be kept.
const SLook& signalLook(ESignalLook look) { return kLooks[static_cast<std::size_t>(look)]; }

// Gives a view of the table without copying it, for callers that go through all looks in order.
std::span<const SLook> signalLooks() { return kLooks; }

}  // namespace UICMirel1::service
