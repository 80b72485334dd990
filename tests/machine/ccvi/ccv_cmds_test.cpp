// The script commands of condition checking, run by scripts on virtual time
// against the real checking handler; the test plays the client threads and
// the user.
#include "machine/ccvi/ccv_cmds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "machine/ccv/ccv_fixture.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"

namespace ccv_cmds_test {
namespace {

using ccvtest::Lines;
using oxf::VirtualClock;
using vyxtest::CXmlCommand;
using vyxtest::quoted;
using vyxtest::value;

// The time-out goes in as bare text in milliseconds while the set name is quoted; Result is the
// outcome the command waits for, so false asks for the set to be not Ok.
CXmlCommand assertSet(const std::string& set, const std::string& timeout, bool result) {
  return {"CCmdCCVCheckAndAssertConditionSet", value("ConditionSetName", quoted(set)) + value("TimeoutMs", timeout) +
                                                   value("Result", result ? "1" : "0")};
}
CXmlCommand checkSet(const std::string& set) {
  return {"CCmdCCVCheckConditionSet", value("ConditionSetName", quoted(set))};
}
CXmlCommand itemCommand(const char* type, const std::string& item) {
  return {type, value("ConditionItemName", quoted(item))};
}
// A null `val` leaves the Value element out, so the command falls back on its own default; a null
// `nested` leaves out CommandLimit, and then no bound is set. Max picks the upper bound, otherwise
// the lower one.
CXmlCommand limit(const std::string& name, const char* val, bool max, const CXmlCommand* nested) {
  std::string body = value("Name", quoted(name));
  if (val != nullptr) body += value("Value", val);
  body += value("Max", max ? "1" : "0");
  if (nested != nullptr) body += vyxtest::nested("CommandLimit", *nested);
  return {"CCmdCCVLimit", body};
}
CXmlCommand toVariable(const std::string& name, const std::string& variable, bool max, bool permanent) {
  return {"CCmdCCVLimitToVariable", value("Name", quoted(name)) + value("Variable", quoted(variable)) +
                                        value("Max", max ? "1" : "0") + value("Permanent", permanent ? "1" : "0")};
}

// Runs scripts against the checking handler: `begin` starts one, `steps` plays clients and user,
// and `ended` reads the recorder. Tests that loop over cases call TearDown and SetUp themselves;
// gtest's own SetUp pairs with the first TearDown and its own TearDown with the last SetUp, so the
// two must stay repeatable.
class ConditionCommands : public ccvtest::TCheckingRuntime<vyxtest::ScriptRuns> {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    CCVI::registerCommands();
  }
  void SetUp() override {
    TCheckingRuntime::SetUp();
    outcome_ = std::make_unique<vyxtest::CExecuterRecorder>();
    // Limits sit behind static functions, not in the fixture, so a bound left by one test or case
    // would be seen by the next.
    CCVI::detail::forgetLimits();
    // Items 19 and 22 belong to S and item 56 (PunchToolsClearance) to T; the numbers in the steps
    // below rely on this.
    configure("S", {"FeedDogRaised", "PresserFootLowered"});
    configure("T", {"PunchToolsClearance"});
  }
  void TearDown() override {
    TCheckingRuntime::TearDown();
    executers_.clear();  // terminated and gone
    CCVI::detail::forgetLimits();
  }

  // Starts the script; `ended` then says "<outcome>@<ms since the start>"
  // or "outcomes: <n>".
  void begin(const std::vector<CXmlCommand>& commands) {
    // Taken before the start because a command can end while it is being started; such a script
    // then reads "@0".
    began_ = VirtualClock::nowMs();
    // The script keeps reporting to `outcome_`, so the recorder has to outlive it. TearDown clears
    // the executers, and only the next SetUp replaces the recorder.
    executer_ = &start(vyxtest::script(commands), *outcome_);
  }
  std::string ended() { return vyxtest::outcomeSince(*outcome_, began_); }
  // The recorder is not emptied between runs: a second `ran` in the same test gives "outcomes: 2"
  // instead of an outcome with its time.
  std::string ran(const std::vector<CXmlCommand>& commands, std::uint32_t forMs = 0) {
    begin(commands);
    VirtualClock::advance(forMs);
    return ended();
  }
  std::size_t asserters(const std::string& set) {
    std::size_t count = 0;
    // The handler lives on the "CCV" thread, so it is looked at there. A set without a check
    // object counts 0, the same as one that nobody asserts.
    ccv_->run([&] {
      if (const auto* check = handler_->findCheckObject(set)) count = check->getAsserterCount();
    });
    return count;
  }
  // Ends the script (its commands are aborted) and lets it go.
  double scriptVariable(const std::string& name) { return vyxtest::variableOf(*executer_, name); }
  void abortScript() {
    terminate(*executer_);
    // Needs a script started by `begin`, since erasing a missing entry is undefined. Afterwards
    // `executer_` is null, so `scriptVariable` may not be called until the next `begin`.
    executers_.erase(std::find(executers_.begin(), executers_.end(), executer_));
    executer_ = nullptr;
  }

  std::unique_ptr<vyxtest::CExecuterRecorder> outcome_;
  std::uint64_t began_ = 0;
  CMDI::CCmdExecuter* executer_ = nullptr;
};

// ---------------------------------------------------------------- sets

TEST_F(ConditionCommands, AssertEndsAsItsTimeOutAndTheResultsSay) {
  struct SCase {
    const char* name;
    Lines before;
    CXmlCommand command;
    std::uint32_t forMs;
    const char* outcome;
  };
  // With nothing published S is Ok. Waiting 500 ms for "not Ok" therefore runs out: the clock
  // moves 1000 ms, but the outcome carries the moment it came, "failed@500". Waiting for Ok ends
  // at 0 although the clock moves just as far.
  for (const SCase& c : {
           SCase{"time-out 0 fails at once", {}, assertSet("S", "0", true), 0, "failed@0"},
           SCase{"a positive time-out waits for the result", {}, assertSet("S", "500", true), 1000, "successful@0"},
           SCase{"a positive time-out expires", {}, assertSet("S", "500", false), 1000, "failed@500"},
           SCase{"the other result is waited past", {"pub 19 F"}, assertSet("S", "-1", true), 0, "outcomes: 0"},
           SCase{"an unconfigured set is Ok", {}, assertSet("X", "-1", true), 0, "successful@0"},
       }) {
    SCOPED_TRACE(c.name);
    // Each case gets a new handler, recorder and limits, so neither published item states nor
    // earlier outcomes reach the next one.
    TearDown();
    SetUp();
    steps(c.before);
    EXPECT_EQ(ran({c.command}, c.forMs), c.outcome);
    if (std::string(c.outcome) != "outcomes: 0") {
      EXPECT_EQ(asserters("S"), 0u) << "each end withdraws the assertion";
    }
  }
}

TEST_F(ConditionCommands, AnAssertWithoutTimeOutRunsUntilAbortedAndStaysAsserted) {
  // Nothing is published, so S stays Ok and the awaited "not Ok" never comes; a time-out of -1
  // sets no end to the wait.
  begin({assertSet("S", "-1", false)});
  VirtualClock::advance(60000);
  EXPECT_EQ(ended(), "outcomes: 0");
  EXPECT_EQ(asserters("S"), 1u);
  abortScript();
  EXPECT_EQ(asserters("S"), 1u) << "an abort withdraws nothing";
}

TEST_F(ConditionCommands, AnAssertSucceedsWhenTheUserConfirmsTheItem) {
  steps({"pub 56 FC"});
  begin({assertSet("T", "-1", true)});
  VirtualClock::advance(100);
  EXPECT_EQ(ended(), "outcomes: 0");
  // Asserting T while 56 is unfulfilled and needs confirmation is what reports the item to the
  // user.
  EXPECT_EQ(user_->violated.take(), Lines{"56"});
  steps({"confirm 56"});
  EXPECT_EQ(ended(), "successful@100");
  EXPECT_EQ(asserters("T"), 0u);
}

TEST_F(ConditionCommands, AnAssertFailsWhenTheUserCancelsAnItemOfItsSet) {
  steps({"pub 56 FC"});
  // Without a time-out the failure can only come from the cancel, 40 ms after the start.
  begin({assertSet("T", "-1", true)});
  VirtualClock::advance(40);
  steps({"cancel 56"});
  EXPECT_EQ(ended(), "failed@40");
  EXPECT_EQ(asserters("T"), 0u);
}

TEST_F(ConditionCommands, ACheckEndsAsTheNextResultOfItsSet) {
  EXPECT_EQ(ran({checkSet("S")}), "successful@0");
  steps({"pub 22 F"});
  EXPECT_EQ(ran({checkSet("S")}), "outcomes: 2") << "the same recorder: a second outcome, failed";
  // With two outcomes `ended` gives just their count, so the last one is read directly; rfind at
  // position 0 tests that it begins with "failed".
  EXPECT_EQ(outcome_->outcomes().back().rfind("failed", 0), 0u);
}

TEST_F(ConditionCommands, ACheckTakesTheResultOfAnotherClientsCheck) {
  // Reset on the handler's own thread. With no handler the command's request goes unanswered, and
  // it stays waiting for a result from elsewhere.
  ccv_->run([this] { handler_.reset(); });  // nobody answers the command's own request
  begin({checkSet("S")});
  VirtualClock::advance(70);
  EXPECT_EQ(ended(), "outcomes: 0");
  a_->run([this] { client_->CMsgCCVCheckConditionSetSender::send("S", false); });
  EXPECT_EQ(ended(), "outcomes: 0") << "still nobody answers";
  ccv_->run([this] { handler_ = std::make_unique<CCV::CCCVMsgHandler>(*sets_); });
  // The result for "Other" must be passed over: an unconfigured set is Ok and would have ended the
  // command as successful. The check of S fails because 19 is not fulfilled, and that result ends
  // it at 70.
  steps({"pub 19 F", "A check Other", "A check S"});
  EXPECT_EQ(ended(), "failed@70");
}

// ---------------------------------------------------------------- items

TEST_F(ConditionCommands, TheItemQueriesAnswerAtOnce) {
  struct SCase {
    const char* name;
    Lines before;
    CXmlCommand command;
    const char* outcome;
  };
  for (const SCase& c : {
           SCase{"no item observed", {}, itemCommand("CCmdCCVIsConditionItemObserved", "FeedDogRaised"), "failed@0"},
           SCase{"observed while its set is asserted", {"A assert S"},
                 itemCommand("CCmdCCVIsConditionItemObserved", "FeedDogRaised"), "successful@0"},
           SCase{"no more observed after the ignore", {"A assert S", "A ignore S"},
                 itemCommand("CCmdCCVIsConditionItemObserved", "FeedDogRaised"), "failed@0"},
           SCase{"never published is fulfilled", {},
                 itemCommand("CCmdCCVConditionItemIsFulfilled", "LowerThreadInserted"), "successful@0"},
           SCase{"published violated", {"pub 35 F"},
                 itemCommand("CCmdCCVConditionItemIsFulfilled", "LowerThreadInserted"), "failed@0"},
           SCase{"published fulfilled needing confirmation", {"pub 35 TC"},
                 itemCommand("CCmdCCVConditionItemIsFulfilled", "LowerThreadInserted"), "successful@0"},
       }) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    steps(c.before);
    EXPECT_EQ(ran({c.command}), c.outcome);
  }
}

TEST_F(ConditionCommands, AnItemNameThatIsNoItemFailsWithTheInvalidNameLine) {
  for (const char* type :
       {"CCmdCCVIsConditionItemObserved", "CCmdCCVConditionItemIsFulfilled", "CCmdCCVWaitOnUserConfirmation"}) {
    SCOPED_TRACE(type);
    TearDown();
    SetUp();
    EXPECT_EQ(ran({itemCommand(type, "NoSuchItem")}), "failed@0");
    EXPECT_TRUE(traced(std::string(type) + ": Invalid ConditionItemName!"));
    // The recorder already holds the first failure, so the count of 2 shows that "UNDEFINED" ends
    // the command at once too.
    EXPECT_EQ(ran({itemCommand(type, "UNDEFINED")}), "outcomes: 2");
  }
}

TEST_F(ConditionCommands, AWaitForTheUserEndsWithHisAnswerOnItsItem) {
  struct SCase {
    const char* name;
    Lines answers;
    const char* outcome;
  };
  for (const SCase& c : {
           SCase{"confirmed", {"confirm 19", "confirm 56"}, "successful@30"},
           SCase{"cancelled", {"cancel 19", "cancel 56"}, "failed@30"},
           SCase{"answers on other items only", {"confirm 19", "cancel 57"}, "outcomes: 0"},
       }) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The command waits for item 56. The last case shows that a confirm of 19 or a cancel of 57
    // leaves it waiting.
    begin({itemCommand("CCmdCCVWaitOnUserConfirmation", "PunchToolsClearance")});
    VirtualClock::advance(30);
    steps(c.answers);
    EXPECT_EQ(ended(), c.outcome);
  }
}

// ---------------------------------------------------------------- limits

TEST_F(ConditionCommands, ALimitHoldsItsBoundWhileItsNestedCommandRuns) {
  struct SCase {
    const char* name;
    const char* answer;  // to the nested wait
    const char* outcome;
  };
  // A wait for the user serves as the nested command because it keeps the limit in force until the
  // test answers.
  const CXmlCommand nested = itemCommand("CCmdCCVWaitOnUserConfirmation", "PunchToolsClearance");
  for (const SCase& c : {SCase{"the nested command succeeds", "confirm 56", "successful@20"},
                         SCase{"the nested command fails", "cancel 56", "failed@20"}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    begin({limit("Speed", "650.5", true, &nested)});
    VirtualClock::advance(20);
    // Exact comparison works here because 650.5 has an exact binary form.
    EXPECT_EQ(CCVI::CMsgCCVLimit::CLimitManager::getLimit("Speed", true), 650.5);
    steps({c.answer});
    // The limit command ends as its nested command did, and at the same moment.
    EXPECT_EQ(ended(), c.outcome);
    EXPECT_FALSE(CCVI::CMsgCCVLimit::CLimitManager::hasEntry("Speed")) << "withdrawn";
  }
}

TEST_F(ConditionCommands, ALimitValueIsOneUnlessGivenAndWithoutNestedCommandNothingIsSet) {
  const CXmlCommand nested = itemCommand("CCmdCCVWaitOnUserConfirmation", "PunchToolsClearance");
  begin({limit("Acceleration", nullptr, true, &nested)});
  // Read without moving the clock: the bound is in force as soon as the script has started.
  EXPECT_EQ(CCVI::CMsgCCVLimit::CLimitManager::getLimit("Acceleration", true), 1.0);
  abortScript();
  // An aborted script records no outcome; otherwise this run would read "outcomes: 2".
  EXPECT_EQ(ran({limit("Speed", "10", true, nullptr)}), "successful@0") << "the aborted script told nobody";
  EXPECT_FALSE(CCVI::CMsgCCVLimit::CLimitManager::hasEntry("Speed"));
}

TEST_F(ConditionCommands, AnAbortedLimitWithdrawsItsBound) {
  const CXmlCommand nested = itemCommand("CCmdCCVWaitOnUserConfirmation", "PunchToolsClearance");
  begin({limit("Speed", "300", true, &nested)});
  EXPECT_EQ(CCVI::CMsgCCVLimit::CLimitManager::getLimitRounded("Speed", true), 300);
  abortScript();
  // Without an entry the rounded upper limit is the largest signed 32-bit integer, meaning
  // unbounded.
  EXPECT_EQ(CCVI::CMsgCCVLimit::CLimitManager::getLimitRounded("Speed", true), 2147483647);
  EXPECT_FALSE(CCVI::CMsgCCVLimit::CLimitManager::hasEntry("Speed"));
}

TEST_F(ConditionCommands, ALimitInAVariableFollowsItsKindOnlyWhenPermanent) {
  const CXmlCommand nested = itemCommand("CCmdCCVWaitOnUserConfirmation", "PunchToolsClearance");
  const CXmlCommand lower = limit("Speed", "100", false, &nested);
  const CXmlCommand upper = limit("Speed", "700", true, &nested);
  // The three variable commands end at once and come before any bound exists. The parallel pair
  // then holds a lower bound of 100 and an upper one of 700 under the same name, each kept apart
  // from the other.
  EXPECT_EQ(ran({toVariable("Speed", "Once", true, false), toVariable("Speed", "Follow", true, true),
                 toVariable("Speed", "Low", false, true), vyxtest::parallel(lower, upper)}),
            "outcomes: 0");
  // The largest double stands for "no upper bound". It was stored before the 700 was set, and
  // without Permanent it is not updated.
  EXPECT_EQ(scriptVariable("Once"), 1.7976931348623157e308);
  EXPECT_EQ(scriptVariable("Follow"), 700);
  EXPECT_EQ(scriptVariable("Low"), 100);
  // Both nested waits are for item 56, so one confirmation ends the two limits together, still at
  // time 0 as the clock never moved.
  steps({"confirm 56"});
  EXPECT_EQ(ended(), "successful@0");
  EXPECT_EQ(scriptVariable("Once"), 1.7976931348623157e308);
  // Withdrawing the bounds also reaches the permanent variables: the upper one goes back to the
  // largest double, the lower one to its negative.
  EXPECT_EQ(scriptVariable("Follow"), 1.7976931348623157e308);
  EXPECT_EQ(scriptVariable("Low"), -1.7976931348623157e308);
}

}  // namespace
}  // namespace ccv_cmds_test
