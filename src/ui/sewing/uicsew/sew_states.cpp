/*
 * Computes the sewing screen's next state from the current state, the event and a few facts,
 * without keeping or changing anything itself. `nextState` picks the mode, whose function asks the
 * rules of the state first and those of the enclosing group after. Returning the current state
 * means the event is accepted in place, whereas an empty result means it is not taken at that
 * level and the level above may try it. The switch between single and combination mode is the
 * outermost level, so it comes last.
 */
#include "ui/sewing/uicsew/sew_states.h"

#include "ui/sewing/uicsew/uicsew_events.h"

namespace UICSew {

namespace {

using S = ESewState;
using TNext = std::optional<ESewState>;

// Choosing a place to store (saveSingle, saveCombi): the place, its name
// and its writer act in place, and so does a failed store, which leaves the
// place to be chosen again; Escape goes back to the mode's first state.
TNext nextInSaving(ESewState state, oxf::OMEventId event, ESewState back) noexcept {
  switch (event) {
    case evUICSewSelectCatalogEntryId:
    case evUICSewSaveId:
    case evUICSewUniqueEntryNameId:
    case evUICSewSaveCombinationId:
    // An error keeps the state here, whereas in `eSavePattern` it ends the saving.
    case evUICSewErrorId: return state;
    case evUICSewEscapeId: return back;
    default: return std::nullopt;
  }
}

// Choosing what to delete (deleteSingle, deleteCombi): the same without
// storing.
TNext nextInDeleting(ESewState state, oxf::OMEventId event, ESewState back) noexcept {
  // There is no case for an error: it gives an empty result, and the state machine does not take
  // it while deleting.
  if (event == evUICSewSelectCatalogEntryId) return state;
  if (event == evUICSewEscapeId) return back;
  return std::nullopt;
}

TNext nextInSingleMode(ESewState state, oxf::OMEventId event) noexcept {
  switch (state) {
    case S::eSelectPattern:
      switch (event) {
        // Touching, loading and the history's and personal program's
        // requests act in place.
        case evUICSewSelectCatalogEntryId:
        case evUICSewLoadCombinationId:
        case evUICSewAddPatternToHistoryId:
        case evUICSewRemovePatternFromPersonalProgramId: return state;
        case evUICSewSelectFamilyEntryId: return S::eSelectFamilyPattern;
        case evUICSewAddPatternToPersonalProgramId: return S::eSavePattern;
        case evUICSewBeginSaveId: return S::eSaveSingle;
        case evUICSewBeginDeleteId: return S::eDeleteSingle;
        default: return std::nullopt;
      }
    case S::eSelectFamilyPattern:
      // Success and failure both lead back to the pattern selection. Escape is not taken in this
      // state.
      if (event == evUICSewLoadCombinationId || event == evUICSewErrorId) return S::eSelectPattern;
      return std::nullopt;
    case S::eSaveSingle: return nextInSaving(state, event, S::eSelectPattern);
    case S::eSavePattern:
      if (event == evUICSewUniqueEntryNameId) return state;
      // Unlike `eSaveSingle`, this state ends by itself: once the pattern is stored or has failed,
      // the selection returns. Only the event for the name is handled in place.
      if (event == evUICSewSaveCombinationId || event == evUICSewErrorId) return S::eSelectPattern;
      return std::nullopt;
    case S::eDeleteSingle: return nextInDeleting(state, event, S::eSelectPattern);
    default:
      return std::nullopt;
  }
}

// loadNewCombination, around loadSave and deleteCombination.
TNext nextInLoadNewCombination(ESewState state, oxf::OMEventId event) noexcept {
  switch (event) {
    case evUICSewSelectCatalogEntryId:
    case evUICSewLoadCombinationId:
    case evUICSewAddPatternToPersonalProgramId:
    case evUICSewUniqueEntryNameId:
    // Returns the inner state that was passed in, so a name event in `eDeleteCombination` stays
    // there and does not fall back to `eLoadSave`.
    case evUICSewSaveCombinationId: return state;
    case evUICSewModeOverwriteCombinationId: return S::eOverwriteCombination;
    // Leads to `eEmptyCombination`, not to `eDeleteCombination`; the latter is entered from
    // `eLoadSave` by the event that removes a pattern from the personal program.
    case evUICSewModeDeleteCombinationId: return S::eEmptyCombination;
    default: return std::nullopt;
  }
}

// The stored combinations' screen: its states, then the screen itself.
TNext nextInManagement(ESewState state, oxf::OMEventId event) noexcept {
  // Stays empty unless the inner state takes the event; the `break` paths below depend on that to
  // reach the rules of the whole screen.
  TNext next;
  switch (state) {
    case S::eLoadSave:
      next = event == evUICSewRemovePatternFromPersonalProgramId ? TNext(S::eDeleteCombination)
                                                                 : nextInLoadNewCombination(state, event);
      break;
    case S::eDeleteCombination:
      if (event == evUICSewSelectCatalogEntryId) return state;
      next = event == evUICSewModeLoadNewCombinationId ? TNext(S::eLoadSave) : nextInLoadNewCombination(state, event);
      break;
    case S::eOverwriteCombination:
      switch (event) {
        case evUICSewSelectCatalogEntryId:
        case evUICSewAddPatternToPersonalProgramId:
        case evUICSewUniqueEntryNameId:
        case evUICSewSaveCombinationId: return state;
        case evUICSewModeLoadNewCombinationId: return S::eLoadSave;
        case evUICSewModeDeleteCombinationId: return S::eEmptyCombination;
        default: break;
      }
      break;
    case S::eEmptyCombination:
      switch (event) {
        case evUICSewSelectCatalogEntryId: return state;
        case evUICSewModeLoadNewCombinationId: return S::eLoadSave;
        case evUICSewModeOverwriteCombinationId: return S::eOverwriteCombination;
        default: break;
      }
      break;
    default:
      return std::nullopt;
  }
  // Tests whether a state is held, not which one, so the numeric value of the enumerator plays no
  // part.
  if (next) return next;
  // Reached from all four states of the screen, for example from `eOverwriteCombination` on
  // Escape, since none of them handles these two events itself.
  if (event == evUICSewEscapeId || event == evUICSewErrorId) return S::eSelectOrRemovePattern;
  return std::nullopt;
}

TNext nextInCombiMode(ESewState state, oxf::OMEventId event, const SSewFacts& facts) noexcept {
  // Has to come first: the switch below has no cases for the management states and would answer
  // them with an empty result.
  if (isManagementState(state)) return nextInManagement(state, event);
  switch (state) {
    case S::eSelectOrRemovePattern:
      switch (event) {
        case evUICSewSelectCatalogEntryId:
        case evUICSewRemoveAllPatternsId: return state;
        // A change of the combination, done or refused, waits for the
        // snapshot.
        case evUICSewLoadCombinationId:
        // In single mode the load event is handled in place; here it must pass through the waiting
        // state. Removing all patterns, in the case above, does not wait.
        case evUICSewRemovePatternId: return S::eWaitCombinationChanged;
        case evUICSewInsertFamilyEntryId: return S::eInsertFamilyPattern;
        case evUICSewSelectFamilyEntryId: return S::eCombiSelectFamilyPattern;
        case evUICSewSelectUtilityEntryId: return S::eSelectUtilityPattern;
        case evUICSewBeginSaveId: return S::eSaveCombi;
        case evUICSewBeginDeleteId: return S::eDeleteCombi;
        case evUICSewModeLoadNewCombinationId: return S::eLoadSave;
        case evUICSewModeOverwriteCombinationId: return S::eOverwriteCombination;
        case evUICSewModeDeleteCombinationId: return S::eEmptyCombination;
        default: return std::nullopt;
      }
    case S::eWaitCombinationChanged:
      if (event == evUICSewCombinationChangedId) return S::eSelectOrRemovePattern;
      // A timeout counts only while the facts report one pending; any other timeout gives an empty
      // result and the waiting goes on.
      if (event == oxf::OMTimeoutEventId && facts.pendingTimeout) return S::eSelectOrRemovePattern;
      return std::nullopt;
    case S::eSelectUtilityPattern:
    case S::eInsertFamilyPattern:
    case S::eCombiSelectFamilyPattern:
      // A full round is `eSelectOrRemovePattern`, `eCombiSelectFamilyPattern` on the family event,
      // `eWaitCombinationChanged` on the load, and back once the change is reported. An error
      // skips the waiting.
      if (event == evUICSewLoadCombinationId) return S::eWaitCombinationChanged;
      if (event == evUICSewErrorId) return S::eSelectOrRemovePattern;
      return std::nullopt;
    case S::eSaveCombi: return nextInSaving(state, event, S::eSelectOrRemovePattern);
    case S::eDeleteCombi: return nextInDeleting(state, event, S::eSelectOrRemovePattern);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<ESewState> nextState(ESewState state, oxf::OMEventId event, const SSewFacts& facts) noexcept {
  if (isCombiState(state)) {
    const TNext next = nextInCombiMode(state, event, facts);
    if (next) return next;
    // Tried only after the mode's own rules, so the switch works from every combination state: in
    // `eSaveCombi` the saving rules leave the event alone and the result is `eSelectPattern`. The
    // explicit `TNext` is needed because a bare state and `std::nullopt` have no common type.
    return event == evUICSewSingleModeId ? TNext(S::eSelectPattern) : std::nullopt;
  }
  if (isSingleState(state)) {
    const TNext next = nextInSingleMode(state, event);
    if (next) return next;
    return event == evUICSewCombiModeId ? TNext(S::eSelectOrRemovePattern) : std::nullopt;
  }
  // A state belonging to neither mode takes no event at all.
  return std::nullopt;
}

}  // namespace UICSew
