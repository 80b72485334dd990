#include "platform/peg/peg_display_screen.h"

namespace peg {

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
}

}  // namespace peg
