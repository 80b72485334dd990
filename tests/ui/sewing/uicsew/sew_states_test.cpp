// The pattern control's state table: each transition of the sewing screen
// from its state by its event to the next state, the events a state leaves
// to the modes around it, and those no state takes.
#include "ui/sewing/uicsew/sew_states.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>

#include "ui/sewing/uicsew/uicsew_events.h"

namespace sew_states_test {
namespace {

using UICSew::ESewState;
using UICSew::nextState;
using UICSew::SSewFacts;
using S = ESewState;

constexpr oxf::OMEventId kTimeout = oxf::OMTimeoutEventId;
// A time-out moves the waiting state on only with this fact. Rows that leave the facts out use the
// defaults, which stand for a time-out that is no longer awaited.
constexpr SSewFacts kPending{.pendingTimeout = true};

struct SRow {
  ESewState from;
  oxf::OMEventId event;
  // An empty value means that the table doesn't take the event. That differs from a row whose
  // target equals its start, where the event is taken and the state stays.
  std::optional<ESewState> to;
  // Comes last and has a default, so that most rows can be written with three values and only the
  // time-out rows need a fourth.
  SSewFacts facts = {};
};

void expectRows(const SRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const SRow& row = rows[i];
    // All rows are checked by the same few lines, so a failure would not tell which one it was.
    // The trace adds the row's index, state and event to the message.
    SCOPED_TRACE(testing::Message() << "row " << i << ": state " << static_cast<int>(row.from) << ", event "
                                    << row.event);
    const std::optional<ESewState> next = nextState(row.from, row.event, row.facts);
    // This has to stop the function on a mismatch, because the comparison below reads the value of
    // next. It also skips the remaining rows of this call, though a test that calls in a loop goes
    // on with its next call.
    ASSERT_EQ(next.has_value(), row.to.has_value());
    if (row.to) {
      // Compared as integers so that a failure prints the state numbers.
      EXPECT_EQ(static_cast<int>(*next), static_cast<int>(*row.to));
    }
  }
}

template <std::size_t N>
void expectRows(const SRow (&rows)[N]) {
  // The size is deduced from the array, which also works for a braced list written in the call, as
  // the loops below do. The call with two arguments goes to the plain function and not back to
  // this template.
  expectRows(rows, N);
}

TEST(SewStates, TheSingleModesTransitionsLeadToTheirStates) {
  // The selection state is where the single mode rests, and the other four states lead back to it.
  // A family entry takes two steps: its event moves to the family state, and then the load or an
  // error returns. Errors differ by state: adding under a new name ends with one, while storing at
  // a chosen place stays open until escape.
  const SRow rows[] = {
      // A touched entry loads, or its family member is read first.
      {S::eSelectPattern, UICSew::evUICSewSelectCatalogEntryId, S::eSelectPattern},
      {S::eSelectPattern, UICSew::evUICSewSelectFamilyEntryId, S::eSelectFamilyPattern},
      {S::eSelectPattern, UICSew::evUICSewLoadCombinationId, S::eSelectPattern},
      {S::eSelectPattern, UICSew::evUICSewAddPatternToHistoryId, S::eSelectPattern},
      {S::eSelectPattern, UICSew::evUICSewAddPatternToPersonalProgramId, S::eSavePattern},
      {S::eSelectPattern, UICSew::evUICSewRemovePatternFromPersonalProgramId, S::eSelectPattern},
      {S::eSelectPattern, UICSew::evUICSewBeginSaveId, S::eSaveSingle},
      {S::eSelectPattern, UICSew::evUICSewBeginDeleteId, S::eDeleteSingle},
      {S::eSelectFamilyPattern, UICSew::evUICSewLoadCombinationId, S::eSelectPattern},
      {S::eSelectFamilyPattern, UICSew::evUICSewErrorId, S::eSelectPattern},
      // Storing at a chosen place: the place, its name, its writer; a
      // failure leaves the choice open.
      {S::eSaveSingle, UICSew::evUICSewSelectCatalogEntryId, S::eSaveSingle},
      {S::eSaveSingle, UICSew::evUICSewSaveId, S::eSaveSingle},
      {S::eSaveSingle, UICSew::evUICSewUniqueEntryNameId, S::eSaveSingle},
      {S::eSaveSingle, UICSew::evUICSewSaveCombinationId, S::eSaveSingle},
      {S::eSaveSingle, UICSew::evUICSewErrorId, S::eSaveSingle},
      {S::eSaveSingle, UICSew::evUICSewEscapeId, S::eSelectPattern},
      // Adding under a new name ends with the writer or a failure.
      {S::eSavePattern, UICSew::evUICSewUniqueEntryNameId, S::eSavePattern},
      {S::eSavePattern, UICSew::evUICSewSaveCombinationId, S::eSelectPattern},
      {S::eSavePattern, UICSew::evUICSewErrorId, S::eSelectPattern},
      {S::eDeleteSingle, UICSew::evUICSewSelectCatalogEntryId, S::eDeleteSingle},
      {S::eDeleteSingle, UICSew::evUICSewEscapeId, S::eSelectPattern},
  };
  expectRows(rows);
}

TEST(SewStates, TheCombinationModesTransitionsLeadToTheirStates) {
  // A changed combination is not ready at once, so a load or the removal of one pattern leads to
  // the waiting state first. A utility entry, for example, goes from selection to reading, with
  // the load to waiting, and with the changed event back to selection. Removing all patterns is
  // the exception and stays in selection. An error while reading skips the wait, as nothing was
  // changed.
  const SRow rows[] = {
      {S::eSelectOrRemovePattern, UICSew::evUICSewSelectCatalogEntryId, S::eSelectOrRemovePattern},
      {S::eSelectOrRemovePattern, UICSew::evUICSewLoadCombinationId, S::eWaitCombinationChanged},
      {S::eSelectOrRemovePattern, UICSew::evUICSewInsertFamilyEntryId, S::eInsertFamilyPattern},
      {S::eSelectOrRemovePattern, UICSew::evUICSewSelectFamilyEntryId, S::eCombiSelectFamilyPattern},
      {S::eSelectOrRemovePattern, UICSew::evUICSewSelectUtilityEntryId, S::eSelectUtilityPattern},
      {S::eSelectOrRemovePattern, UICSew::evUICSewRemovePatternId, S::eWaitCombinationChanged},
      {S::eSelectOrRemovePattern, UICSew::evUICSewRemoveAllPatternsId, S::eSelectOrRemovePattern},
      {S::eSelectOrRemovePattern, UICSew::evUICSewBeginSaveId, S::eSaveCombi},
      {S::eSelectOrRemovePattern, UICSew::evUICSewBeginDeleteId, S::eDeleteCombi},
      {S::eSelectOrRemovePattern, UICSew::evUICSewModeLoadNewCombinationId, S::eLoadSave},
      {S::eSelectOrRemovePattern, UICSew::evUICSewModeOverwriteCombinationId, S::eOverwriteCombination},
      {S::eSelectOrRemovePattern, UICSew::evUICSewModeDeleteCombinationId, S::eEmptyCombination},
      // The wait ends with the snapshot or with its own time-out.
      {S::eWaitCombinationChanged, UICSew::evUICSewCombinationChangedId, S::eSelectOrRemovePattern},
      {S::eWaitCombinationChanged, kTimeout, S::eSelectOrRemovePattern, kPending},
      // The reading states: the pattern read changes the combination.
      {S::eSelectUtilityPattern, UICSew::evUICSewLoadCombinationId, S::eWaitCombinationChanged},
      {S::eSelectUtilityPattern, UICSew::evUICSewErrorId, S::eSelectOrRemovePattern},
      {S::eInsertFamilyPattern, UICSew::evUICSewLoadCombinationId, S::eWaitCombinationChanged},
      {S::eInsertFamilyPattern, UICSew::evUICSewErrorId, S::eSelectOrRemovePattern},
      {S::eCombiSelectFamilyPattern, UICSew::evUICSewLoadCombinationId, S::eWaitCombinationChanged},
      {S::eCombiSelectFamilyPattern, UICSew::evUICSewErrorId, S::eSelectOrRemovePattern},
      {S::eSaveCombi, UICSew::evUICSewSelectCatalogEntryId, S::eSaveCombi},
      {S::eSaveCombi, UICSew::evUICSewSaveId, S::eSaveCombi},
      {S::eSaveCombi, UICSew::evUICSewUniqueEntryNameId, S::eSaveCombi},
      {S::eSaveCombi, UICSew::evUICSewSaveCombinationId, S::eSaveCombi},
      {S::eSaveCombi, UICSew::evUICSewErrorId, S::eSaveCombi},
      {S::eSaveCombi, UICSew::evUICSewEscapeId, S::eSelectOrRemovePattern},
      {S::eDeleteCombi, UICSew::evUICSewSelectCatalogEntryId, S::eDeleteCombi},
      {S::eDeleteCombi, UICSew::evUICSewEscapeId, S::eSelectOrRemovePattern},
  };
  expectRows(rows);
}

TEST(SewStates, TheStoredCombinationsScreenMovesBetweenItsModes) {
  // The four states of this screen can switch among themselves without passing through selection.
  // No row here leaves the screen: a load keeps the state, and the way out by escape or error has
  // a test of its own. Deleting differs from overwriting and emptying in that it also takes the
  // load event, because it lies within loading.
  const SRow rows[] = {
      // Loading: a touched one is read, the reader loads it and ends the
      // screen; storing under a new name stays.
      {S::eLoadSave, UICSew::evUICSewSelectCatalogEntryId, S::eLoadSave},
      {S::eLoadSave, UICSew::evUICSewLoadCombinationId, S::eLoadSave},
      {S::eLoadSave, UICSew::evUICSewAddPatternToPersonalProgramId, S::eLoadSave},
      {S::eLoadSave, UICSew::evUICSewUniqueEntryNameId, S::eLoadSave},
      {S::eLoadSave, UICSew::evUICSewSaveCombinationId, S::eLoadSave},
      {S::eLoadSave, UICSew::evUICSewRemovePatternFromPersonalProgramId, S::eDeleteCombination},
      {S::eLoadSave, UICSew::evUICSewModeOverwriteCombinationId, S::eOverwriteCombination},
      {S::eLoadSave, UICSew::evUICSewModeDeleteCombinationId, S::eEmptyCombination},
      // Deleting is inside loading: loading's own events still act there.
      {S::eDeleteCombination, UICSew::evUICSewSelectCatalogEntryId, S::eDeleteCombination},
      {S::eDeleteCombination, UICSew::evUICSewModeLoadNewCombinationId, S::eLoadSave},
      {S::eDeleteCombination, UICSew::evUICSewLoadCombinationId, S::eDeleteCombination},
      {S::eDeleteCombination, UICSew::evUICSewAddPatternToPersonalProgramId, S::eDeleteCombination},
      {S::eDeleteCombination, UICSew::evUICSewModeOverwriteCombinationId, S::eOverwriteCombination},
      {S::eDeleteCombination, UICSew::evUICSewModeDeleteCombinationId, S::eEmptyCombination},
      {S::eOverwriteCombination, UICSew::evUICSewSelectCatalogEntryId, S::eOverwriteCombination},
      {S::eOverwriteCombination, UICSew::evUICSewAddPatternToPersonalProgramId, S::eOverwriteCombination},
      {S::eOverwriteCombination, UICSew::evUICSewUniqueEntryNameId, S::eOverwriteCombination},
      {S::eOverwriteCombination, UICSew::evUICSewSaveCombinationId, S::eOverwriteCombination},
      {S::eOverwriteCombination, UICSew::evUICSewModeLoadNewCombinationId, S::eLoadSave},
      {S::eOverwriteCombination, UICSew::evUICSewModeDeleteCombinationId, S::eEmptyCombination},
      {S::eEmptyCombination, UICSew::evUICSewSelectCatalogEntryId, S::eEmptyCombination},
      {S::eEmptyCombination, UICSew::evUICSewModeLoadNewCombinationId, S::eLoadSave},
      {S::eEmptyCombination, UICSew::evUICSewModeOverwriteCombinationId, S::eOverwriteCombination},
  };
  expectRows(rows);
}

// The states below the single mode. The loops only check what is listed, so a new state has to be
// added here or in the list of the other mode to be covered; the array's size follows by itself.
constexpr std::array kSingleStates = {S::eSelectPattern, S::eSelectFamilyPattern, S::eSaveSingle, S::eSavePattern,
                                      S::eDeleteSingle};
// The states below the combination mode, with the four of the stored combinations screen among
// them. They are therefore checked for the mode switch as well.
constexpr std::array kCombiStates = {S::eSelectOrRemovePattern, S::eWaitCombinationChanged,
                                     S::eSelectUtilityPattern,   S::eCombiSelectFamilyPattern,
                                     S::eInsertFamilyPattern,    S::eSaveCombi,
                                     S::eDeleteCombi,            S::eLoadSave,
                                     S::eDeleteCombination,      S::eOverwriteCombination,
                                     S::eEmptyCombination};
// A subset of the list above: these four share their way out, while the other combination states
// treat escape and errors each in their own way.
constexpr std::array kScreenStates = {S::eLoadSave, S::eDeleteCombination, S::eOverwriteCombination,
                                      S::eEmptyCombination};

TEST(SewStates, TheModesSwitchFromEveryStateBelowThem) {
  for (const ESewState state : kSingleStates) {
    // The switch works from states that read or store too, not just from the resting one. The
    // event for the mode that is already active isn't taken, so it doesn't throw the screen back
    // to its selection state.
    expectRows({{state, UICSew::evUICSewCombiModeId, S::eSelectOrRemovePattern},
                {state, UICSew::evUICSewSingleModeId, std::nullopt}});
  }
  for (const ESewState state : kCombiStates) {
    // The mirror of the loop above. Leaving the combination mode always leads to the single mode's
    // selection, whatever the combination mode was doing, even while it waits for a change.
    expectRows({{state, UICSew::evUICSewSingleModeId, S::eSelectPattern},
                {state, UICSew::evUICSewCombiModeId, std::nullopt}});
  }
}

TEST(SewStates, TheStoredCombinationsScreenEndsWithEscapeOrAnErrorFromEachOfItsStates) {
  for (const ESewState state : kScreenStates) {
    // An error closes this screen, unlike in the combination mode's saving state, where it leaves
    // the choice open. Both events end in selection directly, without the wait for a changed
    // combination.
    expectRows({{state, UICSew::evUICSewEscapeId, S::eSelectOrRemovePattern},
                {state, UICSew::evUICSewErrorId, S::eSelectOrRemovePattern}});
  }
}

TEST(SewStates, AnEventNoStateTakesIsDropped) {
  // Every row expects an empty result. The two conditions of a time-out are tested one at a time:
  // the waiting state without the pending fact, and the pending fact in states that don't wait.
  const SRow rows[] = {
      // A reader that came as an error while selection was disabled.
      {S::eSelectPattern, UICSew::evUICSewErrorId, std::nullopt},
      {S::eSelectOrRemovePattern, UICSew::evUICSewErrorId, std::nullopt},
      {S::eDeleteSingle, UICSew::evUICSewErrorId, std::nullopt},
      {S::eDeleteCombi, UICSew::evUICSewErrorId, std::nullopt},
      // A stale time-out, and one where nothing waits.
      {S::eWaitCombinationChanged, kTimeout, std::nullopt},
      {S::eSelectOrRemovePattern, kTimeout, std::nullopt, kPending},
      {S::eSelectPattern, kTimeout, std::nullopt, kPending},
      // Escape where nothing is chosen; the modes' keys of the other mode.
      {S::eSelectPattern, UICSew::evUICSewEscapeId, std::nullopt},
      {S::eSelectOrRemovePattern, UICSew::evUICSewEscapeId, std::nullopt},
      {S::eSelectPattern, UICSew::evUICSewRemovePatternId, std::nullopt},
      {S::eSelectPattern, UICSew::evUICSewModeLoadNewCombinationId, std::nullopt},
      {S::eSelectOrRemovePattern, UICSew::evUICSewAddPatternToHistoryId, std::nullopt},
      // Loading again while loading; storing while emptying.
      {S::eLoadSave, UICSew::evUICSewModeLoadNewCombinationId, std::nullopt},
      {S::eEmptyCombination, UICSew::evUICSewAddPatternToPersonalProgramId, std::nullopt},
      {S::eOverwriteCombination, UICSew::evUICSewLoadCombinationId, std::nullopt},
      // The reading states wait for their reader only.
      {S::eSelectFamilyPattern, UICSew::evUICSewSelectCatalogEntryId, std::nullopt},
      {S::eSelectUtilityPattern, UICSew::evUICSewSelectCatalogEntryId, std::nullopt},
      {S::eWaitCombinationChanged, UICSew::evUICSewSelectCatalogEntryId, std::nullopt},
  };
  expectRows(rows);
  // Before the modes start nothing is taken, and no state takes a success.
  for (oxf::OMEventId event = UICSew::evUICSewSelectCatalogEntryId; event <= UICSew::evUICSewBeginDeleteId; ++event) {
    // The state before the start belongs to neither list, so it is checked here. The loop steps
    // through the event numbers and includes both ends, so it covers an event only if its id lies
    // between the two named ones.
    expectRows({{S::eNotStarted, event, std::nullopt}});
  }
  // Each call passes a list of one row. A success is left untaken in all sixteen states of the two
  // modes, so it can't move the screen by accident.
  for (const ESewState state : kSingleStates) expectRows({{state, UICSew::evUICSewSuccessId, std::nullopt}});
  for (const ESewState state : kCombiStates) expectRows({{state, UICSew::evUICSewSuccessId, std::nullopt}});
}

}  // namespace
}  // namespace sew_states_test
