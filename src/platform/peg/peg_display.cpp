/*
 * Picks the display that the environment asks for and gives a display without a desktop its
 * default behaviour: no desktop size, no frame around the client area, no outside input. The
 * choice works on plain arguments, so just makeDisplay touches the environment; it returns the
 * display unopened.
 */
#include "platform/peg/peg_display.h"

#include <cstdlib>
#include <string_view>

#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_sdl_display.h"

namespace peg {

PegDisplay::~PegDisplay() = default;

bool PegDisplay::desktopSize(int& width, int& height) const {
  width = height = 0;
  return false;
}

void PegDisplay::frameSize(int clientWidth, int clientHeight, int& width, int& height) const {
  width = clientWidth;
  height = clientHeight;
}

void PegDisplay::placeFrame(int x, int y) {
  placed_ = true;
  frameX_ = x;
  frameY_ = y;
}

// Before the first placeFrame this writes 0, 0 and answers false.
bool PegDisplay::frameTopLeft(int& x, int& y) const {
  x = frameX_;
  y = frameY_;
  return placed_;
}

bool PegDisplay::passEventsTo(PegDisplay& /*other*/) { return false; }

bool PegDisplay::inject(const PegDisplayEvent& /*event*/) { return false; }

bool sdlBuilt() noexcept {
#if VYX_HAVE_SDL2
  return true;
#else
  return false;
#endif
}

bool chooseDisplay(const char* vyxDisplay, const char* x11Display, const char* waylandDisplay,
                   bool sdlIsBuilt, PegDisplayKind& out, std::string& error) {
  // An unset variable and an empty one count the same. A named display is taken or refused, with
  // no fallback to the other kind.
  const std::string_view wanted = vyxDisplay ? vyxDisplay : "";
  if (wanted == "headless") {
    out = PegDisplayKind::eHeadless;
    return true;
  }
  if (wanted == "sdl") {
    if (!sdlIsBuilt) {
      error = "VYX_DISPLAY=sdl: this build has no SDL2 window";
      return false;
    }
    out = PegDisplayKind::eSdl;
    return true;
  }
  if (!wanted.empty()) {
    error = "VYX_DISPLAY=" + std::string(wanted) + ": not a display (headless or sdl)";
    return false;
  }
  // A variable that is set but empty names no desktop: DISPLAY="" alone leads to headless.
  const bool desktop = (x11Display && *x11Display) || (waylandDisplay && *waylandDisplay);
  out = sdlIsBuilt && desktop ? PegDisplayKind::eSdl : PegDisplayKind::eHeadless;
  return true;
}

std::unique_ptr<PegDisplay> makeDisplay(std::string& error) {
  PegDisplayKind kind;
  if (!chooseDisplay(std::getenv("VYX_DISPLAY"), std::getenv("DISPLAY"),
                     std::getenv("WAYLAND_DISPLAY"), sdlBuilt(), kind, error)) {
    return nullptr;
  }
#if VYX_HAVE_SDL2
  if (kind == PegDisplayKind::eSdl) return std::make_unique<PegSdlDisplay>();
#endif
  return std::make_unique<PegHeadlessDisplay>();
}

}  // namespace peg
