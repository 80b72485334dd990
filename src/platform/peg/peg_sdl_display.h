// The desktop window: an SDL2 window whose client area shows the screen
// through a streaming texture of RGB888 pixels, updated over each presented
// rectangle. The mouse is not captured (a release outside the window is not
// seen). Keys carry the desktop's virtual keys and the modifier states, text
// its first character when it is a Latin-1 one; a move reports the frame's
// top-left corner (SDL's own position is the client area's).
//
// Two windows of the program share SDL's one queue of events: the display
// that `passEventsTo` another keeps the other's events for it as it waits.
//
// SDL is called only on the thread that opened the window, except for
// `wake`, which pushes an event of the window's own type (SDL's event push
// may be called from any thread) so that a wait ends, and `inject`, which
// pushes SDL's own mouse events for the window's client area, so that they
// take the way a real mouse's take.
#pragma once

#if VYX_HAVE_SDL2

#include <atomic>
#include <cstdint>
#include <deque>

#include "platform/peg/peg_display.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace peg {

class PegSdlDisplay : public PegDisplay {
 public:
  PegSdlDisplay() = default;
  ~PegSdlDisplay() override;

  bool open(int width, int height, const std::string& title, std::string& error) override;
  int width() const noexcept override { return width_; }
  int height() const noexcept override { return height_; }
  void present(const std::uint32_t* pixels, int pitch, const PegRect& area) override;
  bool waitEvent(PegDisplayEvent& out, std::int32_t timeoutMs) override;
  void wake() override;
  // Pointer moves, button presses and releases (the left button); false for
  // another kind or before the window opens.
  bool inject(const PegDisplayEvent& event) override;
  bool desktopSize(int& width, int& height) const override;
  void frameSize(int clientWidth, int clientHeight, int& width, int& height) const override;
  void placeFrame(int x, int y) override;
  bool frameTopLeft(int& x, int& y) const override;
  // Only to another SDL window (both open); the other's own waits then
  // answer what this one handed it.
  bool passEventsTo(PegDisplay& other) override;

  // The window's client size as SDL reports it.
  void windowSize(int& width, int& height) const noexcept;
  // SDL's id of the window (0 before it opens). Events of the program's
  // other windows are not taken.
  std::uint32_t windowId() const noexcept;

 private:
  bool translate(const void* sdlEvent, PegDisplayEvent& out) const noexcept;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The display this one hands the other window's events to, and the one
  // that hands them to this one (each knows the other until one goes).
  PegSdlDisplay* handsTo_ = nullptr;
  PegSdlDisplay* handedBy_ = nullptr;
  std::deque<PegDisplayEvent> handed_;
  std::uint32_t wakeType_ = 0;
  // The window's id for `inject` on other threads (0 while it is closed).
  std::atomic<std::uint32_t> injectTo_{0};
  int width_ = 0;
  int height_ = 0;
};

}  // namespace peg

#endif
