// A desktop beside the machine's screen: the root of a tree of kit things
// that draws on a surface of its own rather than on the kit's screen, so a
// developer's window can live next to the screen without covering it.
//
// Messages reach the things of a desktop only when they name their target
// (the presentation manager routes pointer messages by position within the
// machine's screen alone); their signals, timers and destruction go through
// the kit's queue and presentation manager as everywhere else.
//
// `PegDesktopWindow` is the desktop of a run: a display of 320 x 240 of the
// kind the environment chooses for the screen (an SDL window beside the
// screen's, or one without a window), its screen, which writes what it
// shows to the file that VYX_DEVELOPER_SCREENSHOT names (as VYX_SCREENSHOT
// does for the machine's screen), and the desktop on it. It is made only
// when VYX_DEVELOPER_WINDOW is "1". Its window only shows: the screen's
// display takes the events of every window and leaves this one's alone.
//
// Threads: the window thread only.
#pragma once

#include <memory>

#include "platform/peg/peg_display_screen.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_thing.h"

namespace peg {

class PegDesktop : public PegThing {
 public:
  // Spans the screen's shown rows (the screen outlives the desktop); shown
  // from the start. The first desktop made is the current one until it goes.
  PegDesktop(PegScreen& screen, const PegRect& rect);
  ~PegDesktop() override;

  void draw() override;

  std::uint32_t backgroundColor() const noexcept { return background_; }
  void setBackgroundColor(std::uint32_t color) noexcept { background_ = color; }

  // The current desktop, or null.
  static PegDesktop* current() noexcept;

 private:
  std::uint32_t background_ = pegRgb(0, 128, 128);
};

class PegDesktopWindow {
 public:
  static constexpr const char* kVariable = "VYX_DEVELOPER_WINDOW";
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  // On the display given, open already or not; without one, or when it
  // does not open, on a display without a window.
  explicit PegDesktopWindow(std::unique_ptr<PegDisplay> display = nullptr);
  ~PegDesktopWindow();
  PegDesktopWindow(const PegDesktopWindow&) = delete;
  PegDesktopWindow& operator=(const PegDesktopWindow&) = delete;

  // The window that the environment asks for, or null.
  static std::unique_ptr<PegDesktopWindow> fromEnvironment();

  PegDesktop& desktop() noexcept { return *desktop_; }
  PegDisplayScreen& screen() noexcept { return *screen_; }
  PegDisplay& display() noexcept { return *display_; }
  // Puts the window's frame to the right of the other display's frame.
  void placeBeside(const PegDisplay& other);
  // Writes a held picture whose time has come; the milliseconds until one
  // is due (-1: none held).
  std::int32_t service();

 private:
  std::unique_ptr<PegDisplay> display_;
  std::unique_ptr<PegDisplayScreen> screen_;
  std::unique_ptr<PegDesktop> desktop_;
};

}  // namespace peg
