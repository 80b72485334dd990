#include "platform/peg/peg_desktop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace peg {

namespace {
PegDesktop* gCurrent = nullptr;
// The desktops that exist (window thread).
std::vector<PegDesktop*> gDesktops;

// The keys of the window that a string field takes as key messages besides
// the typed characters (which come as text): backspace, tab, return, escape.
bool isEditingKey(std::int32_t virtualKey) noexcept {
  return virtualKey == 0x08 || virtualKey == 0x09 || virtualKey == 0x0D || virtualKey == 0x1B;
}
}  // namespace

PegDesktop::PegDesktop(PegScreen& screen, const PegRect& rect) : PegThing(rect) {
  setOwnScreen(&screen);
  addStatus(eStatusVisible);
  if (gCurrent == nullptr) gCurrent = this;
  gDesktops.push_back(this);
}

PegDesktop::~PegDesktop() {
  if (gCurrent == this) gCurrent = nullptr;
  // The children draw nothing more while they go, and go while this is still
  // a desktop that they can let go of.
  removeStatus(eStatusVisible);
  while (first()) delete first();
  std::erase(gDesktops, this);
}

int PegDesktop::message(const PegMessage& m) {
  // Only what is sent to the desktop itself is routed: a message that one of
  // its things passes up unhandled ends here rather than going round again.
  if (m.target != this) return PegThing::message(m);
  if (isPointerMessage(m.type)) {
    PegThing* owner = capture_ != nullptr ? capture_ : thingAt(m.point);
    if (owner == this) return 0;
    PegMessage routed = m;
    routed.target = owner;
    return owner->message(routed);
  }
  if (m.type >= eMsgKeyDown && m.type <= eMsgPaste) {
    if (keyTarget_ == nullptr) return 0;
    PegMessage routed = m;
    routed.target = keyTarget_;
    return keyTarget_->message(routed);
  }
  return PegThing::message(m);
}

PegDesktop* PegDesktop::of(const PegThing* thing) noexcept {
  if (thing == nullptr) return nullptr;
  while (thing->parent() != nullptr) thing = thing->parent();
  const auto it = std::find(gDesktops.begin(), gDesktops.end(), thing);
  return it != gDesktops.end() ? *it : nullptr;
}

void PegDesktop::forgetEverywhere(const PegThing* thing) noexcept {
  for (PegDesktop* d : gDesktops) {
    if (d->capture_ == thing) d->capture_ = nullptr;
    if (d->keyTarget_ == thing) d->keyTarget_ = nullptr;
  }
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
  pointer_.emplace(desktop_.get(), desktop_.get());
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

bool PegDesktopWindow::takeEventsFrom(PegDisplay& other) { return other.passEventsTo(*display_); }

void PegDesktopWindow::serviceInput(PegMessageQueue& queue) {
  PegDisplayEvent event;
  while (display_->waitEvent(event, 0)) handle(event, queue);
}

void PegDesktopWindow::handle(const PegDisplayEvent& event, PegMessageQueue& queue) {
  switch (event.kind) {
    case PegDisplayEvent::eExpose:
      desktop_->invalidate();
      desktop_->draw();
      return;
    case PegDisplayEvent::ePointerMove:
    case PegDisplayEvent::eButtonDown:
    case PegDisplayEvent::eButtonUp:
    case PegDisplayEvent::eWheel:
      (void)pointer_->translate(event, queue);
      return;
    case PegDisplayEvent::eText:
    case PegDisplayEvent::eKeyDown: {
      const std::int32_t key = event.kind == PegDisplayEvent::eText ? event.value : event.virtualKey;
      if (event.kind == PegDisplayEvent::eKeyDown && !isEditingKey(key)) return;
      PegMessage m(eMsgKeyDown, desktop_.get());
      m.setValue(static_cast<std::int16_t>(key));
      for (std::int32_t i = 0; i < event.repeat; ++i) queue.push(m);
      return;
    }
    default:
      return;
  }
}

std::int32_t PegDesktopWindow::service() {
  PegScreenshot* shot = screen_->screenshot();
  return shot != nullptr ? shot->service() : -1;
}

}  // namespace peg
