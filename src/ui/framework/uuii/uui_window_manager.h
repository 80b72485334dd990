// What the screen window asks of the user interface: its title, the size of
// the machine's screen, the kit thing that UI windows go into and the
// desktop thing.
#pragma once

namespace peg {
class PegThing;
}

namespace UUII {

class IUUIWindowManager {
 public:
  virtual ~IUUIWindowManager() = default;
  // The window's title, or null (the window then shows the version text).
  virtual const char* getName() const = 0;
  // The process-wide screen size: 320 x 240 until the UI sets the machine's.
  virtual void getScreenSize(int& width, int& height) const;
  virtual peg::PegThing* getRootWindow() const = 0;
  // Where a developer's window goes beside the machine's screen; null when
  // the window manager offers none.
  virtual peg::PegThing* getDesktop() const = 0;
  // Once after the window is shown; nothing by default.
  virtual void update() {}

  // Sets the process-wide screen size (the UI's main application does).
  static void setScreenSize(int width, int height) noexcept;
};

}  // namespace UUII
