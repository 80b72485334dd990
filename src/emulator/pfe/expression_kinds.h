// The stateless kinds of network nodes: arithmetic, logic, comparisons,
// constants, references to top-level nodes and the conversions between a
// position in revolutions and encoder counts.
//
// Each kind finds its inputs (sub-expressions under the names it asks for,
// in its order) and reads its attributes in `resolve`, once, and computes its
// value in `evaluate` from the inputs' current values, without side effects.
// Logical values are 1.0 and 0.0; zero and non-zero are exact comparisons
// with 0.0. Arithmetic is not guarded: a division by zero or a non-finite
// input gives the IEEE result, which then flows on.
#pragma once

#include "emulator/pfe/expression.h"

namespace PFE {

// A kind with two inputs, found in `resolve` in the order given.
class CTwoInputExpression : public CExpression {
 public:
  void resolve() override;

 protected:
  CTwoInputExpression(const char* first, const char* second) : firstName_(first), secondName_(second) {}
  double first() { return first_->getValue(); }
  double second() { return second_->getValue(); }

 private:
  const char* firstName_;
  const char* secondName_;
  CExpression* first_ = nullptr;
  CExpression* second_ = nullptr;
};

// A kind with one input, "Input".
class COneInputExpression : public CExpression {
 public:
  void resolve() override;

 protected:
  double input() { return input_->getValue(); }

 private:
  CExpression* input_ = nullptr;
};

// Inputs InputA, InputB.
class CJunction : public CTwoInputExpression {
 protected:
  CJunction() : CTwoInputExpression("InputA", "InputB") {}
};

// Inputs AValue, BValue.
class CComparsion : public CTwoInputExpression {
 protected:
  CComparsion() : CTwoInputExpression("AValue", "BValue") {}
};

// Declares a kind of two inputs with its element name and formula.
#define VYX_PFE_TWO_INPUT_KIND(Class, Base, Name, ...)              \
  class Class final : public Base {                                 \
   public:                                                          \
    static constexpr const char* kClassName = Name;                 \
    Class() : Base(__VA_ARGS__) {}                                  \
    const char* getClassName() const override { return kClassName; } \
    double evaluate() override;                                     \
  }
#define VYX_PFE_BASE_KIND(Class, Base, Name)                        \
  class Class final : public Base {                                 \
   public:                                                          \
    static constexpr const char* kClassName = Name;                 \
    const char* getClassName() const override { return kClassName; } \
    double evaluate() override;                                     \
  }

// SummandA + SummandB.
VYX_PFE_TWO_INPUT_KIND(CAddition, CTwoInputExpression, "Addition", "SummandA", "SummandB");
// Minuend - Subtrahend.
VYX_PFE_TWO_INPUT_KIND(CSubstraction, CTwoInputExpression, "Substraction", "Minuend", "Subtrahend");
// FactorA x FactorB.
VYX_PFE_TWO_INPUT_KIND(CMultiplication, CTwoInputExpression, "Multiplication", "FactorA", "FactorB");
// Dividend / Divisor.
VYX_PFE_TWO_INPUT_KIND(CDivision, CTwoInputExpression, "Division", "Dividend", "Divisor");
// DigitalValue / Denominator.
VYX_PFE_TWO_INPUT_KIND(CDigitalToFloatingConversion, CTwoInputExpression,
                       "DigitalToFloatingConversion", "DigitalValue", "Denominator");
// fmod(floor(FloatingValue x Denominator), Denominator): a position in
// revolutions as a count of Denominator steps per revolution.
VYX_PFE_TWO_INPUT_KIND(CFloatingToDigitalConversion, CTwoInputExpression,
                       "FloatingToDigitalConversion", "FloatingValue", "Denominator");
// The count modulo 4: the phase (0 to 3) of a quadrature encoder signal.
VYX_PFE_TWO_INPUT_KIND(CFloatingToABSignalConversion, CTwoInputExpression,
                       "FloatingToABSignalConversion", "FloatingValue", "Denominator");
// Logical and, logical or.
VYX_PFE_BASE_KIND(CConjunction, CJunction, "Conjunction");
VYX_PFE_BASE_KIND(CDisjunction, CJunction, "Disjunction");
// A when B > A, else B; A when B < A, else B (equal inputs give B).
VYX_PFE_BASE_KIND(CMinimum, CJunction, "Minimum");
VYX_PFE_BASE_KIND(CMaximum, CJunction, "Maximum");
// 1.0 when A < B, A > B, A = B.
VYX_PFE_BASE_KIND(CALessThanBComparsion, CComparsion, "ALessThanBComparsion");
VYX_PFE_BASE_KIND(CAGreaterThanBComparsion, CComparsion, "AGreaterThanBComparsion");
VYX_PFE_BASE_KIND(CAEqualBComparsion, CComparsion, "AEqualBComparsion");
// 1.0 when Input is zero, else 0.0: a logical not.
VYX_PFE_BASE_KIND(CNegation, COneInputExpression, "Negation");
// sin(2 pi x Input) / 2.
VYX_PFE_BASE_KIND(CSinus, COneInputExpression, "Sinus");

#undef VYX_PFE_TWO_INPUT_KIND
#undef VYX_PFE_BASE_KIND

// FalseValue when Condition is zero, else TrueValue.
class CCondition final : public CExpression {
 public:
  static constexpr const char* kClassName = "Condition";
  const char* getClassName() const override { return kClassName; }
  void resolve() override;
  double evaluate() override;

 private:
  CExpression* condition_ = nullptr;
  CExpression* trueValue_ = nullptr;
  CExpression* falseValue_ = nullptr;
};

// The attribute Value (Float); 0.0 before it is read.
class CConstantExpression final : public CExpression {
 public:
  static constexpr const char* kClassName = "ConstantExpression";
  const char* getClassName() const override { return kClassName; }
  void resolve() override;
  double evaluate() override { return constant_; }

 private:
  double constant_ = 0.0;
};

// The value of the top-level node named by ReferencedExpression, which it
// takes as its input and so follows.
class CExpressionReference final : public CExpression {
 public:
  static constexpr const char* kClassName = "ExpressionReference";
  const char* getClassName() const override { return kClassName; }
  void resolve() override;
  double evaluate() override { return referenced_->getValue(); }

 private:
  CExpression* referenced_ = nullptr;
};

// Stands for a node of a kind that the factory does not know: it reads as a
// node and reports the kind as a fault of the file when it is resolved.
class CUnknownExpression final : public CExpression {
 public:
  explicit CUnknownExpression(std::string kind) : kind_(std::move(kind)) {}
  const char* getClassName() const override { return kind_.c_str(); }
  void resolve() override;
  double evaluate() override { return 0.0; }

 private:
  std::string kind_;
};

}  // namespace PFE
