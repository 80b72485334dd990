// The panel's key buttons: a key goes down when its input leaves 0 and up
// when it comes back, and each change reaches the message bus as the key's
// press or release with its code.
#include "emulator/pfe/sim_key_button.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "sim_panel_fixture.h"

namespace sim_key_button_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders
using Lines = std::vector<std::string>;

std::string button(const std::string& code) {
  return node("SimKeyButton", attribute("KeyCode", "UnsignedInteger", code), entry("Input", reference("In")));
}

class SimKeyButton : public SimPanelRuntime {};

struct SStep {
  const char* what;
  double input;
  const char* sent;  // empty: nothing
  double value;      // the button's own value after the step
};

constexpr auto kSteps = std::to_array<SStep>({
    {"rise to 1: pressed", 1.0, "pressed 600", 1.0},
    {"1 again: nothing", 1.0, "", 1.0},
    {"another nonzero value: still pressed, nothing", 2.0, "", 1.0},
    {"fall to 0: released", 0.0, "released 600", 0.0},
    {"0 again: nothing", 0.0, "", 0.0},
    {"a negative value counts as pressed", -0.5, "pressed 600", 1.0},
    {"back to 0: released", 0.0, "released 600", 0.0},
});

TEST_F(SimKeyButton, APressIsAnyNonzeroInputAndEachChangeReachesTheBusOnce) {
  build(network(entry("In", testInput()) + entry("Key", button("600"))));
  ASSERT_EQ(space_->getFault(), "");
  EXPECT_EQ(static_cast<PFE::CSimKeyButton&>(at("Key")).getKeyCode(), 600);
  for (const SStep& step : kSteps) {
    SCOPED_TRACE(step.what);
    const Lines sent = set(step.input);
    EXPECT_EQ(sent, std::string(step.sent).empty() ? Lines{} : Lines{step.sent});
    EXPECT_EQ(at("Key").getCachedValue(), step.value);
  }
}

TEST_F(SimKeyButton, AKeyHeldWhenTheNetworkStartsSendsNothingUntilItIsLetGo) {
  build(network(entry("In", constant("1")) + entry("Key", button("5"))));
  ASSERT_EQ(space_->getFault(), "");
  oxf::VirtualClock::drain();
  EXPECT_EQ(at("Key").getCachedValue(), 1.0);
  EXPECT_EQ(listener_.take(), Lines{});
}

TEST_F(SimKeyButton, AKeyCodeBeyondSixteenBitsIsAFaultOfTheNetworkFile) {
  build(network(entry("In", testInput()) + entry("Key", button("65536"))));
  EXPECT_NE(space_->getFault().find("the key code 65536 does not fit in 16 bits"), std::string::npos)
      << space_->getFault();
  EXPECT_TRUE(space_->getExpressions().empty());
  build(network(entry("In", testInput()) + entry("Key", button("65535"))));
  EXPECT_EQ(space_->getFault(), "");
}

}  // namespace
}  // namespace sim_key_button_test
