// The panel's knobs: every change of a knob's input reaches the message bus
// as a turn of its encoder code by the change, rounded to whole ticks.
#include "emulator/pfe/sim_knob.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "sim_panel_fixture.h"

namespace sim_knob_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders
using Lines = std::vector<std::string>;

std::string knob(const std::string& code) {
  return node("SimKnob", attribute("EncoderCode", "UnsignedInteger", code), entry("Input", reference("In")));
}

class SimKnob : public SimPanelRuntime {};

struct SStep {
  const char* what;
  double input;
  const char* sent;  // empty: nothing
};

constexpr auto kSteps = std::to_array<SStep>({
    {"rise by 5: a turn of 5", 5.0, "turned 2 5"},
    {"the same value: nothing", 5.0, ""},
    {"fall by 8: a turn of -8", -3.0, "turned 2 -8"},
    {"a step of 2.6 is 3 ticks", -0.4, "turned 2 3"},
    {"a step of 0.3 rounds to no tick: nothing", -0.1, ""},
    {"measured from where the last step ended: -0.1 to 1.5 is 2 ticks", 1.5, "turned 2 2"},
    {"a step beyond 32 bits turns as far as 32 bits go", 1.0e12, "turned 2 2147483647"},
    {"an input that is not a number turns nothing", std::numeric_limits<double>::quiet_NaN(), ""},
    {"and is not taken as the position: the next step is measured from before it", 1.0e12 + 4.0,
     "turned 2 4"},
});

TEST_F(SimKnob, EveryChangeOfTheInputIsATurnOfItsCodeByTheRoundedChange) {
  build(network(entry("In", testInput()) + entry("Knob", knob("2"))));
  ASSERT_EQ(space_->getFault(), "");
  EXPECT_EQ(static_cast<PFE::CSimKnob&>(at("Knob")).getEncoderCode(), 2);
  for (const SStep& step : kSteps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(set(step.input), std::string(step.sent).empty() ? Lines{} : Lines{step.sent});
    const double value = at("Knob").getCachedValue();
    if (std::isnan(step.input)) {
      EXPECT_TRUE(std::isnan(value)) << value << ": the knob's value is its input's";
    } else {
      EXPECT_EQ(value, step.input) << "the knob's value is its input's";
    }
  }
}

TEST_F(SimKnob, AKnobTurnedWhenTheNetworkStartsSendsNothingAndMeasuresFromThere) {
  build(network(entry("In", testInput()) + entry("Knob", knob("1"))));
  ASSERT_EQ(space_->getFault(), "");
  EXPECT_EQ(set(0.0), Lines{}) << "the test input starts at 0";
  build(network(entry("In", constant("7")) + entry("Knob", knob("1"))));
  ASSERT_EQ(space_->getFault(), "");
  oxf::VirtualClock::drain();
  EXPECT_EQ(at("Knob").getCachedValue(), 7.0);
  EXPECT_EQ(listener_.take(), Lines{});
}

TEST_F(SimKnob, AnEncoderCodeBeyondSixteenBitsIsAFaultOfTheNetworkFile) {
  build(network(entry("In", testInput()) + entry("Knob", knob("65536"))));
  EXPECT_NE(space_->getFault().find("the encoder code 65536 does not fit in 16 bits"), std::string::npos)
      << space_->getFault();
  EXPECT_TRUE(space_->getExpressions().empty());
  build(network(entry("In", testInput()) + entry("Knob", knob("65535"))));
  EXPECT_EQ(space_->getFault(), "");
}

}  // namespace
}  // namespace sim_knob_test
