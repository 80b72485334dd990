// The edit command factory: fresh clones by name, none for an unknown name,
// a refused second prototype of a name, and the process's factory with the
// commands in the order of the command table.
#include "stitchprogram/processor/rez/edit_command_factory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_command_test_support.h"

namespace edit_command_factory_test {
namespace {

using REZ::CEditCommandFactory;
using REZ::TEditCommandPtr;
using reztest::CDeclaringCommand;

// Registers prototypes under the name they report and checks what create hands back for a name.
// Three tests use a local factory; the last one uses the shared instance and destroys it at the
// end. Ownership is followed through reference counts: the factory holds one reference to an
// accepted prototype until clear, and none to a refused one.
TEST(EditCommandFactory, EachCreateIsANewCommandWithTheDefaults) {
  CEditCommandFactory factory;
  const TEditCommandPtr prototype(new CDeclaringCommand);
  ASSERT_TRUE(factory.registerCommand(prototype));
  // The factory holds this same object, so the change reaches the registered prototype. Both
  // creations still answer "set": a clone starts from the declared defaults, not from the
  // prototype's current arguments.
  prototype->addArgument(reztest::argument("Mode", "fill"));
  const TEditCommandPtr first = factory.create("declaring");
  const TEditCommandPtr second = factory.create("declaring");
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(first.get(), prototype.get());
  EXPECT_EQ(first->getArgument("Mode")->getString(), "set");
  EXPECT_EQ(second->getArgument("Mode")->getString(), "set");
}

TEST(EditCommandFactory, AnUnknownNameCreatesNone) {
  CEditCommandFactory factory;
  factory.registerCommand(TEditCommandPtr(new CDeclaringCommand));
  // Differs from the registered name only in its capital letter, so names are matched
  // case-sensitively.
  EXPECT_TRUE(factory.create("Declaring").isNull());
  EXPECT_TRUE(factory.create("").isNull());
  EXPECT_TRUE(factory.create(nullptr).isNull());
}

TEST(EditCommandFactory, ASecondPrototypeOfANameIsRefusedAndTheFirstStays) {
  CEditCommandFactory factory;
  const TEditCommandPtr first(new CDeclaringCommand);
  const TEditCommandPtr second(new CDeclaringCommand);
  first->addArgument(reztest::argument("Marker", 1.0));
  EXPECT_TRUE(factory.registerCommand(first));
  EXPECT_FALSE(factory.registerCommand(second));
  EXPECT_FALSE(factory.registerCommand(TEditCommandPtr()));
  EXPECT_EQ(factory.getCommandNames(), std::vector<std::string>{"declaring"});
  // Refused, so only the local pointer counts. The accepted one has two references, the local
  // pointer's and the factory's, and clear takes it back to one.
  EXPECT_EQ(second->getRefCount(), 1);
  EXPECT_EQ(first->getRefCount(), 2);
  factory.clear();
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_TRUE(factory.create("declaring").isNull());
}

TEST(EditCommandFactoryInstance, RegistersTheCommandsInTheOrderOfTheTable) {
  CEditCommandFactory* const factory = CEditCommandFactory::instance();
  EXPECT_EQ(CEditCommandFactory::instance(), factory);
  const std::vector<std::string> table = {
      "reset",           "add element",          "remove element",   "transfer element",
      "reverse element", "select element",       "select indexed element",
      "track selection", "track feed selection", "rotate selection", "mirror selection",
      "add property",    "remove property",      "add reference",    "remove reference",
      "set element title", "set element id"};
  // The table is not alphabetical, so the factory has to keep the order of registration and not
  // just a sorted lookup by name.
  EXPECT_EQ(factory->getCommandNames(), table);
  for (const std::string& name : table) {
    const TEditCommandPtr command = factory->create(name.c_str());
    ASSERT_FALSE(command.isNull()) << name;
    EXPECT_EQ(command->getName(), name);
  }
  // The second call finds no instance and has to do nothing. The pointer taken above is not used
  // after this.
  CEditCommandFactory::destroyInstance();
  CEditCommandFactory::destroyInstance();
}

}  // namespace
}  // namespace edit_command_factory_test
