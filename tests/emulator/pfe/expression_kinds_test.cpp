// The stateless node kinds, each as a table of inputs and the value it
// computes from them.
#include "emulator/pfe/expression_kinds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "network_fixture.h"
#include "support/assertion_catcher.h"

namespace expression_kinds_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders

struct SInput {
  // Null in the slots that a kind does not use.
  const char* name;
  const char* value;
};

struct SKindCase {
  const char* kind;
  // Three slots fit Condition, the kind with the most inputs in the table. Slots left out of a row
  // are zero-initialised, so their names are null.
  std::array<SInput, 3> inputs;
  double expected;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr auto kCases = std::to_array<SKindCase>({
    {"Addition", {{{"SummandA", "1.5"}, {"SummandB", "2"}}}, 3.5},
    {"Substraction", {{{"Minuend", "5"}, {"Subtrahend", "7"}}}, -2.0},
    {"Multiplication", {{{"FactorA", "3"}, {"FactorB", "-2"}}}, -6.0},
    {"Division", {{{"Dividend", "1"}, {"Divisor", "4"}}}, 0.25},
    {"Division", {{{"Dividend", "1"}, {"Divisor", "0"}}}, kInfinity},
    {"Negation", {{{"Input", "0"}}}, 1.0},
    {"Negation", {{{"Input", "2"}}}, 0.0},
    {"Negation", {{{"Input", "-1"}}}, 0.0},
    {"Negation", {{{"Input", "0.5"}}}, 0.0},
    {"Conjunction", {{{"InputA", "0"}, {"InputB", "1"}}}, 0.0},
    {"Conjunction", {{{"InputA", "1"}, {"InputB", "0"}}}, 0.0},
    {"Conjunction", {{{"InputA", "2"}, {"InputB", "-1"}}}, 1.0},
    {"Disjunction", {{{"InputA", "0"}, {"InputB", "0"}}}, 0.0},
    {"Disjunction", {{{"InputA", "0"}, {"InputB", "3"}}}, 1.0},
    {"Disjunction", {{{"InputA", "-1"}, {"InputB", "0"}}}, 1.0},
    {"Minimum", {{{"InputA", "1"}, {"InputB", "2"}}}, 1.0},
    {"Minimum", {{{"InputA", "2"}, {"InputB", "-3"}}}, -3.0},
    {"Maximum", {{{"InputA", "1"}, {"InputB", "2"}}}, 2.0},
    {"Maximum", {{{"InputA", "2"}, {"InputB", "-3"}}}, 2.0},
    {"ALessThanBComparsion", {{{"AValue", "1"}, {"BValue", "2"}}}, 1.0},
    {"ALessThanBComparsion", {{{"AValue", "2"}, {"BValue", "2"}}}, 0.0},
    {"AGreaterThanBComparsion", {{{"AValue", "3"}, {"BValue", "2"}}}, 1.0},
    {"AGreaterThanBComparsion", {{{"AValue", "2"}, {"BValue", "2"}}}, 0.0},
    {"AEqualBComparsion", {{{"AValue", "2"}, {"BValue", "2"}}}, 1.0},
    {"AEqualBComparsion", {{{"AValue", "2"}, {"BValue", "3"}}}, 0.0},
    {"Condition", {{{"Condition", "0"}, {"TrueValue", "1"}, {"FalseValue", "2"}}}, 2.0},
    {"Condition", {{{"Condition", "0.5"}, {"TrueValue", "1"}, {"FalseValue", "2"}}}, 1.0},
    {"Sinus", {{{"Input", "0.25"}}}, 0.5},
    {"Sinus", {{{"Input", "0.75"}}}, -0.5},
    {"Sinus", {{{"Input", "0"}}}, 0.0},
    {"DigitalToFloatingConversion", {{{"DigitalValue", "50"}, {"Denominator", "200"}}}, 0.25},
    {"FloatingToDigitalConversion", {{{"FloatingValue", "0.999"}, {"Denominator", "100"}}}, 99.0},
    {"FloatingToDigitalConversion", {{{"FloatingValue", "1.0"}, {"Denominator", "100"}}}, 0.0},
    {"FloatingToDigitalConversion", {{{"FloatingValue", "-0.015"}, {"Denominator", "100"}}}, -2.0},
    {"FloatingToABSignalConversion", {{{"FloatingValue", "0.27"}, {"Denominator", "10"}}}, 2.0},
    {"FloatingToABSignalConversion", {{{"FloatingValue", "0.95"}, {"Denominator", "10"}}}, 1.0},
});

class NodeKinds : public NetworkRuntime {};

TEST_F(NodeKinds, EachKindComputesItsValueFromItsInputs) {
  for (const SKindCase& c : kCases) {
    std::string inputs;
    std::string described;
    for (const SInput& in : c.inputs) {
      // Building a std::string from the null name of an unused slot would be undefined behaviour.
      if (in.name == nullptr) continue;
      inputs += entry(in.name, constant(in.value));
      described += std::string(in.name) + "=" + in.value + " ";
    }
    // Kinds occur in several rows, so a failure needs the inputs as well as the kind to point at
    // its row.
    SCOPED_TRACE(std::string(c.kind) + " " + described);
    build(network(entry("N", node(c.kind, "", inputs))));
    // A fault leaves the network empty and N could not be looked up, so the test ends here and
    // shows the fault's text.
    ASSERT_EQ(space_->getFault(), "");
    EXPECT_DOUBLE_EQ(at("N").getCachedValue(), c.expected);
  }
}

TEST_F(NodeKinds, MinimumAndMaximumOfEqualInputsGiveInputB) {
  // 0.0 and -0.0 are equal; the sign tells which input was taken.
  for (const char* kind : {"Minimum", "Maximum"}) {
    SCOPED_TRACE(kind);
    // On a tie std::min and std::max return their first argument, so a node that computed min(A,
    // B) that way would give InputA's 0 and fail. Comparing values could not tell, since 0.0 ==
    // -0.0.
    build(network(entry("N", node(kind, "", entry("InputA", constant("0")) +
                                              entry("InputB", constant("-0"))))));
    EXPECT_TRUE(std::signbit(at("N").getCachedValue()));
  }
}

TEST_F(NodeKinds, AConstantIsItsAttributeAndAReferenceFollowsItsTopLevelNode) {
  build(network(entry("C", constant("4.25")) + entry("In", testInput()) +
                entry("R", reference("In")) + entry("S", reference("C"))));
  EXPECT_EQ(at("C").getCachedValue(), 4.25);
  EXPECT_EQ(at("S").getCachedValue(), 4.25);
  // R shows the new value without a rebuild: set has carried the change through to the dependents
  // when it returns.
  input("In").set(-7.0);
  EXPECT_EQ(at("R").getCachedValue(), -7.0);
}

struct SAttributeCase {
  const char* type;
  const char* value;
  // Names the accessor to call, apart from the Type, so that the two can be made to disagree.
  const char* conversion;
  const char* expected;  // null: a fault of the file
};

// The Type decides, not the text: "1" of Type String is refused as unsigned, while "abc" of Type
// Float is read as 0. A number that is too large is held at 2147483647, which is 2^31 - 1,
// although the accessor is unsigned.
constexpr auto kAttributeCases = std::to_array<SAttributeCase>({
    {"UnsignedInteger", "12", "unsigned", "12"},
    {"UnsignedInteger", "99999999999", "unsigned", "2147483647"},
    {"UnsignedInteger", "12", "float", nullptr},
    {"Float", "2.5e1", "float", "25"},
    {"Float", "abc", "float", "0"},
    {"String", "x", "string", "x"},
    {"Text", "y", "string", "y"},
    {"Reference", "z", "string", "z"},
    {"Float", "1", "string", nullptr},
    {"String", "1", "unsigned", nullptr},
});

TEST_F(NodeKinds, AnAttributeConvertsOnlyAsItsType) {
  for (const SAttributeCase& c : kAttributeCases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value + " as " + c.conversion);
    PFE::CAttribute attribute(c.type, c.value);
    attribute.setName("A");
    std::string got;
    const std::string conversion = c.conversion;
    try {
      // While this object lives, a wrong Type throws CNetworkFault. Without it the same call ends
      // in an assertion, as the next test shows.
      PFE::CNetworkBuild build;
      if (conversion == "unsigned") got = std::to_string(attribute.asUnsigned());
      if (conversion == "float") got = std::to_string(attribute.asFloat());
      if (conversion == "string") got = attribute.asString();
    } catch (const PFE::CNetworkFault& fault) {
      EXPECT_EQ(c.expected, nullptr) << fault.text;
      continue;
    }
    // The row expected a fault and none came. The test has to stop, because the comparisons below
    // would build a std::string from the null pointer.
    ASSERT_NE(c.expected, nullptr) << got;
    // std::to_string writes six decimals, "25.000000" against "25", so floats are compared as
    // numbers.
    if (conversion == "float") {
      EXPECT_DOUBLE_EQ(std::stod(got), std::stod(c.expected));
    } else {
      EXPECT_EQ(got, c.expected);
    }
  }
}

TEST_F(NodeKinds, AMistypedAttributeAskedOnceTheNetworkIsBuiltIsAnAssertion) {
  PFE::CAttribute attribute("UnsignedInteger", "12");
  // The accessor that fits the Type works without a network build in progress.
  EXPECT_EQ(attribute.asUnsigned(), 12u);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)attribute.asFloat(); }),
            "pfe/defaultconfig/cexpression");
}

}  // namespace
}  // namespace expression_kinds_test
