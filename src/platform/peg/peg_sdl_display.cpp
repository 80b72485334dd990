/*
 * Connects a display of the kit to an SDL window: it shows pixels through a streaming texture and
 * turns SDL events into display events. `open` has to succeed before anything can be shown or
 * injected. SDL has a single event queue for the whole program, so two displays can be linked with
 * `passEventsTo`: one then waits for both and puts the other's events into that display's
 * `handed_` list. The two link pointers always mirror each other, and the destructor undoes them.
 */
#include "platform/peg/peg_sdl_display.h"

#if VYX_HAVE_SDL2

#include <SDL.h>

#include "platform/oxf/om_outside_wait.h"

#include <array>
#include <utility>

namespace peg {
namespace {

// SDL's key codes of the keys that have a virtual key of their own on the
// desktop; letters and digits map to their upper-case character.
constexpr auto kVirtualKeys = std::to_array<std::pair<SDL_Keycode, std::int32_t>>({
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},      {SDLK_RETURN, 0x0D},    {SDLK_ESCAPE, 0x1B},
    {SDLK_SPACE, 0x20},     {SDLK_PAGEUP, 0x21},   {SDLK_PAGEDOWN, 0x22},  {SDLK_END, 0x23},
    {SDLK_HOME, 0x24},      {SDLK_LEFT, 0x25},     {SDLK_UP, 0x26},        {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},      {SDLK_INSERT, 0x2D},   {SDLK_DELETE, 0x2E},    {SDLK_LSHIFT, 0x10},
    {SDLK_RSHIFT, 0x10},    {SDLK_LCTRL, 0x11},    {SDLK_RCTRL, 0x11},     {SDLK_LALT, 0x12},
    {SDLK_RALT, 0x12},      {SDLK_CAPSLOCK, 0x14}, {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_F1, 0x70},        {SDLK_F2, 0x71},       {SDLK_F3, 0x72},        {SDLK_F4, 0x73},
    {SDLK_F5, 0x74},        {SDLK_F6, 0x75},       {SDLK_F7, 0x76},        {SDLK_F8, 0x77},
    {SDLK_F9, 0x78},        {SDLK_F10, 0x79},      {SDLK_F11, 0x7A},       {SDLK_F12, 0x7B},
});

// SDL's codes for letters and digits are their ASCII characters, letters in lower case, so an
// offset is enough: 'c' gives 'A' + 2, which is 'C'. Other keys are searched in the table; a key
// without an entry, such as a keypad digit, gives 0.
std::int32_t virtualKeyOf(SDL_Keycode key) noexcept {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  for (const auto& [sdl, vk] : kVirtualKeys) {
    if (sdl == key) return vk;
  }
  return 0;
}

// Each KMOD mask used for Shift, Ctrl and Alt covers the left and the right key, so either one
// sets the state.
std::uint8_t keyStatesOf(std::uint16_t mod) noexcept {
  std::uint8_t states = 0;
  if (mod & KMOD_SHIFT) states |= kKeyStateShift;
  if (mod & KMOD_CTRL) states |= kKeyStateCtrl;
  if (mod & KMOD_ALT) states |= kKeyStateAlt;
  if (mod & KMOD_CAPS) states |= kKeyStateCapsLock;
  if (mod & KMOD_NUM) states |= kKeyStateNumLock;
  if (mod & KMOD_SCROLL) states |= kKeyStateScrollLock;
  return states;
}

// The first character of UTF-8 text when it is a Latin-1 one, else 0.
std::int32_t latin1Of(const char* text) noexcept {
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) return b0;
  if ((b0 & 0xE0) != 0xC0) return 0;
  const auto b1 = static_cast<unsigned char>(text[1]);
  if ((b1 & 0xC0) != 0x80) return 0;
  // Joins five bits of the lead byte and six of the next: 0xC3 0xA9 gives 0xC0 | 0x29 = 0xE9. The
  // bytes 0xC4 0x80 give 0x100, which is beyond Latin-1 and becomes 0.
  const std::int32_t c = ((b0 & 0x1F) << 6) | (b1 & 0x3F);
  return c <= 0xFF ? c : 0;
}

// The window an event happened in; 0 for the program's own events.
std::uint32_t windowOf(const SDL_Event& e) noexcept {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    case SDL_MOUSEWHEEL:
      return e.wheel.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_TEXTINPUT:
      return e.text.windowID;
    default:
      return 0;
  }
}

}  // namespace

PegSdlDisplay::~PegSdlDisplay() {
  // Cleared first, so that an `inject` starting from now on is refused before the window goes.
  injectTo_.store(0, std::memory_order_release);
  // Both partners drop their pointer to this display; otherwise the next `waitEvent` or
  // `passEventsTo` of a partner would follow a dangling link.
  if (handsTo_ != nullptr) handsTo_->handedBy_ = nullptr;
  if (handedBy_ != nullptr) handedBy_->handsTo_ = nullptr;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last window takes what SDL keeps for the whole library with it.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

bool PegSdlDisplay::open(int width, int height, const std::string& title, std::string& error) {
  if (window_) {
    error = "SDL window: already open";
    return false;
  }
  // Keeps SDL from capturing the mouse by itself while a button is held down.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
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
  // When no default renderer can be had, SDL's software renderer is tried before giving up.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    // This format is 32 bits a pixel laid out as 0x00RRGGBB, so `present` can pass the kit's
    // pixels on unconverted.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
  }
  if (!texture_) {
    error = std::string("SDL window: cannot draw into it: ") + SDL_GetError();
    // The window and the video subsystem remain held after this failure, and the destructor
    // releases them. `injectTo_` is still 0, so `inject` refuses.
    return false;
  }
  wakeType_ = SDL_RegisterEvents(1);
  width_ = width;
  height_ = height;
  // Published last: the release store pairs with the acquire load in `inject`, and a window id
  // other than 0 means that `open` got through.
  injectTo_.store(SDL_GetWindowID(window_), std::memory_order_release);
  return true;
}

void PegSdlDisplay::present(const std::uint32_t* pixels, int pitch, const PegRect& area) {
  if (!texture_) return;
  const PegRect r = area & PegRect(0, 0, width_ - 1, height_ - 1);
  if (r.isEmpty()) return;
  const SDL_Rect rect{r.left, r.top, r.width(), r.height()};
  // Only the changed part is uploaded, while the texture keeps the rest from earlier calls.
  // `pitch` counts pixels but SDL wants bytes: with a pitch of 640, an area at (10, 20) starts at
  // pixel 12810 and the row step is 2560 bytes.
  SDL_UpdateTexture(texture_, &rect, pixels + r.top * pitch + r.left,
                    pitch * static_cast<int>(sizeof(std::uint32_t)));
  // The whole texture is copied each time, since the renderer's back buffer need not keep its
  // contents after a present.
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

bool PegSdlDisplay::translate(const void* raw, PegDisplayEvent& out) const noexcept {
  const auto& e = *static_cast<const SDL_Event*>(raw);
  out = PegDisplayEvent{};
  // `wakeType_` is 0 before `open`, and SDL_RegisterEvents answers -1 cast to unsigned when it has
  // no number left; neither may match an event.
  if (wakeType_ != 0 && wakeType_ != static_cast<std::uint32_t>(-1) && e.type == wakeType_) {
    out.kind = PegDisplayEvent::eWake;
    return true;
  }
  const auto at = [](int x, int y) {
    return PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  };
  // SDL has one event queue for all its windows: what happens in another
  // window of the program (the developer's desktop) is not this window's.
  const std::uint32_t windowId = windowOf(e);
  // Events without a window, such as SDL_QUIT, carry id 0 and pass.
  if (windowId != 0 && window_ != nullptr && windowId != this->windowId()) return false;
  switch (e.type) {
    case SDL_QUIT:
      out.kind = PegDisplayEvent::eQuit;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
          out.kind = PegDisplayEvent::eExpose;
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          out.kind = PegDisplayEvent::eClose;
          return true;
        case SDL_WINDOWEVENT_MOVED: {
          int x = 0, y = 0;
          // The position is asked for again rather than taken from the event, because the kit
          // wants the corner of the frame including its borders.
          if (!frameTopLeft(x, y)) return false;
          out.kind = PegDisplayEvent::eMoved;
          out.point = at(x, y);
          return true;
        }
        default:
          return false;
      }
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
      // The pointer position is read at translation time, so it is where the pointer is now, not
      // necessarily where it was when the wheel turned.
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
      out.virtualKey = virtualKeyOf(e.key.keysym.sym);
      out.keyStates = keyStatesOf(e.key.keysym.mod);
      return true;
    case SDL_TEXTINPUT:
      out.kind = PegDisplayEvent::eText;
      out.value = latin1Of(e.text.text);
      // A text event carries no modifiers, so the current ones are asked for. Text that does not
      // start with a Latin-1 character gives 0 and the event is dropped.
      out.keyStates = keyStatesOf(static_cast<std::uint16_t>(SDL_GetModState()));
      return out.value != 0;
    default:
      return false;
  }
}

// Events handed over by the linked display come first. A timeout of 0 polls, a negative one waits
// without limit, and a positive one limits each single wait in milliseconds. Events that
// `translate` refuses are skipped and the loop goes on. A display whose events are handed over by
// another never waits itself: with an empty list it answers false at once, whatever the timeout.
bool PegSdlDisplay::waitEvent(PegDisplayEvent& out, std::int32_t timeoutMs) {
  if (!handed_.empty()) {
    out = handed_.front();
    handed_.pop_front();
    return true;
  }
  // The other display waits in SDL's queue for both windows.
  if (handedBy_ != nullptr) return false;
  for (;;) {
    SDL_Event e;
    int got = 0;
    if (timeoutMs == 0) {
      got = SDL_PollEvent(&e);
    } else {
      // A framework thread that blocks here is at rest for the virtual
      // clock's drains.
      const oxf::OMOutsideWait waiting("SDL window events");
      got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
    }
    if (!got) return false;
    if (handsTo_ != nullptr && windowOf(e) != 0 && windowOf(e) == handsTo_->windowId()) {
      PegDisplayEvent theirs;
      if (!handsTo_->translate(&e, theirs)) continue;
      handsTo_->handed_.push_back(theirs);
      // The caller gets a wake instead of the event, so that it returns from its wait and the
      // other display's `waitEvent` can be asked for what was just queued.
      out = PegDisplayEvent{};
      out.kind = PegDisplayEvent::eWake;
      return true;
    }
    if (translate(&e, out)) return true;
  }
}

void PegSdlDisplay::wake() {
  if (wakeType_ == 0 || wakeType_ == static_cast<std::uint32_t>(-1)) return;
  SDL_Event e{};
  e.type = wakeType_;
  SDL_PushEvent(&e);
}

bool PegSdlDisplay::inject(const PegDisplayEvent& event) {
  // The id comes from the atomic and not from `window_`, so the window pointer is not read here.
  // Injected events carry this id and pass through SDL's queue and `translate` like real ones;
  // only pointer moves and the left button are accepted.
  const std::uint32_t windowId = injectTo_.load(std::memory_order_acquire);
  if (windowId == 0) return false;
  SDL_Event e{};
  switch (event.kind) {
    case PegDisplayEvent::ePointerMove:
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = windowId;
      e.motion.x = event.point.x;
      e.motion.y = event.point.y;
      break;
    case PegDisplayEvent::eButtonDown:
    case PegDisplayEvent::eButtonUp: {
      const bool down = event.kind == PegDisplayEvent::eButtonDown;
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = windowId;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = event.point.x;
      e.button.y = event.point.y;
      break;
    }
    default:
      return false;
  }
  e.common.timestamp = SDL_GetTicks();
  // SDL answers 1 for a queued event, 0 for a filtered one and a negative number for an error;
  // only the first counts as success.
  return SDL_PushEvent(&e) == 1;
}

bool PegSdlDisplay::desktopSize(int& width, int& height) const {
  width = height = 0;
  SDL_Rect r;
  // Before `open` the first display is measured, afterwards the one the window is on. On failure
  // both sizes stay 0.
  const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (index < 0 || SDL_GetDisplayBounds(index, &r) != 0) return false;
  width = r.w;
  height = r.h;
  return width > 0 && height > 0;
}

// Adds the window borders to a client size: 640 x 480 with borders of 1 left, right and bottom and
// 30 on top gives 642 x 511. Without a window the borders count as 0.
void PegSdlDisplay::frameSize(int clientWidth, int clientHeight, int& width, int& height) const {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window_) (void)SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  width = clientWidth + left + right;
  height = clientHeight + top + bottom;
}

void PegSdlDisplay::placeFrame(int x, int y) {
  if (!window_) return;
  int top = 0, left = 0;
  (void)SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
  // SDL positions the client area, so the borders are added to put the frame's corner at (x, y).
  // `frameTopLeft` subtracts them again.
  SDL_SetWindowPosition(window_, x + left, y + top);
}

bool PegSdlDisplay::frameTopLeft(int& x, int& y) const {
  x = y = 0;
  if (!window_) return false;
  int top = 0, left = 0;
  (void)SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
  SDL_GetWindowPosition(window_, &x, &y);
  x -= left;
  y -= top;
  return true;
}

bool PegSdlDisplay::passEventsTo(PegDisplay& other) {
  auto* sdl = dynamic_cast<PegSdlDisplay*>(&other);
  if (sdl == nullptr || sdl == this || window_ == nullptr || sdl->window_ == nullptr) return false;
  // Old partners on both sides are released before the new link is made, so a display has at most
  // one partner in each direction and no one-sided link is left.
  if (handsTo_ != nullptr) handsTo_->handedBy_ = nullptr;
  if (sdl->handedBy_ != nullptr) sdl->handedBy_->handsTo_ = nullptr;
  handsTo_ = sdl;
  sdl->handedBy_ = this;
  return true;
}

// The 0 given without a window is also what `windowOf` gives for events without one, which is why
// `waitEvent` rules out 0 before it compares ids.
std::uint32_t PegSdlDisplay::windowId() const noexcept { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

void PegSdlDisplay::windowSize(int& width, int& height) const noexcept {
  width = height = 0;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

}  // namespace peg

#endif
