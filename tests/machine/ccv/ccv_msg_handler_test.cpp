// Condition set checking: sequences of requests, item states and user
// answers against the real handler on virtual time, with the results, the
// violated items and the set cancels that came of them.
#include "machine/ccv/ccv_msg_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ccv_fixture.h"
#include "support/trace_capture.h"

namespace ccv_msg_handler_test {
namespace {

using ccvtest::Lines;

// One row of the table: the steps run in order, then the three recorded lists must match exactly.
// A request step reads thread, verb, set, as in "A assert S"; "pub 56 FC" publishes item 56 as not
// fulfilled and needing a user confirmation. A result "S=1" means Ok, "S=0" not Ok.
struct SSequence {
  const char* name;
  Lines steps;
  Lines results;
  Lines violated;
  Lines cancels;  // sorted
};

class ConditionChecking : public ccvtest::CheckingRuntime {
 protected:
  // S holds items 19 and 22, T holds 56, and U holds 56 and 37, so that one cancel of 56 has two
  // sets to reach. X is left out on purpose: the tests use it as the unconfigured set.
  void SetUp() override {
    ccvtest::CheckingRuntime::SetUp();
    configure("S", {"FeedDogRaised", "PresserFootLowered"});
    configure("T", {"PunchToolsClearance"});
    configure("U", {"PunchToolsClearance", "MainDriveUnblocked"});
    // The same item twice gives the set two sensors, so a single "pub 37 F" on the asserted set
    // yields D=0 twice and reports 37 twice.
    configure("D", {"MainDriveUnblocked", "MainDriveUnblocked"});
    configure("E", {});
  }
};

TEST_F(ConditionChecking, SequencesOfRequestsStatesAndAnswers) {
  const std::vector<SSequence> cases = {
      {"check in idle answers once and then hears nothing",
       {"pub 19 F", "A check S", "pub 19 T", "pub 22 F"},
       {"S=0"},
       {"19"},
       {}},
      {"two threads assert: the first ignore leaves the set watched, the second stops it",
       {"A assert S", "B assert S", "A ignore S", "pub 19 F", "B ignore S", "pub 19 T"},
       {"S=1", "S=1", "S=0"},
       {"19"},
       {}},
      {"one thread asserting twice re-announces and one ignore stops",
       {"pub 19 F", "A assert S", "A assert S", "A ignore S", "pub 19 T"},
       {"S=0", "S=0"},
       {"19", "19"},
       {}},
      {"the ignore of a thread that never asserted changes nothing",
       {"A assert S", "B ignore S", "pub 22 F"},
       {"S=1", "S=0"},
       {"22"},
       {}},
      {"an empty set is Ok", {"A check E", "A assert E"}, {"E=1", "E=1"}, {}, {}},
      {"an unconfigured set is Ok and announces nothing",
       {"pub 19 F", "A check X", "A assert X"},
       {"X=1", "X=1"},
       {},
       {}},
      {"a repeated state pair is delivered once",
       {"A assert S", "pub 19 F", "pub 19 F", "pub 19 T", "pub 19 T"},
       {"S=1", "S=0", "S=1"},
       {"19"},
       {}},
      {"a fulfilled item of a set with another violated one sends no Ok",
       {"pub 19 F", "pub 22 F", "A assert S", "pub 19 T", "pub 22 T"},
       {"S=0", "S=1"},
       {"19", "22"},
       {}},
      {"in Sewing with 91 false the feed dog is not monitored",
       {"sew", "param 91 0", "pub 19 F", "A check S"},
       {"S=1"},
       {},
       {}},
      {"in Sewing with 91 true it is",
       {"sew", "param 91 1", "pub 19 F", "A check S"},
       {"S=0"},
       {"19"},
       {}},
      {"in Sewing with 91 without value it is",
       {"sew", "param 91 -", "pub 19 F", "A check S"},
       {"S=0"},
       {"19"},
       {}},
      {"in Sewing with 92 false the presser foot is not monitored",
       {"sew", "param 92 0", "pub 22 F", "A assert S", "pub 22 T", "pub 22 F"},
       {"S=1"},
       {},
       {}},
      {"outside Sewing 91 false changes nothing",
       {"embroider", "param 91 0", "pub 19 F", "A check S"},
       {"S=0"},
       {"19"},
       {}},
      {"a confirmation fulfils the item and is re-announced on the next activation",
       {"pub 56 FC", "A assert T", "confirm 56", "A ignore T", "A check T"},
       {"T=0", "T=1", "T=0"},
       {"56", "56"},
       {}},
      {"a publisher's fulfilled state without confirmation need ends the re-announcing",
       {"pub 56 FC", "A assert T", "confirm 56", "pub 56 T", "A ignore T", "A check T"},
       {"T=0", "T=1", "T=1", "T=1"},
       {"56"},
       {}},
      {"a confirmation of an item that needs none publishes nothing",
       {"pub 56 F", "A assert T", "confirm 56"},
       {"T=0"},
       {"56"},
       {}},
      {"a cancel reaches each watched set once and a second one none",
       {"A assert T", "A assert U", "cancel 56", "cancel 56"},
       {"T=1", "U=1"},
       {},
       {"T", "U"}},
      {"a violation lets the next cancel through again",
       {"A assert T", "cancel 56", "pub 56 F", "cancel 56"},
       {"T=1", "T=0"},
       {"56"},
       {"T", "T"}},
      {"an idle check object reports a cancel too",
       {"A check T", "cancel 56", "cancel 37"},
       {"T=1"},
       {},
       {"T"}},
      {"an item never published counts as fulfilled, also listed twice",
       {"A check D", "A assert D"},
       {"D=1", "D=1"},
       {},
       {}},
      {"an item listed twice sends a result per sensor on a change",
       {"A assert D", "pub 37 F"},
       {"D=1", "D=0", "D=0"},
       {"37", "37"},
       {}},
  };
  for (const SSequence& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has already run once before the body and TearDown runs once after it. Calling them in
    // this order therefore keeps the pairs balanced and gives each row a new runtime without check
    // objects or item states of the row before.
    TearDown();
    SetUp();
    steps(c.steps);
    EXPECT_EQ(client_->results.take(), c.results);
    EXPECT_EQ(user_->violated.take(), c.violated);
    Lines cancels = client_->cancels.take();
    // One cancel can reach several sets, and the order among them is not part of what is checked.
    // Rows must therefore list their cancels sorted, as {"T", "U"}, while results and violated
    // items are compared in the order they came.
    std::sort(cancels.begin(), cancels.end());
    EXPECT_EQ(cancels, c.cancels);
  }
}

TEST_F(ConditionChecking, ObserverCountsFollowTheActiveSensors) {
  const auto observed = [](std::int32_t item) { return CCVI::CMsgCCVConditionItemStateChanged::isObserved(item); };
  steps({"A assert S", "B assert S"});
  EXPECT_TRUE(observed(19));
  EXPECT_TRUE(observed(22));
  // Asserts are kept per thread and not counted: A has now asserted twice, yet one ignore takes A
  // out completely. The items stay observed just because B still holds the set, and the next
  // ignore releases both.
  steps({"A assert S", "A ignore S"});
  EXPECT_TRUE(observed(19)) << "B still asserts";
  steps({"B ignore S"});
  EXPECT_FALSE(observed(19));
  EXPECT_FALSE(observed(22));
  steps({"A check D"});
  EXPECT_FALSE(observed(37)) << "a check in idle activates only around its answer";
}

TEST_F(ConditionChecking, AnUnconfiguredSetIsTracedOnceWhenItsCheckObjectIsMade) {
  // The capture has to exist before the first step, because the line is written while the first
  // request makes the check object. The later assert and check find that object and trace nothing
  // more.
  vyxtest::CTraceCapture trace;
  steps({"A check X", "A assert X", "A ignore X", "A check X"});
  EXPECT_EQ(trace.count("Conditionset X is not configured!!!"), 1u);
  EXPECT_EQ(trace.count("CCV/Error/Default> Conditionset X is not configured!!!"), 1u)
      << "as an error of the condition checking";
  // Four steps give three results: the two checks and the assert are each answered with Ok, the
  // ignore has no answer.
  EXPECT_EQ(client_->results.take(), (Lines{"X=1", "X=1", "X=1"}));
}

TEST_F(ConditionChecking, CheckObjectsAreMadeOncePerNameInTheOrderOfFirstRequest) {
  steps({"A check S", "B ignore Z", "B assert T", "A check s", "A ignore S", "A check S"});
  std::vector<std::string> names;
  // The check objects are read inside the run, and just their names are copied out for the
  // comparison. S is requested three times but appears once, at the place of its first check.
  ccv_->run([&] {
    for (const auto& check : handler_->getCheckObjects()) names.push_back(check->getName());
  });
  EXPECT_EQ(names, (Lines{"S", "T", "s"})) << "an ignore makes none; names differ in case";
}

}  // namespace
}  // namespace ccv_msg_handler_test
