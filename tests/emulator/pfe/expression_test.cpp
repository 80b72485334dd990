// Values and propagation of the expression network: first values, changes
// that flow on and stop, shared dependents computed once, triggers from
// inside a propagation, what a propagation leaves marked, and the network
// lock across threads.
#include "emulator/pfe/expression.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "network_fixture.h"

namespace expression_test {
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

// Small networks of logging sums, each written a few times: after every write
// each node holds the value expected of it, the evaluations and changes came
// in the expected order, and no node is left marked, so reading any node
// afterwards computes nothing.
struct Write {
  const char* input;
  double value;
  Log log;
  std::vector<std::pair<const char*, double>> values;
};
struct NetworkCase {
  const char* name;
  std::string entries;
  // A change of the sum `hookOn` writes `hookFactor` times its value to the
  // input `hookSets` (none when null).
  const char* hookOn;
  const char* hookSets;
  double hookFactor;
  std::vector<Write> writes;
};

std::vector<NetworkCase> networkCases() {
  const std::string in = entry("In", testInput());
  return {
      {"a chain", in + entry("A", sum("In")) + entry("B", sum("A")) + entry("C", sum("B")),
       nullptr, nullptr, 0.0,
       {{"In", 1.0,
         {"evaluate A", "evaluate B", "evaluate C", "changed C 1", "changed B 1", "changed A 1"},
         {{"In", 1.0}, {"A", 1.0}, {"B", 1.0}, {"C", 1.0}}},
        {"In", 1.0, {}, {{"In", 1.0}, {"A", 1.0}, {"B", 1.0}, {"C", 1.0}}},
        {"In", 4.0,
         {"evaluate A", "evaluate B", "evaluate C", "changed C 4", "changed B 4", "changed A 4"},
         {{"In", 4.0}, {"A", 4.0}, {"B", 4.0}, {"C", 4.0}}}}},
      // In's dependents are L, then R: D, reached from L, computes R first.
      {"a diamond", in + entry("L", sum("In")) + entry("R", sum("In")) + entry("D", sum("L R")),
       nullptr, nullptr, 0.0,
       {{"In", 1.0,
         {"evaluate L", "evaluate D", "evaluate R", "changed D 2", "changed L 1", "changed R 1"},
         {{"In", 1.0}, {"L", 1.0}, {"R", 1.0}, {"D", 2.0}}},
        {"In", 3.0,
         {"evaluate L", "evaluate D", "evaluate R", "changed D 6", "changed L 3", "changed R 3"},
         {{"In", 3.0}, {"L", 3.0}, {"R", 3.0}, {"D", 6.0}}}}},
      {"a node with many dependents",
       in + entry("K1", sum("In")) + entry("K2", sum("In")) + entry("K3", sum("In")) +
           entry("K4", sum("In")) + entry("K5", sum("In")) + entry("K6", sum("In In")),
       nullptr, nullptr, 0.0,
       {{"In", 2.0,
         {"evaluate K1", "changed K1 2", "evaluate K2", "changed K2 2", "evaluate K3",
          "changed K3 2", "evaluate K4", "changed K4 2", "evaluate K5", "changed K5 2",
          "evaluate K6", "changed K6 4"},
         {{"In", 2.0}, {"K1", 2.0}, {"K2", 2.0}, {"K3", 2.0}, {"K4", 2.0}, {"K5", 2.0},
          {"K6", 4.0}}}}},
      // Capped at 1, Cap does not change from 1 to 5: After is not reached.
      {"a path that stops", in + entry("Cap", sum("In", "1")) + entry("After", sum("Cap")),
       nullptr, nullptr, 0.0,
       {{"In", 1.0, {"evaluate Cap", "evaluate After", "changed After 1", "changed Cap 1"},
         {{"In", 1.0}, {"Cap", 1.0}, {"After", 1.0}}},
        {"In", 5.0, {"evaluate Cap"}, {{"In", 5.0}, {"Cap", 1.0}, {"After", 1.0}}},
        {"In", 0.0, {"evaluate Cap", "evaluate After", "changed After 0", "changed Cap 0"},
         {{"In", 0.0}, {"Cap", 0.0}, {"After", 0.0}}}}},
      // In's dependents are Cap, then M; J takes both.
      {"a path that stops while another goes on",
       in + entry("Cap", sum("In", "1")) + entry("M", sum("In")) + entry("J", sum("Cap M")),
       nullptr, nullptr, 0.0,
       {{"In", 1.0,
         {"evaluate Cap", "evaluate J", "evaluate M", "changed J 2", "changed Cap 1", "changed M 1"},
         {{"In", 1.0}, {"Cap", 1.0}, {"M", 1.0}, {"J", 2.0}}},
        {"In", 3.0, {"evaluate Cap", "evaluate M", "evaluate J", "changed J 4", "changed M 3"},
         {{"In", 3.0}, {"Cap", 1.0}, {"M", 3.0}, {"J", 4.0}}}}},
      // P's change writes ten times its value to Other, which runs after In's
      // propagation; S takes both sides.
      {"a write from inside a propagation",
       in + entry("Other", testInput()) + entry("P", sum("In")) + entry("Q", sum("Other")) +
           entry("S", sum("P Q")),
       "P", "Other", 10.0,
       {{"In", 1.0,
         {"evaluate P", "evaluate S", "changed S 1", "changed P 1", "evaluate Q", "evaluate S",
          "changed S 11", "changed Q 10"},
         {{"In", 1.0}, {"Other", 10.0}, {"P", 1.0}, {"Q", 10.0}, {"S", 11.0}}},
        {"In", 2.0,
         {"evaluate P", "evaluate S", "changed S 12", "changed P 2", "evaluate Q", "evaluate S",
          "changed S 22", "changed Q 20"},
         {{"In", 2.0}, {"Other", 20.0}, {"P", 2.0}, {"Q", 20.0}, {"S", 22.0}}}}},
  };
}

TEST_F(Propagation, EachWriteLeavesTheExpectedValuesInOrderAndNothingMarked) {
  for (const NetworkCase& c : networkCases()) {
    SCOPED_TRACE(c.name);
    build(network(c.entries));
    ASSERT_TRUE(space_->getFault().empty()) << space_->getFault();
    if (c.hookOn != nullptr) {
      const std::string sets = c.hookSets;
      const double factor = c.hookFactor;
      dynamic_cast<vyxtest::pfe::CTestSum&>(at(c.hookOn)).onChange = [this, sets, factor](double v) {
        input(sets).set(v * factor);
      };
    }
    const auto readEveryNode = [&] {
      BTI::CMutexGuard guard(PFE::getNetworkLock());
      for (auto& [key, node] : space_->getExpressions()) (void)node->getValue();
    };
    // A node is marked from its construction until its first reading.
    readEveryNode();
    for (const Write& write : c.writes) {
      SCOPED_TRACE(std::string(write.input) + " = " + std::to_string(write.value));
      probeLog().clear();
      input(write.input).set(write.value);
      EXPECT_EQ(probeLog(), write.log);
      for (const auto& [name, value] : write.values) {
        EXPECT_EQ(at(name).getCachedValue(), value) << name;
      }
      probeLog().clear();
      readEveryNode();
      EXPECT_EQ(probeLog(), Log{}) << "a node was left marked";
    }
  }
}

// A node that takes a dependent after writes have gone through marks it at
// the next write, whether it took it on the written input or further down:
// B reads only Other, so it is evaluated exactly when it is marked.
TEST_F(Propagation, ADependentAddedAfterWritesIsMarkedByTheNextWrite) {
  // A's dependents are updated before its own change is told.
  const std::pair<const char*, Log> cases[] = {
      {"In", {"evaluate A", "changed A 2", "evaluate B"}},
      {"A", {"evaluate A", "evaluate B", "changed A 2"}},
  };
  for (const auto& [takesIt, expected] : cases) {
    SCOPED_TRACE(takesIt);
    build(network(entry("In", testInput()) + entry("A", sum("In")) + entry("Other", testInput()) +
                  entry("B", sum("Other"))));
    ASSERT_TRUE(space_->getFault().empty()) << space_->getFault();
    const auto readEveryNode = [&] {
      BTI::CMutexGuard guard(PFE::getNetworkLock());
      for (auto& [key, node] : space_->getExpressions()) (void)node->getValue();
    };
    readEveryNode();
    probeLog().clear();
    input("In").set(1.0);
    EXPECT_EQ(probeLog(), (Log{"evaluate A", "changed A 1"}));
    {
      BTI::CMutexGuard guard(PFE::getNetworkLock());
      at(takesIt).addDependent(&at("B"));
    }
    probeLog().clear();
    input("In").set(2.0);
    EXPECT_EQ(probeLog(), expected);
    probeLog().clear();
    readEveryNode();
    EXPECT_EQ(probeLog(), Log{}) << "a node was left marked";
  }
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
}  // namespace expression_test
