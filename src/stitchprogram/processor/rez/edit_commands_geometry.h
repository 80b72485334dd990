// The edit commands that change the stitch geometry of what is selected:
// "track selection" and "track feed selection" move and scale it, "rotate
// selection" turns it about its start, "mirror selection" reverses it.
//
// Steps. They work on the actions below the selected elements, whose
// coordinates X (needle), FFX (fabric feed X) and FFY (fabric feed Y, the
// element's Y) are steps relative to the action before. Moving the start of
// a run of actions therefore goes through the step before the run, and the
// stitches after it are kept in place through the step after it.
//
// Tracking maps the selection's bounding box from an old rectangle onto a
// new one, on (X, FFY) for "track selection" and on (FFX, FFY) for "track
// feed selection"; undo maps the new rectangle back onto the old one. The
// actions are cut into runs of consecutive siblings, each moved and scaled
// on its own; an action that breaks a run joins none and serves as the step
// before the next run.
//
// Undo. Tracking and rotating are undone by the inverse transform, computed
// from the declared arguments (exact up to single precision). Mirroring is
// not its own inverse, so its apply records the steps it replaces and its
// undo puts them back.
//
// Every action whose step is written loses its processed flag, as does every
// container whose children are reordered.
#pragma once

#include <vector>

#include "stitchprogram/processor/rez/edit_command.h"

namespace REZ {

// What the two track commands share; `kFeed` chooses (FFX, FFY) over
// (X, FFY). Both report under the same detail texts.
template <class TCommand, bool kFeed>
class ATrackCommand : public AEditCommandOf<TCommand> {
 public:
  explicit ATrackCommand(const char* name);
  bool apply() override;
  // False without a report when the context does not suit.
  bool undo() override;
  // A combination and a selection of elements of one level.
  bool checkState() const override;
  // Maps the old rectangle onto the new one, or back (inverse).
  bool track(bool inverse);
};

class CECtrackSelection final : public ATrackCommand<CECtrackSelection, false> {
 public:
  CECtrackSelection() : ATrackCommand("track selection") {}
};

class CECtrackFeedSelection final : public ATrackCommand<CECtrackFeedSelection, true> {
 public:
  CECtrackFeedSelection() : ATrackCommand("track feed selection") {}
};

extern template class ATrackCommand<CECtrackSelection, false>;
extern template class ATrackCommand<CECtrackFeedSelection, true>;

class CECrotateSelection final : public AEditCommandOf<CECrotateSelection> {
 public:
  CECrotateSelection();
  bool apply() override;
  bool undo() override;
  bool checkState() const override;
  // Every step turned by the angle (degrees), from +X towards +FFY.
  bool rotate(double angle);
};

class CECmirrorSelection final : public AEditCommandOf<CECmirrorSelection> {
 public:
  CECmirrorSelection();
  // An element with fewer than two actions cannot be mirrored: error 6.
  bool apply() override;
  // The recorded steps in the original order; false without a report when
  // the context does not suit or nothing was recorded.
  bool undo() override;
  bool checkState() const override;
  // Each selected element reversed, its steps rewritten; the needle steps
  // inside it negated when vertical.
  bool mirror(bool vertical);

 private:
  // One mirrored element and its steps (X, FFY) before, in tree order.
  struct SRecord {
    TElementPtr element;
    std::vector<float> x;
    std::vector<float> y;
  };
  std::vector<SRecord> recorded_;
};

}  // namespace REZ
