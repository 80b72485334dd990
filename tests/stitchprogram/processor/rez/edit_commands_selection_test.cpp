// The selection and identity commands: "select element" in its three modes,
// "select indexed element" by address, "set element id" keeping the low 16
// bits and "set element title"; each with its refusals (one report at most,
// nothing changed), and the editor taking a new selection.
#include "stitchprogram/processor/rez/edit_commands_selection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "edit_command_test_support.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"

namespace edit_commands_selection_test {
namespace {

using REZ::CElementVector;
using REZ::TArgumentPtr;
using REZ::TEditCommandPtr;
using REZ::TElementPtr;
using reztest::argument;
using reztest::elementAt;
using Strings = std::vector<std::string>;

// An element by its address: "", "p", "p s" or "p s a".
struct SAddress {
  // An index of -1 stands for a level that is not given, so the default address {} means the
  // combination itself, {1} the second pattern, {0, 1} the second segment of the first pattern and
  // {0, 0, 2} that pattern's third action in its first segment.
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
};

// GoogleTest builds a new fixture for each test, so a test may edit the tree without putting it
// back. Loops within one test share the tree, though, and have to undo or leave alone what their
// next case relies on.
class SelectionCommands : public ::testing::Test {
 protected:
  TElementPtr at(const SAddress& address) const {
    return elementAt(tree, address.pattern, address.segment, address.action);
  }
  // The elements are added in the order of the addresses. The fill cases depend on this, because
  // the expected result changes with the element that comes first in the current selection.
  CElementVector selectionAt(const std::vector<SAddress>& addresses) const {
    CElementVector selection;
    for (const SAddress& address : addresses) selection.add(at(address));
    return selection;
  }
  // The addresses of the selection's elements, as "p s a".
  static Strings addressesOf(const CElementVector& selection) {
    Strings addresses;
    for (const REZ::AElement* element : selection) {
      std::int32_t p = -1;
      std::int32_t s = -1;
      std::int32_t a = -1;
      // An element above the action level leaves the deeper indexes at -1, so a segment reads "0 1
      // -1" and a pattern "1 -1 -1". The expected strings in the tables are written in that form.
      element->getElementIndexes(p, s, a);
      addresses.push_back(std::to_string(p) + " " + std::to_string(s) + " " + std::to_string(a));
    }
    return addresses;
  }
  // Reads the argument that a successful apply() writes. Call it after apply() has answered true,
  // since a refused command has no "NewSelection".
  static Strings newSelectionOf(const TEditCommandPtr& command) {
    return addressesOf(command->getArgument("NewSelection")->getElementVector());
  }
  TEditCommandPtr make(const char* name, const CElementVector& selection,
                       std::initializer_list<TArgumentPtr> arguments = {}) {
    return harness.make(name, tree, selection, arguments);
  }

  reztest::CEditCommandHarness harness;
  // Two patterns: the first of two segments, the second of one.
  TElementPtr tree = reztest::buildTree({{{{1, 1}, {3, 3}, {4, 2}, {5, 5}}, {{2, 5}, {1, 3}}},
                                         {{{6, 6}, {7, 7}}}});
};

// ---- select element ----

struct SSelectCase {
  const char* what;
  const char* mode;
  // The selection the command starts from; vector and element below are what its two arguments
  // bring in.
  std::vector<SAddress> current;
  std::vector<SAddress> vector;
  SAddress element;
  // Needed because an empty address already means the combination. With true, a null element
  // pointer is passed and the address is ignored.
  bool noElement;
  Strings selected;
};

TEST_F(SelectionCommands, SelectElementSetsTogglesAndFills) {
  // "set" drops the current selection, "toggle" starts from it, and "fill" takes the run of
  // siblings between the selected element and the given one. Filling from action 2 to action 0
  // gives 0, 1, 2 in tree order. With actions 1 and 0 selected and 3 given, the run starts at 1,
  // the first in the selection, and 0 drops out.
  const SSelectCase cases[] = {
      {"set, nothing given", "set", {{0, 0}}, {}, {}, true, {}},
      {"set, the vector and the element", "set", {}, {{0, 0}}, {1, 0}, false,
       {"0 0 -1", "1 0 -1"}},
      {"set, an element of another level is left out", "set", {}, {{0, 0}, {0, 1}}, {0}, false,
       {"0 0 -1", "0 1 -1"}},
      {"toggle, a selected element leaves", "toggle", {{0, 0}, {0, 1}}, {}, {0, 0}, false,
       {"0 1 -1"}},
      {"toggle, another element joins", "toggle", {{0, 0}}, {{0, 1}}, {}, true,
       {"0 0 -1", "0 1 -1"}},
      {"toggle, an element of another level is left out", "toggle", {{0, 0}}, {}, {0}, false,
       {"0 0 -1"}},
      {"fill, backwards", "fill", {{0, 0, 2}}, {}, {0, 0, 0}, false,
       {"0 0 0", "0 0 1", "0 0 2"}},
      {"fill, forwards", "fill", {{0, 0, 1}, {0, 0, 0}}, {}, {0, 0, 3}, false,
       {"0 0 1", "0 0 2", "0 0 3"}},
      {"fill, one element", "fill", {{1}}, {}, {1}, false, {"1 -1 -1"}},
  };
  // Each command gets its own current selection and changes no element, so the cases do not
  // influence one another.
  for (const SSelectCase& c : cases) {
    const TEditCommandPtr command =
        make("select element", selectionAt(c.current),
             {argument("Mode", c.mode), argument("SelectElementVector", selectionAt(c.vector)),
              argument("SelectElement", c.noElement ? TElementPtr() : at(c.element))});
    ASSERT_TRUE(command->apply()) << c.what;
    EXPECT_EQ(newSelectionOf(command), c.selected) << c.what;
    EXPECT_TRUE(command->undo()) << c.what << ": nothing to undo, but the context suits";
  }
  EXPECT_TRUE(harness.takeReports().empty());
}

struct SSelectRefusal {
  const char* what;
  // False passes a null combination while the mode and the element stay usable, so that the
  // missing tree is the one reason for the refusal.
  bool withCombination;
  const char* mode;
  std::vector<SAddress> current;
  SAddress element;
  const char* report;
};

TEST_F(SelectionCommands, SelectElementRefusesWithOneReport) {
  const SSelectRefusal refusals[] = {
      {"no combination", false, "set", {}, {0}, "error 4 CECselectElement::apply()"},
      {"fill from nothing", true, "fill", {}, {0}, "error 5 CECselectElement::apply()"},
      {"fill across owners", true, "fill", {{0, 0, 1}}, {0, 1, 0},
       "error 5 CECselectElement::apply()"},
      {"fill to the root", true, "fill", {{0}}, {}, "error 5 CECselectElement::apply()"},
      {"an unknown mode", true, "grow", {}, {0}, "error 5 CECselectElement::apply()"},
  };
  for (const SSelectRefusal& r : refusals) {
    const TEditCommandPtr command =
        harness.make("select element", r.withCombination ? tree : TElementPtr(),
                     selectionAt(r.current), {argument("Mode", r.mode)});
    // The element arrives in a second step, and the mode given to make() has to outlast it: the
    // expected refusals for "fill" and "grow" depend on the mode still being there.
    command->setArguments(reztest::argumentsOf({argument("SelectElement", at(r.element))}));
    EXPECT_FALSE(command->apply()) << r.what;
    EXPECT_FALSE(command->hasArgument("NewSelection")) << r.what;
    // Taking the reports also empties the list. Without that, the second case would find the first
    // one's report as well and the comparison with a single string would fail.
    EXPECT_EQ(harness.takeReports(), Strings{r.report}) << r.what;
  }
}

TEST_F(SelectionCommands, TheEditorTakesTheNewSelectionAndKeepsItWhenASelectIsRefused) {
  REZ::CElementTreeEditor editor;
  editor.setEditCommandFactory(REZ::CEditCommandFactory::instance());
  editor.setErrorManager(REZ::CErrorManager::getInstance());
  editor.setCombination(tree);
  ASSERT_TRUE(editor.applyCommand(
      "select indexed element",
      reztest::argumentsOf({argument("PatternIndex", 0), argument("SegmentIndex", 1)}), false));
  EXPECT_EQ(addressesOf(editor.getSelection()), Strings{"0 1 -1"});

  // The selection is segment "0 1" and the target is segment "1 0". They lie in different
  // patterns, so there is no common run of siblings to fill.
  EXPECT_FALSE(editor.applyCommand(
      "select element",
      reztest::argumentsOf({argument("Mode", "fill"), argument("SelectElement", at({1, 0}))}),
      false));
  EXPECT_EQ(addressesOf(editor.getSelection()), Strings{"0 1 -1"});
  // A segment index without a pattern index addresses nothing. The refusal is silent, which is why
  // the two refused commands together leave a single report below.
  EXPECT_FALSE(editor.applyCommand(
      "select indexed element", reztest::argumentsOf({argument("SegmentIndex", 1)}), false));
  EXPECT_EQ(addressesOf(editor.getSelection()), Strings{"0 1 -1"});
  EXPECT_EQ(harness.takeReports(), Strings{"error 5 CECselectElement::apply()"});

  // Without arguments the mode falls back to "set", and a set with neither vector nor element
  // succeeds with an empty selection. This replaces the editor's selection, unlike the refusals
  // before it.
  ASSERT_TRUE(editor.applyCommand("select element", {}, false));
  EXPECT_TRUE(editor.getSelection().isEmpty()) << "set with nothing given";
}

// ---- select indexed element ----

struct SIndexCase {
  SAddress address;
  // Null means that the address leads to no element and the command must answer false.
  const char* found;
};

TEST_F(SelectionCommands, SelectIndexedElementFindsTheAddressedElementOrAnswersFalseSilently) {
  // An address must be given from the top without a gap: {0, -1, 2} names an action but no segment
  // and is refused. An index past the last child, such as pattern 2 of two, is refused too. Other
  // negative values count as not given, so {1, 0, -5} ends at the segment.
  const SIndexCase cases[] = {
      {{-1, -1, -1}, "-1 -1 -1"}, {{1, -1, -1}, "1 -1 -1"}, {{0, 1, -1}, "0 1 -1"},
      {{0, 0, 3}, "0 0 3"},       {{0, -1, 2}, nullptr},    {{-1, 0, -1}, nullptr},
      {{2, -1, -1}, nullptr},     {{0, 0, 4}, nullptr},     {{1, 0, -5}, "1 0 -1"},
  };
  for (const SIndexCase& c : cases) {
    const std::string what = std::to_string(c.address.pattern) + " " +
                             std::to_string(c.address.segment) + " " +
                             std::to_string(c.address.action);
    const TEditCommandPtr command =
        make("select indexed element", CElementVector(),
             {argument("PatternIndex", c.address.pattern),
              argument("SegmentIndex", c.address.segment),
              argument("ActionIndex", c.address.action)});
    if (c.found == nullptr) {
      EXPECT_FALSE(command->apply()) << what;
      EXPECT_FALSE(command->hasArgument("NewSelection")) << what;
    } else {
      ASSERT_TRUE(command->apply()) << what;
      EXPECT_EQ(newSelectionOf(command), Strings{c.found}) << what;
    }
  }
  EXPECT_TRUE(harness.takeReports().empty());

  // A missing combination is reported, whereas an address that finds nothing is not.
  const TEditCommandPtr rootless =
      harness.make("select indexed element", TElementPtr(), CElementVector());
  EXPECT_FALSE(rootless->apply());
  EXPECT_EQ(harness.takeReports(), Strings{"error 4 CECselectIndexedElement::apply()"});
}

// ---- set element id and set element title ----

TEST_F(SelectionCommands, SetElementIdKeepsTheLow16BitsAndUndoRestoresTheOldId) {
  for (const SAddress& address : {SAddress{}, SAddress{1}}) {
    const TElementPtr element = at(address);
    // A known id other than the initial 0, so that the undo below proves it restores this
    // element's own value.
    element->setObjectId(7);
    // 0x7ABCD needs 19 bits. Keeping the low 16 drops the leading 7 and leaves 0xABCD.
    const TEditCommandPtr command =
        make("set element id", selectionAt({address}), {argument("NewId", 0x7ABCD)});
    ASSERT_TRUE(command->apply());
    EXPECT_EQ(element->getObjectId(), 0xABCD);
    EXPECT_EQ(command->getArgument("OldId")->getInteger(), 7);
    ASSERT_TRUE(command->undo());
    EXPECT_EQ(element->getObjectId(), 7);
    ASSERT_TRUE(command->apply());
    EXPECT_EQ(element->getObjectId(), 0xABCD);
  }
  EXPECT_TRUE(harness.takeReports().empty());
}

TEST_F(SelectionCommands, SetElementTitleRenamesACombinationPatternOrSegmentAndUndoRestores) {
  for (const SAddress& address : {SAddress{}, SAddress{1}, SAddress{0, 1}}) {
    const TElementPtr element = at(address);
    // Held as a string of its own, because the title is changed before it is compared with this
    // value.
    const std::string before = element->getTitle();
    const TEditCommandPtr command =
        make("set element title", selectionAt({address}), {argument("NewTitle", "zigzag")});
    ASSERT_TRUE(command->apply()) << before;
    EXPECT_STREQ(element->getTitle(), "zigzag");
    EXPECT_EQ(command->getArgument("OldTitle")->getString(), before);
    ASSERT_TRUE(command->undo());
    EXPECT_EQ(element->getTitle(), before);
  }
  // The inner braces are one default address, so the combination is selected. With no "NewTitle"
  // given, the command uses its default text.
  const TEditCommandPtr byDefault = make("set element title", selectionAt({{}}));
  ASSERT_TRUE(byDefault->apply());
  EXPECT_STREQ(tree->getTitle(), "(default element title)");
  EXPECT_TRUE(harness.takeReports().empty());
}

TEST_F(SelectionCommands, RenamingLeavesEveryProcessedFlag) {
  // Marks the whole tree as processed first; otherwise flags that were never set would show up in
  // the list below.
  ASSERT_TRUE(tree->checkTree(true, true, true));
  ASSERT_TRUE(make("set element id", selectionAt({{0}}), {argument("NewId", 3)})->apply());
  ASSERT_TRUE(make("set element title", selectionAt({{0, 0}}))->apply());
  EXPECT_EQ(reztest::unprocessed(tree), Strings{});
}

struct SRenameRefusal {
  const char* what;
  const char* command;
  std::vector<SAddress> selection;
  // True calls undo() on a command that was never applied.
  bool undoFirst;
  const char* report;
};

TEST_F(SelectionCommands, RenamingRefusesWithOneReportAndChangesNothing) {
  // The undo cases show the order of the checks: an unsuitable selection gives error 4 even though
  // no old value exists either, and error 5 appears when the selection suits but nothing was set
  // before.
  const SRenameRefusal refusals[] = {
      {"an id for a segment", "set element id", {{0, 0}}, false,
       "error 4 CECsetElementId::apply()"},
      {"an id for two patterns", "set element id", {{0}, {1}}, false,
       "error 4 CECsetElementId::apply()"},
      {"an id for nothing", "set element id", {}, false, "error 4 CECsetElementId::apply()"},
      {"an id undone for an action", "set element id", {{0, 0, 0}}, true,
       "error 4 CECsetElementId::undo() --> ! canApply()"},
      {"an id undone before it was set", "set element id", {{0}}, true,
       "error 5 CECsetElementId::undo()"},
      {"a title for an action", "set element title", {{0, 0, 1}}, false,
       "error 4 CECsetElementTitle::apply()"},
      {"a title for two segments", "set element title", {{0, 0}, {0, 1}}, false,
       "error 4 CECsetElementTitle::apply()"},
      {"a title undone for an action", "set element title", {{0, 0, 1}}, true,
       "error 4 CECsetElementTitle::undo() --> ! canApply()"},
      {"a title undone before it was set", "set element title", {{1, 0}}, true,
       "error 5 CECsetElementTitle::undo()"},
  };
  for (const SRenameRefusal& r : refusals) {
    // Both arguments go to both commands, so the table need not say which one applies.
    const TEditCommandPtr command = make(r.command, selectionAt(r.selection),
                                         {argument("NewId", 9), argument("NewTitle", "x")});
    EXPECT_FALSE(r.undoFirst ? command->undo() : command->apply()) << r.what;
    EXPECT_EQ(harness.takeReports(), Strings{r.report}) << r.what;
    for (const SAddress& address : r.selection) {
      EXPECT_STRNE(at(address)->getTitle(), "x") << r.what;
      // The id is compared for the combination (level 1) and patterns (level 2), the levels that
      // "set element id" accepts. It must still be the initial 0, not the 9 that was given.
      if (at(address)->getLevel() <= 2) {
        EXPECT_EQ(at(address)->getObjectId(), 0) << r.what;
      }
    }
  }
}

}  // namespace
}  // namespace edit_commands_selection_test
