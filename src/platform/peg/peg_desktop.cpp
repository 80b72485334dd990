#include "platform/peg/peg_desktop.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace peg {

namespace {
PegDesktop* gCurrent = nullptr;
}  // namespace

PegDesktop::PegDesktop(PegScreen& screen, const PegRect& rect) : PegThing(rect) {
  setOwnScreen(&screen);
  addStatus(eStatusVisible);
  if (gCurrent == nullptr) gCurrent = this;
}

PegDesktop::~PegDesktop() {
  if (gCurrent == this) gCurrent = nullptr;
  // The children draw nothing more while they go.
  removeStatus(eStatusVisible);
}

PegDesktop* PegDesktop::current() noexcept { return gCurrent; }

void PegDesktop::draw() {
  beginDraw();
  rectangle(real(), PegColor(background_, background_, eColorFill), 0);
  drawChildren();
  endDraw();
}

PegDesktopWindow::PegDesktopWindow(std::unique_ptr<PegDisplay> display) : display_(std::move(display)) {
  std::string error;
  if (display_ == nullptr || (display_->width() == 0 && !display_->open(kWidth, kHeight, "Developer", error))) {
    display_ = std::make_unique<PegHeadlessDisplay>();
    // A display without a window always opens.
    (void)display_->open(kWidth, kHeight, "Developer", error);
  }
  screen_ = std::make_unique<PegDisplayScreen>(*display_, PegScreenshot::kDesktopVariable);
  desktop_ = std::make_unique<PegDesktop>(*screen_, PegRect(0, 0, kWidth - 1, kHeight - 1));
  desktop_->invalidate();
  desktop_->draw();
}

PegDesktopWindow::~PegDesktopWindow() {
  desktop_.reset();
  if (PegScreenshot* shot = screen_->screenshot()) shot->flush();
}

std::unique_ptr<PegDesktopWindow> PegDesktopWindow::fromEnvironment() {
  const char* value = std::getenv(kVariable);
  if (value == nullptr || std::strcmp(value, "1") != 0) return nullptr;
  std::string error;
  return std::make_unique<PegDesktopWindow>(makeDisplay(error));
}

void PegDesktopWindow::placeBeside(const PegDisplay& other) {
  int x = 0;
  int y = 0;
  if (!other.frameTopLeft(x, y)) return;
  int width = 0;
  int height = 0;
  other.frameSize(other.width(), other.height(), width, height);
  display_->placeFrame(x + width, y);
}

std::int32_t PegDesktopWindow::service() {
  PegScreenshot* shot = screen_->screenshot();
  return shot != nullptr ? shot->service() : -1;
}

}  // namespace peg
