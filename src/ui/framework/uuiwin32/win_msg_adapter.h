// The screen window's loop: opens the desktop window (or the headless
// screen) with the kit's screen, queue and presentation manager (and, when
// VYX_DEVELOPER_WINDOW is "1", the developer's desktop beside it, whose own
// pointer and keys go straight to the desktop's things), runs the
// kit's loop inside the window thread, waits there for input, keeps the
// window's place in the settings store, and turns the mouse into the
// machine's pointing-state messages, and those into the kit's pointer
// messages.
//
// Clicks take a detour through the machine: a press, release or move of the
// mouse is sent as `CMsgPDCPointingStateChanged`, as a touch panel would send
// it; the adapter is one receiver of that message and makes the kit's
// pointer message from it, so every other receiver sees the same touches and
// a click that a script sends reaches the kit like a mouse click. Nothing is
// sent before message delivery has started. Touches count from the machine
// screen's top-left corner (the window manager's root window; the window's
// own corner without a front panel around the screen): a mouse position is
// sent less that corner, and a touch reaches the kit plus it.
//
// Input the machine cannot take yet. The window's input is read only while
// the machine has room for it: a pointer event while a pointing state would
// not find room (see the message's Room), a key, a wheel step or an expose
// while the window thread already has `kKitMessageLimit` kit messages
// waiting. What finds no room is held back, in its order, and goes first
// once there is room again; meanwhile the loop still serves the thread's
// events, which is what makes the kit's room, and a pointing state that
// goes back to its pool wakes the loop's wait. Input beyond `kHeldLimit`
// events held back is dropped, one line a burst (core/msgi/input_gate.h).
//
// The screenshot (VYX_SCREENSHOT) is of the machine screen; with a front
// panel around it, VYX_PANEL_SCREENSHOT takes the whole window.
//
// Threads: made, run and deleted on the window thread; `wake` may be called
// from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "core/msgi/input_gate.h"
#include "machine/pdci/msg_pdc_pointing_state_changed.h"
#include "platform/peg/peg_desktop.h"
#include "platform/peg/peg_display.h"
#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uuii/uui_win_msg_adapter.h"
#include "ui/framework/uuii/vyx_peg_message_queue.h"
#include "ui/framework/uuiwin32/peg_win_screen_32bit.h"

namespace UUIWin32 {

class CWinMsgAdapter final : public UUII::IUUIWinMsgAdapter,
                             public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver {
 public:
  static constexpr const char* kPositionKey = "Software\\Orvanel\\Vyx\\UUIWin32\\MainWindow";
  static constexpr int kDefaultLeft = 20;
  static constexpr int kDefaultTop = 20;
  // Kit messages that may wait on the window thread before its input is
  // held back: half its queue, the rest for everything else.
  static constexpr std::size_t kKitMessageLimit = 250;
  // Window events held back at most.
  static constexpr std::size_t kHeldLimit = 4096;

  // The display the environment chooses (VYX_DISPLAY); a choice that cannot
  // be had is said on standard error and the screen runs headless.
  CWinMsgAdapter();
  // For tests: the given display.
  explicit CWinMsgAdapter(std::unique_ptr<peg::PegDisplay> display);
  ~CWinMsgAdapter() override;

  void copyScreenToClipboard() override;
  // The VYX_SCREENSHOT file keeps the last frame shown.
  void keepLastScreen() override;
  // Draws what the widgets marked dirty during the batch, once.
  void flushRedraw() override;
  void run(SYMI::TConfirmationTokenPtr token) override;
  void wake() override;
  void waitForInput(oxf::OMThread& thread) override;

  void onCMsgPDCPointingStateChanged(PDCI::CMsgPDCPointingStateChanged& message) override;

  static void saveWindowPosition(int left, int top);
  static void loadWindowPosition(int& x, int& y);

  // The adapter whose window is open, or null (window thread).
  static CWinMsgAdapter* current() noexcept;
  // Hands a mouse event at a point of the window to the open display's own
  // input (`PegDisplay::inject`), as if the user had made it; false while no
  // window is open or where the display takes none. Any thread.
  static bool injectMouse(const peg::PegDisplayEvent& event);
  peg::PegDisplay& display() noexcept { return *display_; }
  CPegWinScreen32Bit* screen() noexcept { return screen_.get(); }
  peg::PegPresentationManager* presentationManager() noexcept { return presentationManager_.get(); }
  // The developer's desktop window (VYX_DEVELOPER_WINDOW=1), or null.
  peg::PegDesktopWindow* desktopWindow() noexcept { return desktop_.get(); }
  // The file of the last screen copy (empty when none was written).
  const std::string& lastScreenCopy() const noexcept { return lastScreenCopy_; }
  // Window events held back for want of room (window thread).
  std::size_t heldCount() const noexcept { return held_.size(); }
  // What was dropped beyond the held limit, over the process's life.
  static const MSGI::CInputDrops& windowDrops() noexcept;
  // Whether the machine has room now for what the event brings.
  static bool hasRoomFor(const peg::PegDisplayEvent& event) noexcept;

 private:
  // Handles one input event of the display.
  void handle(const peg::PegDisplayEvent& event);
  void handleKey(const peg::PegDisplayEvent& event);
  // Handles the event now when it has room and nothing is held before it;
  // else holds it back (or drops it beyond the limit).
  void take(const peg::PegDisplayEvent& event);
  void push(const peg::PegMessage& m);

  std::unique_ptr<peg::PegDisplay> display_;
  std::atomic<bool> open_{false};
  std::unique_ptr<CPegWinScreen32Bit> screen_;
  std::unique_ptr<UUII::CVyxPegMessageQueue> messageQueue_;
  std::unique_ptr<peg::PegPresentationManager> presentationManager_;
  // Goes before the kit's things: what hangs on it uses the kit's queue.
  std::unique_ptr<peg::PegDesktopWindow> desktop_;
  std::string lastScreenCopy_;
  std::deque<peg::PegDisplayEvent> held_;
  PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender sender_;
};

}  // namespace UUIWin32
