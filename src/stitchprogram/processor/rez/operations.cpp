/*
 * Evaluates, checks, copies and stores operand trees. Each arithmetic kind is a table entry whose
 * small function works on an array of child values; the shared base class gathers those values,
 * calls the function and hands the result up, so the functions never deal with children
 * themselves. Storing passes through a buffer of raw child pointers: write fills it from the
 * counted child list, and read rebuilds that list from it. Constants and links answer without a
 * kind.
 */
#include "stitchprogram/processor/rez/operations.h"

#include <array>

#include "core/helpers/helpers.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/processor/rez/operand_factory.h"

namespace REZ {
namespace {

// The tolerance of the division and the equality.
constexpr double kEpsilon = 1e-13;

double truth(bool holds) { return holds ? 1.0 : 0.0; }

}  // namespace

const SArithmeticKind kSumKind{
    "SumOperation", eSum, "returns the value of ( OPERAND 1 + OPERAND 2 )",
    [](const double* v, double& r) { r = v[0] + v[1]; return true; }};
const SArithmeticKind kDifferenceKind{
    "DifferenceOperation", eDifference, "returns the value of ( OPERAND 1 - OPERAND 2 )",
    [](const double* v, double& r) { r = v[0] - v[1]; return true; }};
const SArithmeticKind kProductKind{
    "ProductOperation", eProduct, "returns the value of ( OPERAND 1 * OPERAND 2 )",
    [](const double* v, double& r) { r = v[0] * v[1]; return true; }};
const SArithmeticKind kDivisionKind{
    "DivisionOperation", eDivision, "returns the value of ( OPERAND 1 / OPERAND 2 )",
    [](const double* v, double& r) {
      // A divisor of 1e-14 counts as zero and gives no value, while 1e-12 is divided by normally.
      if (helpers::doubleEquals(v[1], 0.0, kEpsilon)) return false;
      r = v[0] / v[1];
      return true;
    }};
const SArithmeticKind kNegativeKind{
    "NegativeOperation", eNegative, "returns the negative value of OPERAND 1",
    [](const double* v, double& r) { r = -v[0]; return true; }};
// The values 0.5, 10, 20 give 10, and -1, 10, 20 give 20.
const SArithmeticKind kConditionalKind{
    "ConditionalOperation", eConditional,
    "returns the value of OPERAND 2, if OPERAND 1 is true, otherwise returns the value of "
    "OPERAND 3",
    [](const double* v, double& r) { r = v[0] > 0.0 ? v[1] : v[2]; return true; }};
const SArithmeticKind kBiggerOrEqualKind{
    "BiggerOrEqualOperation", eBiggerOrEqual,
    "returns true, if OPERAND 1 is bigger than or equal to OPERAND 2",
    [](const double* v, double& r) { r = truth(v[0] >= v[1]); return true; }};
const SArithmeticKind kBiggerKind{
    "BiggerOperation", eBigger, "returns true, if OPERAND 1 is bigger than OPERAND 2",
    [](const double* v, double& r) { r = truth(v[0] > v[1]); return true; }};
const SArithmeticKind kEqualKind{
    "EqualOperation", eEqual,
    "returns true, if the values of OPERAND 1 and OPERAND 2 are the same",
    [](const double* v, double& r) {
      r = truth(helpers::doubleEquals(v[0], v[1], kEpsilon));
      return true;
    }};
const SArithmeticKind kSmallerKind{
    "SmallerOperation", eSmaller, "returns true, if OPERAND 1 is smaller than OPERAND 2",
    [](const double* v, double& r) { r = truth(v[0] < v[1]); return true; }};
const SArithmeticKind kSmallerOrEqualKind{
    "SmallerOrEqualOperation", eSmallerOrEqual,
    "returns true, if OPERAND 1 is smaller than or equal to OPERAND 2",
    [](const double* v, double& r) { r = truth(v[0] <= v[1]); return true; }};

// ---------------------------------------------------------------- arithmetic

SERI::IInputStreamer& CArithmeticOperation::read(SERI::IInputStreamer& streamer) {
  // The base class's read fills this buffer through the collection that describe names. Clearing
  // it first keeps pointers left from an earlier pass from being taken as children.
  std::vector<IOperand*>& buffer = streamBuffer();
  buffer.clear();
  IComplexType::read(streamer);
  // Without this the old children would keep their places in the list, and those just read would
  // be surplus.
  clearOperands();
  for (IOperand* child : buffer) {
    // Counted at once: a child the list does not take (one beyond the count)
    // goes with this pointer.
    const TOperandPtr counted(child);
    addOperand(counted);
  }
  // A surplus child may already be gone, so its raw pointer must not stay behind in the buffer.
  buffer.clear();
  return streamer;
}

SERI::IOutputStreamer& CArithmeticOperation::write(SERI::IOutputStreamer& streamer) {
  std::vector<IOperand*>& buffer = streamBuffer();
  buffer.clear();
  // The buffer only borrows the children; the child list holds them until the base class has
  // written them.
  for (const TOperandPtr& child : operands()) {
    if (!child.isNull()) buffer.push_back(child.get());
  }
  IComplexType::write(streamer);
  buffer.clear();
  return streamer;
}

// Serves both directions through the one buffer: reading puts new operands into it, writing takes
// out those that write put there. Both callers must therefore prepare the buffer before they call
// the base class.
void CArithmeticOperation::describe(SERI::ISerContext& context) {
  CReadingFactory factory(getFactory(), "CArithmeticOperation::read()");
  SERI::CComplexCollection<IOperand> children("Child", &streamBuffer(), &factory);
  context.addCollection(children);
}

bool CArithmeticOperation::canHaveOperandOfType(std::int32_t typeCode) const {
  // The two ranges rest on the numbering of EOperationType: a type given a number inside either of
  // them is accepted as a child without a change here.
  return (typeCode >= eConstant && typeCode <= eMachineControlLink) || typeCode == 5 ||
         typeCode == 6 || (typeCode >= eProperty && typeCode <= eSmallerOrEqual);
}

bool CArithmeticOperation::isValid() const {
  // A sum with one child fails here. The loop below then descends through each child's own
  // isValid, so one invalid leaf makes every arithmetic operation above it invalid.
  if (getOperandCount() != getCountOfOperands()) return false;
  for (const TOperandPtr& child : operands()) {
    if (child.isNull() || !child->isValid()) return false;
  }
  return true;
}

void CArithmeticOperation::takeOperands(std::initializer_list<const TOperandPtr*> operands) {
  for (const TOperandPtr* operand : operands) {
    // Checked in a pass of its own, so that nothing is added unless everything can be: a sum built
    // from an operand and none has no children, not one.
    if (operand->isNull()) return;
  }
  for (const TOperandPtr* operand : operands) addOperand(*operand);
}

bool CArithmeticOperation::evaluate(const SArithmeticKind& kind, std::uint32_t count,
                                    double* value) const {
  if (value == nullptr) return false;
  // TArithmeticOperation limits its count to kMaxOperands at compile time, which keeps the index
  // below within this array.
  std::array<double, kMaxOperands> values{};
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!getOperandValue(i, &values[i])) return false;
  }
  double result = 0.0;
  // For a division, 6 and 3 store 2.0 and return true; 6 and 0 return false here and leave the
  // caller's value untouched.
  if (!kind.compute(values.data(), result)) return false;
  *value = result;
  return true;
}

TOperandPtr CArithmeticOperation::completeCopy(CArithmeticOperation* copy) const {
  // Holds the new object from the start, so that it is freed if copying a child throws. Each
  // child's makeCopy comes back here for its own children, which copies the tree level by level.
  const TOperandPtr counted(copy);
  copy->setFactory(getFactory());
  for (const TOperandPtr& child : operands()) {
    if (!child.isNull()) copy->addOperand(child->makeCopy());
  }
  return counted;
}

// ---------------------------------------------------------------- constant

void CConstantOperation::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<double> value("Value", &value_);
  context.addSimple(value);
}

bool CConstantOperation::getValue(double* value) const {
  if (value == nullptr) return false;
  *value = value_;
  return true;
}

TOperandPtr CConstantOperation::makeCopy() const {
  auto* copy = new CConstantOperation(value_);
  copy->setFactory(getFactory());
  return TOperandPtr(copy);
}

// ---------------------------------------------------------------- linking

CLinkingOperation::CLinkingOperation(const TOperandPtr& operand) { addOperand(operand); }

void CLinkingOperation::setLinkedOperand(const TOperandPtr& operand) {
  // The new one is held before the old one goes: it may be the same.
  const TOperandPtr keep = operand;
  clearOperands();
  addOperand(keep);
}

// Passes a missing value on as false, where an arithmetic parent would count it as 0.0.
bool CLinkingOperation::getValue(double* value) const {
  const IOperand* linked = operands().empty() ? nullptr : operands().front().get();
  return linked != nullptr && linked->getValue(value);
}

bool CLinkingOperation::isValid() const {
  const IOperand* linked = operands().empty() ? nullptr : operands().front().get();
  return linked != nullptr && linked->isValid();
}

TOperandPtr CLinkingOperation::makeCopy() const {
  return TOperandPtr(new CLinkingOperation(getOperandAt(0)));
}

}  // namespace REZ
