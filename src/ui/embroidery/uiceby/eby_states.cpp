/*
 * Decides which state the embroidery control enters next, and which page and trace name belong to
 * a state. nextState works from its arguments alone: the current state, one input and a set of
 * facts. It deals with changed designs first, hands the designs' own states to nextOnDesignPage,
 * then treats the stitch-out's families of states together and the remaining states one by one.
 * Nothing is remembered between calls, so the caller has to keep the returned state and bring the
 * facts up to date before it passes an input.
 */
#include "ui/embroidery/uiceby/eby_states.h"

#include <array>

namespace UICEby {
namespace {

struct SStateRow {
  // Labels the row for the reader; rowOf picks a row by its position and does not compare this
  // field.
  EEbyState state;
  const char* name;
  // Several states may share a page, so a page cannot be turned back into a state: page 21 belongs
  // to four rows.
  std::int32_t page;
};

// The rows must stand in the order of EEbyState, because the enumerator's value is the index. A
// row out of place would give two states each other's page and name without an error. A missing
// row would leave the last one zeroed, with a null name.
constexpr std::array<SStateRow, static_cast<std::size_t>(EEbyState::eCount)> kStates{{
    {EEbyState::eSelect, "select", 0},
    {EEbyState::eNewDesignSelect, "newDesign_select", 0},
    {EEbyState::eFindByNumber, "findByNumber", 1},
    {EEbyState::eNewDesignFindByNumber, "newDesign_findByNumber", 1},
    {EEbyState::eSaveDesign, "saveDesign", 2},
    {EEbyState::eSaving, "saving", 3},
    {EEbyState::eCreateDesignDeleteDesign, "createDesign_deleteDesign", 4},
    {EEbyState::eDeleteDesign, "deleteDesign", 5},
    {EEbyState::eEditDesign, "editDesign", 6},
    {EEbyState::eStitchStopped, "stitchStopped", 7},
    {EEbyState::eRunning, "running", 8},
    {EEbyState::eNoHoopAttached, "noHoopAttached", 9},
    {EEbyState::eStitchOutNoHoopAttached, "stitchOut_noHoopAttached", 9},
    {EEbyState::eDetectHoop, "detectHoop", 10},
    {EEbyState::eDetectingHoop, "detectingHoop", 10},
    {EEbyState::eReadyToStart, "readyToStart", 11},
    {EEbyState::eCheckDesignPositions, "checkDesignPositions", 12},
    {EEbyState::eLayerFinished, "layerFinished", 13},
    {EEbyState::eBeginSecured, "beginSecured", 14},
    {EEbyState::eDesignFinished, "designFinished", 15},
    {EEbyState::eNextStitchOutOfHoop, "nextStitchOutOfHoop", 16},
    {EEbyState::eThreadTension, "threadTension", 18},
    {EEbyState::eReadyToStitchThreadTension, "readyToStitch_threadTension", 18},
    {EEbyState::eThreadingPosition, "threadingPosition", 19},
    {EEbyState::eCheckDesignFitsIntoHoop, "checkDesignFitsIntoHoop", 20},
    {EEbyState::eStitchOutCheckDesignFitsIntoHoop, "stitchOut_checkDesignFitsIntoHoop", 20},
    {EEbyState::eRecalculateStitches, "recalculateStitches", 21},
    {EEbyState::eStitchOutRecalculateStitches, "stitchOut_recalculateStitches", 21},
    {EEbyState::eApply, "apply", 21},
    {EEbyState::eEndlessEbyFillHoopRecalculateStitches, "endlessEbyFillHoop_recalculateStitches", 21},
    {EEbyState::eChangeThreadBrand, "changeThreadBrand", 22},
    {EEbyState::eSkippingStitches, "skippingStitches", 23},
    {EEbyState::eChange, "change", 24},
    {EEbyState::eBorderEbyMoveFabric, "borderEbyMoveFabric", 25},
    {EEbyState::eBorderEbyRefStart, "borderEbyRefStart", 26},
    {EEbyState::eEndlessPrepare, "endlessPrepare", 27},
    {EEbyState::eNewDesign, "newDesign", 28},
    {EEbyState::eAddDesign, "addDesign", 28},
}};

// A value outside the table, eCount included, yields the row of select instead of reading past the
// end. A negative value is covered by the same comparison, since the cast to an unsigned type
// makes it very large.
const SStateRow& rowOf(EEbyState state) noexcept {
  const auto index = static_cast<std::size_t>(state);
  return index < kStates.size() ? kStates[index] : kStates[0];
}

// These are the failures checkedStitchOut can return. A check added there needs its state here as
// well; otherwise nextState would treat it in the default branch, where OK is refused and the
// checks are not repeated.
bool isStitchOutCheck(EEbyState state) noexcept {
  return state == EEbyState::eStitchOutNoHoopAttached || state == EEbyState::eStitchOutCheckDesignFitsIntoHoop ||
         state == EEbyState::eStitchOutRecalculateStitches;
}

// The failures checkedStart can return, kept apart from those of checkedStitchOut because Escape
// leads elsewhere: to stitchStopped, not to editDesign. eDetectingHoop is not among them, as
// checkedStart does not return it.
bool isStartCheck(EEbyState state) noexcept {
  return state == EEbyState::eNoHoopAttached || state == EEbyState::eDetectHoop ||
         state == EEbyState::eCheckDesignFitsIntoHoop || state == EEbyState::eRecalculateStitches ||
         state == EEbyState::eNextStitchOutOfHoop;
}

// The pages shown from stitchStopped, back to it by OK or Escape.
bool isStitchOutPage(EEbyState state) noexcept {
  return state == EEbyState::eThreadTension || state == EEbyState::eCheckDesignPositions ||
         state == EEbyState::eThreadingPosition;
}

// The pages of the designs' own work, left by Escape for the editing.
bool isDesignPage(EEbyState state) noexcept {
  // eSaving and eDeleteDesign are left out on purpose of the eDesignsChanged branch in nextState,
  // which moves the states named here to byDesigns but lets those two stay.
  return state == EEbyState::eNewDesignSelect || state == EEbyState::eSaveDesign ||
         state == EEbyState::eCreateDesignDeleteDesign || state == EEbyState::eChange ||
         state == EEbyState::eChangeThreadBrand;
}

// The states of the designs' own work: their pages and the loading and
// saving behind them.
bool isOwnDesignState(EEbyState state) noexcept {
  return isDesignPage(state) || state == EEbyState::eNewDesignFindByNumber || state == EEbyState::eAddDesign ||
         state == EEbyState::eNewDesign || state == EEbyState::eSaving || state == EEbyState::eDeleteDesign ||
         state == EEbyState::eApply;
}

// The stitch-out is open: past its first checks, up to the design's end.
bool isStitchOutOpen(EEbyState state) noexcept {
  // Used for the eStitchOut input alone. eEditDesign must stay out of this set, because there the
  // same input has to begin the checks.
  return isStitchOutCheck(state) || isStartCheck(state) || isStitchOutPage(state) ||
         state == EEbyState::eStitchStopped || state == EEbyState::eSkippingStitches ||
         state == EEbyState::eReadyToStart || state == EEbyState::eRunning || state == EEbyState::eLayerFinished ||
         state == EEbyState::eDesignFinished;
}

// What leads out of them.
std::optional<EEbyState> nextOnDesignPage(EEbyState state, EEbyInput input, const SEbyFacts& facts) noexcept;

// Without designs the control selects; with them it edits.
EEbyState byDesigns(const SEbyFacts& facts) noexcept {
  // Serves as the common way back from pages on which the number of designs may have changed: with
  // 2 designs the control edits, with 0 it selects, so editing is not resumed on an empty hoop.
  return facts.designs > 0 ? EEbyState::eEditDesign : EEbyState::eSelect;
}

}  // namespace

std::int32_t pageOf(EEbyState state) noexcept { return rowOf(state).page; }
const char* nameOf(EEbyState state) noexcept { return rowOf(state).name; }

const char* nameOf(EEbyInput input) noexcept {
  // There is no default case, so a compiler that checks enum switches can point out an enumerator
  // added without a text.
  switch (input) {
    case EEbyInput::eDesignsChanged: return "the designs changed";
    case EEbyInput::eOK: return "evUICEbyOK";
    case EEbyInput::eEscape: return "evUICEbyEscape";
    case EEbyInput::eEditDesign: return "evUICEbyEditDesign";
    case EEbyInput::eStitchOut: return "evUICEbyStitchOut";
    case EEbyInput::eSkipStitches: return "evUICEbySkipStitches";
    case EEbyInput::eStitchingStarted: return "CMsgEBYStitchingStarted";
    case EEbyInput::eStoppedAtLayerEnd: return "CMsgEBYStitchingStopped at a layer's end";
    case EEbyInput::eStoppedAtDesignEnd: return "CMsgEBYStitchingStopped at the design's end";
    case EEbyInput::eStoppedElsewhere: return "CMsgEBYStitchingStopped";
    case EEbyInput::eHoopChanged: return "CMsgEBYHoopStatus";
    case EEbyInput::eRecalculationEnded: return "the end of the recalculation";
    case EEbyInput::eSelectDesignByNumber: return "evUICEbySelectDesignByNumber";
    case EEbyInput::eAdjustThreadTension: return "evUICEbyAdjustThreadTension";
    case EEbyInput::eCheckDesignPosition: return "a check of the design's position";
    case EEbyInput::eMoveHoopToThreadingPosition: return "evUICEbyMoveHoopToThreadingPosition";
    case EEbyInput::eEndlessEbyFillHoop: return "evUICEbyEndlessEbyFillHoop";
    case EEbyInput::eNewDesign: return "evUICEbyNewDesign";
    case EEbyInput::eAddDesign: return "evUICEbyAddDesign";
    case EEbyInput::eSaveDesign: return "evUICEbySaveDesign";
    case EEbyInput::eDeleteDesign: return "evUICEbyDeleteDesign";
    case EEbyInput::eChangeStitchSettings: return "evUICEbyChangeStitchSettings";
    case EEbyInput::eChangeThreadBrand: return "evUICEbyChangeThreadBrand";
    case EEbyInput::eDesignChosen: return "a design chosen";
    case EEbyInput::eDesignNotLoaded: return "a design that did not load";
    case EEbyInput::eSaved: return "the designs saved";
    case EEbyInput::eSaveFailed: return "a failed save";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

// The order decides which page is shown when several checks fail. With a hoop attached, designs
// that do not fit and a recalculation running, the fit is shown first; the recalculation shows up
// only when the checks run again with a fitting design. Hoop sensors and the start stitch are not
// looked at here but in checkedStart.
EEbyState checkedStitchOut(const SEbyFacts& facts) noexcept {
  if (!facts.hoopAttached) return EEbyState::eStitchOutNoHoopAttached;
  if (!facts.designsFitIntoHoop) return EEbyState::eStitchOutCheckDesignFitsIntoHoop;
  if (facts.recalculating) return EEbyState::eStitchOutRecalculateStitches;
  return EEbyState::eStitchStopped;
}

// Runs through all checks afresh on each call, so a hoop taken off while a later check was shown
// leads back to eNoHoopAttached. The start stitch comes last: it is judged only with a hoop
// attached, working sensors, fitting designs and no recalculation running.
EEbyState checkedStart(const SEbyFacts& facts) noexcept {
  if (!facts.hoopAttached) return EEbyState::eNoHoopAttached;
  if (!facts.hoopSensorsOk) return EEbyState::eDetectHoop;
  if (!facts.designsFitIntoHoop) return EEbyState::eCheckDesignFitsIntoHoop;
  if (facts.recalculating) return EEbyState::eRecalculateStitches;
  if (!facts.startStitchInHoop) return EEbyState::eNextStitchOutOfHoop;
  return EEbyState::eReadyToStart;
}

// The order of the branches matters. eDesignsChanged must be settled before the families, since
// they would refuse it, and the eStitchOut test must precede them for the same reason. An empty
// result means the input was refused, which differs from returning the same state.
std::optional<EEbyState> nextState(EEbyState state, EEbyInput input, const SEbyFacts& facts) noexcept {
  using S = EEbyState;
  using I = EEbyInput;
  // Designs that go, or change under a stitch-out, end it: back to the
  // selection or the editing.
  if (input == I::eDesignsChanged) {
    // This also ends the adding of a design: eAddDesign in editDesign leads to select although
    // designs are present, and the next change of the designs leads back to editing.
    if (state == S::eSelect || state == S::eEditDesign) return byDesigns(facts);
    // A running machine is not taken out of its state by changed designs; only the inputs for a
    // stop lead out of eRunning.
    if (state == S::eRunning) return state;
    if (isStitchOutCheck(state) || isStartCheck(state) || isStitchOutPage(state) || state == S::eStitchStopped ||
        state == S::eSkippingStitches ||
        state == S::eReadyToStart || state == S::eLayerFinished || state == S::eDesignFinished) {
      return byDesigns(facts);
    }
    // A design chosen by its number is edited.
    if (state == S::eFindByNumber) return facts.designs > 0 ? S::eEditDesign : state;
    // The design chosen has loaded.
    if (state == S::eAddDesign || state == S::eNewDesign) return byDesigns(facts);
    // eApply is left here as well, without waiting for eRecalculationEnded.
    if (isDesignPage(state) || state == S::eNewDesignFindByNumber || state == S::eApply) return byDesigns(facts);
    // What remains stays put, among it eSaving, eDeleteDesign and the endless and border
    // embroidery states. The input still counts as taken.
    return state;
  }
  // Stands before the stitch-out branches, so eStitchOut is refused while a design is being
  // loaded, saved, deleted or changed.
  if (isOwnDesignState(state)) return nextOnDesignPage(state, input, facts);
  // The start key asks for the stitch-out as well as starting the machine:
  // an open stitch-out is the one it goes on with.
  if (input == I::eStitchOut && isStitchOutOpen(state)) return state;
  if (isStitchOutPage(state)) {
    if (input == I::eOK || input == I::eEscape) return S::eStitchStopped;
    // Each further corner asked for arrives as the same input, so it must not leave the page. The
    // other two pages of this family refuse it.
    if (input == I::eCheckDesignPosition && state == S::eCheckDesignPositions) return state;
    if (input == I::eHoopChanged || input == I::eRecalculationEnded) return state;
    return std::nullopt;
  }
  if (isStitchOutCheck(state)) {
    // The three inputs all repeat the whole series instead of assuming that the shown check is
    // cleared. If eRecalculationEnded arrives while facts.recalculating is still true, the result
    // is the recalculation state again.
    if (input == I::eOK || input == I::eHoopChanged || input == I::eRecalculationEnded) {
      return checkedStitchOut(facts);
    }
    if (input == I::eEscape) return S::eEditDesign;
    return std::nullopt;
  }
  if (isStartCheck(state)) {
    // Success here leads straight to eReadyToStart, without another OK in stitchStopped: putting
    // the hoop on in eNoHoopAttached is enough when the other facts are good.
    if (input == I::eOK || input == I::eHoopChanged || input == I::eRecalculationEnded) return checkedStart(facts);
    if (input == I::eEscape) return S::eStitchStopped;
    return std::nullopt;
  }
  switch (state) {
    case S::eSelect:
      // With no designs both inputs fall through to the refusal at the end of the case, so the
      // control cannot reach editing with an empty hoop from here.
      if ((input == I::eEditDesign || input == I::eEscape) && facts.designs > 0) return S::eEditDesign;
      if (input == I::eSelectDesignByNumber) return S::eFindByNumber;
      // eAddDesign lasts while the design loads. eDesignsChanged ends it on success,
      // eDesignNotLoaded on failure.
      if (input == I::eDesignChosen) return S::eAddDesign;
      if (input == I::eDeleteDesign) return S::eDeleteDesign;
      if (input == I::eHoopChanged || input == I::eRecalculationEnded) return state;
      return std::nullopt;
    case S::eFindByNumber:
      if (input == I::eEscape) return S::eSelect;
      if (input == I::eDesignChosen) return S::eAddDesign;
      if (input == I::eSelectDesignByNumber || input == I::eHoopChanged || input == I::eRecalculationEnded) {
        return state;
      }
      return std::nullopt;
    case S::eEditDesign:
      // May skip the check pages altogether: when the hoop is attached, the designs fit and
      // nothing is recalculated, the result is eStitchStopped at once.
      if (input == I::eStitchOut) return checkedStitchOut(facts);
      if (input == I::eEndlessEbyFillHoop) return S::eEndlessPrepare;
      if (input == I::eEscape) return S::eSelect;
      if (input == I::eEditDesign || input == I::eHoopChanged || input == I::eRecalculationEnded) return state;
      if (input == I::eNewDesign) return S::eNewDesignSelect;
      // Only opens the selection. The state of the same name follows when a design is chosen
      // there.
      if (input == I::eAddDesign) return S::eSelect;
      if (input == I::eSaveDesign) return S::eSaveDesign;
      if (input == I::eDeleteDesign) return S::eCreateDesignDeleteDesign;
      if (input == I::eChangeStitchSettings) return S::eChange;
      if (input == I::eChangeThreadBrand) return S::eChangeThreadBrand;
      return std::nullopt;
    case S::eStitchStopped:
      // Yields eReadyToStart only if every check passes, which makes this the gate to a running
      // machine after each stop.
      if (input == I::eOK) return checkedStart(facts);
      if (input == I::eAdjustThreadTension) return S::eThreadTension;
      if (input == I::eCheckDesignPosition) return S::eCheckDesignPositions;
      if (input == I::eMoveHoopToThreadingPosition) return S::eThreadingPosition;
      if (input == I::eEscape || input == I::eEditDesign) return S::eEditDesign;
      if (input == I::eSkipStitches) return S::eSkippingStitches;
      if (input == I::eHoopChanged || input == I::eRecalculationEnded) return state;
      return std::nullopt;
    case S::eSkippingStitches:
      // Repeats the checks because skipping moves the stitch to start with, which may now lie
      // outside the hoop.
      if (input == I::eOK) return checkedStart(facts);
      if (input == I::eEscape) return S::eStitchStopped;
      if (input == I::eSkipStitches || input == I::eHoopChanged || input == I::eRecalculationEnded) return state;
      return std::nullopt;
    case S::eEndlessPrepare:
      // The facts must already tell of a recalculation set off by placing the copies; if
      // recalculating is still false, the control goes back to editing without waiting.
      if (input == I::eOK) return facts.recalculating ? S::eEndlessEbyFillHoopRecalculateStitches : S::eEditDesign;
      if (input == I::eEscape) return S::eEditDesign;
      if (input == I::eDesignsChanged || input == I::eHoopChanged || input == I::eRecalculationEnded) return state;
      return std::nullopt;
    case S::eEndlessEbyFillHoopRecalculateStitches:
      if (input == I::eRecalculationEnded || input == I::eEscape) return S::eEditDesign;
      if (input == I::eDesignsChanged || input == I::eHoopChanged) return state;
      return std::nullopt;
    case S::eBorderEbyMoveFabric:
      if (input == I::eOK) return S::eBorderEbyRefStart;
      if (input == I::eEndlessEbyFillHoop || input == I::eEscape) return S::eEditDesign;
      if (input == I::eHoopChanged || input == I::eRecalculationEnded) return state;
      return std::nullopt;
    case S::eBorderEbyRefStart:
      if (input == I::eEndlessEbyFillHoop) return S::eEditDesign;
      if (input == I::eEscape) return S::eBorderEbyMoveFabric;
      if (input == I::eHoopChanged || input == I::eRecalculationEnded) return state;
      return std::nullopt;
    case S::eReadyToStart:
      if (input == I::eStitchingStarted) return S::eRunning;
      if (input == I::eEscape) return S::eStitchStopped;
      // A change that leaves the hoop attached is taken without repeating the other checks. When
      // the hoop is gone, eNoHoopAttached is entered, and from there checkedStart goes through all
      // of them again.
      if (input == I::eHoopChanged) return facts.hoopAttached ? state : S::eNoHoopAttached;
      return std::nullopt;
    case S::eRunning:
      // The three kinds of stop are separate inputs, so the caller has to work out where the
      // machine stopped. OK and Escape are refused while running.
      if (input == I::eStoppedAtLayerEnd) return S::eLayerFinished;
      if (input == I::eStoppedAtDesignEnd) return S::eDesignFinished;
      if (input == I::eStoppedElsewhere) return S::eStitchStopped;
      if (input == I::eHoopChanged) return state;
      return std::nullopt;
    case S::eLayerFinished:
      // The next layer does not start by itself: the checks are made again and the control waits
      // in eReadyToStart.
      if (input == I::eOK) return checkedStart(facts);
      if (input == I::eEscape) return S::eStitchStopped;
      if (input == I::eSkipStitches || input == I::eHoopChanged) return state;
      return std::nullopt;
    case S::eDesignFinished:
      if (input == I::eOK || input == I::eEscape) return S::eEditDesign;
      // The same event has another meaning here than in editDesign, where it opens
      // eEndlessPrepare: after a finished design it starts the border embroidery.
      if (input == I::eEndlessEbyFillHoop) return S::eBorderEbyMoveFabric;
      if (input == I::eHoopChanged) return state;
      return std::nullopt;
    default:
      // The pages of the states that the road does not reach yet: Escape
      // leads back to the selection or the editing.
      if (input == I::eEscape) return byDesigns(facts);
      if (input == I::eHoopChanged || input == I::eRecalculationEnded) return state;
      return std::nullopt;
  }
}

namespace {

// Called by nextState only for states that isOwnDesignState accepts, and not for eDesignsChanged,
// which is settled before. That is why the loading states list only their failure below.
std::optional<EEbyState> nextOnDesignPage(EEbyState state, EEbyInput input, const SEbyFacts& facts) noexcept {
  using S = EEbyState;
  using I = EEbyInput;
  // The module's changes leave these pages where they are.
  const bool passing = input == I::eHoopChanged || input == I::eRecalculationEnded;
  switch (state) {
    case S::eNewDesignSelect:
      if (input == I::eDesignChosen) return S::eNewDesign;
      if (input == I::eSelectDesignByNumber) return S::eNewDesignFindByNumber;
      if (input == I::eDeleteDesign) return S::eCreateDesignDeleteDesign;
      if (input == I::eEscape || input == I::eEditDesign) return byDesigns(facts);
      break;
    case S::eNewDesignFindByNumber:
      if (input == I::eDesignChosen) return S::eNewDesign;
      if (input == I::eEscape) return S::eNewDesignSelect;
      if (input == I::eSelectDesignByNumber) return state;
      break;
    case S::eAddDesign:
      // Success has no line here, as it arrives as eDesignsChanged. Apart from the module's
      // changes, everything else is refused while the design loads, Escape included.
      if (input == I::eDesignNotLoaded) return S::eSelect;
      break;
    case S::eNewDesign:
      if (input == I::eDesignNotLoaded) return S::eNewDesignSelect;
      break;
    case S::eSaveDesign:
      // The first eSaveDesign, given in editDesign, opens the page; the second, given on it,
      // begins the writing.
      if (input == I::eSaveDesign) return S::eSaving;
      if (input == I::eEscape || input == I::eEditDesign) return byDesigns(facts);
      break;
    case S::eSaving:
      if (input == I::eSaved) return byDesigns(facts);
      // Goes back to the page and not to editing, so the save can be tried again with another
      // folder.
      if (input == I::eSaveFailed) return S::eSaveDesign;
      break;
    case S::eDeleteDesign:
      // The page stays so that several designs can be deleted one after another.
      if (input == I::eDesignChosen) return state;
      if (input == I::eEscape || input == I::eEditDesign) return S::eSelect;
      break;
    case S::eCreateDesignDeleteDesign:
      if (input == I::eDesignChosen) return state;
      if (input == I::eEscape || input == I::eEditDesign) return byDesigns(facts);
      break;
    case S::eChange:
      // Waits in eApply only if the facts already show a recalculation when OK arrives; settings
      // that need none lead straight back.
      if (input == I::eOK) return facts.recalculating ? S::eApply : byDesigns(facts);
      if (input == I::eEscape) return byDesigns(facts);
      break;
    case S::eApply:
      // If another recalculation is already running when one ends, the control goes on waiting.
      // This test has to come before the general passing below, which would keep eApply for good.
      if (input == I::eRecalculationEnded) return facts.recalculating ? state : byDesigns(facts);
      break;
    case S::eChangeThreadBrand:
      if (input == I::eOK || input == I::eEscape) return byDesigns(facts);
      break;
    default: break;
  }
  // Comes after the switch so that a state with its own answer to these inputs, as eApply has, is
  // asked first.
  if (passing) return state;
  return std::nullopt;
}

}  // namespace

// eLayerFinished and eStitchStopped are not included, so after a stop the machine may run again
// only once checkedStart has led to eReadyToStart.
bool allowsRunning(EEbyState state) noexcept { return state == EEbyState::eReadyToStart || state == EEbyState::eRunning; }

}  // namespace UICEby
