// The service window of the machine's screen, as far as it is built: the
// stand-in panel with the window's name (stand_in_windows.h) and over it a
// deck of pages that follows the service sub mode:
// - the thread-tension reset (sub mode 99) and the reset of all settings
//   (102): a page each whose OK asks "Do you really want to reset?" and
//   whose second OK runs the service component's reset (scope 16, or scope
//   12 with the stitch settings); the question goes back to the first OK
//   each time the page shows. Made only with a service component;
// - the touch screen (27, "2a Display"): "Calibrate" runs the touch
//   calibration; OK records it as done (273 := 1) and saves the settings.
//   Made only with a service component;
// - three test pages, each with its title, badge and an OK that confirms
//   the test step (which brings Service/Idle back): the machine's keys
//   (39, "4b Buttons"), a lamp each for seven of them that lights while
//   the key is held; the foot control (41, "4d Foot Control"), the pedal's
//   position as a bar and a panel that lights while it is kicked back; the
//   stitch-regulator sensor (49, "4g KLV Sensor"), a start button for its
//   test, the fabric's X and Y position, the direction of its last movement
//   as a needle with its degrees, and the test's state. Made only with a
//   service component;
// - in every other sub mode the log page, under the window's name: the
//   recent trace lines (five at a time, the newest page first; errors red,
//   warnings orange), taken anew each time the page shows, and the
//   memory-stick button that writes them with every parameter's value to
//   "PC_CARD\log.txt" on the memory stick. The button shows the stick with
//   the "STORE" picture when the data set has that picture, else its text.
// The window reaches the trace log, the sub mode and the resets through the
// service component's window adapter; the menus and the other pages of the
// service screen come with the generated window.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/main/uicmirel1/stand_in_windows.h"
#include "ui/service/uicsrc/src_app.h"
#include "ui/service/uicsrc/src_win.h"

namespace UIF {
class CUIFActionButton;
class CUIFCardDeck;
class CUIFList;
}  // namespace UIF

namespace UICMirel1 {

class CUIWinService final : public CUIWinStandInWithCalibration, public UICSrc::CUICSrcWinService {
 public:
  static constexpr const char* kName = "CUIWinService";
  // The log list: its left edge, its distance from the top edge (clear of
  // the name) and its rows.
  static constexpr std::int16_t kLogLeft = 5;
  static constexpr std::int16_t kLogTop = 34;
  static constexpr std::int32_t kLogRows = 5;
  // The memory-stick button.
  static constexpr std::int16_t kStoreLeft = 6;
  static constexpr std::int16_t kStoreTop = 228;
  static constexpr std::uint16_t kStoreWidth = 141;
  static constexpr std::uint16_t kStoreHeight = 41;
  // Its text where the data set has no "STORE" picture.
  static constexpr const char* kStoreText = "Log to stick";
  // The log page's card: shown in every sub mode without a page.
  static constexpr std::int32_t kLogPage = 1;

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
  static constexpr SResetPage kResetTensionPage{99, "6f Reset Thread Tensions", "f", "AS5-E",
                                                "To Reset Tension Press 'OK'", 2};
  static constexpr SResetPage kResetAllPage{102, "6g Reset All Settings", "g", "VYX_RESET_SETTINGS",
                                            "To Reset Sewing Settings Press 'OK'", 0};
  static constexpr std::int16_t kConfirmationTop = 226;
  static constexpr std::uint16_t kConfirmationWidth = 398;
  static constexpr std::uint16_t kConfirmationHeight = 46;
  // The OK of both confirmation cards, in the confirmation, and the size of
  // every OK.
  static constexpr std::int16_t kOkLeft = 332;
  static constexpr std::int16_t kOkTop = 2;
  static constexpr std::uint16_t kOkWidth = 60;
  static constexpr std::uint16_t kOkHeight = 41;
  // The touch-screen page: its sub mode, its button's text, its OK and the
  // flag that OK sets.
  static constexpr std::int32_t kTouchScreenPage = 27;
  static constexpr const char* kCalibrateText = "Calibrate";
  static constexpr std::int16_t kTouchOkLeft = 335;
  static constexpr std::int16_t kTouchOkTop = 228;
  static constexpr std::int32_t kTouchScreenDone = 273;
  static constexpr const char* kQuestion = "Do you really want to reset?";
  // The test pages' sub modes and the OK they share.
  static constexpr std::int32_t kKeysPage = 39;
  static constexpr std::int32_t kFootControlPage = 41;
  static constexpr std::int32_t kKLVSensorPage = 49;
  static constexpr std::int16_t kTestOkLeft = 410;
  static constexpr std::int16_t kTestOkTop = 228;
  // A lamp of the keys' page: where it lies on the page, the machine
  // function of its key and the key's picture.
  struct SKeyLamp {
    std::int16_t left;
    std::int16_t top;
    std::uint16_t size;
    std::int32_t function;
    const char* picture;
  };
  static constexpr SKeyLamp kKeyLamps[] = {
      {286, 130, 53, 6, "SRC_3C1"},          {351, 130, 53, 7, "SRC_3C2"},
      {286, 53, 53, 30, "SRC_3C3"},          {188, 53, 60, 13, "STARTSTOPBUTTON"},
      {351, 53, 53, 47, "SRC_3C7"},          {145, 106, 60, 35, "THREADCUTTERBUTTON"},
      {112, 166, 60, 2, "QUICKREVERSEREQUESTED1"},
  };
  // The foot-control page's pedal bar and kick-back panel.
  static constexpr peg::PegRect kPedalBar{18, 117, 458, 174};
  static constexpr peg::PegRect kKickBack{198, 184, 280, 241};
  // The sensor page's direction box: its needle and its degrees.
  static constexpr peg::PegRect kDirectionBox{276, 112, 466, 223};

  CUIWinService(UICSrc::CUICSrcApp* subApp, UICI::IUIAction* calibrate)
      : CUIWinStandInWithCalibration(subApp, kName, calibrate), CUICSrcWinService(subApp) {}
  // The widgets go before the trace log they show.
  ~CUIWinService() override { hide(); }

  // As `hide`.
  void close() override { hide(); }
  UICSrc::CUICSrcApp* getSubApp() const noexcept { return CUICSrcWinService::getSubApp(); }
  // The deck of pages; none while hidden.
  UIF::CUIFCardDeck* getPages() const noexcept { return pages_; }
  // The log page's list and memory-stick button; none while hidden.
  UIF::CUIFList* getLogList() const noexcept { return logList_; }
  UIF::CUIFActionButton* getStoreButton() const noexcept { return storeButton_; }

 private:
  void addWidgets(peg::PegThing* panel) override;
  void onHidden() override;

  UIF::CUIFCardDeck* pages_ = nullptr;
  UIF::CUIFList* logList_ = nullptr;
  UIF::CUIFActionButton* storeButton_ = nullptr;
};

}  // namespace UICMirel1
