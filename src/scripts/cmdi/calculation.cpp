#include "scripts/cmdi/calculation.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/helpers/helpers.h"
#include "serialization/seri/simple_attribute.h"

namespace CMDI {
namespace {

using TOperation = double (*)(double, double);

// An operator that always has a result.
class CCalculation final : public ICalculation {
 public:
  CCalculation(const char* name, TOperation operation) : ICalculation(name), operation_(operation) {}
  bool calculate(double a, double b, double& result) const override {
    result = operation_(a, b);
    return true;
  }

 private:
  TOperation operation_;
};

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

double truth(bool value) noexcept { return value ? 1.0 : 0.0; }
std::int32_t whole(double value) noexcept { return helpers::truncateToInt32(value); }

}  // namespace

CCalculationFactory& CCalculationFactory::instance() {
  static CCalculationFactory factory;
  return factory;
}

CCalculationFactory::CCalculationFactory() : unknown_(std::make_unique<CUnknownCalculation>()) {
  const auto add = [this](const char* name, TOperation operation) {
    calculations_.emplace(name, std::make_unique<CCalculation>(name, operation));
  };
  add("+", [](double a, double b) { return a + b; });
  add("-", [](double a, double b) { return a - b; });
  add("*", [](double a, double b) { return a * b; });
  add("/", [](double a, double b) { return a / b; });
  calculations_.emplace("%", std::make_unique<CModulo>());
  add("&", [](double a, double b) { return static_cast<double>(whole(a) & whole(b)); });
  add("|", [](double a, double b) { return static_cast<double>(whole(a) | whole(b)); });
  add("^", [](double a, double b) { return static_cast<double>(whole(a) ^ whole(b)); });
  add("==", [](double a, double b) { return truth(a == b); });
  add(">=", [](double a, double b) { return truth(a >= b); });
  add(">", [](double a, double b) { return truth(a > b); });
  add("<=", [](double a, double b) { return truth(a <= b); });
  add("<", [](double a, double b) { return truth(a < b); });
  add("!=", [](double a, double b) { return truth(a != b); });
  add("=>", [](double a, double b) { return b < a ? a : b; });
  add("=<", [](double a, double b) { return b > a ? a : b; });
  add("!&", [](double a, double b) { return truth((whole(a) & whole(b)) == 0); });
  add("!|", [](double a, double b) { return truth((whole(a) | whole(b)) == 0); });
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
