// Where the kit's screen is seen: a desktop window or a headless screen that
// keeps what was shown. The screen window thread opens one, presents the
// shown buffer's changed rectangles in it and waits in it for input.
//
// Threads: everything but `wake` is called on the one thread that opened the
// display (the window thread); `wake` may be called from any thread and ends
// a `waitEvent` under way (or the next one) with an eWake event.
//
// A window thread drives it this way: open the display with the client size,
// make a `PegDisplayScreen` of it (the kit's screen, one row taller), then
// loop: wait in `waitEvent` at most the queue's `msUntilNextTick` (and the
// screenshot's `service` time), turn what comes into messages, and run the
// queue's `serviceTimers`; other threads end the wait with `wake`. The
// display is destroyed on the thread that opened it.
//
// The choice: VYX_DISPLAY=headless or VYX_DISPLAY=sdl; without it, the
// window when the build has SDL2 and a desktop is there (DISPLAY or
// WAYLAND_DISPLAY set), else headless.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/peg/peg_types.h"

namespace peg {

struct PegDisplayEvent {
  enum Kind : std::uint8_t {
    eNone,
    eWake,
    eQuit,
    eExpose,
    ePointerMove,
    eButtonDown,
    eButtonUp,
    eWheel,
    eKeyDown,
    eKeyUp,
    eText,
  };
  Kind kind = eNone;
  PegPoint point;
  // Wheel: the signed steps; keys: the key code; text: the character.
  std::int32_t value = 0;
};

class PegDisplay {
 public:
  virtual ~PegDisplay();

  // Opens a client area of the size with the title; false with `error` set
  // when it cannot.
  virtual bool open(int width, int height, const std::string& title, std::string& error) = 0;
  // The client area's size as opened (0 x 0 before).
  virtual int width() const noexcept = 0;
  virtual int height() const noexcept = 0;
  // Shows the area (within the client area) of a picture of 0x00RRGGBB
  // pixels with `pitch` pixels per row, laid over the client area.
  virtual void present(const std::uint32_t* pixels, int pitch, const PegRect& area) = 0;
  // Waits for the next event at most `timeoutMs` (negative: without limit);
  // false when the time ran out.
  virtual bool waitEvent(PegDisplayEvent& out, std::int32_t timeoutMs) = 0;
  // Ends a wait under way. Any thread.
  virtual void wake() = 0;
};

enum class PegDisplayKind : std::uint8_t { eHeadless, eSdl };

// The choice from the values of VYX_DISPLAY, DISPLAY and WAYLAND_DISPLAY
// (null when unset); false with `error` set for an unknown or unbuilt kind.
bool chooseDisplay(const char* vyxDisplay, const char* x11Display, const char* waylandDisplay,
                   bool sdlBuilt, PegDisplayKind& out, std::string& error);
// The display that the environment chooses, not yet open; null with `error`.
std::unique_ptr<PegDisplay> makeDisplay(std::string& error);
bool sdlBuilt() noexcept;

}  // namespace peg
