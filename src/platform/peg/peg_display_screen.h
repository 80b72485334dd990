// The screen seen in a display: a linear 32-bit screen one row taller than
// the display's client area (the window's 480 x 272 is a 480 x 273 screen),
// which presents each shown area, less that extra row, in the display and
// hands it to the VYX_SCREENSHOT writer when one is asked for.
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

 protected:
  void showInvalidArea(const PegRect& area) override;

 private:
  PegDisplay& display_;
  int clientWidth_;
  int clientHeight_;
  std::unique_ptr<PegScreenshot> screenshot_;
};

}  // namespace peg
