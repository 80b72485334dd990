// Values and propagation of the expression network: first values, changes
// that flow on and stop, shared dependents computed once, triggers from
// inside a propagation, and the network lock across threads.
#include "emulator/pfe/expression.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "network_fixture.h"

namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders
using Log = std::vector<std::string>;

class Propagation : public vyxtest::pfe::NetworkRuntime {};

TEST_F(Propagation, EveryNodeHasItsFirstValueAndNoChangeWasReported) {
  build(network(entry("In", testInput()) +
                entry("P", probe(node("Addition", "", entry("SummandA", reference("In")) +
                                                          entry("SummandB", constant("2.5")))))));
  EXPECT_EQ(at("P").getCachedValue(), 2.5);
  EXPECT_EQ(at("P.Input").getCachedValue(), 2.5);
  for (const std::string& line : probeLog()) EXPECT_EQ(line.rfind("changed", 0), std::string::npos) << line;
}

TEST_F(Propagation, AChangeFlowsDownstreamAndReportsAfterTheDependents) {
  build(network(entry("In", testInput()) + entry("A", probe(reference("In"))) +
                entry("B", probe(reference("A")))));
  probeLog().clear();
  input("In").set(3.0);
  EXPECT_EQ(probeLog(), (Log{"evaluate A", "evaluate B", "changed B 3", "changed A 3"}));
  EXPECT_EQ(at("B").getCachedValue(), 3.0);
}

TEST_F(Propagation, StopsAtANodeWhoseValueDidNotChange) {
  // Negation of 2 and of 3 is 0 alike: the second write ends there.
  build(network(entry("In", testInput()) + entry("P", probe(node("Negation", "", entry("Input", reference("In")))))));
  input("In").set(2.0);
  probeLog().clear();
  input("In").set(3.0);
  EXPECT_TRUE(probeLog().empty());
  EXPECT_EQ(at("P").getCachedValue(), 0.0);
}

TEST_F(Propagation, ATriggerWithoutAChangeChangesNothing) {
  build(network(entry("In", testInput()) + entry("P", probe(reference("In")))));
  input("In").set(1.0);
  probeLog().clear();
  input("In").set(1.0);
  EXPECT_TRUE(probeLog().empty());
}

TEST_F(Propagation, ASharedDependentIsComputedAndReportedOncePerTrigger) {
  build(network(entry("In", testInput()) + entry("L", probe(reference("In"))) +
                entry("R", probe(reference("In"))) +
                entry("D", probe(node("Addition", "", entry("SummandA", reference("L")) +
                                                          entry("SummandB", reference("R")))))));
  probeLog().clear();
  input("In").set(2.0);
  int evaluations = 0;
  int changes = 0;
  for (const std::string& line : probeLog()) {
    if (line == "evaluate D") ++evaluations;
    if (line.rfind("changed D", 0) == 0) ++changes;
  }
  EXPECT_EQ(evaluations, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(at("D").getCachedValue(), 4.0);
}

TEST_F(Propagation, ADenseDiamondCostsItsEdgesNotItsPaths) {
  // 40 layers of two nodes, each the sum of both nodes of the layer before:
  // 2^40 paths from the input to the last layer.
  std::string entries = entry("In", testInput());
  std::string previousA = "In";
  std::string previousB = "In";
  for (int layer = 0; layer < 40; ++layer) {
    const std::string a = "L" + std::to_string(layer) + "a";
    const std::string b = "L" + std::to_string(layer) + "b";
    const std::string sum = node("Addition", "", entry("SummandA", reference(previousA)) +
                                                     entry("SummandB", reference(previousB)));
    entries += entry(a, sum) + entry(b, sum);
    previousA = a;
    previousB = b;
  }
  build(network(entries + entry("P", probe(reference(previousA)))));
  probeLog().clear();
  input("In").set(1.0);
  EXPECT_EQ(at("P").getCachedValue(), 1099511627776.0);  // 2^40
  EXPECT_EQ(probeLog(), (Log{"evaluate P", "changed P 1.09951e+12"}));
}

TEST_F(Propagation, AWriteFromAHookRunsAfterThePropagationInProgress) {
  build(network(entry("In", testInput()) + entry("Other", testInput()) +
                entry("P1", probe(reference("In"))) + entry("P2", probe(reference("In"))) +
                entry("Q", probe(reference("Other")))));
  probeAt("P1").onChange = [&](double value) { input("Other").set(value * 10.0); };
  probeLog().clear();
  input("In").set(1.0);
  EXPECT_EQ(probeLog(), (Log{"evaluate P1", "changed P1 1", "evaluate P2", "changed P2 1",
                             "evaluate Q", "changed Q 10"}));
}

TEST_F(Propagation, WritesInOrderFromHooksOfOnePropagation) {
  build(network(entry("In", testInput()) + entry("X", testInput()) + entry("Y", testInput()) +
                entry("P", probe(reference("In"))) + entry("PX", probe(reference("X"))) +
                entry("PY", probe(reference("Y")))));
  probeAt("P").onChange = [&](double) {
    input("Y").set(2.0);
    input("X").set(1.0);
  };
  probeLog().clear();
  input("In").set(1.0);
  EXPECT_EQ(probeLog(), (Log{"evaluate P", "changed P 1", "evaluate PY", "changed PY 2",
                             "evaluate PX", "changed PX 1"}));
}

TEST_F(Propagation, WritersOnSeveralThreadsAreSerialised) {
  build(network(entry("In1", testInput()) + entry("In2", testInput()) +
                entry("Sum", node("Addition", "", entry("SummandA", reference("In1")) +
                                                      entry("SummandB", reference("In2"))))));
  vyxtest::pfe::CTestInput& first = input("In1");
  vyxtest::pfe::CTestInput& second = input("In2");
  std::thread writer([&] {
    for (int i = 1; i <= 2000; ++i) first.set(i);
  });
  for (int i = 1; i <= 2000; ++i) second.set(i);
  writer.join();
  EXPECT_EQ(at("Sum").getCachedValue(), 4000.0);
}

}  // namespace
