// The node kinds that keep state: the clutch, the derivation, the rotor, the
// mono-flop and the D flip-flop, stepped by writes and by ticks on virtual
// time.
#include "emulator/pfe/stateful_kinds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "network_fixture.h"
#include "platform/oxf/virtual_clock.h"

namespace stateful_kinds_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders
using oxf::VirtualClock;

class StatefulKinds : public NetworkRuntime {
 protected:
  void SetUp() override {
    NetworkRuntime::SetUp();
    MSGI::startMessageDelivery();
    ticker_ = makeOn<PFE::CMsgPFETick::CMsgPFETickSender>(*pfe_);
  }
  void TearDown() override {
    ticker_.reset();
    NetworkRuntime::TearDown();
  }
  // One tick 10 ms after the last one, as the emulator's ticker sends it.
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      VirtualClock::advance(10);
      pfe_->run([&] { ticker_->send(); });
    }
  }
  double value(const std::string& name) { return at(name).getCachedValue(); }

  std::unique_ptr<PFE::CMsgPFETick::CMsgPFETickSender> ticker_;
};

std::string clutch(const char* initial, const char* minimum, const char* maximum) {
  return node("Clutch",
              attribute("InitialValue", "Float", initial) + attribute("MinValue", "Float", minimum) +
                  attribute("MaxValue", "Float", maximum),
              entry("InputDeclutch", reference("Declutch")) + entry("InputValue", reference("In")));
}

struct SClutchStep {
  double declutch;
  double input;
  double position;
};

struct SClutchCase {
  const char* what;
  const char* initial;
  const char* minimum;
  const char* maximum;
  std::array<SClutchStep, 4> steps;
  int stepCount;
};

constexpr auto kClutchCases = std::to_array<SClutchCase>({
    {"the shorter way round", "0.2", "0", "0",
     {{{0, 0.3, 0.5}, {0, 0.95, 0.15}, {0, 0.05, 0.25}}}, 3},
    {"a step of +0.5 and one of -0.5 both count forward", "0", "0", "0",
     {{{0, 0.5, 0.5}, {0, 0.0, 0.0}}}, 2},
    {"held within its limits", "0.3", "0.2", "0.4",
     {{{0, 0.05, 0.35}, {0, 0.1, 0.4}, {0, 0.2, 0.4}, {0, 0.1, 0.3}}}, 4},
    {"equal limits do not limit", "0.3", "0.3", "0.3", {{{0, 0.4, 0.7}}}, 1},
    {"declutched it holds, engaged it moves by the input's movement since", "0.1", "0", "0",
     {{{1, 0.3, 0.1}, {0, 0.3, 0.1}, {0, 0.4, 0.2}}}, 3},
});

TEST_F(StatefulKinds, AClutchFollowsItsInputWhileEngaged) {
  for (const SClutchCase& c : kClutchCases) {
    SCOPED_TRACE(c.what);
    build(network(entry("Declutch", testInput()) + entry("In", testInput()) +
                  entry("C", clutch(c.initial, c.minimum, c.maximum))));
    EXPECT_DOUBLE_EQ(value("C"), std::stod(c.initial)) << "the first value";
    for (int i = 0; i < c.stepCount; ++i) {
      const SClutchStep& step = c.steps[static_cast<std::size_t>(i)];
      input("Declutch").set(step.declutch);
      input("In").set(step.input);
      EXPECT_NEAR(value("C"), step.position, 1e-12) << "step " << i;
    }
  }
}

TEST_F(StatefulKinds, ADerivationGivesTheMovementAndZeroAfterItsTimeOut) {
  build(network(entry("In", testInput()) +
                entry("D", node("Derivation", attribute("TimeOut", "Float", "0.05"),
                                entry("Input", reference("In"))))));
  input("In").set(0.1);
  EXPECT_NEAR(value("D"), 0.1, 1e-12);
  tick(4);
  EXPECT_NEAR(value("D"), 0.1, 1e-12) << "not before 5 ticks";
  tick();
  EXPECT_EQ(value("D"), 0.0);
  input("In").set(0.0);  // -0.1
  EXPECT_NEAR(value("D"), -0.1, 1e-12);
  input("In").set(0.9);  // -0.1 the shorter way
  EXPECT_NEAR(value("D"), -0.1, 1e-12);
  input("In").set(0.4);  // -0.5 itself is not folded
  EXPECT_NEAR(value("D"), -0.5, 1e-12);
  input("In").set(0.95);  // +0.55 folds to -0.45
  EXPECT_NEAR(value("D"), -0.45, 1e-12);
}

TEST_F(StatefulKinds, ADerivationWithoutTimeOutIsEvaluatedOnEveryTick) {
  build(network(entry("In", testInput()) +
                entry("D", node("Derivation", attribute("TimeOut", "Float", "0"),
                                entry("Input", reference("In")))) +
                entry("P", probe(reference("D")))));
  input("In").set(0.2);
  probeLog().clear();
  tick();
  EXPECT_EQ(value("D"), 0.0);
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"evaluate P", "changed P 0"}));
}

TEST_F(StatefulKinds, ARotorTurnsByItsSpeedPerTick) {
  build(network(entry("Speed", testInput()) +
                entry("R", node("Rotor", attribute("InitialValue", "Float", "0"),
                                entry("Input", reference("Speed"))))));
  input("Speed").set(1.0);
  tick();
  EXPECT_EQ(value("R"), 0.0) << "the first tick only starts the time base";
  tick(50);
  EXPECT_NEAR(value("R"), 0.5, 1e-9);
  tick(50);
  EXPECT_NEAR(std::remainder(value("R"), 1.0), 0.0, 1e-9) << "one revolution in 100 ticks";
  EXPECT_LT(value("R"), 1.0);
  input("Speed").set(-0.3);
  const double before = value("R");
  tick();
  EXPECT_NEAR(std::remainder(value("R") - (before - 0.003), 1.0), 0.0, 1e-9);
}

TEST_F(StatefulKinds, ARotorGoingBackwardsWrapsFromZeroToJustBelowOne) {
  build(network(entry("Speed", testInput()) +
                entry("R", node("Rotor", attribute("InitialValue", "Float", "0"),
                                entry("Input", reference("Speed"))))));
  input("Speed").set(-0.3);
  tick(2);
  EXPECT_NEAR(value("R"), 0.997, 1e-12);
}

TEST_F(StatefulKinds, TicksAndWritesOfAnotherThreadMeetOnlyUnderTheNetworkLock) {
  build(network(entry("Speed", testInput()) +
                entry("R", node("Rotor", attribute("InitialValue", "Float", "0"),
                                entry("Input", reference("Speed")))) +
                entry("D", node("Derivation", attribute("TimeOut", "Float", "0"),
                                entry("Input", reference("R")))) +
                entry("Sum", node("Addition", "", entry("SummandA", reference("R")) +
                                                      entry("SummandB", reference("Speed"))))));
  CTestInput& speed = input("Speed");
  std::thread writer([&] {
    for (int i = 0; i < 300; ++i) speed.set((i % 7) * 0.1);
  });
  tick(100);
  writer.join();
  const double position = value("R");
  EXPECT_GE(position, 0.0);
  EXPECT_LT(position, 1.0);
  speed.set(0.5);
  EXPECT_DOUBLE_EQ(value("Sum"), value("R") + 0.5);
}

std::string monoflop(const char* seconds) {
  return node("Monoflop", attribute("Time", "UnsignedInteger", seconds),
              entry("InputB", reference("B")) + entry("InputNotA", reference("NotA")) +
                  entry("InputNotReset", reference("NotReset")));
}

class Monoflop : public StatefulKinds {
 protected:
  void SetUp() override {
    StatefulKinds::SetUp();
    build(network(entry("B", testInput()) + entry("NotA", testInput()) +
                  entry("NotReset", testInput()) + entry("M", monoflop("2"))));
    input("B").set(1.0);
    input("NotReset").set(1.0);
    input("NotA").set(1.0);
  }
};

TEST_F(Monoflop, FiresOnAFallingNotAAndHoldsForItsTime) {
  EXPECT_EQ(value("M"), 0.0);
  input("NotA").set(0.0);
  EXPECT_EQ(value("M"), 1.0);
  tick(200);  // 2.00 s
  EXPECT_EQ(value("M"), 1.0);
  tick();  // 2.01 s
  EXPECT_EQ(value("M"), 0.0);
}

TEST_F(Monoflop, RisingBOrNotResetAloneDoNotFireIt) {
  input("NotA").set(0.0);
  tick(201);
  ASSERT_EQ(value("M"), 0.0);
  input("B").set(0.0);
  input("B").set(1.0);
  EXPECT_EQ(value("M"), 0.0);
  input("NotReset").set(0.0);
  input("NotReset").set(1.0);
  EXPECT_EQ(value("M"), 0.0);
}

TEST_F(Monoflop, ATriggerWhileRunningRestartsItsTime) {
  input("NotA").set(0.0);
  tick(150);
  input("NotA").set(1.0);
  input("NotA").set(0.0);
  tick(200);
  EXPECT_EQ(value("M"), 1.0);
  tick();
  EXPECT_EQ(value("M"), 0.0);
}

TEST_F(Monoflop, AResetClearsTheOutput) {
  input("NotA").set(0.0);
  input("NotReset").set(0.0);
  EXPECT_EQ(value("M"), 0.0);
}

struct SFlipflopStep {
  double clock;
  double data;
  double notReset;
  double notSet;
  double expected;
};

constexpr auto kFlipflopSteps = std::to_array<SFlipflopStep>({
    {0, 0.7, 0, 1, 0.0},  // held set from the start until reset
    {0, 0.7, 1, 1, 0.0},
    {1, 0.7, 1, 1, 0.7},  // a rising clock takes the data as it is
    {1, 0.2, 1, 1, 0.7},  // no edge
    {0, 0.2, 1, 1, 0.7},
    {0, 0.2, 0, 0, 1.0},  // set wins over reset
    {0, 0.2, 0, 1, 0.0},  // reset
    {1, 0.2, 0, 1, 0.0},  // a clock under reset takes nothing
    {0, 0.2, 1, 1, 0.0},
    {2, 0.4, 1, 1, 0.4},
});

TEST_F(StatefulKinds, ADFlipflopTakesItsDataOnARisingClock) {
  build(network(entry("Clock", testInput()) + entry("Data", testInput()) +
                entry("NotReset", testInput()) + entry("NotSet", testInput()) +
                entry("F", node("DFlipflop", "",
                                entry("InputClock", reference("Clock")) +
                                    entry("InputData", reference("Data")) +
                                    entry("InputNotReset", reference("NotReset")) +
                                    entry("InputNotSet", reference("NotSet"))))));
  input("NotReset").set(1.0);
  input("NotSet").set(1.0);
  for (std::size_t i = 0; i < kFlipflopSteps.size(); ++i) {
    const SFlipflopStep& step = kFlipflopSteps[i];
    input("Data").set(step.data);
    input("NotReset").set(step.notReset);
    input("NotSet").set(step.notSet);
    input("Clock").set(step.clock);
    EXPECT_EQ(value("F"), step.expected) << "step " << i;
  }
}

}  // namespace
}  // namespace stateful_kinds_test
