// Arguments of the edit commands: each kind carries its own value and keeps
// the defaults elsewhere, reading one as another kind is an assertion
// failure, and an argument is counted in itself.
#include "stitchprogram/processor/rez/argument.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>

#include "edit_command_test_support.h"
#include "probe_operand.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "support/assertion_catcher.h"

namespace argument_test {
namespace {

using REZ::CArgument;
using REZ::EArgumentType;
using REZ::TArgumentPtr;
using reztest::argument;

constexpr const char* kSource = "rez/defaultconfig/cargument";

TEST(Argument, EachKindCarriesItsValueAndTheOthersTheirDefaults) {
  reztest::CTestElementFactory factory;
  const REZ::TElementPtr action = reztest::newAction(1.0F, 2.0F);
  const REZ::TOperandPtr operand = reztest::constant(3.0);
  const PARI::TParameterPtr parameter = reztest::longParameter(7, 4);

  const TArgumentPtr flag = argument("Copy", true);
  EXPECT_EQ(flag->getType(), REZ::eBoolArgument);
  EXPECT_TRUE(flag->getBool());
  EXPECT_EQ(argument("Angle", 2.5)->getDouble(), 2.5);
  const TArgumentPtr position = argument("Position", std::int32_t{-1});
  EXPECT_EQ(position->getType(), REZ::eIntegerArgument);
  EXPECT_EQ(position->getInteger(), -1);
  EXPECT_EQ(argument("Mode", "toggle")->getString(), "toggle");
  EXPECT_EQ(argument("Mode", static_cast<const char*>(nullptr))->getString(), "");
  EXPECT_EQ(argument("Element", action)->getElement(), action.get());
  EXPECT_EQ(argument("Element", REZ::TElementPtr())->getElement(), nullptr);
  EXPECT_EQ(argument("NewReference", operand)->getOperand(), operand.get());
  EXPECT_EQ(argument("NewReference", REZ::TOperandPtr())->getOperand(), nullptr);
  EXPECT_EQ(argument("SelectedProperty", parameter)->getParameter(), parameter.get());
  EXPECT_EQ(argument("SelectedProperty", PARI::TParameterPtr())->getParameter(), nullptr);
  EXPECT_EQ(position->getName(), "Position");
}

TEST(Argument, AnElementVectorIsCopied) {
  const REZ::TElementPtr action = reztest::newAction();
  REZ::CElementVector selection = reztest::selectionOf({action});
  const TArgumentPtr held = argument("Selection", selection);
  selection.clear();
  EXPECT_EQ(held->getElementVector().size(), 1U);
  EXPECT_EQ(held->getElementVector().at(0).get(), action.get());
}

TEST(Argument, ReadingAnotherKindIsAnAssertionFailure) {
  const std::array<TArgumentPtr, 8> arguments = {
      argument("a", true),
      argument("b", 1.0),
      argument("c", std::int32_t{-1}),
      argument("d", "text"),
      argument("e", REZ::TElementPtr()),
      argument("f", REZ::CElementVector()),
      argument("g", REZ::TOperandPtr()),
      argument("h", PARI::TParameterPtr()),
  };
  const std::array<std::function<void(const CArgument&)>, 8> getters = {
      [](const CArgument& a) { (void)a.getBool(); },
      [](const CArgument& a) { (void)a.getDouble(); },
      [](const CArgument& a) { (void)a.getInteger(); },
      [](const CArgument& a) { (void)a.getString(); },
      [](const CArgument& a) { (void)a.getElement(); },
      [](const CArgument& a) { (void)a.getElementVector(); },
      [](const CArgument& a) { (void)a.getOperand(); },
      [](const CArgument& a) { (void)a.getParameter(); },
  };
  for (std::size_t kind = 0; kind < arguments.size(); ++kind) {
    EXPECT_EQ(arguments[kind]->getType(), static_cast<EArgumentType>(kind + 1));
    for (std::size_t getter = 0; getter < getters.size(); ++getter) {
      const std::string fired =
          vyxtest::assertionSourceOf([&] { getters[getter](*arguments[kind]); });
      EXPECT_EQ(fired, kind == getter ? "" : kSource) << "kind " << kind + 1 << " getter "
                                                      << getter + 1;
    }
  }
}

TEST(Argument, CountingPastTheLargestCountIsAnAssertionFailure) {
  const TArgumentPtr held = argument("X", 0.0);
  for (int i = held->getRefCount(); i < std::numeric_limits<std::uint16_t>::max(); ++i) {
    held->addRef();
  }
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { held->addRef(); }), kSource);
  for (int i = 1; i < std::numeric_limits<std::uint16_t>::max(); ++i) held->release();
  EXPECT_EQ(held->getRefCount(), 1);
}

}  // namespace
}  // namespace argument_test
