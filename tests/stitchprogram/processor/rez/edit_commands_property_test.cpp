// The property and reference commands: properties put in, replaced, taken
// out and restored on any one selected element; a segment's geometry
// references and reference properties set, cleared and restored; each with
// its refusals (one report at most, with its detail, nothing changed unless
// a refused undo leaves the new reference) and the processed flag of the
// element it changed.
#include "stitchprogram/processor/rez/edit_commands_property.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "edit_command_test_support.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/reference_operations.h"
#include "support/assertion_catcher.h"

namespace edit_commands_property_test {
namespace {

using PARI::TParameterPtr;
using REZ::CElementVector;
using REZ::TArgumentPtr;
using REZ::TEditCommandPtr;
using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::argument;
using reztest::elementAt;
using reztest::selectionOf;
using Strings = std::vector<std::string>;

// Fixture for commands that work on one selected element. Most checks compare parameters and
// operands by address, not by value, so they show that the very object handed in was stored,
// recorded or put back. The commands keep what they replaced in their own arguments, OldProperty
// or OldReference, where the tests read it after apply.
class PropertyCommands : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the tree is already there. Segment 1 0 gets a
  // scale of 7 because a reference property needs a parameter to lead to; tests that edit segment
  // 0 0 leave it alone.
  PropertyCommands() {
    // What the property references of the tests read.
    referenced()->setProperty(scale(7.0F));
  }

  TEditCommandPtr make(const char* name, const CElementVector& selection,
                       std::initializer_list<TArgumentPtr> arguments = {}) {
    return harness.make(name, tree, selection, arguments);
  }
  TElementPtr segment() const { return elementAt(tree, 0, 0); }
  TElementPtr referenced() const { return elementAt(tree, 1, 0); }
  static TParameterPtr scale(float value) {
    return reztest::floatParameter(PARI::SEW_SCALE_X, value, 0.0F, 100.0F);
  }
  // A reference property that reads the referenced segment's X scale.
  TOperandPtr scaleReference() const {
    // Each call makes a new operand. Two calls give operands that read the same parameter but
    // differ in address, which lets a test tell the old reference from the new one.
    return TOperandPtr(
        new REZ::CPropertyOperation(reztest::pointerTo(tree.get(), 1, 0), PARI::SEW_SCALE_X));
  }
  static TOperandPtr constant(double value) {
    return TOperandPtr(new REZ::CConstantOperation(value));
  }
  // Every element of the tree processed; what processing reports about the
  // tree is not the commands' concern.
  void process() {
    // With all flags set first, a later unprocessed() list shows just what the step in between
    // cleared. Dropping the reports here lets a test still expect an exact list of its own.
    ASSERT_TRUE(tree->checkTree(true, true, true));
    harness.takeReports();
  }

  // The harness stands before the tree so that its registrations are made first and destroyed
  // last.
  reztest::CEditCommandHarness harness;
  TElementPtr tree = reztest::buildTree({{{{1, 1}, {3, 3}}, {{2, 5}, {1, 3}}},
                                         {{{6, 6}, {7, 7}}}});
};

// ---- add property and remove property ----

TEST_F(PropertyCommands, AddPropertyPutsTheParameterOnAnyLevelAndUndoTakesItOut) {
  // One element of each level: root, pattern, segment and action. The command is the same for all
  // four, since properties are not tied to a level.
  for (const TElementPtr& element :
       {tree, elementAt(tree, 0), segment(), elementAt(tree, 0, 0, 1)}) {
    const TParameterPtr added = scale(2.0F);
    const TEditCommandPtr command =
        make("add property", selectionOf({element}), {argument("SelectedProperty", added)});
    ASSERT_TRUE(command->apply()) << element->getLevel();
    EXPECT_EQ(element->getProperty(PARI::SEW_SCALE_X).get(), added.get());
    // Null records that the element had no such property. Undo then takes the new one out, where a
    // recorded parameter would be put back in its place.
    EXPECT_EQ(command->getArgument("OldProperty")->getParameter(), nullptr);
    ASSERT_TRUE(command->undo());
    EXPECT_FALSE(element->hasProperty(PARI::SEW_SCALE_X)) << element->getLevel();
    EXPECT_EQ(element->getProperties(), nullptr) << "the emptied set goes";
  }
  EXPECT_TRUE(harness.takeReports().empty());
}

TEST_F(PropertyCommands, AddPropertyReplacesOneOfTheSameIdAndUndoPutsItBack) {
  const TParameterPtr old = scale(1.0F);
  const TParameterPtr added = scale(2.0F);
  segment()->setProperty(old);
  const TEditCommandPtr command =
      make("add property", selectionOf({segment()}), {argument("SelectedProperty", added)});
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(segment()->getProperty(PARI::SEW_SCALE_X).get(), added.get());
  EXPECT_EQ(command->getArgument("OldProperty")->getParameter(), old.get());
  ASSERT_TRUE(command->undo());
  EXPECT_EQ(segment()->getProperty(PARI::SEW_SCALE_X).get(), old.get());
  // Applying again after an undo has to replace the old parameter once more, so undo must leave
  // SelectedProperty as it was.
  ASSERT_TRUE(command->apply()) << "again";
  EXPECT_EQ(segment()->getProperty(PARI::SEW_SCALE_X).get(), added.get());
}

TEST_F(PropertyCommands, RemovePropertyTakesItOutAndUndoPutsItBack) {
  const TParameterPtr old = scale(1.0F);
  elementAt(tree, 0)->setProperty(old);
  // Only the parameter's id matters for a removal: the element holds a scale of 1 and the argument
  // a scale of 5. Undo must therefore put back the recorded object and not the one in the
  // argument.
  const TEditCommandPtr command = make("remove property", selectionOf({elementAt(tree, 0)}),
                                       {argument("SelectedProperty", scale(5.0F))});
  ASSERT_TRUE(command->apply());
  EXPECT_FALSE(elementAt(tree, 0)->hasProperty(PARI::SEW_SCALE_X));
  EXPECT_EQ(command->getArgument("OldProperty")->getParameter(), old.get());
  ASSERT_TRUE(command->undo());
  EXPECT_EQ(elementAt(tree, 0)->getProperty(PARI::SEW_SCALE_X).get(), old.get());
  EXPECT_TRUE(harness.takeReports().empty());
}

// Removing what is not there succeeds, and so does its undo. Neither may clear a flag, because
// that would mark an unchanged element for processing again.
TEST_F(PropertyCommands, RemovingAPropertyTheElementDoesNotHaveChangesNothing) {
  process();
  const TEditCommandPtr command =
      make("remove property", selectionOf({segment()}), {argument("SelectedProperty", scale(5.0F))});
  ASSERT_TRUE(command->apply());
  EXPECT_EQ(command->getArgument("OldProperty")->getParameter(), nullptr);
  ASSERT_TRUE(command->undo());
  EXPECT_FALSE(segment()->hasProperty(PARI::SEW_SCALE_X));
  EXPECT_EQ(reztest::unprocessed(tree), Strings{}) << "nothing changed";
  EXPECT_EQ(harness.takeReports(), Strings{});
}

TEST_F(PropertyCommands, APropertyCommandClearsTheProcessedFlagOfItsElementOnly) {
  process();
  const TEditCommandPtr add =
      make("add property", selectionOf({segment()}), {argument("SelectedProperty", scale(2.0F))});
  ASSERT_TRUE(add->apply());
  EXPECT_EQ(reztest::unprocessed(tree), Strings{"0 0"});
  process();
  ASSERT_TRUE(add->undo());
  EXPECT_EQ(reztest::unprocessed(tree), Strings{"0 0"});
  process();
  const TEditCommandPtr remove = make("remove property", selectionOf({elementAt(tree, 1)}),
                                      {argument("SelectedProperty", scale(2.0F))});
  // The property is put on after the command was made but before apply, so the command has to look
  // at the element when it runs, not when it gets its selection.
  elementAt(tree, 1)->setProperty(scale(3.0F));
  ASSERT_TRUE(remove->apply());
  EXPECT_EQ(reztest::unprocessed(tree), Strings{"1"});
  process();
  ASSERT_TRUE(remove->undo());
  EXPECT_EQ(reztest::unprocessed(tree), Strings{"1"});
}

// A segment answers a property through its reference property too; that
// parameter is the referenced element's and never becomes the segment's own.
TEST_F(PropertyCommands, AReferencedPropertyIsNeitherRecordedNorRemovedAsTheSegmentsOwn) {
  // From here on getProperty answers with the scale of segment 1 0, although the segment owns
  // none. A command that recorded this answer as OldProperty would, on undo, give the segment a
  // property of its own and so hide the reference. The checks on getProperties and on the null
  // OldProperty guard against that.
  ASSERT_TRUE(segment()->setRefProperty(PARI::SEW_SCALE_X, scaleReference()));
  const TParameterPtr referencedScale = referenced()->getProperty(PARI::SEW_SCALE_X);
  vyxtest::CAssertionCatcher assertions;

  const TEditCommandPtr add =
      make("add property", selectionOf({segment()}), {argument("SelectedProperty", scale(2.0F))});
  ASSERT_TRUE(add->apply());
  EXPECT_EQ(add->getArgument("OldProperty")->getParameter(), nullptr);
  ASSERT_TRUE(add->undo());
  EXPECT_EQ(segment()->getProperties(), nullptr) << "no own property after undo";
  EXPECT_EQ(segment()->getProperty(PARI::SEW_SCALE_X).get(), referencedScale.get());

  const TEditCommandPtr remove = make("remove property", selectionOf({segment()}),
                                      {argument("SelectedProperty", scale(2.0F))});
  // The segment has no property of its own to remove, so this succeeds without doing anything. The
  // reference must survive it, as only "remove reference" takes a reference away.
  EXPECT_TRUE(remove->apply());
  EXPECT_TRUE(segment()->hasRefProperty(PARI::SEW_SCALE_X)) << "the reference stays";
  ASSERT_TRUE(remove->undo());
  EXPECT_EQ(segment()->getProperties(), nullptr);
  EXPECT_TRUE(harness.takeReports().empty());
}

struct SPropertyRefusal {
  const char* what;
  const char* command;
  // Pairs of pattern and segment index. An empty list and a list of two are both refused, since
  // the commands want exactly one element.
  std::vector<std::pair<std::int32_t, std::int32_t>> selection;
  bool withProperty;
  // When true, undo is called on a command that was never applied. It must refuse, because a
  // missing old property would otherwise read as "there was none before" and cost the element the
  // property it has.
  bool undo;
  // None: false without a report.
  const char* report;
};

TEST_F(PropertyCommands, PropertyCommandsRefuseAsTheirContractSays) {
  const SPropertyRefusal refusals[] = {
      {"add, nothing selected", "add property", {}, true, false, "error 4 CECaddProperty::apply()"},
      {"add, two selected", "add property", {{0, 0}, {0, 1}}, true, false,
       "error 4 CECaddProperty::apply()"},
      {"add, no parameter", "add property", {{0, 0}}, false, false, nullptr},
      {"add undone, two selected", "add property", {{0, 0}, {0, 1}}, true, true, nullptr},
      {"add undone before it was applied", "add property", {{0, 0}}, true, true, nullptr},
      {"remove, nothing selected", "remove property", {}, true, false,
       "error 4 CECremoveProperty::apply()"},
      {"remove, no parameter", "remove property", {{0, 0}}, false, false,
       "error 5 CECremoveProperty::apply()"},
      {"remove undone, nothing selected", "remove property", {}, true, true, nullptr},
  };
  // The witness of the test: each refusal has to leave this same object on segment 0 0, whichever
  // command ran.
  const TParameterPtr own = scale(1.0F);
  segment()->setProperty(own);
  for (const SPropertyRefusal& r : refusals) {
    CElementVector selection;
    for (const auto& [pattern, index] : r.selection) selection.add(elementAt(tree, pattern, index));
    const TEditCommandPtr command =
        make(r.command, selection,
             {argument("SelectedProperty", r.withProperty ? scale(2.0F) : TParameterPtr())});
    EXPECT_FALSE(r.undo ? command->undo() : command->apply()) << r.what;
    EXPECT_EQ(harness.takeReports(), r.report ? Strings{r.report} : Strings{}) << r.what;
    EXPECT_EQ(segment()->getProperty(PARI::SEW_SCALE_X).get(), own.get()) << r.what;
  }
}

// ---- add reference and remove reference ----

TEST_F(PropertyCommands, GeometryReferencesAreSetAndClearedAndUndoRestoresTheOldOne) {
  // Pairs the name a command knows a reference by with the getter that reads it, so that one loop
  // covers three references.
  struct SGeometry {
    const char* name;
    TOperandPtr (REZ::AElement::*get)() const;
  };
  for (const SGeometry& g : {SGeometry{"Offset X", &REZ::AElement::getRefOffX},
                             SGeometry{"Extent X", &REZ::AElement::getRefExtX},
                             SGeometry{"Extent Y", &REZ::AElement::getRefExtY}}) {
    // The first command gives the segment a reference to replace. Without it the undo of the
    // second would be refused, since a reference that was not there before cannot be restored.
    const TEditCommandPtr first =
        make("add reference", selectionOf({segment()}),
             {argument("ReferenceName", g.name), argument("NewReference", constant(1.0))});
    ASSERT_TRUE(first->apply()) << g.name;
    // The getter is a pointer to a member function. The outer parentheses are needed because a
    // call binds more tightly than the .* operator.
    const TOperandPtr old = ((*segment()).*g.get)();
    ASSERT_FALSE(old.isNull()) << g.name;

    const TOperandPtr replacing = constant(2.0);
    const TEditCommandPtr second =
        make("add reference", selectionOf({segment()}),
             {argument("ReferenceName", g.name), argument("NewReference", replacing)});
    ASSERT_TRUE(second->apply()) << g.name;
    EXPECT_EQ(((*segment()).*g.get)().get(), replacing.get()) << g.name;
    EXPECT_EQ(second->getArgument("OldReference")->getOperand(), old.get()) << g.name;
    ASSERT_TRUE(second->undo()) << g.name;
    EXPECT_EQ(((*segment()).*g.get)().get(), old.get()) << g.name;

    const TEditCommandPtr remove =
        make("remove reference", selectionOf({segment()}), {argument("ReferenceName", g.name)});
    ASSERT_TRUE(remove->apply()) << g.name;
    EXPECT_TRUE(((*segment()).*g.get)().isNull()) << g.name;
    ASSERT_TRUE(remove->undo()) << g.name;
    EXPECT_EQ(((*segment()).*g.get)().get(), old.get()) << g.name;
  }
  EXPECT_TRUE(harness.takeReports().empty());
}

// A name that is no geometry reference does not decide where the operand goes: under "any name" it
// is stored by the parameter it reads, here SEW_SCALE_X. A second operand reading the same
// parameter therefore replaces the first, and undo brings the first back.
TEST_F(PropertyCommands, AReferencePropertyIsKeyedByItsOperandsParameter) {
  const TOperandPtr reference = scaleReference();
  const TEditCommandPtr add =
      make("add reference", selectionOf({segment()}),
           {argument("ReferenceName", "any name"), argument("NewReference", reference)});
  ASSERT_TRUE(add->apply());
  EXPECT_EQ(segment()->getRefProperty(PARI::SEW_SCALE_X).get(), reference.get());

  const TOperandPtr second = scaleReference();
  const TEditCommandPtr replace =
      make("add reference", selectionOf({segment()}),
           {argument("ReferenceName", "any name"), argument("NewReference", second)});
  ASSERT_TRUE(replace->apply());
  EXPECT_EQ(replace->getArgument("OldReference")->getOperand(), reference.get());
  ASSERT_TRUE(replace->undo());
  EXPECT_EQ(segment()->getRefProperty(PARI::SEW_SCALE_X).get(), reference.get());

  // A removal has no operand to take the key from, so here the name does count and has to be the
  // parameter's own name.
  const TEditCommandPtr remove =
      make("remove reference", selectionOf({segment()}),
           {argument("ReferenceName", PARI::CParamInfo::getName(PARI::SEW_SCALE_X))});
  ASSERT_TRUE(remove->apply());
  EXPECT_FALSE(segment()->hasRefProperty(PARI::SEW_SCALE_X));
  ASSERT_TRUE(remove->undo());
  EXPECT_EQ(segment()->getRefProperty(PARI::SEW_SCALE_X).get(), reference.get());
  EXPECT_TRUE(harness.takeReports().empty());
}

TEST_F(PropertyCommands, AReferenceCommandClearsTheProcessedFlagOfTheSegmentItChanged) {
  process();
  const TEditCommandPtr add =
      make("add reference", selectionOf({segment()}),
           {argument("ReferenceName", "Extent Y"), argument("NewReference", constant(1.0))});
  ASSERT_TRUE(add->apply());
  EXPECT_EQ(reztest::unprocessed(tree), Strings{"0 0"});
  process();
  // No ReferenceName is given, so the command uses its default. It succeeds without finding
  // anything to remove, and so must not clear the segment's flag.
  ASSERT_TRUE(make("remove reference", selectionOf({elementAt(tree, 0, 1)}))->apply())
      << "the default name names no reference";
  EXPECT_EQ(reztest::unprocessed(tree), Strings{});
}

struct SReferenceRefusal {
  const char* what;
  const char* command;
  // False selects the pattern that holds the segment; reference commands accept a segment only.
  bool segmentSelected;
  const char* name;
  // 0 none, 1 a constant, 2 a property reference.
  int reference;
  // Apply this first, then undo.
  bool undo;
  const char* report;
};

TEST_F(PropertyCommands, ReferenceCommandsRefuseWithTheirDetails) {
  const std::string path = "(combination) || (pattern) || (segment) || ";
  // Has to live as long as the table below, which keeps just the pointer from c_str().
  const std::string addNone = "error 5 " + path + "CECaddReference::setReference()   ";
  // The name decides which operands fit. "Offset X" takes a constant, while "SEW_SCALE_X" is no
  // geometry name and so needs a property operand, whose parameter becomes the key; a constant has
  // none.
  const SReferenceRefusal refusals[] = {
      {"add, a pattern", "add reference", false, "Offset X", 1, false,
       "error 4 CECaddReference::apply()"},
      {"add, no reference", "add reference", true, "Offset X", 0, false, addNone.c_str()},
      {"add, a constant for a property", "add reference", true, "SEW_SCALE_X", 1, false,
       "error 5 pNewReference->getOperationType() != REZ::eProperty"},
      {"add undone, a pattern", "add reference", false, "Offset X", 1, true,
       "error 4 ! canUndo()"},
      {"add undone before it was applied", "add reference", true, "Offset X", 1, true,
       "error 5 CECaddReference::restoreReference()"},
      {"remove, a pattern", "remove reference", false, "Offset X", 0, false,
       "error 4 CECremoveReference::apply() --> ! canApply()"},
      {"remove undone, a pattern", "remove reference", false, "Offset X", 0, true,
       "error 4 CECremoveReference::undo() --> ! canUndo()"},
      {"remove undone before it was applied", "remove reference", true, "Offset X", 0, true,
       "error 5 CECremoveReference::restoreReference()"},
  };
  const TOperandPtr offset = constant(4.0);
  // Gives the segment a reference that each refusal must leave in place, including the undo calls
  // for "Offset X", which would have an empty old reference to write.
  segment()->setRefOffX(offset);
  for (const SReferenceRefusal& r : refusals) {
    const TOperandPtr reference =
        r.reference == 0 ? TOperandPtr() : r.reference == 1 ? constant(1.0) : scaleReference();
    const TEditCommandPtr command =
        make(r.command, selectionOf({r.segmentSelected ? segment() : elementAt(tree, 0)}),
             {argument("ReferenceName", r.name), argument("NewReference", reference)});
    // Rows with undo set call undo alone, on a command that was not applied before.
    EXPECT_FALSE(r.undo ? command->undo() : command->apply()) << r.what;
    EXPECT_EQ(harness.takeReports(), Strings{r.report}) << r.what;
    EXPECT_EQ(segment()->getRefOffX().get(), offset.get()) << r.what;
    EXPECT_EQ(segment()->getRefPropertyCount(), 0) << r.what;
  }
}

// A null old reference is refused on undo, unlike a null old property, which makes undo take the
// new one out. So after the failed undo the added reference is still on the segment, and a caller
// must not expect the earlier state.
TEST_F(PropertyCommands, AReferenceThatWasNotThereCannotBeRestoredAndTheNewOneStays) {
  const TOperandPtr reference = scaleReference();
  // The operand reads a property, but "Extent X" is a geometry name and wins: the reference is
  // stored as the extent and not under SEW_SCALE_X.
  const TEditCommandPtr add =
      make("add reference", selectionOf({segment()}),
           {argument("ReferenceName", "Extent X"), argument("NewReference", reference)});
  ASSERT_TRUE(add->apply());
  EXPECT_FALSE(add->undo());
  EXPECT_EQ(harness.takeReports(), Strings{"error 5 pOldReference.isNull()"});
  EXPECT_EQ(segment()->getRefExtX().get(), reference.get());

  const TEditCommandPtr remove = make("remove reference", selectionOf({segment()}),
                                      {argument("ReferenceName", "SEW_SCALE_X")});
  // Apply succeeds with nothing recorded, and it is the undo that fails, this time with a
  // different report from that of the add command.
  ASSERT_TRUE(remove->apply()) << "nothing to remove";
  EXPECT_FALSE(remove->undo());
  EXPECT_EQ(harness.takeReports(), Strings{"error 5 CECremoveReference::restoreReference()"});
}

// An undo reads "ReferenceName" again: a geometry reference recorded under
// a property key is no property operation.
TEST_F(PropertyCommands, RestoringAnOperandThatIsNoPropertyUnderAPropertyKeyIsRefused) {
  const std::string path = "(combination) || (pattern) || (segment) || ";
  segment()->setRefOffX(constant(4.0));
  const TEditCommandPtr add =
      make("add reference", selectionOf({segment()}),
           {argument("ReferenceName", "Offset X"), argument("NewReference", constant(1.0))});
  ASSERT_TRUE(add->apply());
  // Changes the name between apply and undo. Apply recorded the constant of 4 from "Offset X", and
  // undo now tries to put it under SEW_SCALE_X, where only a property operand has a key, so it has
  // to refuse.
  add->addArgument(argument("ReferenceName", "SEW_SCALE_X"));
  EXPECT_FALSE(add->undo());
  EXPECT_EQ(harness.takeReports(),
            Strings{"error 5 " + path + "pOldReference->getOperationType() != REZ::eProperty   "});

  const TEditCommandPtr remove = make("remove reference", selectionOf({segment()}),
                                      {argument("ReferenceName", "Offset X")});
  // The same with a removal: the constant taken from "Offset X" is recorded, and the name is then
  // changed before undo. The report carries no element path here, while that of the add command
  // does.
  ASSERT_TRUE(remove->apply());
  remove->addArgument(argument("ReferenceName", "SEW_SCALE_X"));
  EXPECT_FALSE(remove->undo());
  EXPECT_EQ(harness.takeReports(),
            Strings{"error 5 pOldReference->getOperationType() != REZ::eProperty"});
  // Neither refused undo may leave an entry behind under the property key.
  EXPECT_EQ(segment()->getRefPropertyCount(), 0);
}

}  // namespace
}  // namespace edit_commands_property_test
