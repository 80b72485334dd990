// The computing operands: the values of the eleven operations, the constant
// and the linking operation over one table of trees (division near zero,
// equality tolerance, conditions that are not positive, NaN, missing
// children and children without a value), what each kind declares, validity
// and copies.
#include "stitchprogram/processor/rez/operations.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>

#include "parameters/pari/param_ids.h"
#include "probe_operand.h"
#include "rez_test_support.h"

namespace operations_test {
namespace {

using REZ::TOperandPtr;
using reztest::constant;

// Runs operand trees through tables and compares what they deliver and declare, then checks
// validity and copying on trees built by hand. The tables store factories, so a tree is built when
// its case is reached and released at the end of that round. Two states are kept apart throughout:
// a missing child leaves an operation without a value, while a child that is present but has no
// value is read as 0.0. The copy tests change a constant, a parameter or a link afterwards to show
// what copy and original share.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Passes the operands on to the constructor of T and returns the handle that owns the new object.
// Called without arguments it builds an operation with no children, which is why make<T> can stand
// in the kind table as a factory.
template <class T, class... A>
TOperandPtr make(const A&... operands) {
  return TOperandPtr(new T(operands...));
}

// A division that has both children and still delivers nothing, because its divisor is zero. As a
// child it is present but without a value, unlike an empty handle, which is no child at all.
TOperandPtr noValue() { return make<REZ::CDivisionOperation>(constant(1.0), constant(0.0)); }

struct SValueCase {
  const char* what;
  std::function<TOperandPtr()> tree;
  bool hasValue;
  // Compared when hasValue is true; otherwise the entry is a filler and the caller's variable is
  // expected to keep its preset.
  double value;
};

TEST(Operations, DeliverTheirValuesOrNone) {
  using namespace REZ;
  // The cases on either side of a limit belong together: a divisor of 1e-14 counts as zero and
  // 1e-12 does not, and a difference of 1e-14 counts as equal while 1e-12 does not. With NaN each
  // comparison delivers 0.0, and a NaN condition selects the third operand.
  const auto cases = std::to_array<SValueCase>({
      {"sum", [] { return make<CSumOperation>(constant(2.5), constant(-4.0)); }, true, -1.5},
      {"difference", [] { return make<CDifferenceOperation>(constant(5), constant(3)); }, true,
       2.0},
      {"product", [] { return make<CProductOperation>(constant(2), constant(-3)); }, true, -6.0},
      {"negative", [] { return make<CNegativeOperation>(constant(3)); }, true, -3.0},
      {"1 / 4", [] { return make<CDivisionOperation>(constant(1), constant(4)); }, true, 0.25},
      {"1 / 0", [] { return make<CDivisionOperation>(constant(1), constant(0)); }, false, 0},
      {"1 / 1e-14", [] { return make<CDivisionOperation>(constant(1), constant(1e-14)); }, false,
       0},
      {"1 / -1e-14", [] { return make<CDivisionOperation>(constant(1), constant(-1e-14)); },
       false, 0},
      {"1 / 1e-12", [] { return make<CDivisionOperation>(constant(1), constant(1e-12)); }, true,
       1e12},
      {"1 == 1 + 1e-14", [] { return make<CEqualOperation>(constant(1), constant(1 + 1e-14)); },
       true, 1.0},
      {"1 == 1 + 1e-12", [] { return make<CEqualOperation>(constant(1), constant(1 + 1e-12)); },
       true, 0.0},
      {"0.1 + 0.2 == 0.3",
       [] {
         // In doubles 0.1 + 0.2 gives 0.30000000000000004, about 5.6e-17 away from 0.3. An exact
         // comparison would deliver 0.0; the tolerance makes it 1.0.
         return make<CEqualOperation>(make<CSumOperation>(constant(0.1), constant(0.2)),
                                      constant(0.3));
       },
       true, 1.0},
      {"if -1", [] { return make<CConditionalOperation>(constant(-1), constant(2), constant(3)); },
       true, 3.0},
      {"if 0", [] { return make<CConditionalOperation>(constant(0), constant(2), constant(3)); },
       true, 3.0},
      {"if 0.5",
       [] { return make<CConditionalOperation>(constant(0.5), constant(2), constant(3)); }, true,
       2.0},
      {"if NaN",
       [] { return make<CConditionalOperation>(constant(kNaN), constant(2), constant(3)); },
       true, 3.0},
      {"2 >= 2", [] { return make<CBiggerOrEqualOperation>(constant(2), constant(2)); }, true,
       1.0},
      {"1 >= 2", [] { return make<CBiggerOrEqualOperation>(constant(1), constant(2)); }, true,
       0.0},
      {"2 > 2", [] { return make<CBiggerOperation>(constant(2), constant(2)); }, true, 0.0},
      {"3 > 2", [] { return make<CBiggerOperation>(constant(3), constant(2)); }, true, 1.0},
      {"1 < 2", [] { return make<CSmallerOperation>(constant(1), constant(2)); }, true, 1.0},
      {"2 < 2", [] { return make<CSmallerOperation>(constant(2), constant(2)); }, true, 0.0},
      {"2 <= 2", [] { return make<CSmallerOrEqualOperation>(constant(2), constant(2)); }, true,
       1.0},
      {"3 <= 2", [] { return make<CSmallerOrEqualOperation>(constant(3), constant(2)); }, true,
       0.0},
      {"NaN >= 1", [] { return make<CBiggerOrEqualOperation>(constant(kNaN), constant(1)); },
       true, 0.0},
      {"NaN > 1", [] { return make<CBiggerOperation>(constant(kNaN), constant(1)); }, true, 0.0},
      {"NaN == NaN", [] { return make<CEqualOperation>(constant(kNaN), constant(kNaN)); }, true,
       0.0},
      {"1 < NaN", [] { return make<CSmallerOperation>(constant(1), constant(kNaN)); }, true, 0.0},
      {"NaN <= 1", [] { return make<CSmallerOrEqualOperation>(constant(kNaN), constant(1)); },
       true, 0.0},
      // A child without a value of its own counts as 0.0 in its parent.
      {"2 + (1 / 0)", [] { return make<CSumOperation>(constant(2), noValue()); }, true, 2.0},
      {"if 1 then 5 else (1 / 0)",
       [] { return make<CConditionalOperation>(constant(1), constant(5), noValue()); }, true,
       5.0},
      {"if (1 / 0) then 5 else 7",
       [] { return make<CConditionalOperation>(noValue(), constant(5), constant(7)); }, true,
       7.0},
      {"-(unlinked)",
       [] { return make<CNegativeOperation>(make<CLinkingOperation>(TOperandPtr())); }, true,
       -0.0},
      // A missing child leaves the operation without a value.
      {"sum made with one none", [] { return make<CSumOperation>(constant(2), TOperandPtr()); },
       false, 0},
      {"conditional made with one none",
       [] { return make<CConditionalOperation>(constant(1), TOperandPtr(), constant(3)); }, false,
       0},
      {"sum of one",
       [] {
         // Starts empty and gets one of its two children by appending, so the operation is
         // incomplete in the same way as one made with an empty handle.
         TOperandPtr sum = make<CSumOperation>();
         sum->addOperand(constant(2));
         return sum;
       },
       false, 0},
      {"constant", [] { return constant(-7.25); }, true, -7.25},
      {"linked constant", [] { return make<CLinkingOperation>(constant(4)); }, true, 4.0},
      {"unlinked", [] { return make<CLinkingOperation>(TOperandPtr()); }, false, 0},
  });
  for (const SValueCase& c : cases) {
    const TOperandPtr tree = c.tree();
    // A preset that no case expects as its result, so an unwanted write shows up.
    double value = 123.0;
    EXPECT_EQ(tree->getValue(&value), c.hasValue) << c.what;
    // The comparison is exact, without a tolerance. It does not tell -0.0 from 0.0, as the two
    // compare equal, so the sign in the unlinked negative case is not checked.
    EXPECT_EQ(value, c.hasValue ? c.value : 123.0) << c.what << ": nothing is written without a value";
    // A null destination is answered with false even by trees that do have a value, such as the
    // plain constant.
    EXPECT_FALSE(tree->getValue(nullptr)) << c.what;
  }
}

struct SKindCase {
  // Builds the operand with no children; the linking operation needs a lambda because it is made
  // with an explicit empty handle.
  std::function<TOperandPtr()> make;
  const char* className;
  std::int32_t type;
  // The number of children the kind declares, not the number it holds: the sum made here is empty
  // and still answers 2.
  std::uint32_t count;
  const char* description;
};

TEST(Operations, DeclareTheirClassNamesTypeCodesChildCountsAndDescriptions) {
  using namespace REZ;
  const auto cases = std::to_array<SKindCase>({
      {make<CSumOperation>, "SumOperation", 15, 2, "returns the value of ( OPERAND 1 + OPERAND 2 )"},
      {make<CDifferenceOperation>, "DifferenceOperation", 16, 2,
       "returns the value of ( OPERAND 1 - OPERAND 2 )"},
      {make<CProductOperation>, "ProductOperation", 17, 2,
       "returns the value of ( OPERAND 1 * OPERAND 2 )"},
      {make<CDivisionOperation>, "DivisionOperation", 18, 2,
       "returns the value of ( OPERAND 1 / OPERAND 2 )"},
      {make<CNegativeOperation>, "NegativeOperation", 19, 1,
       "returns the negative value of OPERAND 1"},
      {make<CConditionalOperation>, "ConditionalOperation", 20, 3,
       "returns the value of OPERAND 2, if OPERAND 1 is true, otherwise returns the value of "
       "OPERAND 3"},
      {make<CBiggerOrEqualOperation>, "BiggerOrEqualOperation", 21, 2,
       "returns true, if OPERAND 1 is bigger than or equal to OPERAND 2"},
      {make<CBiggerOperation>, "BiggerOperation", 22, 2,
       "returns true, if OPERAND 1 is bigger than OPERAND 2"},
      {make<CEqualOperation>, "EqualOperation", 23, 2,
       "returns true, if the values of OPERAND 1 and OPERAND 2 are the same"},
      {make<CSmallerOperation>, "SmallerOperation", 24, 2,
       "returns true, if OPERAND 1 is smaller than OPERAND 2"},
      {make<CSmallerOrEqualOperation>, "SmallerOrEqualOperation", 25, 2,
       "returns true, if OPERAND 1 is smaller than or equal to OPERAND 2"},
      {make<CConstantOperation>, "ConstantOperation", 1, 0, "returns a constant value"},
      {[] { return make<CLinkingOperation>(TOperandPtr()); }, "LinkingOperation", 4, 1,
       "returns the value of another linked operand"},
  });
  for (const SKindCase& c : cases) {
    const TOperandPtr operand = c.make();
    EXPECT_STREQ(operand->getClassName(), c.className);
    EXPECT_EQ(operand->getOperationType(), c.type) << c.className;
    EXPECT_EQ(operand->getCountOfOperands(), c.count) << c.className;
    EXPECT_EQ(operand->getDescription(), c.description) << c.className;
    // An arithmetic operation takes any child but a linking operation (4) or
    // a plain reference (7); the constant and the linking operation none.
    const bool arithmetic = c.type >= REZ::eSum;
    // Runs past both ends of the accepted range 1 to 25, so that -1, 0, 26 and 27 are seen to be
    // refused.
    for (std::int32_t code = -1; code <= 27; ++code) {
      // For a sum (15), code 1 is accepted while 4, 7 and 26 are refused; for the constant (1) and
      // the linking operation (4) the flag is false and so is each answer.
      const bool accepted = arithmetic && code >= 1 && code <= 25 && code != 4 && code != 7;
      EXPECT_EQ(operand->canHaveOperandOfType(code), accepted) << c.className << " " << code;
    }
  }
}

TEST(Operations, AreValidWithAllTheirChildrenValid) {
  using namespace REZ;
  EXPECT_TRUE(make<CSumOperation>(constant(1), constant(2))->isValid());
  // One child of two is not enough, although the child itself is valid.
  const TOperandPtr sumOfOne = make<CSumOperation>();
  sumOfOne->addOperand(constant(1));
  EXPECT_FALSE(sumOfOne->isValid());
  EXPECT_FALSE(make<CSumOperation>(constant(1), reztest::link(PARI::TParameterPtr()))->isValid())
      << "a link without parameter is not valid";
  // The unlinked operand is a child here, so its invalidity has to travel up to the negative
  // operation. That same tree does deliver a value, -0.0: having a value does not imply being
  // valid.
  EXPECT_FALSE(
      make<CNegativeOperation>(make<CLinkingOperation>(TOperandPtr()))->isValid());
  // A constant declares no children, so none can be missing.
  EXPECT_TRUE(make<CConstantOperation>()->isValid());
  EXPECT_TRUE(make<CLinkingOperation>(constant(1))->isValid());
}

TEST(Operations, AnArithmeticCopyIsDeepButItsControlLinksShareTheirParameter) {
  using namespace REZ;
  // The parameter's 1.5 is the second factor: 2 * 1.5 gives the 3.0 expected of the fresh copy.
  const PARI::TParameterPtr scale = reztest::floatParameter(PARI::SEW_SCALE_X, 1.5F, 0.0F, 5.0F);
  const TOperandPtr link = reztest::link(scale);
  const TOperandPtr product = make<CProductOperation>(constant(2), link);
  const TOperandPtr copy = product->makeCopy();

  ASSERT_EQ(copy->getOperandCount(), 2u);
  EXPECT_NE(copy.get(), product.get());
  EXPECT_STREQ(copy->getClassName(), "ProductOperation");
  EXPECT_NE(copy->getOperandAt(0).get(), product->getOperandAt(0).get()) << "a new constant";
  EXPECT_NE(copy->getOperandAt(1).get(), link.get()) << "a new link";
  EXPECT_EQ(copy->getOperandAt(1)->getParameter().get(), scale.get()) << "over the same parameter";
  EXPECT_EQ(reztest::valueOr(*copy, 0), 3.0);

  // The cast relies on the child order: entry 0 of the copy is the copied constant, entry 1 the
  // control link.
  static_cast<CConstantOperation*>(copy->getOperandAt(0).get())->setValue(10.0);
  // Both changes are made before either tree is read. The original then gives 2 * 2 = 4 and the
  // copy 10 * 2 = 20, which separates the private constant from the shared parameter.
  scale->setTempFloat(2.0F);
  EXPECT_EQ(reztest::valueOr(*product, 0), 4.0) << "the original keeps its constant";
  EXPECT_EQ(reztest::valueOr(*copy, 0), 20.0) << "both read the parameter";
}

TEST(Operations, ACopyOfAnIncompleteOperationCopiesTheChildrenItHas) {
  const TOperandPtr conditional(new REZ::CConditionalOperation);
  // Two of three children are given; the copy must neither fill the missing third nor refuse to be
  // made.
  conditional->addOperand(constant(1));
  conditional->addOperand(constant(2));
  const TOperandPtr copy = conditional->makeCopy();
  EXPECT_EQ(copy->getOperandCount(), 2u);
  EXPECT_FALSE(copy->isValid());
  // The fallback comes back because the operation has no value; the condition 1 would otherwise
  // have selected the 2.
  EXPECT_EQ(reztest::valueOr(*copy, -1), -1) << "still without a value";
}

TEST(Operations, ALinkingCopyLinksTheSameOperandAndRelinkingReplacesIt) {
  const TOperandPtr first = constant(1);
  const TOperandPtr second = constant(2);
  REZ::CLinkingOperation linking(first);
  // Unlike an arithmetic copy this one is shallow: the linked operand gains a reference instead of
  // being duplicated, so a change to it would be seen through both linking operations.
  const TOperandPtr copy = linking.makeCopy();
  EXPECT_EQ(copy->getOperandAt(0).get(), first.get());
  EXPECT_EQ(first->getRefCount(), 3u) << "held by the test, the original and the copy";

  // Replaces the single entry instead of appending a second one. The old operand loses this
  // reference and stays alive through the test's handle and the copy, hence the count of 2 below.
  linking.setLinkedOperand(second);
  EXPECT_EQ(reztest::valueOr(linking, 0), 2.0);
  EXPECT_EQ(linking.getOperandCount(), 1u);
  EXPECT_EQ(first->getRefCount(), 2u);
  linking.setLinkedOperand(second);
  // One reference is the test's and one the linking operation's, so linking again neither adds one
  // nor loses one.
  EXPECT_EQ(second->getRefCount(), 2u) << "linking the linked operand again keeps it";
  // An empty handle is accepted here and unlinks, whereas setOperandAt ignores one.
  linking.setLinkedOperand(TOperandPtr());
  EXPECT_FALSE(linking.isValid());
  EXPECT_EQ(reztest::valueOr(linking, -1), -1);
}

}  // namespace
}  // namespace operations_test
