#include "platform/peg/peg_sdl_display.h"

#if VYX_HAVE_SDL2

#include <SDL.h>

namespace peg {

PegSdlDisplay::~PegSdlDisplay() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool PegSdlDisplay::open(int width, int height, const std::string& title, std::string& error) {
  if (window_) {
    error = "SDL window: already open";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL window: no video: ") + SDL_GetError();
    return false;
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_SHOWN);
  if (!window_) {
    error = std::string("SDL window: cannot create it: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
  }
  if (!texture_) {
    error = std::string("SDL window: cannot draw into it: ") + SDL_GetError();
    return false;
  }
  wakeType_ = SDL_RegisterEvents(1);
  width_ = width;
  height_ = height;
  return true;
}

void PegSdlDisplay::present(const std::uint32_t* pixels, int pitch, const PegRect& area) {
  if (!texture_) return;
  const PegRect r = area & PegRect(0, 0, width_ - 1, height_ - 1);
  if (r.isEmpty()) return;
  const SDL_Rect rect{r.left, r.top, r.width(), r.height()};
  SDL_UpdateTexture(texture_, &rect, pixels + r.top * pitch + r.left,
                    pitch * static_cast<int>(sizeof(std::uint32_t)));
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

bool PegSdlDisplay::translate(const void* raw, PegDisplayEvent& out) const noexcept {
  const auto& e = *static_cast<const SDL_Event*>(raw);
  out = PegDisplayEvent{};
  if (wakeType_ != 0 && wakeType_ != static_cast<std::uint32_t>(-1) && e.type == wakeType_) {
    out.kind = PegDisplayEvent::eWake;
    return true;
  }
  const auto at = [](int x, int y) {
    return PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  };
  switch (e.type) {
    case SDL_QUIT:
      out.kind = PegDisplayEvent::eQuit;
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_EXPOSED) return false;
      out.kind = PegDisplayEvent::eExpose;
      return true;
    case SDL_MOUSEMOTION:
      out.kind = PegDisplayEvent::ePointerMove;
      out.point = at(e.motion.x, e.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? PegDisplayEvent::eButtonDown : PegDisplayEvent::eButtonUp;
      out.point = at(e.button.x, e.button.y);
      return true;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      out.kind = PegDisplayEvent::eWheel;
      out.point = at(x, y);
      out.value = e.wheel.y;
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = e.type == SDL_KEYDOWN ? PegDisplayEvent::eKeyDown : PegDisplayEvent::eKeyUp;
      out.value = e.key.keysym.sym;
      return true;
    case SDL_TEXTINPUT:
      out.kind = PegDisplayEvent::eText;
      out.value = static_cast<unsigned char>(e.text.text[0]);
      return true;
    default:
      return false;
  }
}

bool PegSdlDisplay::waitEvent(PegDisplayEvent& out, std::int32_t timeoutMs) {
  for (;;) {
    SDL_Event e;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
    if (!got) return false;
    if (translate(&e, out)) return true;
  }
}

void PegSdlDisplay::wake() {
  if (wakeType_ == 0 || wakeType_ == static_cast<std::uint32_t>(-1)) return;
  SDL_Event e{};
  e.type = wakeType_;
  SDL_PushEvent(&e);
}

void PegSdlDisplay::windowSize(int& width, int& height) const noexcept {
  width = height = 0;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

}  // namespace peg

#endif
