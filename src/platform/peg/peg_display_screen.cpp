/*
 * Joins a 32-bit screen to an open display: shown areas are cut to the client area, presented, and
 * then announced to up to two screenshot writers. The writers read the shown buffer directly
 * through its address and pitch. The window thread asks serviceScreenshots how long it may sleep.
 */
#include "platform/peg/peg_display_screen.h"

namespace peg {

// Rectangle edges are inclusive, so 480 x 272 gives columns 0 to 479 and rows 0 to 272, which is
// 273 rows.
PegDisplayScreen::PegDisplayScreen(PegDisplay& display, const char* screenshotVariable)
    : L32Screen(PegRect(0, 0, display.width() - 1, display.height())),
      display_(display),
      clientWidth_(display.width()),
      clientHeight_(display.height()),
      screenshot_(PegScreenshot::fromEnvironment(shownBuffer(), pitch(), clientWidth_, clientHeight_,
                                                  screenshotVariable)) {}

PegDisplayScreen::~PegDisplayScreen() = default;

std::unique_ptr<PegScreenshot> PegDisplayScreen::makeScreenshot(std::string path) const {
  return std::make_unique<PegScreenshot>(std::move(path), shownBuffer(), pitch(), clientWidth_,
                                         clientHeight_);
}

void PegDisplayScreen::showInvalidArea(const PegRect& area) {
  const PegRect r = area & PegRect(0, 0, clientWidth_ - 1, clientHeight_ - 1);
  if (r.isEmpty()) return;
  display_.present(shownBuffer(), pitch(), r);
  if (screenshot_) screenshot_->shown();
  if (whole_) whole_->shown();
}

void PegDisplayScreen::narrowScreenshot(const PegRect& area) {
  // Made before the early returns, so that an empty area still gets this writer.
  whole_ = PegScreenshot::fromEnvironment(shownBuffer(), pitch(), clientWidth_, clientHeight_,
                                          PegScreenshot::kWholeVariable);
  const PegRect r = area & PegRect(0, 0, clientWidth_ - 1, clientHeight_ - 1);
  if (r.isEmpty() || (r.width() == clientWidth_ && r.height() == clientHeight_)) return;
  if (!screenshot_) return;
  const std::string path = screenshot_->path();
  // The start moves to the area's first pixel while the pitch stays that of the full buffer.
  screenshot_ = std::make_unique<PegScreenshot>(path, shownBuffer() + r.top * pitch() + r.left, pitch(), r.width(),
                                                r.height());
}

std::int32_t PegDisplayScreen::serviceScreenshots() {
  // -1 means nothing is due; dues of -1 and 40 give 40.
  std::int32_t timeout = -1;
  for (PegScreenshot* shot : {screenshot_.get(), whole_.get()}) {
    if (shot == nullptr) continue;
    const std::int32_t due = shot->service();
    if (due >= 0 && (timeout < 0 || due < timeout)) timeout = due;
  }
  return timeout;
}

void PegDisplayScreen::keepScreenshots() {
  if (screenshot_) screenshot_->keep();
  if (whole_) whole_->keep();
}

}  // namespace peg
