// The root of the kit's things: it spans the screen, draws the background,
// routes messages and runs the kit's message loop.
//
// A message with a target goes to it. A pointer message without one goes to
// the thing that holds the pointer capture, else to the front-most shown
// thing under its point (during a modal run only within the modal window).
// Everything else goes to the presentation manager itself, which ends the
// loop on the exit message (21), redraws the screen on the draw message (14)
// and deletes destroyed things on the destroy message (3).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/peg/peg_thing.h"

namespace peg {

class PegPresentationManager : public PegThing {
 public:
  explicit PegPresentationManager(const PegRect& rect);
  ~PegPresentationManager() override;

  int message(const PegMessage& m) override;
  void draw() override;

  // Takes messages from the queue and dispatches them until one answers the
  // exit message (answers 21) or the queue has none to give (answers 0).
  int execute();
  // Routes and handles one message; answers what its handler answers.
  int dispatch(const PegMessage& m);

  void destroyLater(PegThing* what);
  // A thing still waiting for the deletion `destroyLater` queued is deleted
  // at once (its queued message then finds nothing); any other pointer,
  // deleted already or never handed over, is only compared, not touched.
  void destroyNow(PegThing* what);
  void setCapture(PegThing* thing) noexcept;
  PegThing* pointerCapture() const noexcept { return capture_; }
  // The thing that key, cut, copy and paste messages without a target go
  // to (none: the presentation manager itself).
  void setKeyTarget(PegThing* thing) noexcept { keyTarget_ = thing; }
  PegThing* keyTarget() const noexcept { return keyTarget_; }
  void forgetThing(PegThing* thing) noexcept;

  void pushModal(PegThing* window) { modal_.push_back(window); }
  void popModal(PegThing* window) noexcept;
  PegThing* modalWindow() const noexcept { return modal_.empty() ? nullptr : modal_.back(); }
  // Asks every modal run to end: each modal window gets its close message,
  // the innermost first, so that the runs return one after the other before
  // whatever is queued behind the closes.
  void closeModalWindows();

  std::uint32_t backgroundColor() const noexcept { return background_; }
  void setBackgroundColor(std::uint32_t color) noexcept { background_ = color; }

 private:
  PegThing* capture_ = nullptr;
  PegThing* keyTarget_ = nullptr;
  std::vector<PegThing*> modal_;
  std::vector<PegThing*> destroyed_;
  std::uint32_t background_ = pegRgb(0, 0, 0);
};

}  // namespace peg
