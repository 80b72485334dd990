// The computing operands: the constant, the linking operation that passes
// another operand's value through, and the eleven arithmetic, comparison and
// conditional operations over child operands.
//
// Evaluation. An operation asks its children in index order through
// `getOperandValue`: a missing child leaves the operation without a value,
// but a child that has no value of its own (an unresolved reference, a
// division by zero) counts as 0.0 in its parent. Comparisons deliver 1.0 or
// 0.0; a condition holds only when it is greater than 0.0 (so 0.0, negative
// values and NaN choose the third operand). Division and equality use the
// tolerance 1e-13.
//
// Copies. An arithmetic operation copies its whole tree (`makeCopy` of every
// child); a linking operation's copy links the same operand; a copied control
// link shares its parameter with the original (control_link.h).
//
// Storing. A constant stores "Value"; an arithmetic operation stores its
// children as the collection "Child", each under its class name, and keeps
// on reading no more children than it takes (surplus ones are dropped); a
// linking operation stores nothing, and the operand factory does not make it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

// What tells one computing operation from another.
struct SArithmeticKind {
  const char* className;
  EOperationType type;
  const char* description;
  // The result from the children's values (as many as the operation takes);
  // false when there is none.
  bool (*compute)(const double* operands, double& result);
};

// The base of the eleven computing operations.
class CArithmeticOperation : public IOperand {
 public:
  static constexpr std::uint32_t kMaxOperands = 3;

  // Reads the "Child" collection, then rebuilds the child list from it.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // The present children as the "Child" collection.
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  void describe(SERI::ISerContext& context) override;
  // True for the codes 1 to 3, 5, 6 and 8 to 25: not a linking operation (4)
  // nor a plain reference (7).
  bool canHaveOperandOfType(std::int32_t typeCode) const override;
  // Exactly as many children as the operation takes, each of them valid.
  bool isValid() const override;

 protected:
  CArithmeticOperation() = default;

  // The operands in order, but only when none of them is none.
  void takeOperands(std::initializer_list<const TOperandPtr*> operands);
  // The kind's value of the first `count` children; false without a
  // destination or with a child missing.
  bool evaluate(const SArithmeticKind& kind, std::uint32_t count, double* value) const;
  // Copies of the children that are there, in order, and the factory.
  TOperandPtr completeCopy(CArithmeticOperation* copy) const;
};

// One computing operation of the given kind, taking `Count` children.
template <class Self, const SArithmeticKind& Kind, std::uint32_t Count>
class TArithmeticOperation : public CArithmeticOperation {
  static_assert(Count >= 1 && Count <= kMaxOperands);

 public:
  TArithmeticOperation() = default;
  explicit TArithmeticOperation(const TOperandPtr& a)
    requires(Count == 1)
  {
    takeOperands({&a});
  }
  TArithmeticOperation(const TOperandPtr& a, const TOperandPtr& b)
    requires(Count == 2)
  {
    takeOperands({&a, &b});
  }
  TArithmeticOperation(const TOperandPtr& a, const TOperandPtr& b, const TOperandPtr& c)
    requires(Count == 3)
  {
    takeOperands({&a, &b, &c});
  }

  const char* getClassName() const override { return Kind.className; }
  std::uint32_t getCountOfOperands() const override { return Count; }
  const std::string& getDescription() override { return describeAs(Kind.description); }
  std::int32_t getOperationType() const override { return Kind.type; }
  bool getValue(double* value) const override { return evaluate(Kind, Count, value); }
  TOperandPtr makeCopy() const override { return completeCopy(new Self); }
};

extern const SArithmeticKind kSumKind;
extern const SArithmeticKind kDifferenceKind;
extern const SArithmeticKind kProductKind;
extern const SArithmeticKind kDivisionKind;
extern const SArithmeticKind kNegativeKind;
extern const SArithmeticKind kConditionalKind;
extern const SArithmeticKind kBiggerOrEqualKind;
extern const SArithmeticKind kBiggerKind;
extern const SArithmeticKind kEqualKind;
extern const SArithmeticKind kSmallerKind;
extern const SArithmeticKind kSmallerOrEqualKind;

// OPERAND 1 + OPERAND 2.
class CSumOperation final : public TArithmeticOperation<CSumOperation, kSumKind, 2> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};
// OPERAND 1 - OPERAND 2.
class CDifferenceOperation final
    : public TArithmeticOperation<CDifferenceOperation, kDifferenceKind, 2> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};
// OPERAND 1 * OPERAND 2.
class CProductOperation final : public TArithmeticOperation<CProductOperation, kProductKind, 2> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};
// OPERAND 1 / OPERAND 2; no value for a divisor within 1e-13 of zero.
class CDivisionOperation final : public TArithmeticOperation<CDivisionOperation, kDivisionKind, 2> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};
// -OPERAND 1.
class CNegativeOperation final : public TArithmeticOperation<CNegativeOperation, kNegativeKind, 1> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};
// OPERAND 2 when OPERAND 1 > 0, else OPERAND 3 (all three are evaluated).
class CConditionalOperation final
    : public TArithmeticOperation<CConditionalOperation, kConditionalKind, 3> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};
// 1.0 when OPERAND 1 >= OPERAND 2, else 0.0.
class CBiggerOrEqualOperation final
    : public TArithmeticOperation<CBiggerOrEqualOperation, kBiggerOrEqualKind, 2> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};
// 1.0 when OPERAND 1 > OPERAND 2, else 0.0.
class CBiggerOperation final : public TArithmeticOperation<CBiggerOperation, kBiggerKind, 2> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};
// 1.0 when the operands differ by less than 1e-13, else 0.0.
class CEqualOperation final : public TArithmeticOperation<CEqualOperation, kEqualKind, 2> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};
// 1.0 when OPERAND 1 < OPERAND 2, else 0.0.
class CSmallerOperation final : public TArithmeticOperation<CSmallerOperation, kSmallerKind, 2> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};
// 1.0 when OPERAND 1 <= OPERAND 2, else 0.0.
class CSmallerOrEqualOperation final
    : public TArithmeticOperation<CSmallerOrEqualOperation, kSmallerOrEqualKind, 2> {
 public:
  using TArithmeticOperation::TArithmeticOperation;
};

// A constant value ("Value", 0.0 by default).
class CConstantOperation final : public IOperand {
 public:
  CConstantOperation() = default;
  explicit CConstantOperation(double value) : value_(value) {}

  void setValue(double value) noexcept { value_ = value; }

  const char* getClassName() const override { return "ConstantOperation"; }
  void describe(SERI::ISerContext& context) override;
  bool canHaveOperandOfType(std::int32_t /*typeCode*/) const override { return false; }
  std::uint32_t getCountOfOperands() const override { return 0; }
  const std::string& getDescription() override { return describeAs("returns a constant value"); }
  std::int32_t getOperationType() const override { return eConstant; }
  // The value; false only without a destination.
  bool getValue(double* value) const override;
  bool isValid() const override { return true; }
  TOperandPtr makeCopy() const override;

 private:
  double value_ = 0.0;
};

// Passes the value of another operand through; the linked operand is shared,
// never copied, and not stored.
class CLinkingOperation final : public IOperand {
 public:
  // Linked to the operand; none leaves it unlinked.
  explicit CLinkingOperation(const TOperandPtr& operand);

  // Links the operand in place of the one linked before; none unlinks.
  void setLinkedOperand(const TOperandPtr& operand);

  const char* getClassName() const override { return "LinkingOperation"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  bool canHaveOperandOfType(std::int32_t /*typeCode*/) const override { return false; }
  std::uint32_t getCountOfOperands() const override { return 1; }
  const std::string& getDescription() override {
    return describeAs("returns the value of another linked operand");
  }
  std::int32_t getOperationType() const override { return eLinking; }
  // The linked operand's answer; false when nothing is linked.
  bool getValue(double* value) const override;
  bool isValid() const override;
  TOperandPtr makeCopy() const override;
};

}  // namespace REZ
