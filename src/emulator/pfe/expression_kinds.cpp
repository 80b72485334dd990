#include "emulator/pfe/expression_kinds.h"

#include <cmath>

namespace PFE {
namespace {

// Computed once at program start.
const double kTwoPi = 4.0 * std::acos(0.0);

double logical(bool value) { return value ? 1.0 : 0.0; }

}  // namespace

void CTwoInputExpression::resolve() {
  first_ = &takeInput(firstName_);
  second_ = &takeInput(secondName_);
}

void COneInputExpression::resolve() { input_ = &takeInput("Input"); }

double CAddition::evaluate() { return first() + second(); }
double CSubstraction::evaluate() { return first() - second(); }
double CMultiplication::evaluate() { return first() * second(); }
double CDivision::evaluate() { return first() / second(); }
double CDigitalToFloatingConversion::evaluate() { return first() / second(); }

double CFloatingToDigitalConversion::evaluate() {
  const double denominator = second();
  return std::fmod(std::floor(first() * denominator), denominator);
}

double CFloatingToABSignalConversion::evaluate() {
  const double denominator = second();
  return std::fmod(std::fmod(std::floor(first() * denominator), denominator), 4.0);
}

double CConjunction::evaluate() {
  if (first() == 0.0) return 0.0;
  return logical(second() != 0.0);
}

double CDisjunction::evaluate() {
  if (first() != 0.0) return 1.0;
  return logical(second() != 0.0);
}

double CMinimum::evaluate() {
  const double a = first();
  const double b = second();
  return b > a ? a : b;
}

double CMaximum::evaluate() {
  const double a = first();
  const double b = second();
  return b < a ? a : b;
}

double CALessThanBComparsion::evaluate() { return logical(first() < second()); }
double CAGreaterThanBComparsion::evaluate() { return logical(first() > second()); }
double CAEqualBComparsion::evaluate() { return logical(first() == second()); }
double CNegation::evaluate() { return logical(input() == 0.0); }
double CSinus::evaluate() { return std::sin(kTwoPi * input()) / 2.0; }

void CCondition::resolve() {
  condition_ = &takeInput("Condition");
  trueValue_ = &takeInput("TrueValue");
  falseValue_ = &takeInput("FalseValue");
}

double CCondition::evaluate() {
  return condition_->getValue() == 0.0 ? falseValue_->getValue() : trueValue_->getValue();
}

void CConstantExpression::resolve() { constant_ = getAttribute("Value").asFloat(); }

void CExpressionReference::resolve() {
  referenced_ = &findExpression(getAttribute("ReferencedExpression").asString());
  addInput(*referenced_);
}

void CUnknownExpression::resolve() { failNetwork("unknown kind '" + kind_ + "'"); }

}  // namespace PFE
