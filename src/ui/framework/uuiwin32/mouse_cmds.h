// The script command that works the mouse in the screen window:
// `CCmdUUIWinMouse` ("Action", "PositionX", "PositionY", all mandatory)
// hands SDL's own mouse events to the window's event queue, at a point of
// the window (the front panel's 1020 x 735 when it is shown, else the
// machine screen's 480 x 272), so that they go the way the user's mouse
// goes: the window's translation into the machine's touches, the panel's
// keys, knobs, pedal and buttons. "Action" is "Move" (the pointer to the
// point), "Press" or "Release" (the left button there) or "Click" (a move,
// a press and a release). It succeeds once the events are queued and fails,
// traced, for another action or where the display takes no events from
// outside (none open; a headless screen does take them).
#pragma once

#include <cstdint>
#include <string>

#include "scripts/cmdi/cmd.h"

namespace UUIWin32 {

class CCmdUUIWinMouse final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdUUIWinMouse"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string Action;
  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
};

// Enters the command in the command factory.
void registerCommands();

}  // namespace UUIWin32
