// A desktop beside the machine's screen: the root of a tree of kit things
// that draws on a surface of its own rather than on the kit's screen, so a
// developer's window can live next to the screen without covering it.
//
// Messages reach the things of a desktop only when they name their target
// (the presentation manager routes pointer messages by position within the
// machine's screen alone); their signals, timers and destruction go through
// the kit's queue and presentation manager as everywhere else. A pointer or
// key message whose target is the desktop itself is routed within it, as the
// presentation manager routes the screen's: a pointer message, in the
// desktop's coordinates, to the thing of the desktop that holds the pointer,
// else to the front-most shown thing under its point; a key message to the
// desktop's key target. A message that a thing of the desktop passes up to
// it (one that none of them handles) ends at the desktop. A desktop holds
// the pointer capture and the key target of its own things, so that what
// its things hold never takes the screen's pointer or keys.
//
// `PegDesktopWindow` is the desktop of a run: a display of 320 x 240 of the
// kind the environment chooses for the screen (an SDL window beside the
// screen's, or one without a window), its screen, which writes what it
// shows to the file that VYX_DEVELOPER_SCREENSHOT names (as VYX_SCREENSHOT
// does for the machine's screen), and the desktop on it. It is made only
// when VYX_DEVELOPER_WINDOW is "1". Its window's pointer and keys become
// messages to the desktop (`handle`): a press and a release left-button
// messages (data 1 and 0), a move a folded pointer move (data 1 while
// pressed), the wheel a zoom message, as `PegInputTranslator` makes them;
// typed characters and the backspace, return, tab and escape keys
// key messages with the character; an exposure redraws the desktop.
//
// Threads: the window thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/peg/peg_display_screen.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_input.h"
#include "platform/peg/peg_message.h"
#include "platform/peg/peg_thing.h"

namespace peg {

class PegDesktop : public PegThing {
 public:
  // Spans the screen's shown rows (the screen outlives the desktop); shown
  // from the start. The first desktop made is the current one until it goes.
  PegDesktop(PegScreen& screen, const PegRect& rect);
  ~PegDesktop() override;

  int message(const PegMessage& m) override;
  void draw() override;

  // The desktop whose tree the thing is in, or null.
  static PegDesktop* of(const PegThing* thing) noexcept;
  // Every desktop lets go of the thing (it goes).
  static void forgetEverywhere(const PegThing* thing) noexcept;

  PegThing* pointerCapture() const noexcept { return capture_; }
  void setCapture(PegThing* thing) noexcept { capture_ = thing; }
  PegThing* keyTarget() const noexcept { return keyTarget_; }
  void setKeyTarget(PegThing* thing) noexcept { keyTarget_ = thing; }

  std::uint32_t backgroundColor() const noexcept { return background_; }
  void setBackgroundColor(std::uint32_t color) noexcept { background_ = color; }

  // The current desktop, or null.
  static PegDesktop* current() noexcept;

 private:
  std::uint32_t background_ = pegRgb(0, 128, 128);
  PegThing* capture_ = nullptr;
  PegThing* keyTarget_ = nullptr;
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
  // Has the other display hand this window's events to this one's display
  // when both share one source of events (two SDL windows); false when they
  // do not (each waits for its own).
  bool takeEventsFrom(PegDisplay& other);
  // Turns the events of the window's display that are waiting into messages
  // to the desktop, pushed to the queue.
  void serviceInput(PegMessageQueue& queue);
  // Turns one event of the window into messages to the desktop.
  void handle(const PegDisplayEvent& event, PegMessageQueue& queue);
  // Writes a held picture whose time has come; the milliseconds until one
  // is due (-1: none held).
  std::int32_t service();

 private:
  std::unique_ptr<PegDisplay> display_;
  std::unique_ptr<PegDisplayScreen> screen_;
  std::unique_ptr<PegDesktop> desktop_;
  // Makes the pointer's messages to the desktop.
  std::optional<PegInputTranslator> pointer_;
};

}  // namespace peg
