// The states of the sewing pattern control and where each of its events
// leads: a pure table of (state, event, facts) -> next state. The control
// (sew_control.h) runs each transition's action and the exit and entry
// actions of the states it leaves and enters.
//
// Below the framework's life cycle the started state holds the two modes:
//
//   started
//     singleMode
//       selectPattern (default)   a touched entry loads as the single pattern
//       selectFamilyPattern       a member of the pattern's family is read
//       saveSingle                a place in the personal program is chosen
//       savePattern               the pattern is added under a new name
//       deleteSingle              a personal pattern to delete is chosen
//     combiMode
//       selectOrRemovePattern (default)  a touched entry is inserted
//       waitCombinationChanged    the sewing controller's new snapshot is
//                                 awaited (at most 800 ms)
//       selectUtilityPattern      a utility pattern is read for insertion
//       combiMode_selectFamilyPattern  a family member replaces the selected
//       insertFamilyPattern       a family member is read for insertion
//       saveCombi                 a place for the combination is chosen
//       deleteCombi               a stored combination to delete is chosen
//       loadOrOverwriteDelete     the stored combinations' screen:
//         loadNewCombination
//           loadSave (default)    a touched one is loaded
//           deleteCombination     a touched one is deleted
//         overwriteCombination    a touched one is overwritten
//         emptyCombination        a touched one is emptied
//
// The road. In selectPattern a touched entry loads (or, through its family,
// is read in selectFamilyPattern, which returns once the reader came or
// failed); the memory keys lead to saveSingle and deleteSingle, left by
// Escape, and adding a pattern to the personal program to savePattern, left
// once the pattern was written or could not be. The combination mode's
// switch leads from every single-mode state to selectOrRemovePattern, its
// end from every combination state to selectPattern. In
// selectOrRemovePattern every change of the combination (an insertion, a
// removal) waits in waitCombinationChanged for the new snapshot or the
// pending time-out; a family member or a utility pattern is first read in
// its reading state, which an error returns. saveCombi and deleteCombi are
// left by Escape, the stored combinations' screen by Escape or an error;
// inside the screen its mode keys move between loading, deleting,
// overwriting and emptying.
//
// An event is taken by the innermost state that names it, else by the
// states around it; one no state takes is dropped. Before the modes start
// (and after they end) no event is taken.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/oxf/om_event.h"

namespace UICSew {

// The states below started (the single mode's, then the combination mode's
// with the stored combinations' screen last), and the one outside them.
enum class ESewState : std::int32_t {
  eNotStarted,
  eSelectPattern,
  eSelectFamilyPattern,
  eSaveSingle,
  eSavePattern,
  eDeleteSingle,
  // combiMode and below
  eSelectOrRemovePattern,
  eWaitCombinationChanged,
  eSelectUtilityPattern,
  eCombiSelectFamilyPattern,
  eInsertFamilyPattern,
  eSaveCombi,
  eDeleteCombi,
  // loadOrOverwriteDelete and below
  eLoadSave,
  eDeleteCombination,
  eOverwriteCombination,
  eEmptyCombination,
};

constexpr bool isCombiState(ESewState state) noexcept { return state >= ESewState::eSelectOrRemovePattern; }
constexpr bool isSingleState(ESewState state) noexcept {
  return state != ESewState::eNotStarted && !isCombiState(state);
}
// The stored combinations' screen (loadOrOverwriteDelete).
constexpr bool isManagementState(ESewState state) noexcept { return state >= ESewState::eLoadSave; }

// Where the control stands when an event comes, as far as a target depends
// on it.
struct SSewFacts {
  // The time-out is the one waitCombinationChanged is waiting for (an
  // earlier wait's is stale).
  bool pendingTimeout = false;
};

// The state the event (an evUICSew id or oxf::OMTimeoutEventId) leads to
// from `state`; none when no state takes it. `state` itself when it is
// taken and the state stays (nothing is left or entered).
std::optional<ESewState> nextState(ESewState state, oxf::OMEventId event, const SSewFacts& facts) noexcept;

}  // namespace UICSew
