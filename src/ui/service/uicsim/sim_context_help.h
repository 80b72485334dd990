// The model of the simulated panel's help panel: it shows the help page of
// the widget under the mouse pointer and scrolls a long page slowly.
//
// The model learns its panel when the panel first draws with it. From then
// on every pointer event restarts a cyclic 600 ms timer; on each expiry the
// model looks for the deepest shown thing under the pointer's last position
// and walks up from it to the first widget with a help page. A new page is
// loaded at once; a page that stays rests 8 s at the top, then scrolls one
// pixel every 100 ms, rests 4 s at the end and jumps back to the top. With no
// page under the pointer the panel keeps what it shows.
//
// Pointer positions are machine-screen coordinates; the top-left corner of
// the window that holds the machine screen (`setScreenOrigin`, (0, 0) unless
// set) is added before the search, so widgets around the screen find their
// page too.
//
// Whether scrolling is under way is one flag for the whole program.
//
// Threads: made and used on the screen window thread, whose receiver and
// timer it owns.
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "machine/pdci/msg_pdc_pointing_state_changed.h"
#include "ui/framework/uif/model.h"

namespace UIF {
class CUIFHTMLPanel;
}

namespace UICSim {

class CUISimModelContextHelp final
    : public UIF::CUIFPresentationModel,
      public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver,
      public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kSettleMs = 600;
  static constexpr std::uint32_t kStepMs = 100;
  static constexpr std::uint32_t kEndRestMs = 4000;
  static constexpr std::uint32_t kTopRestMs = 8000;

  CUISimModelContextHelp() = default;

  // Remembers the first help panel that draws with it.
  void onDraw(UIF::CUIFWidget* widget) override;
  void onCMsgPDCPointingStateChanged(PDCI::CMsgPDCPointingStateChanged& message) override;
  void onTimeout(MSGI::CMsgTimer& message) override;

  const std::string& getCurrentPage() const noexcept { return page_; }
  UIF::CUIFHTMLPanel* getHelpPanel() const noexcept { return panel_; }

  // Where the machine screen's window lies on the kit's screen.
  static void setScreenOrigin(std::int32_t x, std::int32_t y) noexcept;
  static bool isScrolling() noexcept;
  // Back to the start: not scrolling (for tests).
  static void resetScrolling() noexcept;

 private:
  // The help source's page under the point, or none.
  static const char* pageAt(std::int64_t x, std::int64_t y);

  std::string page_;
  UIF::CUIFHTMLPanel* panel_ = nullptr;
};

}  // namespace UICSim
