// The edit command base: arguments filled only where the command declares
// them, replacing an argument by name, the context it is given and what it
// answers without one, its checks, and its clone carrying only the context.
#include "stitchprogram/processor/rez/edit_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "edit_command_test_support.h"
#include "support/assertion_catcher.h"

namespace edit_command_test {
namespace {

using REZ::TEditCommandPtr;
using reztest::argument;
using reztest::argumentsOf;
using reztest::CDeclaringCommand;

// Checks the command base through CDeclaringCommand, which declares Mode with the default "set"
// and Position with the default -1. Context and arguments share one store: setContext files the
// combination and the selection there under their own names, and the getters read them back.
// setArguments fills only declared names, while addArgument also takes new ones. A clone starts
// again from the defaults and takes over just the context.
std::vector<std::string> namesOf(const REZ::AEditCommand& command) {
  std::vector<std::string> names;
  for (const auto& entry : command.getArguments()) names.push_back(entry.first);
  return names;
}

TEST(EditCommand, CallerArgumentsFillOnlyTheDeclaredOnes) {
  CDeclaringCommand command;
  const REZ::TArgumentPtr mode = argument("Mode", "toggle");
  command.setArguments(argumentsOf({mode, argument("Foo", 1.0)}));
  // Compares pointers: the command holds the caller's argument object itself, not a copy of its
  // value. Position was not passed and keeps its default -1.
  EXPECT_EQ(command.getArgument("Mode").get(), mode.get());
  EXPECT_FALSE(command.hasArgument("Foo"));
  EXPECT_EQ(command.getArgument("Position")->getInteger(), -1);
}

TEST(EditCommand, AddingAnArgumentOfADeclaredNameReplacesIt) {
  CDeclaringCommand command;
  command.addArgument(argument("Mode", "fill"));
  // Still two names, so the new Mode took the place of the old one.
  EXPECT_EQ(namesOf(command), (std::vector<std::string>{"Mode", "Position"}));
  EXPECT_EQ(command.getArgument("Mode")->getString(), "fill");
}

TEST(EditCommand, WithoutContextItHasNoCombinationAndAnEmptySelection) {
  const CDeclaringCommand command;
  EXPECT_TRUE(command.getCombination().isNull());
  EXPECT_TRUE(command.getSelection().isEmpty());
  // Asking for a name that is not there gives a null pointer, not a failure.
  EXPECT_TRUE(command.getArgument("Combination").isNull());
}

TEST(EditCommand, TheContextIsACombinationAndACopyOfTheSelection) {
  reztest::CTestElementFactory factory;
  const reztest::STree tree;
  REZ::CElementVector selection = reztest::selectionOf({tree.segment});
  CDeclaringCommand command;
  command.setContext(tree.combination, selection);
  // Emptying the caller's vector must leave the command's selection at one element.
  selection.clear();
  EXPECT_EQ(command.getCombination().get(), tree.combination.get());
  ASSERT_EQ(command.getSelection().size(), 1U);
  EXPECT_EQ(command.getSelection().at(0).get(), tree.segment.get());
  EXPECT_EQ(command.getArgument("Selection")->getType(), REZ::eElementVectorArgument);
}

TEST(EditCommand, AContextOfAnotherKindReadsAsNone) {
  CDeclaringCommand command;
  // A number under Combination and a text under Selection: the getters have to check the
  // argument's kind before reading it, and answer as if no context were set.
  command.addArgument(argument("Combination", 1.0));
  command.addArgument(argument("Selection", "all"));
  EXPECT_TRUE(command.getCombination().isNull());
  EXPECT_TRUE(command.getSelection().isEmpty());
}

TEST(EditCommand, ItsChecksAnswerItsState) {
  CDeclaringCommand command;
  command.state = false;
  EXPECT_FALSE(command.canApply());
  EXPECT_FALSE(command.canUndo());
  command.state = true;
  EXPECT_TRUE(command.canApply());
  EXPECT_TRUE(command.canUndo());
}

TEST(EditCommand, ACloneCarriesOnlyTheContextAndTheDefaults) {
  reztest::CTestElementFactory factory;
  const reztest::STree tree;
  CDeclaringCommand prototype;
  prototype.setContext(tree.combination, reztest::selectionOf({tree.action}));
  prototype.addArgument(argument("Mode", "toggle"));
  // OldId is not declared, so it must be missing from the clone; Mode is declared and must be back
  // at "set" instead of "toggle".
  prototype.addArgument(argument("OldId", std::int32_t{3}));
  const TEditCommandPtr clone = prototype.clone();
  ASSERT_NE(dynamic_cast<CDeclaringCommand*>(clone.get()), nullptr);
  EXPECT_NE(clone.get(), &prototype);
  EXPECT_EQ(namesOf(*clone),
            (std::vector<std::string>{"Combination", "Mode", "Position", "Selection"}));
  EXPECT_EQ(clone->getArgument("Mode")->getString(), "set");
  EXPECT_EQ(clone->getCombination().get(), tree.combination.get());
  EXPECT_EQ(clone->getSelection().at(0).get(), tree.action.get());
}

TEST(EditCommand, ReleasingTheLastReferenceDeletesItAndCountingPastTheLimitAsserts) {
  const TEditCommandPtr command(new CDeclaringCommand);
  EXPECT_EQ(command->getRefCount(), 1);
  // The pointer holds one reference, and 65534 more bring the count to the limit of 65535. The
  // next addRef asserts without counting: 65534 releases lead back to exactly 1, which the pointer
  // gives up at the end.
  for (int i = 1; i < 0xFFFF; ++i) command->addRef();
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { command->addRef(); }),
            "rez/defaultconfig/aeditcommand");
  for (int i = 1; i < 0xFFFF; ++i) command->release();
  EXPECT_EQ(command->getRefCount(), 1);
}

}  // namespace
}  // namespace edit_command_test
