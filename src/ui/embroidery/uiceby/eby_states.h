// The states of the embroidery control, the page of the embroidery window
// each one shows, and the road of a stitch-out between them.
//
// The road: in select (page 0) the designs are chosen; once the hoop holds
// a design the control edits it (editDesign, 6). The stitch-out checks the
// hoop (stitchOut_noHoopAttached, 9), whether the designs fit into it
// (stitchOut_checkDesignFitsIntoHoop, 20) and whether a recalculation runs
// (stitchOut_recalculateStitches, 21), each shown until it is cleared, then
// stops in stitchStopped (7). OK there checks the hoop (noHoopAttached, 9),
// its sensors (detectHoop, 10), the fit (checkDesignFitsIntoHoop, 20), the
// recalculation (recalculateStitches, 21) and whether the stitch to start
// with lies in the hoop (nextStitchOutOfHoop, 16); past them the stitches
// go to the design feed and the control waits for the start key
// (readyToStart, 11). Started, it runs (running, 8) until the module stops:
// at a layer's end in layerFinished (13), at the design's end in
// designFinished (15), else in stitchStopped.
//
// Each check state is left by OK (which checks again), by Escape (back to
// where the checks began) and by the change that clears it (a hoop status,
// the end of a recalculation).
//
// Beside the road: in select the design-by-number page (findByNumber, 1)
// waits for a design to be chosen (then editDesign) or for Escape (back
// to select); in stitchStopped the thread tension (threadTension, 18),
// the check of the design's corners and outline (checkDesignPositions, 12,
// where a check of another corner stays) and the threading position
// (threadingPosition, 19) are shown until OK or Escape, which return to
// stitchStopped. A skip there (the stitch-out page's button skips none)
// shows the skip-stitches page (skippingStitches, 23), where skips and
// their undo move the stitch to start with; Escape returns to
// stitchStopped, OK goes on as OK there does. In editDesign the endless
// embroidery's fill-hoop event shows its page (endlessPrepare, 27): Escape
// edits again, OK (after the page placed the copies) edits again once no
// recalculation runs, else waits for its end
// (endlessEbyFillHoop_recalculateStitches, 21). A finished design goes on
// as border embroidery on the same event: the fabric is moved on in the
// hoop (borderEbyMoveFabric, 25; OK goes on, the event again or Escape
// edits), then the next design is placed against the one before
// (borderEbyRefStart, 26; Escape back to moving the fabric, the event
// edits the placed design).
//
// The designs' own pages. From editDesign: a new design (newDesign_select,
// 0; by its number newDesign_findByNumber, 1), where the design chosen
// takes the place of the designs in the hoop (newDesign, 28, while it
// loads) and Escape keeps them; adding a design (back to select, where a
// design chosen is added after the last: addDesign, 28, while it loads);
// saving (saveDesign, 2, the folder to save into, then saving, 3, while the
// designs are written); deleting stored designs (createDesign_deleteDesign,
// 4); the stitch settings (change, 24: OK applies them, apply, 21, while the
// stitches are recalculated; Escape drops them); the thread chart
// (changeThreadBrand, 22). From select the stored designs are deleted on
// deleteDesign (5). A design chosen on a deletion page is deleted and the
// page stays; its cancel (Escape or the edit action) returns to where the
// deletion began. A design that does not load returns to the selection it
// was chosen on; saving that fails returns to saveDesign.
//
// Every other state of the table shows its page only; no event leads into
// it.
//
// An event that the current state does not take is traced as a warning
// and dropped: the state and its page stay.
#pragma once

#include <cstdint>
#include <optional>

namespace UICEby {

enum class EEbyState : std::int32_t {
  eSelect,
  eNewDesignSelect,
  eFindByNumber,
  eNewDesignFindByNumber,
  eSaveDesign,
  eSaving,
  eCreateDesignDeleteDesign,
  eDeleteDesign,
  eEditDesign,
  eStitchStopped,
  eRunning,
  eNoHoopAttached,
  eStitchOutNoHoopAttached,
  eDetectHoop,
  eDetectingHoop,
  eReadyToStart,
  eCheckDesignPositions,
  eLayerFinished,
  eBeginSecured,
  eDesignFinished,
  eNextStitchOutOfHoop,
  eThreadTension,
  eReadyToStitchThreadTension,
  eThreadingPosition,
  eCheckDesignFitsIntoHoop,
  eStitchOutCheckDesignFitsIntoHoop,
  eRecalculateStitches,
  eStitchOutRecalculateStitches,
  eApply,
  eEndlessEbyFillHoopRecalculateStitches,
  eChangeThreadBrand,
  eSkippingStitches,
  eChange,
  eBorderEbyMoveFabric,
  eBorderEbyRefStart,
  eEndlessPrepare,
  eNewDesign,
  eAddDesign,
  eCount
};

// What moves the control along the road.
enum class EEbyInput : std::int32_t {
  eDesignsChanged,
  eOK,
  eEscape,
  eEditDesign,
  eStitchOut,
  eSkipStitches,
  eStitchingStarted,
  eStoppedAtLayerEnd,
  eStoppedAtDesignEnd,
  eStoppedElsewhere,
  eHoopChanged,
  eRecalculationEnded,
  eSelectDesignByNumber,
  eAdjustThreadTension,
  eCheckDesignPosition,
  eMoveHoopToThreadingPosition,
  eEndlessEbyFillHoop,
  eNewDesign,
  eAddDesign,
  eSaveDesign,
  eDeleteDesign,
  eChangeStitchSettings,
  eChangeThreadBrand,
  // A stored design chosen on a selection or deletion page.
  eDesignChosen,
  // The design chosen did not load.
  eDesignNotLoaded,
  // The designs were written, or could not be.
  eSaved,
  eSaveFailed,
};

// The page a state shows.
std::int32_t pageOf(EEbyState state) noexcept;
// The state's name as the trace writes it ("stitchOut_noHoopAttached").
const char* nameOf(EEbyState state) noexcept;
const char* nameOf(EEbyInput input) noexcept;

// Where the control's facts stand when an input comes.
struct SEbyFacts {
  std::int32_t designs = 0;
  bool hoopAttached = false;
  bool hoopSensorsOk = false;
  bool designsFitIntoHoop = false;
  bool recalculating = false;
  bool startStitchInHoop = false;
};

// The checks of a stitch-out (from editDesign) or of an OK (from
// stitchStopped or layerFinished): the first that fails, else the state
// past them (stitchStopped, readyToStart).
EEbyState checkedStitchOut(const SEbyFacts& facts) noexcept;
EEbyState checkedStart(const SEbyFacts& facts) noexcept;

// The next state for the input in the state; none when the state does not
// take it. The state itself when the input is taken and the state stays.
std::optional<EEbyState> nextState(EEbyState state, EEbyInput input, const SEbyFacts& facts) noexcept;

// Whether the design feed may run the machine in the state.
bool allowsRunning(EEbyState state) noexcept;

}  // namespace UICEby
