// The structure commands: "add element" splitting a step or appending one,
// "remove element" carrying its step into the next, "transfer element"
// moving or copying, "reverse element", and "reset" with its default tree;
// each with its refusals (one report, the tree unchanged), the processed
// flags it clears, and the references it tells of moved positions.
#include "stitchprogram/processor/rez/edit_commands_structure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "edit_command_test_support.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/reference_operations.h"
#include "support/assertion_catcher.h"

namespace edit_commands_structure_test {
namespace {

using REZ::CElementVector;
using REZ::TArgumentPtr;
using REZ::TEditCommandPtr;
using REZ::TElementPtr;
using reztest::argument;
using reztest::elementAt;
using reztest::selectionOf;
using reztest::stepsOf;
using reztest::TSteps;
using Strings = std::vector<std::string>;

struct SRefusalCase {
  const char* what;
  // Held as element pointers and not as addresses, so that a case can also name an element that
  // has no place in the tree.
  std::vector<TElementPtr> selection;
  std::vector<TArgumentPtr> arguments;
  const char* report;
};

// Each test starts with a new tree of the steps listed below. The helpers look elements up by
// their present position, so after an edit the same call may return another element; a test that
// follows one element through an edit keeps its pointer.
class StructureCommands : public ::testing::Test {
 protected:
  TEditCommandPtr make(const char* name, const CElementVector& selection,
                       std::initializer_list<TArgumentPtr> arguments = {}) {
    return harness.make(name, tree, selection, arguments);
  }
  // The command of the case refuses with its one report.
  void expectRefused(const char* name, const SRefusalCase& refusal) {
    CElementVector selection;
    for (const TElementPtr& element : refusal.selection) selection.add(element);
    // The map is filled here because make() takes an initializer list, which cannot be built from
    // a vector at run time. The arguments are therefore set after the command is made.
    REZ::CArgumentMap arguments;
    for (const TArgumentPtr& each : refusal.arguments) arguments.add(each);
    const TEditCommandPtr command = make(name, selection);
    command->setArguments(arguments);
    EXPECT_FALSE(command->apply()) << refusal.what;
    // Comparing the whole list proves that there was exactly one report, and taking it leaves the
    // list empty for the next case.
    EXPECT_EQ(harness.takeReports(), Strings{refusal.report}) << refusal.what;
  }
  // Every element of the tree processed.
  void process() { ASSERT_TRUE(tree->checkTree(true, true, true)); }
  TElementPtr segment(std::int32_t pattern, std::int32_t index) const {
    return elementAt(tree, pattern, index);
  }
  TElementPtr action(std::int32_t pattern, std::int32_t index, std::int32_t step) const {
    return elementAt(tree, pattern, index, step);
  }

  reztest::CEditCommandHarness harness;
  // Two patterns: the first of two segments, the second of one.
  TElementPtr tree = reztest::buildTree({{{{1, 1}, {3, 3}, {4, 2}, {5, 5}}, {{2, 5}, {1, 3}}},
                                         {{{6, 6}, {7, 7}}}});
};

// ---- add element ----

// The steps of a segment after an edit at a position.
struct SPositionCase {
  const char* what;
  // For adding, the place where the new action goes in; for removing, the index of the action that
  // is taken out.
  std::int32_t position;
  TSteps after;
};

TEST_F(StructureCommands, AddingAnActionSplitsTheStepAtItsPositionOrAppendsTheGivenStep) {
  const TSteps before = {{1, 1}, {3, 3}, {4, 2}, {5, 5}};
  // A split halves the step at the position, so the total stays the same: {4, 2} becomes {2, 1}
  // twice, and X and Y are not used. At -1 the action is appended with X and Y, here {7, 8}.
  // Position 4 equals the number of children, so there is no step to split and the new action
  // keeps its own {0, 0}.
  const SPositionCase cases[] = {
      {"split at 2", 2, {{1, 1}, {3, 3}, {2, 1}, {2, 1}, {5, 5}}},
      {"split at 0", 0, {{0.5F, 0.5F}, {0.5F, 0.5F}, {3, 3}, {4, 2}, {5, 5}}},
      {"appended with X and Y", -1, {{1, 1}, {3, 3}, {4, 2}, {5, 5}, {7, 8}}},
      {"at the end, its own step", 4, {{1, 1}, {3, 3}, {4, 2}, {5, 5}, {0, 0}}},
  };
  for (const SPositionCase& c : cases) {
    // Each case starts from the steps that the undo of the previous one restored, so a faulty undo
    // stops the test here.
    ASSERT_EQ(stepsOf(segment(0, 0)), before) << c.what;
    const TEditCommandPtr command =
        make("add element", selectionOf({segment(0, 0)}),
             {argument("Position", c.position), argument("X", 7.0), argument("Y", 8.0)});
    ASSERT_TRUE(command->apply()) << c.what;
    EXPECT_EQ(stepsOf(segment(0, 0)), c.after) << c.what;
    EXPECT_EQ(command->getArgument("NewElement")->getElement()->getParent(),
              segment(0, 0).get());
    EXPECT_EQ(command->getArgument("Owner")->getElement(), segment(0, 0).get());
    ASSERT_TRUE(command->undo()) << c.what;
    EXPECT_EQ(stepsOf(segment(0, 0)), before) << c.what;
    // Applying again after an undo must give the same steps. By now the command holds the
    // "NewElement" of its first run, which the undo has taken out of the segment.
    ASSERT_TRUE(command->apply()) << c.what << ": applied again";
    EXPECT_EQ(stepsOf(segment(0, 0)), c.after) << c.what;
    ASSERT_TRUE(command->undo()) << c.what;
  }
  EXPECT_TRUE(harness.takeReports().empty());
}

TEST_F(StructureCommands, AddingWithoutANewElementMakesTheChildOfTheParentsLevel) {
  // The factory's counter may already stand above 0 from building the tree, so the test compares
  // the difference.
  const std::int32_t madeBefore = harness.registrations.factory.segmentsMade;
  const TEditCommandPtr command = make("add element", selectionOf({elementAt(tree, 1)}));
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(harness.registrations.factory.segmentsMade, madeBefore + 1);
  EXPECT_EQ(elementAt(tree, 1)->getChildCount(), 2);
  // The child is one level below its parent: a pattern (level 2) gets a segment (level 3), and the
  // combination (level 1) gets a pattern.
  EXPECT_EQ(elementAt(tree, 1, 1)->getLevel(), 3);
  ASSERT_TRUE(make("add element", selectionOf({tree}))->apply());
  EXPECT_EQ(tree->getChildCount(), 3);
  EXPECT_EQ(elementAt(tree, 2)->getLevel(), 2);
}

TEST_F(StructureCommands, AGivenNewElementTakesTheStepOfXAndY) {
  // The step {9, 9} differs from X and Y, so the result shows that the arguments replace the step
  // the element came with.
  const TElementPtr given = reztest::newAction(9.0F, 9.0F);
  ASSERT_TRUE(make("add element", selectionOf({segment(1, 0)}),
                   {argument("NewElement", given), argument("X", 0.5), argument("Y", 1.5)})
                  ->apply());
  EXPECT_EQ(stepsOf(segment(1, 0)), (TSteps{{6, 6}, {7, 7}, {0.5F, 1.5F}}));
  // The same object goes into the tree, not a copy of it.
  EXPECT_EQ(action(1, 0, 2).get(), given.get());
}

TEST_F(StructureCommands, AddRefusalsReportOnceAndLeaveTheTreeAsItWas) {
  // An action without an owner. It passes the checks on type and owner, so the last case below is
  // refused for its position alone.
  const TElementPtr loose = reztest::newAction(2.0F, 2.0F);
  // Error 4 stands for a selection or an argument type that does not suit, error 5 for a new
  // element or position that cannot be used. X must be a real number, so the integer 1 is refused.
  // With four children, position 4 is still the end and 5 is the first one beyond it.
  const SRefusalCase cases[] = {
      {"nothing selected", {}, {}, "error 4 CECaddElement::apply()"},
      {"two selected", {segment(0, 0), segment(0, 1)}, {}, "error 4 CECaddElement::apply()"},
      {"X not real", {segment(0, 0)}, {argument("X", std::int32_t{1})},
       "error 4 CECaddElement::apply()"},
      {"a segment into a segment", {segment(0, 0)}, {argument("NewElement", segment(1, 0))},
       "error 5 pNewElement->getType() != ( pParent->getType() + 1 )"},
      {"an element of another owner", {segment(0, 0)}, {argument("NewElement", action(1, 0, 0))},
       "error 5 CECaddElement::apply()  pNewElement has an owner"},
      {"nothing fits under an action", {action(0, 0, 0)}, {}, "error 5 pNewElement.isNull()"},
      {"NewElement not an element", {segment(0, 0)}, {argument("NewElement", 1.0)},
       "error 5 CECaddElement::apply()"},
      {"beyond the last child", {segment(0, 0)},
       {argument("NewElement", loose), argument("Position", std::int32_t{5})},
       "error 5 CECaddElement::apply()  Position beyond the last child"},
  };
  for (const SRefusalCase& c : cases) {
    expectRefused("add element", c);
    // The segments that the cases name as parent or as source are compared after each refusal, so
    // a half-made change would show in the case that caused it.
    EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{1, 1}, {3, 3}, {4, 2}, {5, 5}})) << c.what;
    EXPECT_EQ(stepsOf(segment(1, 0)), (TSteps{{6, 6}, {7, 7}})) << c.what;
    EXPECT_EQ(tree->getChildCount(), 2) << c.what;
  }
  EXPECT_EQ(loose->getParent(), nullptr) << "refused beyond the last child, it has no parent";
}

TEST_F(StructureCommands, AddingWithoutAnElementFactoryIsAnAssertionFailure) {
  const TEditCommandPtr command = make("add element", selectionOf({segment(0, 0)}));
  // Taken away after the command was made, because the harness supplies a factory. With no
  // "NewElement" given, the command has to ask the factory for a child.
  command->setElementFactory(nullptr);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { command->apply(); }),
            "rez/defaultconfig/cecaddelement");
}

TEST_F(StructureCommands, AddingClearsTheProcessedFlagsOfTheParentAndTheSplitStep) {
  process();
  // Position 1 splits {3, 3}: the new action stands at 1 and the halved old one at 2. Both
  // positions in the expected list are counted after the edit.
  const TEditCommandPtr command =
      make("add element", selectionOf({segment(0, 0)}), {argument("Position", std::int32_t{1})});
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(reztest::unprocessed(tree), (Strings{"0 0", "0 0 1", "0 0 2"}))
      << "the segment, the new action and the split one";
  // Everything is marked as processed again, so that the next list shows what the undo clears and
  // nothing left over from apply().
  process();
  ASSERT_TRUE(command->undo());
  // The undo gives the action at 1 its full step back. That action and its segment changed, so
  // these two have lost their flag.
  EXPECT_EQ(reztest::unprocessed(tree), (Strings{"0 0", "0 0 1"}));
}

// ---- remove element ----

TEST_F(StructureCommands, RemovingAnActionCarriesItsStepIntoTheNext) {
  const TSteps before = {{1, 1}, {3, 3}, {4, 2}, {5, 5}};
  // The following action takes over the removed step: {1, 1} and {3, 3} make {4, 4}, and {4, 2}
  // and {5, 5} make {9, 7}. The last action has no successor, so its step goes with it.
  const SPositionCase cases[] = {
      {"the first", 0, {{4, 4}, {4, 2}, {5, 5}}},
      {"a middle one", 2, {{1, 1}, {3, 3}, {9, 7}}},
      {"the last", 3, {{1, 1}, {3, 3}, {4, 2}}},
  };
  for (const SPositionCase& c : cases) {
    // This pointer keeps the action reachable while it is out of the tree, and lets the test check
    // that undo puts back the same object, not an equal one.
    const TElementPtr removed = action(0, 0, c.position);
    const TEditCommandPtr command = make("remove element", selectionOf({removed}));
    ASSERT_TRUE(command->apply()) << c.what;
    EXPECT_EQ(stepsOf(segment(0, 0)), c.after) << c.what;
    EXPECT_EQ(removed->getParent(), nullptr) << c.what;
    EXPECT_EQ(command->getArgument("DeletedElement")->getElement(), removed.get());
    EXPECT_EQ(command->getArgument("Owner")->getElement(), segment(0, 0).get());
    EXPECT_EQ(command->getArgument("Position")->getInteger(), c.position);
    // Undo has two things to do: put the action back at its position and take the carried step out
    // of the next one. Comparing all steps covers both.
    ASSERT_TRUE(command->undo()) << c.what;
    EXPECT_EQ(stepsOf(segment(0, 0)), before) << c.what;
    EXPECT_EQ(action(0, 0, c.position).get(), removed.get()) << c.what;
  }
}

TEST_F(StructureCommands, RemovingTheFirstOfTwoStepsLeavesTheirSum) {
  // {2, 5} and {1, 3} add up to {3, 8}, so the segment still ends at the same point.
  ASSERT_TRUE(make("remove element", selectionOf({action(0, 1, 0)}))->apply());
  EXPECT_EQ(stepsOf(segment(0, 1)), (TSteps{{3, 8}}));
}

TEST_F(StructureCommands, TheFeedXOfARemovedStepIsNotCarried) {
  action(0, 0, 0)->setFFX(2.0F);
  ASSERT_TRUE(make("remove element", selectionOf({action(0, 0, 0)}))->apply());
  // Index 0 now names the former second action. It took over the X and Y of the removed step, but
  // its feed stays 0.
  EXPECT_EQ(action(0, 0, 0)->getFFX(), 0.0F);
}

TEST_F(StructureCommands, RemoveRefusalsReportOnceAndLeaveTheTreeAsItWas) {
  const TElementPtr gone = action(0, 0, 1);
  // Taken out directly, not by the command, so no step is carried: {4, 2} stays as it is and does
  // not become {7, 5}. The steps expected below are therefore three.
  ASSERT_TRUE(segment(0, 0)->removeChild(gone));
  const SRefusalCase cases[] = {
      {"the combination", {tree}, {}, "error 4 CECremoveElement::apply()"},
      {"nothing selected", {}, {}, "error 4 CECremoveElement::apply()"},
      {"an element without parent", {gone}, {},
       "error 4 CECremoveElement::apply()  pParent is Null  --> das selektierte Element ist weg, "
       "neu selektieren und nochmals probieren"},
  };
  for (const SRefusalCase& c : cases) {
    expectRefused("remove element", c);
    EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{1, 1}, {4, 2}, {5, 5}})) << c.what;
    EXPECT_EQ(tree->getChildCount(), 2) << c.what;
  }
}

TEST_F(StructureCommands, UndoWithoutItsContextIsRefusedSilently) {
  for (const char* name : {"add element", "remove element"}) {
    // Never applied, so the arguments an undo needs do not exist. These two commands just answer
    // false, while "transfer element" reports the same situation.
    const TEditCommandPtr command = make(name, CElementVector());
    EXPECT_FALSE(command->undo()) << name;
  }
  EXPECT_TRUE(harness.takeReports().empty());
}

TEST_F(StructureCommands, RemovingClearsTheProcessedFlagsOfTheOwnerAndTheNextStep) {
  process();
  const TEditCommandPtr command = make("remove element", selectionOf({action(0, 0, 1)}));
  ASSERT_TRUE(command->apply());
  // Position 1 now holds the former third action, which took over the removed step and has to be
  // processed again.
  EXPECT_EQ(reztest::unprocessed(tree), (Strings{"0 0", "0 0 1"}));
  process();
  ASSERT_TRUE(command->undo());
  // After the undo the next action is back at 2 with its old step. The action put back at 1 keeps
  // its processed flag, because its own step never changed.
  EXPECT_EQ(reztest::unprocessed(tree), (Strings{"0 0", "0 0 2"}));
}

// ---- references ----

// The second pattern's segment refers to a third pattern.
class StructureCommandsWithReference : public StructureCommands {
 protected:
  // The base fixture has built its two patterns by now, so the third one gets index 2, the number
  // the reference is made with. It must be in the tree before connectReferences() looks for it.
  StructureCommandsWithReference() {
    const TElementPtr third = reztest::newPattern();
    third->addChild(reztest::segmentOfSteps({{1, 1}}));
    tree->addChild(third);
    owner.setRefExtY(REZ::TOperandPtr(new REZ::CHeightOfOperation(reztest::pointerTo(tree.get(), 2))));
    owner.connectReferences();
  }
  // Reads the number from the operand at each call, so a test sees what the last command left
  // there.
  const REZ::CElementPointer& address() const { return *owner.getRefExtY()->getElementPointer(); }

  // Initialised before the constructor body runs, which uses it. It refers to an object owned by
  // the tree, so the segment must stay in the tree for as long as a test uses the name.
  REZ::CSegment& owner = reztest::segmentOf(segment(1, 0));
};

TEST_F(StructureCommandsWithReference, AddingAPatternTellsTheReferencesWhereItWentIn) {
  // The new pattern goes in at index 3, behind the one referred to, so number 2 still leads to the
  // same pattern.
  const TEditCommandPtr atEnd = make("add element", selectionOf({tree}));
  ASSERT_TRUE(atEnd->apply());
  EXPECT_EQ(address().getPatternNumber(), 2) << "after the owner's pattern: unchanged";
  ASSERT_TRUE(atEnd->undo());
  EXPECT_EQ(address().getPatternNumber(), 2);

  // Inserting at 0 moves the owner's pattern from 1 to 2 and the one referred to from 2 to 3. The
  // number must follow, or the reference would lead to the owner's own pattern.
  ASSERT_TRUE(make("add element", selectionOf({tree}), {argument("Position", std::int32_t{0})})
                  ->apply());
  EXPECT_EQ(address().getPatternNumber(), 3) << "before the owner's pattern: moved on";
  // The number alone would not prove the link: the operand must also have resolved to an element,
  // here the first segment of the pattern it refers to.
  EXPECT_EQ(owner.getRefExtY()->getResolvedElement(), elementAt(tree, 3, 0).get());
  EXPECT_TRUE(harness.takeReports().empty());
}

TEST_F(StructureCommandsWithReference, AFailedReferenceUpdateLeavesTheChangeInPlace) {
  // After the first pattern goes, the reference's number addresses nothing.
  const TElementPtr first = elementAt(tree, 0);
  const TEditCommandPtr command = make("remove element", selectionOf({first}));
  // False does not mean unchanged here. The removal has been done when the update of the
  // references fails: two patterns remain, indexes 0 and 1, while the reference still says 2.
  EXPECT_FALSE(command->apply());
  EXPECT_EQ(tree->getChildCount(), 2);
  EXPECT_EQ(first->getParent(), nullptr);
  // The removed pattern stays recorded in the command although apply() answered false.
  EXPECT_EQ(command->getArgument("DeletedElement")->getElement(), first.get());
  EXPECT_TRUE(harness.takeReports().empty());
}

// ---- transfer element ----

struct STransferCase {
  const char* what;
  bool copy;
  std::int32_t position;
  // The steps expected in the old owner after the transfer, followed by those in the new one.
  TSteps from;
  TSteps to;
};

TEST_F(StructureCommands, TransferMovesOrCopiesAnElementToAnotherOwner) {
  const TSteps from = {{2, 5}, {1, 3}};
  const TSteps to = {{6, 6}, {7, 7}};
  // A transfer neither splits a step nor carries one over: {2, 5} arrives as it was, and the {1,
  // 3} left behind does not grow to {3, 8}. Position -1 appends.
  const STransferCase cases[] = {
      {"moved to 1", false, 1, {{1, 3}}, {{6, 6}, {2, 5}, {7, 7}}},
      {"moved to the end", false, -1, {{1, 3}}, {{6, 6}, {7, 7}, {2, 5}}},
      {"copied to 0", true, 0, {{2, 5}, {1, 3}}, {{2, 5}, {6, 6}, {7, 7}}},
  };
  for (const STransferCase& c : cases) {
    // Looked up anew for each case, which works because the undo of the previous case put the
    // element back at this place.
    const TElementPtr element = action(0, 1, 0);
    const TEditCommandPtr command =
        make("transfer element", selectionOf({element}),
             {argument("Element", element), argument("NewOwner", segment(1, 0)),
              argument("Copy", c.copy), argument("Position", c.position)});
    ASSERT_TRUE(command->apply()) << c.what;
    EXPECT_EQ(stepsOf(segment(0, 1)), c.from) << c.what;
    EXPECT_EQ(stepsOf(segment(1, 0)), c.to) << c.what;
    const REZ::AElement* const moved = command->getArgument("NewElement")->getElement();
    // A move puts the element itself into the new owner. A copy makes another object, and the
    // original stays where it was.
    EXPECT_EQ(moved == element.get(), !c.copy) << c.what;
    EXPECT_EQ(moved->getParent(), segment(1, 0).get()) << c.what;
    EXPECT_EQ(command->getArgument("OldOwner")->getElement(), segment(0, 1).get());
    // The old owner and position are recorded for a copy too, although nothing leaves that place.
    EXPECT_EQ(command->getArgument("OldPosition")->getInteger(), 0);
    ASSERT_TRUE(command->undo()) << c.what;
    EXPECT_EQ(stepsOf(segment(0, 1)), from) << c.what;
    EXPECT_EQ(stepsOf(segment(1, 0)), to) << c.what;
    EXPECT_EQ(action(0, 1, 0).get(), element.get()) << c.what;
  }
  EXPECT_TRUE(harness.takeReports().empty());
}

TEST_F(StructureCommands, TransferWithinOneOwnerMovesTheElementToThePlaceGiven) {
  const TElementPtr element = action(0, 0, 0);
  // The position counts in the segment without the moved element. Taking out {1, 1} leaves three
  // actions, so 3 means behind the last of them; counted with the element still in, it would have
  // landed before {5, 5}.
  const TEditCommandPtr command =
      make("transfer element", selectionOf({element}),
           {argument("Element", element), argument("NewOwner", segment(0, 0)),
            argument("Position", std::int32_t{3})});
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{3, 3}, {4, 2}, {5, 5}, {1, 1}}));
  ASSERT_TRUE(command->undo());
  EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{1, 1}, {3, 3}, {4, 2}, {5, 5}}));
}

TEST_F(StructureCommands, TransferRefusalsReportOnceAndLeaveTheTreeAsItWas) {
  // This action has neither parent nor owner. A transfer needs an old owner to take the element
  // from, so it is refused; such an element goes in with "add element".
  const TElementPtr loose = reztest::newAction();
  // The last two cases differ in their limit. The other segment has two children, so 2 would still
  // be its end and 3 is too far. Within its own segment the element is taken out first, one child
  // remains, and 2 is already too far.
  const SRefusalCase cases[] = {
      {"nothing selected", {}, {}, "error 4 CECtransferElement::apply()"},
      {"Copy not a truth value", {action(0, 1, 0)}, {argument("Copy", std::int32_t{1})},
       "error 4 CECtransferElement::apply()"},
      {"no element", {action(0, 1, 0)}, {argument("NewOwner", segment(1, 0))},
       "error 5 CECtransferElement::apply()"},
      {"an element without parent", {action(0, 1, 0)},
       {argument("Element", loose), argument("NewOwner", segment(1, 0))},
       "error 5 CECtransferElement::apply()"},
      {"a new owner of another level", {action(0, 1, 0)},
       {argument("Element", action(0, 1, 0)), argument("NewOwner", elementAt(tree, 1))},
       "error 5 CECtransferElement::apply()"},
      {"beyond the new owner's last child", {action(0, 1, 0)},
       {argument("Element", action(0, 1, 0)), argument("NewOwner", segment(1, 0)),
        argument("Position", std::int32_t{3})},
       "error 5 CECtransferElement::apply()"},
      {"beyond its own owner's last place", {action(0, 1, 0)},
       {argument("Element", action(0, 1, 0)), argument("NewOwner", segment(0, 1)),
        argument("Position", std::int32_t{2})},
       "error 5 CECtransferElement::apply()"},
  };
  for (const SRefusalCase& c : cases) {
    expectRefused("transfer element", c);
    EXPECT_EQ(stepsOf(segment(0, 1)), (TSteps{{2, 5}, {1, 3}})) << c.what;
    EXPECT_EQ(stepsOf(segment(1, 0)), (TSteps{{6, 6}, {7, 7}})) << c.what;
  }
}

TEST_F(StructureCommands, TransferUndoWithoutItsContextIsReported) {
  // Nothing was applied, so there is no old owner to return to.
  const TEditCommandPtr command = make("transfer element", CElementVector());
  EXPECT_FALSE(command->undo());
  EXPECT_EQ(harness.takeReports(),
            Strings{"error 4 CECtransferElement::undo() --> ! checkState()"});
}

TEST_F(StructureCommands, TransferClearsTheProcessedFlagsOfTheOwnersItChanged) {
  // Enough actions for the old owner to be processed without the moved one.
  segment(0, 1)->addChild(reztest::newAction(4.0F, 4.0F));
  // The undo at the end of each round restores the tree, so the second round finds the same action
  // at the same address.
  for (const bool copy : {false, true}) {
    process();
    const TEditCommandPtr command =
        make("transfer element", selectionOf({action(0, 1, 0)}),
             {argument("Element", action(0, 1, 0)), argument("NewOwner", segment(1, 0)),
              argument("Copy", copy)});
    ASSERT_TRUE(command->apply());
    // A moved action keeps its processed flag, since its step did not change, and both segments
    // lose theirs. A copy starts unprocessed: it is appended behind the two actions of the new
    // owner, at 2, and the old owner is not touched.
    EXPECT_EQ(reztest::unprocessed(tree),
              (copy ? Strings{"1 0", "1 0 2"} : Strings{"0 1", "1 0"}))
        << (copy ? "copied: the new owner and the copy" : "moved: both owners");
    process();
    ASSERT_TRUE(command->undo());
    // Undoing the copy takes it out of the new owner again, so that segment alone has to be
    // processed.
    EXPECT_EQ(reztest::unprocessed(tree), (copy ? Strings{"1 0"} : Strings{"0 1", "1 0"}));
  }
}

// ---- reverse element ----

TEST_F(StructureCommands, ReversingTurnsTheOrderOfTheElementsOwnChildrenOnly) {
  const TElementPtr pattern = elementAt(tree, 0);
  const TElementPtr first = segment(0, 0);
  // The "Element" argument names what is reversed, not the selection: a segment is selected here,
  // but the order of the pattern's two segments turns.
  const TEditCommandPtr command =
      make("reverse element", selectionOf({first}), {argument("Element", pattern)});
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(segment(0, 1).get(), first.get());
  // The reversal does not go down a level, so the steps inside the moved segment keep their order.
  EXPECT_EQ(stepsOf(first), (TSteps{{1, 1}, {3, 3}, {4, 2}, {5, 5}}));
  ASSERT_TRUE(command->undo());
  EXPECT_EQ(segment(0, 0).get(), first.get());
}

TEST_F(StructureCommands, ReversingASegmentTurnsItsStepsAndUndoTurnsThemBack) {
  process();
  const TEditCommandPtr command = make("reverse element", selectionOf({segment(0, 0)}),
                                       {argument("Element", segment(0, 0))});
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{5, 5}, {4, 2}, {3, 3}, {1, 1}}));
  // The actions changed places but not their steps, so they stay processed and the segment alone
  // loses its flag.
  EXPECT_EQ(reztest::unprocessed(tree), Strings{"0 0"});
  ASSERT_TRUE(command->undo());
  EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{1, 1}, {3, 3}, {4, 2}, {5, 5}}));
}

TEST_F(StructureCommands, ReverseRefusalsReportOnce) {
  // The first case names a usable element and fails on the selected pattern. The second has a
  // suitable selection but no element to reverse.
  const SRefusalCase cases[] = {
      {"a pattern selected", {elementAt(tree, 0)}, {argument("Element", segment(0, 0))},
       "error 4 CECreverseElement::apply()"},
      {"no element", {segment(0, 0)}, {}, "error 5 CECreverseElement::apply()"},
  };
  for (const SRefusalCase& c : cases) {
    expectRefused("reverse element", c);
    EXPECT_EQ(stepsOf(segment(0, 0)), (TSteps{{1, 1}, {3, 3}, {4, 2}, {5, 5}})) << c.what;
  }
}

// ---- reset ----

TEST_F(StructureCommands, ResetWithoutACombinationBuildsOnePatternWithOneEmptySegment) {
  const TEditCommandPtr command = make("reset", CElementVector());
  ASSERT_TRUE(command->apply());
  // Holds the new combination through a pointer of the test's own while its children are examined.
  const TElementPtr made(command->getArgument("NewCombination")->getElement());
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made->getLevel(), 1);
  // Asserted, not just expected, because the lines below reach into the first child at each level.
  ASSERT_EQ(made->getChildCount(), 1);
  ASSERT_EQ(made->getChild(0)->getChildCount(), 1);
  EXPECT_EQ(made->getChild(0)->getChild(0)->getLevel(), 3);
  EXPECT_EQ(made->getChild(0)->getChild(0)->getChildCount(), 0);
  EXPECT_TRUE(command->undo());
}

TEST_F(StructureCommands, ResetTakesAGivenCombinationAndRefusesAnythingElse) {
  // The combination given is taken over as the same object, and no default tree is built.
  const TEditCommandPtr taken = make("reset", CElementVector(), {argument("NewCombination", tree)});
  ASSERT_TRUE(taken->apply());
  EXPECT_EQ(taken->getArgument("NewCombination")->getElement(), tree.get());
  // The first value is an element of the wrong level, a pattern; the second is not an element.
  // Both get the same report, and the two are collected and compared together after the loop.
  for (const TArgumentPtr& given :
       {argument("NewCombination", elementAt(tree, 0)), argument("NewCombination", 1.0)}) {
    EXPECT_FALSE(make("reset", CElementVector(), {given})->apply());
  }
  EXPECT_EQ(harness.takeReports(),
            (Strings{"error 5 CECreset::apply()", "error 5 CECreset::apply()"}));
}

TEST_F(StructureCommands, ResetWithoutAnElementFactoryIsAnAssertionFailure) {
  const TEditCommandPtr command = make("reset", CElementVector());
  // Without a given combination the default tree has to come from the factory, so a null factory
  // ends in the assertion.
  command->setElementFactory(nullptr);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { command->apply(); }), "rez/defaultconfig/cecreset");
}

// ---- through the editor ----

TEST_F(StructureCommands, TheEditorResetsThenAddsAndUndoesThroughTheRealCommands) {
  REZ::CElementTreeEditor editor;
  editor.setEditCommandFactory(REZ::CEditCommandFactory::instance());
  // The editor is set up by hand here and does not go through the harness's make(), so it needs
  // the factory itself: "reset" builds the default tree with it, and "add element" its new
  // actions.
  editor.setElementFactory(&harness.registrations.factory);
  editor.setErrorManager(REZ::CErrorManager::getInstance());
  editor.setUndoEnabled(true);
  ASSERT_TRUE(editor.applyCommand("reset", {}, false));
  const TElementPtr combination = editor.getCombination();
  ASSERT_FALSE(combination.isNull());
  // The empty segment of the default tree, at pattern 0 and segment 0. The pointer is kept to read
  // its steps after each command.
  const TElementPtr made = elementAt(combination, 0, 0);
  // The selection travels as an argument of the command, so the segment need not be selected in
  // the editor first.
  const REZ::CArgumentMap arguments = reztest::argumentsOf(
      {argument("Selection", selectionOf({made})), argument("X", 1.0), argument("Y", 2.0)});
  ASSERT_TRUE(editor.applyCommand("add element", arguments, false));
  // The same map serves twice and gives two separate actions. A "NewElement" left over from the
  // first call would already have an owner and be refused.
  ASSERT_TRUE(editor.applyCommand("add element", arguments, false));
  EXPECT_EQ(stepsOf(made), (TSteps{{1, 2}, {1, 2}}));
  // One undo takes back one command, so the first added action stays and the second can be redone.
  EXPECT_TRUE(editor.undo(false));
  EXPECT_EQ(stepsOf(made), (TSteps{{1, 2}}));
  EXPECT_TRUE(editor.canRedo());
  EXPECT_TRUE(editor.redo(false));
  EXPECT_EQ(stepsOf(made), (TSteps{{1, 2}, {1, 2}}));
  // The selection passed to the earlier commands has not become the editor's own, so without a
  // "Selection" argument there is nothing to remove.
  EXPECT_FALSE(editor.applyCommand("remove element", {}, false)) << "nothing selected";
  EXPECT_EQ(harness.takeReports(), Strings{"error 4 CECremoveElement::apply()"});
}

}  // namespace
}  // namespace edit_commands_structure_test
