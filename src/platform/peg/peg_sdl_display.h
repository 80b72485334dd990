// The desktop window: an SDL2 window whose client area shows the screen
// through a streaming texture of RGB888 pixels, updated over each presented
// rectangle.
//
// SDL is called only on the thread that opened the window, except for
// `wake`, which pushes an event of the window's own type (SDL's event push
// may be called from any thread) so that a wait ends.
#pragma once

#if VYX_HAVE_SDL2

#include <cstdint>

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

  // The window's client size as SDL reports it.
  void windowSize(int& width, int& height) const noexcept;

 private:
  bool translate(const void* sdlEvent, PegDisplayEvent& out) const noexcept;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::uint32_t wakeType_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace peg

#endif
