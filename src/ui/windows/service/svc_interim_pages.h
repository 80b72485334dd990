// Test pages of the service window built ahead of their chapters, in code
// on the window's empty test-page cards, with looks of their own:
// - the thread-tension reset (sub mode 99) and the reset of all settings
//   (102): a page each whose OK asks "Do you really want to reset?" and
//   whose second OK runs the service component's reset (scope 16, or scope
//   12 with the stitch settings); the question goes back to the first OK
//   each time the page shows;
// - three test pages, each with its title, badge and an OK that confirms
//   the test step (which brings Service/Idle back): the machine's keys
//   (39, "4b Buttons"), a lamp each for seven of them that lights while the
//   key is held; the foot control (41, "4d Foot Control"), the pedal's
//   position as a bar and a panel that lights while it is kicked back; the
//   stitch-regulator sensor (49, "4g KLV Sensor"), a start button for its
//   test, the fabric's X and Y position, the direction of its last movement
//   as a needle with its degrees, and the test's state.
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

// A reset page: its sub mode, its texts, its badge's picture and the left
// edge of its confirmation.
struct SResetPage {
  std::int32_t subMode;
  const char* title;
  const char* letter;
  const char* picture;
  const char* notice;
  std::int16_t confirmationLeft;
};
inline constexpr SResetPage kResetTensionPage{99, "6f Reset Thread Tensions", "f", "AS5-E",
                                              "To Reset Tension Press 'OK'", 2};
inline constexpr SResetPage kResetAllPage{102, "6g Reset All Settings", "g", "VYX_RESET_SETTINGS",
                                          "To Reset Sewing Settings Press 'OK'", 0};
inline constexpr std::int16_t kConfirmationTop = 226;
inline constexpr std::uint16_t kConfirmationWidth = 398;
inline constexpr std::uint16_t kConfirmationHeight = 46;
// The OK of both confirmation cards, in the confirmation, and the size of
// every OK.
inline constexpr std::int16_t kOkLeft = 332;
inline constexpr std::int16_t kOkTop = 2;
inline constexpr std::uint16_t kOkWidth = 60;
inline constexpr std::uint16_t kOkHeight = 41;
inline constexpr const char* kQuestion = "Do you really want to reset?";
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
  return subMode == kResetTensionPage.subMode || subMode == kResetAllPage.subMode ||
         subMode == kKeysPage || subMode == kFootControlPage || subMode == kKLVSensorPage;
}

// The pages filled on their cards; `card` answers the card of a sub mode.
void fillInterimPages(UICSrc::CUICSrcWinService& window,
                      const std::function<UIF::CUIFWidget*(std::int32_t subMode)>& card);

}  // namespace UICMirel1::service
