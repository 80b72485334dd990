// Test pages of the service window built ahead of their chapters, in code
// on the window's empty test-page cards, with looks of their own: three
// test pages, each with its title, badge and an OK that confirms the test
// step (which brings Service/Idle back): the machine's keys (39, "4b
// Buttons"), a lamp each for seven of them that lights while the key is
// held; the foot control (41, "4d Foot Control"), the pedal's position as a
// bar and a panel that lights while it is kicked back; the stitch-regulator
// sensor (49, "4g KLV Sensor"), a start button for its test, the fabric's X
// and Y position, the direction of its last movement as a needle with its
// degrees, and the test's state.
// A picture the data set lacks gives way to a text or to nothing.
//
// Threads: the screen window thread, while the window builds.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/peg/peg_types.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/service/uicsrc/src_win.h"

namespace UIF {
class CUIFWidget;
}

namespace UICMirel1::service {

// The size of every OK.
inline constexpr std::uint16_t kOkWidth = 60;
inline constexpr std::uint16_t kOkHeight = 41;
// The test pages' sub modes and the OK they share.
inline constexpr std::int32_t kKeysPage = 39;
inline constexpr std::int32_t kFootControlPage = 41;
inline constexpr std::int32_t kKLVSensorPage = 49;
inline constexpr std::int16_t kTestOkLeft = 410;
inline constexpr std::int16_t kTestOkTop = 228;
// A lamp of the keys' page: where it lies on the page, the machine function
// of its key and the key's picture.
struct SKeyLamp {
  std::int16_t left;
  std::int16_t top;
  std::uint16_t size;
  std::int32_t function;
  const char* picture;
};
inline constexpr SKeyLamp kKeyLamps[] = {
    {286, 130, 53, 6, "SRC_3C1"},          {351, 130, 53, 7, "SRC_3C2"},
    {286, 53, 53, 30, "SRC_3C3"},          {188, 53, 60, 13, "STARTSTOPBUTTON"},
    {351, 53, 53, 47, "SRC_3C7"},          {145, 106, 60, 35, "THREADCUTTERBUTTON"},
    {112, 166, 60, 2, "QUICKREVERSEREQUESTED1"},
};
// The foot-control page's pedal bar and kick-back panel.
inline constexpr peg::PegRect kPedalBar{18, 117, 458, 174};
inline constexpr peg::PegRect kKickBack{198, 184, 280, 241};
// The sensor page's direction box: its needle and its degrees.
inline constexpr peg::PegRect kDirectionBox{276, 112, 466, 223};

// Whether the sub mode's page is one of these.
constexpr bool isInterimPage(std::int32_t subMode) {
  return subMode == kKeysPage || subMode == kFootControlPage || subMode == kKLVSensorPage;
}

// The pages filled on their cards; `card` answers the card of a sub mode.
void fillInterimPages(UICSrc::CUICSrcWinService& window,
                      const std::function<UIF::CUIFWidget*(std::int32_t subMode)>& card);

}  // namespace UICMirel1::service
