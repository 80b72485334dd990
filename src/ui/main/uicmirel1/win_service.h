// The service window of the machine's screen, as far as it is built: the
// stand-in panel with the window's name (stand_in_windows.h) and, under the
// name, the log page: the recent trace lines (five at a time, the newest
// page first; errors red, warnings orange), taken anew each time the window
// shows, and the memory-stick button that writes them with every
// parameter's value to "PC_CARD\log.txt" on the memory stick. The button
// shows the stick with the "STORE" picture when the data set has that
// picture, else its text. The window reaches the trace log through the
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

  CUIWinService(UICSrc::CUICSrcApp* subApp, UICI::IUIAction* calibrate)
      : CUIWinStandInWithCalibration(subApp, kName, calibrate), CUICSrcWinService(subApp) {}
  // The widgets go before the trace log they show.
  ~CUIWinService() override { hide(); }

  // As `hide`.
  void close() override { hide(); }
  UICSrc::CUICSrcApp* getSubApp() const noexcept { return CUICSrcWinService::getSubApp(); }
  // The log page's list and memory-stick button; none while hidden.
  UIF::CUIFList* getLogList() const noexcept { return logList_; }
  UIF::CUIFActionButton* getStoreButton() const noexcept { return storeButton_; }

 private:
  void addWidgets(peg::PegThing* panel) override;
  void onHidden() override;

  UIF::CUIFList* logList_ = nullptr;
  UIF::CUIFActionButton* storeButton_ = nullptr;
};

}  // namespace UICMirel1
