// The test pages of "4 Signals", written as rows on their cards of the
// test-page deck (svc_frame.h):
// - "4a Signals" (38): a bar per knob, emptied on every showing; while the
//   page shows, a knob turned by 160 degrees moves its bar over its whole
//   range, and leaving the page gives both knobs back what they did before;
// - "4b Buttons" (39): a lamp for each of seven machine keys, lit while the
//   key is held, "OFF" for a key the key map does not give;
// - "4c Start-Stop Unit" (40) and "4d Foot Control" (41): the slider's and
//   the pedal's position as bars (the pedal's kick-back lit beside it); each
//   showing starts the page's service test;
// - "4e Presser Foot Pressure" (43): the pressure as a bar; its OK confirms
//   the test, then saves;
// - "4g KLV Sensor" (49): a button that starts the test (steps it while it
//   runs), the fabric's positions, the direction of its last movement and
//   the test's progress below;
// - "4h Signals / Sensors" (51): five signal lamps and the crank's position;
// - "4i Speaker" (32): start and stop of the test sound; the sound stops
//   whenever the stop button goes, and each showing offers the start;
// - "4j USB Host Interface" (53): a button that starts and stops the test
//   with the script runner's status below;
// - "4l Optical Foot Sensor" (50): the picture of the foot the optics
//   recognised (1, 7, 8 or 9; none for another value);
// - "4m Presser Foot Interface" (57): whether the regulator foot is fitted;
// - the page shown while a stitch program loads (91): its notice and the
//   escape that cancels, shown unless the test runs or steps.
// Every page but the last has its title, its badge and an OK that confirms
// the test (which brings the machine back to Idle).
//
// Threads: none; the rows are written on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"
#include "ui/windows/service/svc_rows.h"

namespace UICMirel1::service {

inline constexpr std::int32_t kKnobsPage = 38;
inline constexpr std::int32_t kKeysPage = 39;
inline constexpr std::int32_t kSliderPage = 40;
inline constexpr std::int32_t kFootControlPage = 41;
inline constexpr std::int32_t kFootPressurePage = 43;
inline constexpr std::int32_t kKLVSensorPage = 49;
inline constexpr std::int32_t kOpticalFootPage = 50;
inline constexpr std::int32_t kCrankPositionPage = 51;
inline constexpr std::int32_t kSpeakerPage = 32;
inline constexpr std::int32_t kUsbHostPage = 53;
inline constexpr std::int32_t kFootInterfacePage = 57;
inline constexpr std::int32_t kLoadingPage = 91;

// A lamp of "4b Buttons": where it lies on the key panel, its size, the
// machine function of its key.
struct SKeyLamp {
  std::int16_t left;
  std::int16_t top;
  std::uint16_t size;
  std::int32_t function;
};
inline constexpr std::int16_t kKeyPanelTop = 45;
inline constexpr SKeyLamp kKeyLamps[] = {
    {286, 85, 53, 6}, {351, 85, 53, 7}, {286, 8, 53, 30}, {188, 8, 60, 13},
    {351, 8, 53, 47}, {145, 61, 60, 35}, {112, 121, 60, 2},
};
// The cards of "4l Optical Foot Sensor" by the value of the optics.
inline constexpr std::int32_t kFootPictures[] = {1, 7, 8, 9};

// The actions the card of the sub mode runs as it shows (none for most,
// and for a page of another group).
std::span<const builder::SAction> signalPageActions(std::int32_t subMode);
// The page of the sub mode appended on its card, when it is one of these;
// whether it was.
bool appendSignalPage(const CRows& page, std::int32_t subMode);

}  // namespace UICMirel1::service
