// Turns a display's input events into the kit's messages, for a loop that
// gives the pointer straight to the kit (a demonstration or a test screen;
// the machine's own window thread sends its clicks through the machine).
//
// A button press and release become left-button messages (data 1 and 0), a
// move a folded pointer move (data 1 while pressed), the wheel a zoom message
// with 1.2 forward and 0.8 back, keys key messages, an exposure a redraw of
// the presentation manager and the window's closing the exit message.
#pragma once

#include "platform/peg/peg_display.h"
#include "platform/peg/peg_message.h"

namespace peg {

class PegInputTranslator {
 public:
  // The root receives the redraw and exit messages; the pointer and key
  // messages go to the target (none: the presentation manager routes them).
  explicit PegInputTranslator(PegThing* root, PegThing* target = nullptr) noexcept
      : root_(root), target_(target) {}

  // Queues the messages of one event; answers false for the quit event.
  bool translate(const PegDisplayEvent& event, PegMessageQueue& queue);
  bool pressed() const noexcept { return pressed_; }

 private:
  PegThing* root_;
  PegThing* target_;
  bool pressed_ = false;
  PegPoint last_;
};

}  // namespace peg
