// The two-operand operators of the calculation commands, found by the short
// symbol a script writes in "Calculation" or "Comparison" ("+", "<=", "!&"
// ...), and the rule by which an operand text becomes a number.
//
// Operators work on doubles; truth results are 1 or 0. The integer operators
// ("%", "&", "|", "^", "!&", "!|") first truncate both operands toward zero
// to 32-bit signed integers, saturating at that range. Only an unknown symbol
// and two integer cases give no result: a remainder by 0, and the remainder
// of the smallest 32-bit integer by -1, which no 32-bit integer holds.
//
// Threads: the factory is made on first use (thread-safe) and never
// changes afterwards; the operators hold no state but their symbols, so any
// session thread may use them at any time.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "scripts/cmdi/cmd_session.h"
#include "serialization/seri/ser_context.h"

namespace CMDI {

class CCalculationFactory {
 public:
  class ICalculation {
   public:
    explicit ICalculation(std::string name) : name_(std::move(name)) {}
    virtual ~ICalculation() = default;
    // True and the result, or false when the operator gives none.
    virtual bool calculate(double a, double b, double& result) const = 0;
    const std::string& getName() const noexcept { return name_; }
    // Why `calculate` gave no result for these operands; empty when it has
    // nothing to add to its name.
    virtual std::string explainFailure(double, double) const { return std::string(); }

   private:
    std::string name_;
  };

  static CCalculationFactory& instance();

  // The operator of exactly that symbol (case and blanks count), else the
  // unknown calculation; never none.
  const ICalculation& findCalculation(const std::string& name) const;

 private:
  CCalculationFactory();

  std::map<std::string, std::unique_ptr<ICalculation>> calculations_;
  std::unique_ptr<ICalculation> unknown_;
};

using ICalculation = CCalculationFactory::ICalculation;

// The operator of the symbol, through the factory.
const ICalculation& getCalculation(const std::string& name);

// An operand's number: the session variable of that name when there is one;
// else the number at the start of the text as "%lf" reads it ("2.5" is 2.5,
// "7abc" 7, leading white space skipped); false when neither (an empty text
// included). The variables may be none.
bool getOperandValue(const CVariableContext* variables, const std::string& text, double& value);

// "Name1", the operator's symbol and "Name2" of a calculating command, and
// their evaluation.
class CCalculationTerm {
 public:
  // The name of the symbol's attribute: "Calculation" or "Comparison".
  explicit CCalculationTerm(const char* symbolAttribute) noexcept : symbolAttribute_(symbolAttribute) {}

  // "Name1", the symbol, "Name2", in this order.
  void describe(SERI::ISerContext& context);
  // Looks the operator of the symbol up (when the command is read).
  void lookUp() { operator_ = &getCalculation(symbol); }
  // Both operands by the operand rule, then the operator. False when an
  // operand is not found ("Variable1: <name1> or Variable2: <name2> not
  // found") or the operator gives no result ("Invalid <attribute>: <symbol>",
  // and why in brackets when the operator says).
  bool evaluate(const CVariableContext* variables, double& result, std::string& failure);

  std::string name1;
  std::string symbol;
  std::string name2;

 private:
  const char* symbolAttribute_;
  const ICalculation* operator_ = nullptr;
};

}  // namespace CMDI
