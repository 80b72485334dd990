#include "scripts/cmdi/calculation.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/helpers/helpers.h"
#include "serialization/seri/simple_attribute.h"

namespace CMDI {
namespace {

using TOperation = double (*)(double, double);

double truth(bool value) noexcept { return value ? 1.0 : 0.0; }
std::int32_t whole(double value) noexcept { return helpers::truncateToInt32(value); }

// An operator that always has a result.
template <TOperation Operation>
class COperator final : public ICalculation {
 public:
  explicit COperator(const char* name) : ICalculation(name) {}
  bool calculate(double a, double b, double& result) const override {
    result = Operation(a, b);
    return true;
  }
};

double add(double a, double b) { return a + b; }
double subtract(double a, double b) { return a - b; }
double multiply(double a, double b) { return a * b; }
double divide(double a, double b) { return a / b; }
double conjoin(double a, double b) { return whole(a) & whole(b); }
double disjoin(double a, double b) { return whole(a) | whole(b); }
double disjoinExclusively(double a, double b) { return whole(a) ^ whole(b); }
double equal(double a, double b) { return truth(a == b); }
double unequal(double a, double b) { return truth(a != b); }
double greater(double a, double b) { return truth(a > b); }
double smaller(double a, double b) { return truth(a < b); }
double greaterEqual(double a, double b) { return truth(a >= b); }
double smallerEqual(double a, double b) { return truth(a <= b); }
double takeGreater(double a, double b) { return b < a ? a : b; }
double takeSmaller(double a, double b) { return b > a ? a : b; }
double notAnd(double a, double b) { return truth((whole(a) & whole(b)) == 0); }
double notOr(double a, double b) { return truth((whole(a) | whole(b)) == 0); }

using CAddition = COperator<&add>;
using CSubtraction = COperator<&subtract>;
using CMultiplication = COperator<&multiply>;
using CDivision = COperator<&divide>;
using CConjunction = COperator<&conjoin>;
using CDisjunction = COperator<&disjoin>;
using CExclusiveDisjunction = COperator<&disjoinExclusively>;
using CEqual = COperator<&equal>;
using CUnEqual = COperator<&unequal>;
using CGreater = COperator<&greater>;
using CSmaller = COperator<&smaller>;
using CGreaterEqual = COperator<&greaterEqual>;
using CSmallerEqual = COperator<&smallerEqual>;
using CTakeGreater = COperator<&takeGreater>;
using CTakeSmaller = COperator<&takeSmaller>;
using CNAND = COperator<&notAnd>;
using CNOR = COperator<&notOr>;

// "%": the remainder of the truncated integers; its sign follows a.
class CModulo final : public ICalculation {
 public:
  CModulo() : ICalculation("%") {}
  bool calculate(double a, double b, double& result) const override {
    const std::int32_t dividend = helpers::truncateToInt32(a);
    const std::int32_t divisor = helpers::truncateToInt32(b);
    if (divisor == 0 || overflows(dividend, divisor)) return false;
    result = dividend % divisor;
    return true;
  }
  std::string explainFailure(double a, double b) const override {
    const std::int32_t divisor = helpers::truncateToInt32(b);
    if (divisor == 0) return "remainder of a division by 0";
    if (overflows(helpers::truncateToInt32(a), divisor)) return "remainder out of the 32-bit range";
    return std::string();
  }

 private:
  static bool overflows(std::int32_t dividend, std::int32_t divisor) noexcept {
    return dividend == std::numeric_limits<std::int32_t>::min() && divisor == -1;
  }
};

// Every symbol that no operator has.
class CUnknownCalculation final : public ICalculation {
 public:
  CUnknownCalculation() : ICalculation("") {}
  bool calculate(double, double, double&) const override { return false; }
};

}  // namespace

CCalculationFactory& CCalculationFactory::instance() {
  static CCalculationFactory factory;
  return factory;
}

CCalculationFactory::CCalculationFactory() : unknown_(std::make_unique<CUnknownCalculation>()) {
  const auto enter = [this](std::unique_ptr<ICalculation> calculation) {
    const std::string name = calculation->getName();
    calculations_.emplace(name, std::move(calculation));
  };
  enter(std::make_unique<CAddition>("+"));
  enter(std::make_unique<CSubtraction>("-"));
  enter(std::make_unique<CMultiplication>("*"));
  enter(std::make_unique<CDivision>("/"));
  enter(std::make_unique<CModulo>());
  enter(std::make_unique<CConjunction>("&"));
  enter(std::make_unique<CDisjunction>("|"));
  enter(std::make_unique<CExclusiveDisjunction>("^"));
  enter(std::make_unique<CEqual>("=="));
  enter(std::make_unique<CGreaterEqual>(">="));
  enter(std::make_unique<CGreater>(">"));
  enter(std::make_unique<CSmallerEqual>("<="));
  enter(std::make_unique<CSmaller>("<"));
  enter(std::make_unique<CUnEqual>("!="));
  enter(std::make_unique<CTakeGreater>("=>"));
  enter(std::make_unique<CTakeSmaller>("=<"));
  enter(std::make_unique<CNAND>("!&"));
  enter(std::make_unique<CNOR>("!|"));
}

const ICalculation& CCalculationFactory::findCalculation(const std::string& name) const {
  const auto found = calculations_.find(name);
  return found != calculations_.end() ? *found->second : *unknown_;
}

const ICalculation& getCalculation(const std::string& name) {
  return CCalculationFactory::instance().findCalculation(name);
}

bool getOperandValue(const CVariableContext* variables, const std::string& text, double& value) {
  if (variables != nullptr && variables->getValue(text, value)) return true;
  const char* start = text.c_str();
  char* end = nullptr;
  const double number = std::strtod(start, &end);
  if (end == start) return false;
  value = number;
  return true;
}

void CCalculationTerm::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> first("Name1", &name1);
  context.addSimple(first);
  SERI::CSimpleAttribute<std::string> symbolAttribute(symbolAttribute_, &symbol);
  context.addSimple(symbolAttribute);
  SERI::CSimpleAttribute<std::string> second("Name2", &name2);
  context.addSimple(second);
}

bool CCalculationTerm::evaluate(const CVariableContext* variables, double& result, std::string& failure) {
  // A command made in code was never read.
  if (operator_ == nullptr) lookUp();
  double a = 0;
  double b = 0;
  if (!getOperandValue(variables, name1, a) || !getOperandValue(variables, name2, b)) {
    failure = "Variable1: " + name1 + " or Variable2: " + name2 + " not found";
    return false;
  }
  if (operator_->calculate(a, b, result)) return true;
  failure = std::string("Invalid ") + symbolAttribute_ + ": " + symbol;
  const std::string why = operator_->explainFailure(a, b);
  if (!why.empty()) failure += " (" + why + ")";
  return false;
}

}  // namespace CMDI
