// The element tree editor: undo off from the start, what apply records and
// what it never records, undo and redo moving commands between the lists
// (also when they fail), the history belonging to one combination, the
// results of the select and reset commands, the context and services a
// command is given, and observers held once.
#include "stitchprogram/processor/rez/element_tree_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "edit_command_test_support.h"
#include "support/assertion_catcher.h"

namespace element_tree_editor_test {
namespace {

using REZ::CElementTreeEditor;
using REZ::CElementVector;
using REZ::TEditCommandPtr;
using REZ::TElementPtr;
using reztest::argument;
using reztest::argumentsOf;

// Tests compare this with the source that assertionSourceOf reports, so an assertion raised from
// some other place fails them instead of passing for the expected one.
constexpr const char* kSource = "rez/defaultconfig/celementtreeeditor";

// What the probe commands answer and hand back; shared by all of them.
struct SScript {
  // Probes read the three answers at each call, not when they are made, so a test can make a
  // command that is already recorded start to fail. Since redo applies the command again, this one
  // governs redo as well as the first apply.
  bool applies = true;
  bool undoes = true;
  bool canApply = true;
  // "reset": its result; "select ...": its result.
  TElementPtr newCombination;
  CElementVector newSelection;
  // "apply <name>", "undo <name>", "check <name>", in order.
  std::vector<std::string> log;
  // Every command made, in order.
  std::vector<TEditCommandPtr> made;
};

// A command of any name that does what the script says and declares "Mode".
class CProbeCommand final : public REZ::AEditCommand {
 public:
  // Declaring "Mode" matters to the argument test: a caller's "Mode" reaches the command, while an
  // undeclared name such as "Foo" is dropped.
  CProbeCommand(const char* name, SScript& script) : AEditCommand(name), script_(script) {
    addArgument(argument("Mode", "set"));
  }
  // The call is logged before the script is asked, so a refused apply leaves a trace too. A
  // refusal returns before a result argument is added, which means that a failed "reset" or
  // "select ..." hands nothing back.
  bool apply() override {
    script_.log.push_back("apply " + getName());
    if (!script_.applies) return false;
    if (getName() == "reset") addArgument(argument("NewCombination", script_.newCombination));
    // The prefix covers both "select element" and "select indexed element".
    if (getName().starts_with("select")) {
      addArgument(argument("NewSelection", script_.newSelection));
    }
    return true;
  }
  // Logging from a const method compiles because script_ is a reference: the member is const here,
  // the script it refers to is not.
  bool canApply() const override {
    script_.log.push_back("check " + getName());
    return script_.canApply;
  }
  bool canUndo() const override { return canApply(); }
  // The copy gets a newly declared "Mode" from the constructor and the context from here; other
  // argument values are not carried over. It is not entered in script.made either, so the sizes
  // checked there count factory calls.
  TEditCommandPtr clone() const override {
    const TEditCommandPtr copy(new CProbeCommand(getName().c_str(), script_));
    copy->setContext(getCombination(), getSelection());
    return copy;
  }
  bool undo() override {
    script_.log.push_back("undo " + getName());
    return script_.undoes;
  }

 private:
  SScript& script_;
};

// Makes probes of the names it knows.
class CProbeFactory final : public REZ::IEditCommandFactory {
 public:
  explicit CProbeFactory(SScript& script) : script_(script) {}
  // The comparison is by content and must match in full: "add elements" finds nothing and yields a
  // null pointer, which the editor has to turn into a refusal.
  TEditCommandPtr create(const char* name) override {
    const std::string known[] = {"add element", "remove element", "reset", "select element",
                                 "select indexed element"};
    for (const std::string& each : known) {
      if (each == name) {
        const TEditCommandPtr command(new CProbeCommand(name, script_));
        // Keeping the pointer lets a test look at the command's context and arguments after
        // applyCommand has returned.
        script_.made.push_back(command);
        return command;
      }
    }
    return {};
  }

 private:
  SScript& script_;
};

// Writes to a log owned by the test, so several observers can share one and their entries show in
// the order of the calls.
class CRecordingObserver final : public REZ::IElementTreeEditorObserver {
 public:
  explicit CRecordingObserver(std::vector<std::string>& log) : log_(log) {}
  void onCommandApplied(TEditCommandPtr command, bool flag) override {
    log_.push_back("applied " + command->getName() + (flag ? " true" : " false"));
  }
  void onCommandUndone(TEditCommandPtr command, bool flag) override {
    log_.push_back("undone " + command->getName() + (flag ? " true" : " false"));
  }

 private:
  std::vector<std::string>& log_;
};

// Gives each test an editor with a factory and a combination but leaves undo as the editor sets
// it, so tests of the history switch it on themselves. The order of the members matters: the
// factory binds a reference to the script and must follow it, and the editor comes last so that it
// is destroyed first, while the factory and the script its commands refer to still exist.
class ElementTreeEditor : public ::testing::Test {
 protected:
  ElementTreeEditor() {
    editor.setEditCommandFactory(&factory);
    editor.setCombination(tree.combination);
  }
  bool apply(const char* name, const REZ::CArgumentMap& arguments = {}, bool flag = false) {
    return editor.applyCommand(name, arguments, flag);
  }

  reztest::CTestElementFactory elements;
  reztest::STree tree;
  SScript script;
  CProbeFactory factory{script};
  CElementTreeEditor editor;
};

TEST_F(ElementTreeEditor, UndoIsOffFromTheStartAndRecordsNothing) {
  EXPECT_TRUE(apply("add element"));
  EXPECT_FALSE(editor.canUndo());
  EXPECT_FALSE(editor.undo(false));
  editor.setUndoEnabled(true);
  EXPECT_FALSE(editor.canUndo());
  // No "undo" entry: the refused undo did not reach a command, and switching undo on later did not
  // bring back the one applied before.
  EXPECT_EQ(script.log, (std::vector<std::string>{"apply add element"}));
}

// Trace: after two applies the undo list holds add, remove. The undos take remove, then add; the
// third finds the list empty, returns false and logs nothing. Redo then takes the command undone
// last, which is add.
TEST_F(ElementTreeEditor, AppliedCommandsAreUndoneAndRedoneNewestFirst) {
  editor.setUndoEnabled(true);
  ASSERT_TRUE(apply("add element"));
  ASSERT_TRUE(apply("remove element"));
  EXPECT_TRUE(editor.canUndo());
  EXPECT_FALSE(editor.canRedo());
  EXPECT_TRUE(editor.undo(false));
  EXPECT_TRUE(editor.canRedo());
  EXPECT_TRUE(editor.undo(false));
  EXPECT_FALSE(editor.canUndo());
  EXPECT_FALSE(editor.undo(false));
  EXPECT_TRUE(editor.redo(false));
  EXPECT_EQ(script.log,
            (std::vector<std::string>{"apply add element", "apply remove element",
                                      "undo remove element", "undo add element",
                                      "apply add element"}));
  // The one undone object is applied again, not a new one.
  EXPECT_EQ(script.made.size(), 2U);
}

TEST_F(ElementTreeEditor, ApplyingARecordedCommandEmptiesTheRedoList) {
  editor.setUndoEnabled(true);
  ASSERT_TRUE(apply("add element"));
  ASSERT_TRUE(editor.undo(false));
  // Until here "add element" waits on the redo list; recording another command is what drops it.
  ASSERT_TRUE(apply("remove element"));
  EXPECT_FALSE(editor.canRedo());
}

// The failing select and reset carry no result argument, so the editor has to look at the return
// value before it takes a result. Otherwise the reset would run into the assertion for a missing
// combination.
TEST_F(ElementTreeEditor, AFailedApplyChangesNothing) {
  editor.setUndoEnabled(true);
  script.applies = false;
  EXPECT_FALSE(apply("add element"));
  EXPECT_FALSE(apply("select element"));
  EXPECT_FALSE(apply("reset"));
  EXPECT_FALSE(editor.canUndo());
  EXPECT_EQ(editor.getCombination().get(), tree.combination.get());
  EXPECT_TRUE(editor.getSelection().isEmpty());
}

// A name the factory does not know is an ordinary false, unlike a missing factory, which is an
// assertion failure.
TEST_F(ElementTreeEditor, AnUnknownNameIsRefusedWithoutACommand) {
  EXPECT_FALSE(apply("add elements"));
  EXPECT_FALSE(editor.canApplyCommand("add elements"));
  EXPECT_TRUE(script.log.empty());
}

TEST_F(ElementTreeEditor, SelectingTakesTheNewSelectionAndIsNeverRecorded) {
  editor.setUndoEnabled(true);
  ASSERT_TRUE(apply("add element"));
  const std::pair<const char*, TElementPtr> selections[] = {
      {"select element", tree.segment}, {"select indexed element", tree.action}};
  for (const auto& [name, selected] : selections) {
    script.newSelection = reztest::selectionOf({selected});
    ASSERT_TRUE(apply(name)) << name;
    ASSERT_EQ(editor.getSelection().size(), 1U);
    EXPECT_EQ(editor.getSelection().at(0).get(), selected.get()) << name;
  }
  // Had the two selections been recorded, this undo would meet "select indexed element" first, and
  // commands would still be left to undo afterwards.
  ASSERT_TRUE(editor.undo(false));
  EXPECT_EQ(script.log.back(), "undo add element");
  EXPECT_FALSE(editor.canUndo());
}

TEST_F(ElementTreeEditor, ResetEmptiesTheHistoryAndTakesTheNewCombination) {
  editor.setUndoEnabled(true);
  ASSERT_TRUE(apply("add element"));
  ASSERT_TRUE(editor.undo(false));
  ASSERT_TRUE(apply("add element"));
  const TElementPtr fresh = reztest::newCombination();
  // Must be set before the reset is applied, because the probe reads it at that moment.
  script.newCombination = fresh;
  ASSERT_TRUE(apply("reset"));
  EXPECT_EQ(editor.getCombination().get(), fresh.get());
  EXPECT_FALSE(editor.canUndo());
  EXPECT_FALSE(editor.canRedo());
}

TEST_F(ElementTreeEditor, AResetWithoutANewCombinationIsAnAssertionFailure) {
  // The script's newCombination is null by default and applies is true, so the command succeeds
  // but hands back a null combination. It is this success without a result that asserts; a reset
  // that fails just returns false.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { apply("reset"); }), kSource);
}

TEST_F(ElementTreeEditor, TheSameCombinationKeepsTheHistoryAnotherEmptiesIt) {
  editor.setUndoEnabled(true);
  ASSERT_TRUE(apply("add element"));
  editor.setCombination(tree.combination);
  EXPECT_TRUE(editor.canUndo());
  const TElementPtr other = reztest::newCombination();
  editor.setCombination(other);
  EXPECT_FALSE(editor.canUndo());
  EXPECT_EQ(editor.getCombination().get(), other.get());
  // The history is already empty at this point, so a new command is recorded to show that setting
  // a null combination empties it as well.
  ASSERT_TRUE(apply("add element"));
  editor.setCombination(TElementPtr());
  EXPECT_FALSE(editor.canUndo());
  EXPECT_TRUE(editor.getCombination().isNull());
}

TEST_F(ElementTreeEditor, ClearDropsCombinationAndHistoryButKeepsTheSelection) {
  editor.setUndoEnabled(true);
  script.newSelection = reztest::selectionOf({tree.action});
  ASSERT_TRUE(apply("select element"));
  ASSERT_TRUE(apply("add element"));
  editor.clear();
  EXPECT_TRUE(editor.getCombination().isNull());
  EXPECT_FALSE(editor.canUndo());
  EXPECT_EQ(editor.getSelection().size(), 1U);
}

TEST_F(ElementTreeEditor, SwitchingUndoOffEmptiesBothListsSwitchingItOnAgainKeepsThem) {
  editor.setUndoEnabled(true);
  ASSERT_TRUE(apply("add element"));
  ASSERT_TRUE(apply("remove element"));
  // Two applies and one undo leave one command on each list, so the checks below cover both.
  ASSERT_TRUE(editor.undo(false));
  editor.setUndoEnabled(true);
  EXPECT_TRUE(editor.canUndo());
  EXPECT_TRUE(editor.canRedo());
  editor.setUndoEnabled(false);
  // Switched on again before the checks, so that false there comes from emptied lists and not from
  // undo being off.
  editor.setUndoEnabled(true);
  EXPECT_FALSE(editor.canUndo());
  EXPECT_FALSE(editor.canRedo());
}

// The command changes lists whatever its result. The failed undo moves remove to the redo list, so
// the next undo reaches add and leaves the undo list empty. The failed redo then moves add back,
// which is why canUndo is true at the end.
TEST_F(ElementTreeEditor, AFailingUndoLeavesTheCommandOnTheRedoList) {
  editor.setUndoEnabled(true);
  ASSERT_TRUE(apply("add element"));
  ASSERT_TRUE(apply("remove element"));
  script.undoes = false;
  EXPECT_FALSE(editor.undo(false));
  EXPECT_TRUE(editor.canRedo());
  script.undoes = true;
  EXPECT_TRUE(editor.undo(false));
  EXPECT_EQ(script.log.back(), "undo add element");
  script.applies = false;
  EXPECT_FALSE(editor.redo(false));
  EXPECT_TRUE(editor.canUndo());
}

// The observer is added twice yet each event is logged once, the null is ignored, and removing one
// that was not added does no harm. A redo is reported as applied, with the flag given to redo and
// not that of the first apply.
TEST_F(ElementTreeEditor, ObserversAreHeldOnceAndToldWithTheFlag) {
  std::vector<std::string> log;
  CRecordingObserver observer(log);
  CRecordingObserver second(log);
  editor.addObserver(&observer);
  editor.addObserver(&observer);
  editor.addObserver(nullptr);
  editor.setUndoEnabled(true);
  ASSERT_TRUE(apply("add element", {}, true));
  ASSERT_TRUE(editor.undo(false));
  ASSERT_TRUE(editor.redo(true));
  editor.removeObserver(&second);
  editor.removeObserver(&observer);
  EXPECT_FALSE(editor.isObserver(&observer));
  ASSERT_TRUE(apply("remove element"));
  EXPECT_EQ(log, (std::vector<std::string>{"applied add element true",
                                           "undone add element false",
                                           "applied add element true"}));
}

TEST_F(ElementTreeEditor, ACommandGetsTheContextTheServicesAndTheCallersArguments) {
  REZ::IErrorManager* const errors = REZ::CErrorManager::getInstance();
  editor.setErrorManager(errors);
  editor.setElementFactory(&elements);
  script.newSelection = reztest::selectionOf({tree.segment});
  // Gives the editor a selection of its own, which the next command must then receive as context.
  ASSERT_TRUE(apply("select element"));
  const REZ::TArgumentPtr mode = argument("Mode", "toggle");
  ASSERT_TRUE(apply("add element", argumentsOf({mode, argument("Foo", 1.0)})));
  const TEditCommandPtr command = script.made.back();
  EXPECT_EQ(command->getCombination().get(), tree.combination.get());
  EXPECT_EQ(command->getSelection().at(0).get(), tree.segment.get());
  // Compares the pointers: the command holds the caller's argument object itself, not a copy.
  EXPECT_EQ(command->getArgument("Mode").get(), mode.get());
  EXPECT_FALSE(command->hasArgument("Foo"));
  EXPECT_EQ(command->getErrorManager(), errors);
  EXPECT_EQ(command->getElementFactory(), &elements);
  REZ::CErrorManager::destroyInstance();
}

// A "Selection" argument replaces the editor's selection for that one command: the command sees
// the action while the editor keeps the segment.
TEST_F(ElementTreeEditor, ACallersSelectionTakesPrecedenceAndTheEditorsStays) {
  script.newSelection = reztest::selectionOf({tree.segment});
  ASSERT_TRUE(apply("select element"));
  ASSERT_TRUE(
      apply("add element", argumentsOf({argument("Selection", reztest::selectionOf({tree.action}))})));
  EXPECT_EQ(script.made.back()->getSelection().at(0).get(), tree.action.get());
  EXPECT_EQ(editor.getSelection().at(0).get(), tree.segment.get());
}

TEST_F(ElementTreeEditor, TheSelectionIsCopiedOutAndIn) {
  script.newSelection = reztest::selectionOf({tree.segment});
  ASSERT_TRUE(apply("select element"));
  // This clear tries the way in, the one on the returned vector the way out; a size of 1 shows
  // that neither reached the editor's selection.
  script.newSelection.clear();
  CElementVector copy = editor.getSelection();
  copy.clear();
  EXPECT_EQ(editor.getSelection().size(), 1U);
}

TEST_F(ElementTreeEditor, CanApplyCommandAsksAFreshCommandWithTheContext) {
  script.canApply = false;
  EXPECT_FALSE(editor.canApplyCommand("remove element"));
  script.canApply = true;
  EXPECT_TRUE(editor.canApplyCommand("remove element"));
  // Two checks made two commands, so the first is not reused, and the log below shows that neither
  // was applied.
  EXPECT_EQ(script.made.size(), 2U);
  EXPECT_EQ(script.made.back()->getCombination().get(), tree.combination.get());
  EXPECT_EQ(script.log, (std::vector<std::string>{"check remove element", "check remove element"}));
  EXPECT_FALSE(editor.canUndo());
}

// Stands outside the fixture, whose constructor would set a factory.
TEST(ElementTreeEditorWithoutFactory, ApplyAndCheckAreAssertionFailures) {
  CElementTreeEditor editor;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { editor.applyCommand("reset", {}, false); }),
            kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { editor.canApplyCommand("reset"); }), kSource);
}

TEST(ElementTreeEditorInstance, IsMadeOnceAndFreshAfterItIsDestroyed) {
  CElementTreeEditor* const first = CElementTreeEditor::instance();
  EXPECT_EQ(CElementTreeEditor::instance(), first);
  first->setUndoEnabled(true);
  CElementTreeEditor::destroyInstance();
  // The second call finds no instance and must be harmless.
  CElementTreeEditor::destroyInstance();
  // The address is not compared with the first one, since a new object may be placed where the old
  // one was.
  CElementTreeEditor* const fresh = CElementTreeEditor::instance();
  EXPECT_FALSE(fresh->canUndo());
  CElementTreeEditor::destroyInstance();
}

}  // namespace
}  // namespace element_tree_editor_test
