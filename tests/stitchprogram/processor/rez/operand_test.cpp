// The operand base: the child list, the reference count, the operations that
// only some kinds support, and the reverse resolution pass over a tree.
#include "stitchprogram/processor/rez/operand.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "probe_operand.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace operand_test {
namespace {

using REZ::TOperandPtr;
using reztest::constant;

// Builds small operand trees by hand and checks ownership through reference counts, pointer
// identity and a probe that reports its own destruction. Operands are made with a raw new and
// mostly handed straight to a counted handle, so a test that keeps the raw pointer relies on the
// tree to keep the object alive. Misuse is run through the assertion catcher, which gives back the
// source name compared with this constant and lets the test go on to inspect the operand.
constexpr const char* kSource = "rez/defaultconfig/ioperand";

// ---- children ----

TEST(OperandChildren, AreAppendedUpToTheCountTheOperationTakes) {
  REZ::CSumOperation sum;
  const TOperandPtr a = constant(1);
  sum.addOperand(TOperandPtr());
  EXPECT_EQ(sum.getOperandCount(), 0u) << "none is not appended";
  sum.addOperand(a);
  sum.addOperand(constant(2));
  sum.addOperand(constant(3));
  EXPECT_EQ(sum.getOperandCount(), 2u) << "a full operation takes no more";
  EXPECT_EQ(sum.getOperandAt(0).get(), a.get());
  EXPECT_TRUE(sum.getOperandAt(2).isNull());
  // 1 + 2 = 3 shows that the third constant was dropped; had it replaced the second, the sum would
  // be 4.
  EXPECT_EQ(reztest::valueOr(sum, 0), 3.0);
}

TEST(OperandChildren, SetAtAnIndexGrowsTheListWithEmptyEntries) {
  REZ::CConditionalOperation conditional;
  const TOperandPtr a = constant(1);
  const TOperandPtr b = constant(2);
  // A conditional declares three children, yet index 3 is accepted: unlike appending, setting at
  // an index is not bounded by the declared count.
  conditional.setOperandAt(3, a);
  ASSERT_EQ(conditional.getOperandCount(), 4u);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(conditional.getOperandAt(i).isNull()) << i;
  EXPECT_EQ(conditional.getOperandAt(3).get(), a.get());
  double value = 0.0;
  EXPECT_FALSE(conditional.getOperandValue(1, &value)) << "an empty entry has no value";
  EXPECT_FALSE(conditional.getValue(&value));

  conditional.setOperandAt(3, b);
  // The remaining reference is the test's own handle.
  EXPECT_EQ(a->getRefCount(), 1u) << "the replaced entry is released";
  conditional.setOperandAt(5, TOperandPtr());
  EXPECT_EQ(conditional.getOperandCount(), 4u) << "none changes nothing";
}

TEST(OperandChildren, AreFoundAndRemovedByIdentityFirstOccurrenceFirst) {
  REZ::CConditionalOperation conditional;
  const TOperandPtr a = constant(1);
  // Both constants hold 1, so a search by value would answer index 0 for b where the search by
  // identity answers 1.
  const TOperandPtr b = constant(1);
  conditional.setOperandAt(0, a);
  conditional.setOperandAt(1, b);
  conditional.setOperandAt(2, b);
  EXPECT_EQ(conditional.indexOfOperand(b), 1);
  EXPECT_EQ(conditional.indexOfOperand(constant(1)), -1) << "an equal value is not the operand";
  EXPECT_EQ(conditional.indexOfOperand(TOperandPtr()), -1);
  // One call takes away one occurrence and closes the gap: [a, b, b] becomes [a, b], with no empty
  // entry left behind.
  EXPECT_TRUE(conditional.removeOperand(b));
  ASSERT_EQ(conditional.getOperandCount(), 2u);
  EXPECT_EQ(conditional.getOperandAt(0).get(), a.get());
  EXPECT_EQ(conditional.getOperandAt(1).get(), b.get());
  EXPECT_FALSE(conditional.removeOperand(TOperandPtr()));
  EXPECT_FALSE(conditional.removeOperand(constant(3)));
}

TEST(OperandChildren, AChildWithoutAValueLeavesTheCallersVariableAsItWas) {
  REZ::CNegativeOperation negative;
  // The raw pointer is kept to set the probe's fields; the handle given to the operation below
  // owns the object.
  auto* probe = new reztest::CProbeOperand;
  probe->hasValue = false;
  negative.addOperand(TOperandPtr(probe));
  double value = 42.0;
  // The answer tells whether the entry exists, not whether it delivered a value, so a caller has
  // to preset the variable. The preset 42.0 would show a write.
  EXPECT_TRUE(negative.getOperandValue(0, &value)) << "the child is there";
  EXPECT_EQ(value, 42.0);
  EXPECT_FALSE(negative.getOperandValue(1, &value));
}

TEST(OperandChildren, GoWithTheirLastParent) {
  bool destroyed = false;
  auto* probe = new reztest::CProbeOperand;
  probe->destroyed = &destroyed;
  {
    const TOperandPtr negative(new REZ::CNegativeOperation(TOperandPtr(probe)));
    // Copying the parent copies the probe through its own makeCopy, which returns a fresh probe
    // with no destroyed flag. The flag can therefore be set by the original alone, and its count
    // of 1 shows that the copy holds no reference to it.
    const TOperandPtr copy = negative->makeCopy();
    EXPECT_EQ(probe->getRefCount(), 1u);
  }
  EXPECT_TRUE(destroyed);
}

// ---- count ----

TEST(OperandCount, The65536thReferenceAndAReleaseAtZeroAreAssertionFailures) {
  // Held by no handle, so the count starts at zero and the very first release is already one too
  // many.
  auto* operand = new REZ::CConstantOperation(1.0);
  EXPECT_EQ(vyxtest::assertionSourceOf([operand] { operand->release(); }), kSource);
  for (std::uint32_t i = 0; i < 65535; ++i) operand->addRef();
  EXPECT_EQ(operand->getRefCount(), 65535u);
  EXPECT_EQ(vyxtest::assertionSourceOf([operand] { operand->addRef(); }), kSource);
  EXPECT_EQ(operand->getRefCount(), 65535u) << "the count did not wrap";
  // Balances the 65535 successful addRef calls; the rejected one must not be matched by a release,
  // as it added nothing.
  for (std::uint32_t i = 0; i < 65535; ++i) operand->release();
}

// ---- operations of other kinds ----

struct SBaseCase {
  const char* what;
  std::function<void(REZ::IOperand&)> call;
  // The one trace line expected with the assertion, or null for a call that asserts without
  // tracing.
  const char* line;
};

TEST(OperandBase, OperationsThatOnlyOtherKindsSupportAreProgrammingErrors) {
  const auto cases = std::to_array<SBaseCase>({
      {"getElementPointer", [](REZ::IOperand& o) { (void)o.getElementPointer(); },
       "REZ/Error/Default> IOperand::getElementPointer()  override needed!"},
      {"getParameter", [](REZ::IOperand& o) { (void)o.getParameter(); },
       "REZ/Error/Default> IOperand::getParameter()  base class does nothing"},
      {"notify", [](REZ::IOperand& o) { o.notify(); },
       "REZ/Error/Default> IOperand::notify()  base class does nothing"},
      {"removeAllControlLinkObservers", [](REZ::IOperand& o) { o.removeAllControlLinkObservers(); },
       "REZ/Error/Default> IOperand::removeAllControlLinkObservers()  base class does nothing"},
      {"reset", [](REZ::IOperand& o) { o.reset(); },
       "REZ/Error/Default> IOperand::reset()  base class does nothing"},
      {"setParameter", [](REZ::IOperand& o) { o.setParameter(PARI::TParameterPtr()); },
       "REZ/Error/Default> IOperand::setParameter()  override needed!"},
      {"update", [](REZ::IOperand& o) { o.update(); },
       "REZ/Error/Default> IOperand::update()  override needed!"},
      {"addControlLinkObserver", [](REZ::IOperand& o) { o.addControlLinkObserver(nullptr); },
       nullptr},
      {"removeControlLinkObserver",
       [](REZ::IOperand& o) { o.removeControlLinkObserver(nullptr); }, nullptr},
  });
  for (const SBaseCase& c : cases) {
    // Operand and trace capture are made anew for each case, so a line traced by one call cannot
    // be counted for the next.
    REZ::CSumOperation sum(constant(1), constant(2));
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { c.call(sum); }), kSource) << c.what;
    if (c.line != nullptr) {
      EXPECT_EQ(trace.lines, std::vector<std::string>{c.line}) << c.what;
    } else {
      EXPECT_TRUE(trace.lines.empty()) << c.what;
    }
  }
}

TEST(OperandBase, AnswersTheQueriesOfOtherKindsWithNothing) {
  REZ::CConstantOperation constantOperand(2.0);
  EXPECT_TRUE(constantOperand.getInitialParameter().isNull());
  EXPECT_FALSE(constantOperand.setInitialParameter(PARI::TParameterPtr()));
  EXPECT_EQ(constantOperand.getResolvedElement(), nullptr);
  EXPECT_EQ(constantOperand.getFactory(), nullptr) << "built in code";
}

TEST(OperandBase, TheReverseResolutionPassVisitsEveryChildAndAnswersWhetherAllDid) {
  // The first probe is a direct child and the second sits one level down, below the negative
  // operation, so reaching it takes a pass that recurses.
  auto* first = new reztest::CProbeOperand;
  auto* second = new reztest::CProbeOperand;
  const TOperandPtr tree(new REZ::CSumOperation(
      TOperandPtr(first), TOperandPtr(new REZ::CNegativeOperation(TOperandPtr(second)))));
  EXPECT_TRUE(tree->resolveReverseReferenceInformation());
  // The probe visited first is the one that fails. A pass that stopped there would leave the
  // second probe's counter at 1 after two passes instead of 2.
  first->resolves = false;
  EXPECT_FALSE(tree->resolveReverseReferenceInformation());
  EXPECT_EQ(first->reverseResolutions, 2);
  EXPECT_EQ(second->reverseResolutions, 2) << "a failed child does not end the pass";
}

}  // namespace
}  // namespace operand_test
