// The screen seen in a display: a linear 32-bit screen one row taller than
// the display's client area (the window's 480 x 272 is a 480 x 273 screen),
// which presents each shown area, less that extra row, in the display and
// hands it to the VYX_SCREENSHOT writer when one is asked for (and to the
// writer of the whole window once the screenshot is narrowed to a part).
#pragma once

#include <memory>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_display.h"
#include "platform/peg/peg_screenshot.h"

namespace peg {

class PegDisplayScreen : public L32Screen {
 public:
  // The display is open with the client size; it outlives the screen. The
  // screenshot writer is the one the environment variable asks for.
  explicit PegDisplayScreen(PegDisplay& display, const char* screenshotVariable = PegScreenshot::kScreenVariable);
  ~PegDisplayScreen() override;

  PegDisplay& display() noexcept { return display_; }
  int clientWidth() const noexcept { return clientWidth_; }
  int clientHeight() const noexcept { return clientHeight_; }
  PegScreenshot* screenshot() noexcept { return screenshot_.get(); }
  void setScreenshot(std::unique_ptr<PegScreenshot> writer) noexcept { screenshot_ = std::move(writer); }
  // A writer of the client area's rows into the file.
  std::unique_ptr<PegScreenshot> makeScreenshot(std::string path) const;
  // The screenshot writer takes only the area from now on (the machine
  // screen within a larger window), and the whole client area goes to the
  // writer that VYX_PANEL_SCREENSHOT asks for. An empty area (or one that
  // is the whole) keeps the whole.
  void narrowScreenshot(const PegRect& area);
  // The writer of the whole client area, or null.
  PegScreenshot* wholeScreenshot() noexcept { return whole_.get(); }
  // Each writer that exists: serviced, kept, flushed.
  std::int32_t serviceScreenshots();
  void keepScreenshots();

 protected:
  void showInvalidArea(const PegRect& area) override;

 private:
  PegDisplay& display_;
  int clientWidth_;
  int clientHeight_;
  std::unique_ptr<PegScreenshot> screenshot_;
  std::unique_ptr<PegScreenshot> whole_;
};

}  // namespace peg
