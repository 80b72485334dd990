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
    // The user closes the window (a quit follows).
    eClose,
    // The window was moved: the point is its frame's top-left corner on the
    // desktop.
    eMoved,
  };
  Kind kind = eNone;
  PegPoint point;
  // Wheel: the signed steps; keys: the key code; text: the character.
  std::int32_t value = 0;
  // Keys and text: the desktop's virtual key of the key (0 for text) and the
  // states of the modifier and lock keys at the time of the event
  // (kKeyState... bits).
  std::int32_t virtualKey = 0;
  std::uint8_t keyStates = 0;
  // Keys and text: how many times the key repeated in this one event.
  std::int32_t repeat = 1;
};

// The bits of `PegDisplayEvent::keyStates`.
inline constexpr std::uint8_t kKeyStateShift = 0x10;
inline constexpr std::uint8_t kKeyStateCtrl = 0x08;
inline constexpr std::uint8_t kKeyStateAlt = 0x02;
inline constexpr std::uint8_t kKeyStateCapsLock = 0x80;
inline constexpr std::uint8_t kKeyStateNumLock = 0x20;
inline constexpr std::uint8_t kKeyStateScrollLock = 0x40;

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
  // Queues an input event as if the user had made it in the window: a
  // pointer move, or a press or release of the left button, at a point of
  // the client area. It comes out of `waitEvent` in its turn, as the
  // window's own input does. Any thread. False where the display takes no
  // input from outside or is not open.
  virtual bool inject(const PegDisplayEvent& event);

  // The window's frame on the desktop. A display without a desktop answers
  // false for the desktop's size and keeps the place it is given.
  virtual bool desktopSize(int& width, int& height) const;
  // The outer size of the window (frame and caption included) around a
  // client area of the size; the client size itself when there is no frame.
  virtual void frameSize(int clientWidth, int clientHeight, int& width, int& height) const;
  // Moves the frame's top-left corner to the point (open displays only).
  virtual void placeFrame(int x, int y);
  // The frame's top-left corner; false when it is not known.
  virtual bool frameTopLeft(int& x, int& y) const;
  // When both displays share one source of events (two windows of one
  // program), this display's waits hand the events of the other's window to
  // it, ending with an eWake event, and the other takes them from its own
  // store without waiting itself (its `waitEvent` then answers only what it
  // was handed). False, with nothing changed, when they do not share one.
  virtual bool passEventsTo(PegDisplay& other);

 private:
  // Where a display without a desktop was placed.
  bool placed_ = false;
  int frameX_ = 0;
  int frameY_ = 0;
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
