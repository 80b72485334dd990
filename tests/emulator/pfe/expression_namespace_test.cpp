// The network as read from its file: the passes in byte order, full names,
// the announcement of the operating items, and every fault of the file
// ending in an empty network with a trace instead of an assertion.
#include "emulator/pfe/expression_namespace.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "network_fixture.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "system/symi/sub_system_mgr.h"

namespace expression_namespace_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders
using Log = std::vector<std::string>;

class Namespace : public vyxtest::pfe::NetworkRuntime {};

TEST_F(Namespace, EveryPassVisitsTheTopLevelNodesInByteOrder) {
  // Names are given first, then each node resolves (before its inputs), then
  // first values are computed, the inputs' first (an input is read once more
  // by its dependent: computing a first value leaves the marks alone), then
  // points register.
  build(network(entry("b", probe(constant("2"))) + entry("a", probe(constant("1"))) +
                entry("B", probe(probe(constant("3"))))));
  // B leads although the file names it last, since 'B' is 0x42 and 'a' is 0x61. The constants at
  // the bottom are no probes and leave no lines.
  EXPECT_EQ(probeLog(), (Log{"resolve B", "resolve B.Input", "resolve a", "resolve b",
                             "evaluate B.Input", "evaluate B", "evaluate B.Input", "evaluate a",
                             "evaluate b", "register B", "register B.Input", "register a",
                             "register b"}));
}

TEST_F(Namespace, PointsRegisterInNameOrderAndClonedPointsLast) {
  build(network(entry("a", node("TestClone")) + entry("c", probe(probe(constant("1")))) +
                entry("b", probe(constant("2")))));
  Log registered;
  for (const std::string& line : probeLog()) {
    // With position 0, rfind can match at the start alone, which makes this a prefix test.
    if (line.rfind("register", 0) == 0) registered.push_back(line);
  }
  // By name a would come first; as a cloned point it moves behind b, c and c's input.
  EXPECT_EQ(registered, (Log{"register b", "register c", "register c.Input", "register a"}));
}

TEST_F(Namespace, ANodesFullNameIsItsParentsFullNameAndItsKey) {
  build(network(entry("Sum", node("Addition", "",
                                  entry("SummandA", probe(constant("1"))) +
                                      entry("SummandB", constant("2"))))));
  // The keys are joined with dots through both levels, and the node found under that path must
  // report the same path as its name.
  EXPECT_EQ(at("Sum.SummandA.Input").getName(), "Sum.SummandA.Input");
  EXPECT_EQ(at("Sum").getCachedValue(), 3.0);
  EXPECT_EQ(space_->getFault(), "");
}

TEST_F(Namespace, OutputItemsAnnounceFirstEachFollowedByTheInputItemsOfItsId) {
  // The flag tells input items from output items. Outputs go in name order, b_out before d_out,
  // and each is followed by the inputs of its id, also in name order: Knob brings a_in, then f_in.
  // No output has the id Lone, so c_in is not announced.
  build(network(entry("a_in", item("Knob", true)) + entry("b_out", item("Knob", false)) +
                entry("c_in", item("Lone", true)) + entry("d_out", item("Pedal", false)) +
                entry("e_in", item("Pedal", true)) + entry("f_in", item("Knob", true))));
  // Drops what the build logged, so that the log holds the announcement alone.
  probeLog().clear();
  space_->initialize(SYMI::TConfirmationTokenPtr());
  EXPECT_EQ(probeLog(), (Log{"publish b_out", "publish a_in", "publish f_in", "publish d_out",
                             "publish e_in"}));
}

TEST_F(Namespace, FindAnswersATopLevelNodeAndAssertsForAnUnknownOneOnceBuilt) {
  build(network(entry("A", constant("1"))));
  // Compares addresses: find hands out the node held in the map itself.
  EXPECT_EQ(&space_->find("A"), space_->getExpressions().at("A"));
  // Once the network is built, an unknown name asserts. While it is being built, the same question
  // is a fault of the file, as with 'Nowhere' in the table below.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)space_->find("B"); }),
            "pfe/defaultconfig/cexpression");
  EXPECT_TRUE(lines_.has("unknown expression 'B' requested!"));
}

struct SFileFault {
  const char* what;
  std::string file;
  // Null where the exact text is left open; then its beginning alone is checked.
  const char* fault;
};

// A pinned text begins with the full name of the node concerned, down to nested ones such as
// 'Sum.SummandA', or with 'Expressions' when the top-level map is at fault. The counts tell the
// cause: two entries named A leave 1 of 2, an entry of the wrong sort leaves 0 of 1. The first row
// also holds the valid node Good, which has to go with the rest.
const auto kFileFaults = std::to_array<SFileFault>({
    {"unknown kind", network(entry("Good", constant("1")) + entry("Bad", node("Bogus"))),
     "'Bad': unknown kind 'Bogus'"},
    {"missing attribute", network(entry("C", node("ConstantExpression"))),
     "'C': unknown attribute 'Value' requested!"},
    {"mistyped attribute", network(entry("C", node("ConstantExpression", attribute("Value", "UnsignedInteger", "12")))),
     "'C': attribute 'Value' has the Type 'UnsignedInteger', not 'Float'"},
    {"missing input, nested",
     network(entry("Sum", node("Addition", "", entry("SummandA", node("Negation")) +
                                                    entry("SummandB", constant("1"))))),
     "'Sum.SummandA': unknown expression 'Input' requested!"},
    {"unknown reference", network(entry("R", reference("Nowhere"))),
     "'R': unknown expression 'Nowhere' requested!"},
    {"cloned reference", network(entry("Clone", node("TestClone")) + entry("R", reference("Clone"))),
     "'R': you must not use cloned expression 'Clone' !"},
    {"cycle of inputs",
     network(entry("A", probe(reference("B"))) + entry("B", probe(reference("A")))),
     "'A': is its own input through a cycle of inputs"},
    {"a node among the attributes",
     network(entry("C", node("ConstantExpression", entry("Value", constant("1"))))),
     "'C': 'Attributes' holds 1 entries, of which 0 could be taken (an entry of another kind, "
     "an empty one or a name given twice)"},
    {"an attribute among the inputs",
     network(entry("N", node("Negation", "", attribute("Input", "Float", "1")))),
     "'N': 'Expressions' holds 1 entries, of which 0 could be taken (an entry of another kind, "
     "an empty one or a name given twice)"},
    {"an output item id given twice",
     network(entry("a_out", item("Knob", false)) + entry("b_in", item("Knob", true)) +
             entry("c_out", item("Knob", false))),
     "'c_out': the output item id 'Knob' is given to 'a_out' already"},
    {"a name given twice", network(entry("A", constant("1")) + entry("A", constant("2"))),
     "'Expressions' holds 2 entries, of which 1 could be taken (an entry of another kind, an "
     "empty one or a name given twice)"},
    {"no map of attributes",
     network(entry("N", "<Value v=\"Negation\"><Expressions>" + entry("Input", constant("1")) +
                            "</Expressions></Value>")),
     nullptr},
    {"not a network", "<root><Something/></root>", nullptr},
    {"not XML", "\x01\x02<<<", nullptr},
});

TEST_F(Namespace, EachFaultOfTheFileLeavesTheNetworkEmptyWithATrace) {
  for (const SFileFault& fault : kFileFaults) {
    SCOPED_TRACE(fault.what);
    PFE::CExpressionNamespace& space = build(fault.file);
    EXPECT_TRUE(space.getExpressions().empty());
    ASSERT_FALSE(space.getFault().empty());
    if (fault.fault != nullptr) {
      EXPECT_EQ(space.getFault(), fault.fault);
      // The trace wraps the fault's text between the file name and the outcome, so both are
      // checked from one string.
      EXPECT_TRUE(lines_.has("network file 'test.xml': " + std::string(fault.fault) +
                             "; the network stays empty"));
    } else {
      // The three rows without a text end here. What follows the prefix is not pinned, so it is
      // printed on a failure.
      EXPECT_EQ(space.getFault().rfind("cannot be read", 0), 0u) << space.getFault();
    }
  }
}

TEST_F(Namespace, AFileThatCannotBeOpenedLeavesTheNetworkEmpty) {
  // Nothing is written to this data root, so Net1.xml does not exist in it.
  vyxtest::CDataRoot root;
  pfe_->run([&] {
    space_ = std::make_unique<PFE::CExpressionNamespace>();
    space_->read("Net1.xml", "V:\\Emulator");
    // Called although the read failed: link must cope with a namespace that took in nothing, and
    // the fault of the read must survive it.
    space_->link();
  });
  EXPECT_TRUE(space_->getExpressions().empty());
  // A missing file has its own text, apart from the "cannot be read" of a file whose content is no
  // network.
  EXPECT_EQ(space_->getFault(), "cannot be opened");
  EXPECT_TRUE(lines_.has("network file 'V:\\Emulator\\Net1.xml': cannot be opened; the network stays empty"));
}

TEST_F(Namespace, ReadsTheFileInTheFolderOfTheDataRoot) {
  vyxtest::CDataRoot root;
  // The drive V: stands for the data root, so this is the folder that read is given as
  // V:\Emulator.
  std::filesystem::create_directories(root.file("Emulator"));
  root.write("Emulator/Net1.xml", network(entry("A", constant("4"))));
  pfe_->run([&] {
    space_ = std::make_unique<PFE::CExpressionNamespace>();
    space_->read("Net1.xml", "V:\\Emulator");
    space_->link();
  });
  // Checked before the lookup, since find would assert on a network that a fault has left empty.
  EXPECT_EQ(space_->getFault(), "");
  EXPECT_EQ(space_->find("A").getCachedValue(), 4.0);
  EXPECT_FALSE(root.exists("Net1.xml")) << "read where it lies, not copied to the data root's top";
}

}  // namespace
}  // namespace expression_namespace_test
