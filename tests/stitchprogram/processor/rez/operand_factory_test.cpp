// The operand factory: which stored class names it makes operands of, and
// what it gives the operands it makes.
#include "stitchprogram/processor/rez/operand_factory.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "support/trace_capture.h"

namespace operand_factory_test {
namespace {

using REZ::COperandFactory;

class OperandFactory : public testing::Test {
 protected:
  // The factory is one shared instance, so it is taken down after each test; otherwise the next
  // test would go on with the state this one left.
  void TearDown() override { COperandFactory::destroyInstance(); }
};

TEST_F(OperandFactory, MakesEveryStoredOperandClassByItsNameAndGivesItItself) {
  struct SCase {
    const char* name;
    std::int32_t type;
  };
  // The type numbers are written out instead of taken from the enumeration, so renumbering an
  // operation fails here.
  constexpr auto kCases = std::to_array<SCase>({
      {"ConstantOperation", 1},       {"ControlOperation", 2},
      {"MachineControlOperation", 3}, {"ReferencingOperation", 7},
      {"PropertyOperation", 8},       {"HeightOfOperation", 13},
      {"WidthOfOperation", 14},       {"SumOperation", 15},
      {"DifferenceOperation", 16},    {"ProductOperation", 17},
      {"DivisionOperation", 18},      {"NegativeOperation", 19},
      {"ConditionalOperation", 20},   {"BiggerOrEqualOperation", 21},
      {"BiggerOperation", 22},        {"EqualOperation", 23},
      {"SmallerOperation", 24},       {"SmallerOrEqualOperation", 25},
  });
  COperandFactory* factory = COperandFactory::getInstance();
  for (const SCase& c : kCases) {
    // The caller owns what create() returns. The reference count is still 0, as checked below, so
    // no counted pointer shares the object and the unique pointer may delete it.
    const std::unique_ptr<SERI::IComplexType> made(factory->create(c.name));
    auto* operand = dynamic_cast<REZ::IOperand*>(made.get());
    ASSERT_NE(operand, nullptr) << c.name;
    EXPECT_STREQ(operand->getClassName(), c.name);
    EXPECT_EQ(operand->getOperationType(), c.type) << c.name;
    EXPECT_EQ(operand->getFactory(), factory) << c.name;
    EXPECT_EQ(operand->getOperandCount(), 0u) << c.name << " comes without children";
    EXPECT_EQ(operand->getRefCount(), 0u) << c.name;
  }
}

TEST_F(OperandFactory, MakesNothingOfOtherNamesAndSaysNothing) {
  vyxtest::CTraceCapture trace;
  // Names are matched exactly: a different case or a trailing space already makes a name unknown.
  // Names of other stored things, such as a segment, get null as well.
  for (const char* name : {"LinkingOperation", "", "elementpointer", "sumoperation",
                           "SumOperation ", "OperandMap", "Segment"}) {
    EXPECT_EQ(COperandFactory::getInstance()->create(name), nullptr) << name;
  }
  EXPECT_TRUE(trace.lines.empty());
}

TEST_F(OperandFactory, MakesAnEmptyElementPointerWithoutAFactory) {
  const std::unique_ptr<SERI::IComplexType> made(
      COperandFactory::getInstance()->create("ElementPointer"));
  // The cast goes to the element pointer, not to an operand. A fresh one points nowhere: both
  // numbers are -1 and there is no root.
  auto* pointer = dynamic_cast<REZ::CElementPointer*>(made.get());
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->getCombinationNumber(), -1);
  EXPECT_EQ(pointer->getPatternNumber(), -1);
  EXPECT_EQ(pointer->getRootElement(), nullptr);
}

TEST_F(OperandFactory, IsOneInstanceUntilItIsDestroyed) {
  COperandFactory* first = COperandFactory::createInstance();
  EXPECT_EQ(COperandFactory::getInstance(), first);
  EXPECT_EQ(first->getMachineDefaultFactory(), nullptr);
  const std::unique_ptr<SERI::IComplexType> link(first->create("MachineControlOperation"));
  // The static cast is unchecked and relies on the factory making exactly this class for the name.
  EXPECT_EQ(static_cast<REZ::CMachineControlLink*>(link.get())->getMachineDefaultFactory(),
            nullptr)
      << "nothing to hand on yet";
  COperandFactory::destroyInstance();
  // Only non-null is checked, because a new instance may well be given the address of the
  // destroyed one.
  EXPECT_NE(COperandFactory::getInstance(), nullptr);
}

}  // namespace
}  // namespace operand_factory_test
