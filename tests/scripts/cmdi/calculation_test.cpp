// The operators of the calculation commands and the operand rule.
#include "scripts/cmdi/calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scripts/script_fixture.h"

namespace calculation_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One operation with its operands and result; the symbol is also the name the calculation must
// report.
struct CCase {
  double a;
  const char* op;
  double b;
  double expected;  // NaN: the result must be NaN
};

TEST(Calculation, EveryOperatorOnDoubles) {
  // The bit operators and the remainder work on 32-bit integers: 7.9 is cut to 7 before % 2, and
  // 3e9 is held at 2147483647. The remainder takes the sign of the left operand. "!&" and "!|"
  // give 1 when the combined bits are 0, so 6 !& 1 is 1 and 6 !& 2 is 0. "=>" yields the larger
  // and "=<" the smaller operand; with a NaN on either side the right operand comes out.
  const std::vector<CCase> kCases{
      {2, "+", 3.5, 5.5},    {2, "-", 3.5, -1.5},    {2, "*", 3.5, 7},
      {7, "/", 2, 3.5},      {1, "/", 0, kInf},      {-1, "/", 0, -kInf},
      {0, "/", 0, kNaN},     {7, "%", 3, 1},         {-7, "%", 3, -1},
      {7.9, "%", 2, 1},      {7, "%", -3, 1},        {6, "&", 3, 2},
      {6, "|", 3, 7},        {6, "^", 3, 5},         {-1, "&", 255, 255},
      {6, "!&", 1, 1},       {6, "!&", 2, 0},        {0, "!|", 0, 1},
      {0, "!|", 1, 0},       {3, "==", 3, 1},        {3, "==", 4, 0},
      {3, "!=", 4, 1},       {3, "!=", 3, 0},        {4, ">", 3, 1},
      {3, ">", 3, 0},        {3, ">=", 3, 1},        {2, ">=", 3, 0},
      {2, "<", 3, 1},        {3, "<", 3, 0},         {3, "<=", 3, 1},
      {4, "<=", 3, 0},       {3, "=>", 3, 3},        {2, "=>", 5, 5},
      {7, "=>", 5, 7},       {2, "=<", 5, 2},        {7, "=<", 5, 5},
      {kNaN, "==", kNaN, 0}, {kNaN, "!=", kNaN, 1},  {kNaN, "<", 1, 0},
      {kNaN, ">=", 1, 0},    {kNaN, "=>", 4, 4},     {4, "=>", kNaN, kNaN},
      {kNaN, "=<", 4, 4},    {3e9, "&", 3e9, 2147483647},
      {-3e9, "|", 0, -2147483647.0 - 1},
  };
  for (const CCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + c.op + " " + std::to_string(c.b));
    const CMDI::ICalculation& calculation = CMDI::getCalculation(c.op);
    EXPECT_EQ(calculation.getName(), c.op);
    // A value that no case expects, so a calculation that reports success without writing its
    // result fails.
    double result = -12345;
    ASSERT_TRUE(calculation.calculate(c.a, c.b, result));
    // A NaN is unequal to itself and needs its own check. The other results, infinities included,
    // are compared exactly.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(result)) << result;
    } else {
      EXPECT_EQ(result, c.expected);
    }
  }
}

TEST(Calculation, RemaindersWithoutAnIntegerResultGiveNoneAndSayWhy) {
  struct Case {
    double a;
    double b;
    const char* why;
  };
  // The operands are converted first, so 0.9 becomes a divisor of 0. The lowest 32-bit number
  // divided by -1 would give 2147483648, which does not fit; -1e12 is held at that lowest number
  // and ends in the same case.
  const std::vector<Case> kCases{
      {7, 0, "remainder of a division by 0"},
      {7, 0.9, "remainder of a division by 0"},
      {-2147483648.0, -1, "remainder out of the 32-bit range"},
      {-1e12, -1, "remainder out of the 32-bit range"},
  };
  const CMDI::ICalculation& modulo = CMDI::getCalculation("%");
  for (const Case& c : kCases) {
    double result = 5;
    EXPECT_FALSE(modulo.calculate(c.a, c.b, result)) << c.a << " % " << c.b;
    // A failed calculation leaves the caller's variable as it was.
    EXPECT_EQ(result, 5);
    EXPECT_EQ(modulo.explainFailure(c.a, c.b), c.why);
  }
}

TEST(Calculation, AnUnknownSymbolGivesTheCalculationWithoutResult) {
  // The symbol must match exactly; even a leading blank makes " +" unknown.
  for (const char* symbol : {"=", "", " +", "PLUS", "<>"}) {
    const CMDI::ICalculation& unknown = CMDI::getCalculation(symbol);
    double result = 5;
    EXPECT_FALSE(unknown.calculate(1, 2, result)) << symbol;
    EXPECT_EQ(result, 5);
    // Compares addresses: a lookup never returns null, and an unknown symbol is recognised by
    // calculate() returning false.
    EXPECT_EQ(&unknown, &CMDI::getCalculation("no such")) << "one object for every unknown symbol";
  }
}

TEST(Calculation, TheFactoryIsOneObjectSharedByAllThreads) {
  EXPECT_EQ(&CMDI::CCalculationFactory::instance(), &CMDI::CCalculationFactory::instance());
  // The free function and the factory must lead to the same object, not to equal copies.
  EXPECT_EQ(&CMDI::getCalculation("+"), &CMDI::CCalculationFactory::instance().findCalculation("+"));
}

class OperandRule : public vyxtest::ScriptRuntime {};

TEST_F(OperandRule, AVariableFirstThenANumberAtTheStartOfTheText) {
  struct Case {
    const char* text;
    bool found;
    double value;
  };
  // The variables are asked first, so "5" gives 55 and not 5. Otherwise the number at the start
  // counts and the rest is ignored, as in "7abc". "abc7" has its digits too late, and an unknown
  // name such as "y" is not taken as 0 but reported as not found.
  const std::vector<Case> kCases{
      {"x", true, 42},      {"5", true, 55},      {"2.5", true, 2.5},  {"7abc", true, 7},
      {" -0.5", true, -0.5}, {"1e3", true, 1000}, {"y", false, 0},     {"", false, 0},
      {"abc7", false, 0},
  };
  CMDI::CVariableContext& variables = *session().getVariableContext(true);
  variables.setValue("x", 42);
  variables.setValue("5", 55);  // a variable of that name takes precedence
  for (const Case& c : kCases) {
    double value = -1;
    EXPECT_EQ(CMDI::getOperandValue(&variables, c.text, value), c.found) << c.text;
    // The value is compared only on success; nothing is laid down here about its content after a
    // failure.
    if (c.found) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  double value = 0;
  // A null context is allowed and just skips the lookup of variables, so a name like "x" can no
  // longer be found.
  EXPECT_TRUE(CMDI::getOperandValue(nullptr, "5", value));
  EXPECT_EQ(value, 5) << "without variables, the number";
  EXPECT_FALSE(CMDI::getOperandValue(nullptr, "x", value));
}

}  // namespace
}  // namespace calculation_test
