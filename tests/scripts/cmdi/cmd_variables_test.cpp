// The session-variable commands, run in scripts on virtual time.
#include "scripts/cmdi/cmd_variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/msgi/msg_value.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"

namespace cmd_variables_test {
namespace {

using vyxtest::CXmlCommand;
using vyxtest::quoted;
using vyxtest::value;
using Outcomes = std::vector<std::string>;

// A timeout of "-1" waits without limit and "0" tests once. Both operands go in as quoted text,
// since either may be a variable name or a number.
CXmlCommand compare(const std::string& timeoutMs, const std::string& name1, const std::string& op,
                    const std::string& name2) {
  return {"CCmdCompareVariable", value("TimeoutMs", timeoutMs) + value("Name1", quoted(name1)) +
                                     value("Comparison", quoted(op)) + value("Name2", quoted(name2))};
}
// Unlike in compare(), the expected value is a plain number and cannot name a variable.
CXmlCommand check(const std::string& timeoutMs, const std::string& name, const std::string& number) {
  return {"CCmdCheckVariable",
          value("TimeoutMs", timeoutMs) + value("Name", quoted(name)) + value("Value", number)};
}
// The type selects the one-time or the permanent calculation; both take the same attributes.
CXmlCommand calculate(const char* type, const std::string& result, const std::string& name1,
                      const std::string& op, const std::string& name2) {
  return {type, value("NameResult", quoted(result)) + value("Name1", quoted(name1)) +
                    value("Calculation", quoted(op)) + value("Name2", quoted(name2))};
}
// For commands with a single name, whose attribute is "Name" for some and "Variable" for others.
CXmlCommand named(const char* type, const char* attribute, const std::string& name) {
  return {type, value(attribute, quoted(name))};
}
CXmlCommand increment(const std::string& name, const std::string& number) {
  return {"CCmdIncrementVariable", value("Name", quoted(name)) + value("Value", number)};
}
// The size comes first and then the pairs in turn: {{1, 10}, {2, 20}} gives Size 2, Key 1, Value
// 10, Key 2, Value 20.
CXmlCommand table(const std::string& name, const std::vector<std::pair<int, int>>& pairs) {
  std::string body = value("Name", quoted(name)) + value("Type", "0") +
                     value("Size", std::to_string(pairs.size()));
  for (const auto& [key, mapped] : pairs) {
    body += value("Key", std::to_string(key)) + value("Value", std::to_string(mapped));
  }
  return {"CCmdValueMapping", body};
}
// Reads the variable "from", looks its value up in the table and stores the result in "to".
CXmlCommand map(const std::string& tableName, const std::string& from, const std::string& to) {
  return {"CCmdMapVariableValues", value("MappingName", quoted(tableName)) +
                                       value("Variable1", quoted(from)) + value("Variable2", quoted(to))};
}

// Holds one running script at a time. A test that runs several terminates the current one before
// starting the next, because runScript() overwrites the pointer.
class VariableCommands : public vyxtest::ScriptRuntime {
 protected:
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    ScriptRuntime::SetUp();
    lines_.emplace();
  }
  void TearDown() override {
    // A test that has already terminated its last script must set the pointer to null, or the
    // executer would be terminated twice.
    if (executer_ != nullptr) terminate(*executer_);
    lines_.reset();
    ScriptRuntime::TearDown();
  }

  // Loads and starts the script; its executer lives until the test ends.
  void runScript(const std::vector<CXmlCommand>& commands) {
    executer_ = loadExecuter(vyxtest::script(commands));
    // The recorder is shared by all scripts of a test and keeps the earlier outcomes, so tests
    // look at back() from the second script on.
    execute(*executer_, &outcome_);
  }
  Outcomes outcomes() { return outcome_.outcomes(); }
  // A variable of the script's session, or NaN.
  double var(const std::string& name) {
    // The context is null as long as the script has set no variable. NaN equals nothing, itself
    // included, so EXPECT_EQ on a missing variable fails, and a test for absence needs isnan.
    CMDI::CVariableContext* variables = executer_->getSession()->getVariableContext(false);
    double held = 0;
    if (variables == nullptr || !variables->getValue(name, held)) return std::nan("");
    return held;
  }
  bool traced(const std::string& text) { return vyxtest::hasLineWith(*lines_, text); }
  void setFromOutside(const std::string& name, double number) {
    // The drain lets commands that listen to the variable react before the test looks at the
    // result.
    executer_->setSessionVariable(name, number);
    oxf::VirtualClock::drain();
  }

  CMDI::CCmdExecuter* executer_ = nullptr;
  vyxtest::CExecuterRecorder outcome_;
  std::optional<vyxtest::CLineCapture> lines_;
};

// 2.5 - 1 + 0.25 is 1.75. All these numbers are exact in binary, so the plain comparison holds.
TEST_F(VariableCommands, SetAndIncrement) {
  runScript({vyxtest::setVariable("a", "2.5"), increment("a", "-1"), increment("a", "0.25")});
  EXPECT_EQ(outcomes(), Outcomes{"successful@0"});
  EXPECT_EQ(var("a"), 1.75);
}

// The two failures have different texts: without any CCmdSetVariable there is no context, and with
// one for "b" there is a context but no "a".
TEST_F(VariableCommands, IncrementNeedsTheContextAndTheVariable) {
  runScript({increment("a", "1")});
  EXPECT_EQ(outcomes(), Outcomes{"failed@0"});
  EXPECT_TRUE(traced("CCmdIncrementVariable: No Variable-Context available. Missing CCmdSetVariable"));
  terminate(*executer_);
  runScript({vyxtest::setVariable("b", "1"), increment("a", "1")});
  EXPECT_EQ(outcomes().back(), "failed@0");
  EXPECT_TRUE(traced("CCmdIncrementVariable: Variable not found!"));
}

// An operand is looked up as a variable first and read as a number after that. 7 % 3 is 1, and 7 -
// 5 becomes 7 - 100 because a variable is named "5". Division by zero gives infinity and no
// failure. Reading a number skips leading blanks and stops at the first character that does not
// fit, so "7abc" * " 2" is 14.
TEST_F(VariableCommands, CalculateTakesVariablesThenNumbers) {
  runScript({vyxtest::setVariable("x", "7"), vyxtest::setVariable("5", "100"),
             calculate("CCmdCalculateVariable", "r1", "x", "%", "3"),
             calculate("CCmdCalculateVariable", "r2", "x", "-", "5"),
             calculate("CCmdCalculateVariable", "r3", "1", "/", "0"),
             calculate("CCmdCalculateVariable", "r4", "7abc", "*", " 2")});
  EXPECT_EQ(outcomes(), Outcomes{"successful@0"});
  EXPECT_EQ(var("r1"), 1);
  EXPECT_EQ(var("r2"), -93) << "the variable named 5 takes precedence";
  EXPECT_EQ(var("r3"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(var("r4"), 14);
}

TEST_F(VariableCommands, CalculateFailsWithItsTexts) {
  struct Case {
    CXmlCommand command;
    const char* text;
  };
  // The text for a missing operand names both operands without saying which one it was. The
  // remainder is taken on 32-bit integers, so unlike "/" it must refuse 0, and also -2147483648 %
  // -1, whose quotient 2147483648 does not fit.
  const std::vector<Case> kCases{
      {calculate("CCmdCalculateVariable", "r", "x", "=", "1"),
       "CCmdCalculateVariable: Invalid Calculation: ="},
      {calculate("CCmdCalculateVariable", "r", "y", "+", "1"),
       "CCmdCalculateVariable: Variable1: y or Variable2: 1 not found"},
      {calculate("CCmdCalculateVariable", "r", "x", "+", ""),
       "CCmdCalculateVariable: Variable1: x or Variable2:  not found"},
      {calculate("CCmdCalculateVariable", "r", "x", "%", "0"),
       "CCmdCalculateVariable: Invalid Calculation: % (remainder of a division by 0)"},
      {calculate("CCmdCalculateVariable", "r", "-2147483648", "%", "-1"),
       "CCmdCalculateVariable: Invalid Calculation: % (remainder out of the 32-bit range)"},
  };
  for (const Case& c : kCases) {
    runScript({vyxtest::setVariable("x", "7"), c.command});
    EXPECT_EQ(outcomes().back(), "failed@0") << c.text;
    EXPECT_TRUE(traced(c.text)) << c.text;
    // A failed calculation must not leave a result variable behind.
    EXPECT_TRUE(std::isnan(var("r"))) << c.text;
    terminate(*executer_);
    executer_ = nullptr;
  }
}

// The result is 1 + 1 = 2 at first. Setting "a" to 4 makes it 5, and that change in turn wakes the
// waiting comparison, which ends the script. The calculation stays with the session, so 10 still
// gives 11 afterwards.
TEST_F(VariableCommands, APermanentCalculationFollowsItsOperands) {
  runScript({vyxtest::setVariable("a", "1"),
             calculate("CCmdCalculateVariablePermanent", "sum", "a", "+", "1"),
             compare("-1", "sum", "==", "5")});
  EXPECT_EQ(var("sum"), 2);
  EXPECT_TRUE(outcomes().empty()) << "the comparison waits";
  setFromOutside("a", 4);
  EXPECT_EQ(var("sum"), 5);
  EXPECT_EQ(outcomes(), Outcomes{"successful@0"});
  setFromOutside("a", 10);
  EXPECT_EQ(var("sum"), 11) << "also after the command ended";
}

TEST_F(VariableCommands, APermanentCalculationOfOneNameThriceFails) {
  runScript({vyxtest::setVariable("a", "1"), calculate("CCmdCalculateVariablePermanent", "a", "a", "+", "a")});
  EXPECT_EQ(outcomes(), Outcomes{"failed@0"});
  EXPECT_TRUE(traced("CCmdCalculateVariablePermanent: Result and both Variables have the same name: a"));
}

// One operand may share the result's name, and then its own result must not count as a change. 1 +
// 2 gives 3 and stops there. Setting "step" to 5 adds to the current value: 3 + 5 = 8.
TEST_F(VariableCommands, APermanentResultNamedLikeAnOperandDoesNotTriggerItself) {
  runScript({vyxtest::setVariable("a", "1"), vyxtest::setVariable("step", "2"),
             calculate("CCmdCalculateVariablePermanent", "a", "a", "+", "step")});
  EXPECT_EQ(var("a"), 3);
  setFromOutside("step", 5);
  EXPECT_EQ(var("a"), 8);
}

// While the script runs, the second calculation does not listen until it has stored its first
// result, so the chain ends by itself. Once both listen, a = 10 gives b = 11, then a = 12 and so
// on, until the chain is cut with an error.
TEST_F(VariableCommands, PermanentCalculationsThatFeedEachOtherStopWithAnError) {
  runScript({vyxtest::setVariable("a", "0"), vyxtest::setVariable("b", "0"),
             calculate("CCmdCalculateVariablePermanent", "b", "a", "+", "1"),
             calculate("CCmdCalculateVariablePermanent", "a", "b", "+", "1")});
  EXPECT_EQ(outcomes(), Outcomes{"successful@0"});
  EXPECT_FALSE(traced("is not recalculated")) << "each listens only after its own first result";
  setFromOutside("a", 10);
  EXPECT_TRUE(traced("CCmdCalculateVariablePermanent: Calculations feed each other: "));
  // Where the chain is cut decides which variable is ahead, but the one calculated last is the
  // other plus 1.
  EXPECT_EQ(std::abs(var("a") - var("b")), 1);
}

// The comparison holds at its first test (3 < 5), so it must not stay registered for changes of
// the variable.
TEST_F(VariableCommands, CompareSucceedsAtOnceAndLeavesNoListener) {
  runScript({vyxtest::setVariable("v", "3"), compare("1000", "v", "<", "5")});
  EXPECT_EQ(outcomes(), Outcomes{"successful@0"});
  auto* root = executer_->getRootCommand();
  // The comparison is the script's last command. The same object serves as the key under which a
  // listener would be registered.
  auto* comparison = dynamic_cast<CMDI::CCmdCompareVariable*>(root->getCommands().back());
  ASSERT_NE(comparison, nullptr);
  EXPECT_FALSE(executer_->getSession()->getVariableContext(false)->hasChangedCB(comparison));
}

// The parallel branch sets "v" to 2 after 200 ms, well inside the limit of 1000. Outcome times are
// absolute virtual times: the second script starts at 2000, after the advance, and so fails at
// 3000.
TEST_F(VariableCommands, CompareWaitsForABranchThatMakesItHoldOrFailsAtItsTime) {
  runScript({vyxtest::setVariable("v", "0"),
             vyxtest::parallel(compare("1000", "v", ">=", "2"),
                               vyxtest::sequence({vyxtest::wait("200"), vyxtest::setVariable("v", "2")}))});
  oxf::VirtualClock::advance(2000);
  EXPECT_EQ(outcomes(), Outcomes{"successful@200"});
  terminate(*executer_);
  runScript({vyxtest::setVariable("v", "0"), compare("1000", "v", ">=", "2")});
  oxf::VirtualClock::advance(2000);
  EXPECT_EQ(outcomes().back(), "failed@3000");
}

// The clock is not advanced, so a command that waited would leave no outcome at all.
TEST_F(VariableCommands, CompareAndCheckWithTimeoutZeroTestOnce) {
  runScript({vyxtest::setVariable("v", "1"), compare("0", "v", ">", "1")});
  EXPECT_EQ(outcomes(), Outcomes{"failed@0"});
  terminate(*executer_);
  runScript({vyxtest::setVariable("v", "1"), check("0", "v", "2")});
  EXPECT_EQ(outcomes().back(), "failed@0");
}

TEST_F(VariableCommands, CompareAndCheckNeedTheContext) {
  // 1 < 2 would hold with plain numbers alone, yet the command insists on a context.
  runScript({compare("100", "1", "<", "2")});
  EXPECT_EQ(outcomes(), Outcomes{"failed@0"});
  EXPECT_TRUE(traced("CCmdCompareVariable: Missing Variable Context"));
  terminate(*executer_);
  runScript({check("100", "v", "1")});
  EXPECT_EQ(outcomes().back(), "failed@0");
  EXPECT_TRUE(traced("CCmdCheckVariable: No Variable-Context available. Missing CCmdSetVariable"));
}

// "=" is no valid comparison, yet the command neither fails nor ends. The first change even makes
// both sides equal, and it still waits.
TEST_F(VariableCommands, AComparisonThatCannotBeEvaluatedKeepsWaitingAndSaysSoAtEachChange) {
  runScript({vyxtest::setVariable("v", "0"), compare("-1", "v", "=", "1")});
  EXPECT_TRUE(outcomes().empty());
  setFromOutside("v", 1);
  setFromOutside("v", 2);
  EXPECT_TRUE(outcomes().empty());
  const Outcomes all = lines_->lines();
  const auto reports = std::count_if(all.begin(), all.end(), [](const std::string& line) {
    return line.find("CCmdCompareVariable: Invalid Comparison: =") != std::string::npos;
  });
  // One report comes from the first test and one from each of the two changes.
  EXPECT_EQ(reports, 3) << "at the start and at each change";
}

// The value 6 is a change as well, but not the one waited for. The outcome carries the time of the
// matching change.
TEST_F(VariableCommands, CheckWithoutTimeLimitWaitsUntilTheValueComes) {
  runScript({vyxtest::setVariable("v", "0"), check("-1", "v", "7")});
  oxf::VirtualClock::advance(60000);
  setFromOutside("v", 6);
  EXPECT_TRUE(outcomes().empty());
  setFromOutside("v", 7);
  EXPECT_EQ(outcomes(), Outcomes{"successful@60000"});
}

TEST_F(VariableCommands, CheckFailsWhenItsTimeIsUpAMissingVariableIsNoError) {
  // Setting "x" creates the context, so what is tested is the missing variable alone. The command
  // waits for it to appear until the 300 ms are over.
  runScript({vyxtest::setVariable("x", "1"), check("300", "missing", "1")});
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(outcomes(), Outcomes{"failed@300"});
  EXPECT_FALSE(traced("CCmdCheckVariable: ")) << "it failed without a trace of its own";
}

// The variable holds the waiting time itself. A change to 300 at 500 ms starts a new wait from
// that moment, so it ends at 800 and not at 1000. The second script starts at 2000, and its change
// to 0 at 2500 ends the wait there.
TEST_F(VariableCommands, WaitVariableRestartsFromAChangeAndEndsOnZero) {
  const auto waitScript = [](const char* newValue) {
    return std::vector<CXmlCommand>{
        vyxtest::setVariable("t", "1000"),
        vyxtest::parallel(named("CCmdWaitVariable", "Variable", "t"),
                          vyxtest::sequence({vyxtest::wait("500"), vyxtest::setVariable("t", newValue)}))};
  };
  runScript(waitScript("300"));
  oxf::VirtualClock::advance(2000);
  EXPECT_EQ(outcomes(), Outcomes{"successful@800"});
  terminate(*executer_);
  runScript(waitScript("0"));
  oxf::VirtualClock::advance(2000);
  EXPECT_EQ(outcomes().back(), "successful@2500");
}

TEST_F(VariableCommands, WaitVariableOfLessThanAMillisecondEndsAtOnce) {
  for (const char* held : {"0.5", "0", "-3"}) {
    runScript({vyxtest::setVariable("t", held), named("CCmdWaitVariable", "Variable", "t")});
    // The clock does not move in this test, so the outcome must carry the current time: no wait
    // took place.
    EXPECT_EQ(outcomes().back(), "successful@" + std::to_string(oxf::VirtualClock::nowMs())) << held;
    terminate(*executer_);
    executer_ = nullptr;
  }
}

// The context exists and "t" does not. This command fails at once, where CCmdCheckVariable would
// wait for the variable.
TEST_F(VariableCommands, WaitVariableNeedsItsVariable) {
  runScript({vyxtest::setVariable("x", "1"), named("CCmdWaitVariable", "Variable", "t")});
  EXPECT_EQ(outcomes(), Outcomes{"failed@0"});
  EXPECT_TRUE(traced("CCmdWaitVariable: Context contains no variable: t"));
}

// Both values count from the start of the script and not from the previous measurement: 1500, then
// 1500 + 20 = 1520.
TEST_F(VariableCommands, TimeToVariableStoresTheMillisecondsSinceTheScriptStarted) {
  runScript({vyxtest::wait("1500"), named("CCmdTimeToVariable", "Name", "elapsed"), vyxtest::wait("20"),
             named("CCmdTimeToVariable", "Name", "later")});
  oxf::VirtualClock::advance(2000);
  EXPECT_EQ(outcomes(), Outcomes{"successful@1520"});
  EXPECT_EQ(var("elapsed"), 1500);
  EXPECT_EQ(var("later"), 1520);
}

// 2400000 ms are 2400000000 microseconds, more than the 2147483647 that a signed 32-bit number can
// hold.
TEST_F(VariableCommands, TimeToVariableMeasuresLongerThanTheMicrosecondCounterHolds) {
  runScript({vyxtest::wait("2400000"), named("CCmdTimeToVariable", "Name", "elapsed")});
  oxf::VirtualClock::advance(2400000);
  EXPECT_EQ(outcomes(), Outcomes{"successful@2400000"});
  EXPECT_EQ(var("elapsed"), 2400000) << "40 minutes";
}

// The command looks the table up by name once and keeps it for later runs. In the repeated
// sequence the second run of the map still gives 10; a new lookup would find the later table and
// give 99.
TEST_F(VariableCommands, MapTranslatesThroughTheTableFoundAtItsFirstRun) {
  runScript({table("t", {{1, 10}, {2, 20}}), vyxtest::setVariable("in", "2"), map("t", "in", "out")});
  EXPECT_EQ(outcomes(), Outcomes{"successful@0"});
  EXPECT_EQ(var("out"), 20);
  terminate(*executer_);
  // The map runs twice; between its runs a new table of the same name is
  // registered, which it does not see.
  runScript({table("t", {{1, 10}}), vyxtest::setVariable("in", "1"),
             {"CCmdRepeat", value("RepeatCount", "2") + value("AbortOnFailure", "1") +
                                vyxtest::nested("CommandRepeat",
                                                vyxtest::sequence({map("t", "in", "out"), table("t", {{1, 99}})}))}});
  EXPECT_EQ(outcomes().back(), "successful@0");
  EXPECT_EQ(var("out"), 10);
}

TEST_F(VariableCommands, MapFailsWithItsTexts) {
  struct Case {
    std::vector<CXmlCommand> commands;
    const char* text;
  };
  // The last case shows that a value between the keys is not rounded: 1.5 does not match key 1.
  const std::vector<Case> kCases{
      {{vyxtest::setVariable("in", "1"), map("t", "in", "out")},
       "CCmdMapVariableValues: MappingName: t is not set!"},
      {{table("t", {{1, 10}}), map("t", "in", "out")}, "CCmdMapVariableValues: Variable1: in not found!"},
      {{table("t", {{1, 10}}), vyxtest::setVariable("in", "1.5"), map("t", "in", "out")},
       "CCmdMapVariableValues: Could not map value!"},
  };
  for (const Case& c : kCases) {
    runScript(c.commands);
    EXPECT_EQ(outcomes().back(), "failed@0") << c.text;
    EXPECT_TRUE(traced(c.text)) << c.text;
    terminate(*executer_);
    executer_ = nullptr;
  }
}

// Observing does not hold up the script, which goes on to the check. That check waits without
// limit and keeps the run alive, so the observable can be looked at.
TEST_F(VariableCommands, ObserveShowsTheVariableUntilItIsAborted) {
  runScript({vyxtest::setVariable("speed", "12.5"), named("CCmdObserveVariable", "Variable", "speed"),
             check("-1", "stop", "1")});
  // Index 1 is the observe command, right after the one that sets the variable.
  auto* observe = dynamic_cast<CMDI::CCmdObserveVariable*>(executer_->getRootCommand()->getCommands()[1]);
  ASSERT_NE(observe, nullptr);
  ASSERT_NE(observe->getObservable(), nullptr);
  EXPECT_EQ(observe->getObservable()->value, 12.5F);
  setFromOutside("speed", 30);
  EXPECT_EQ(observe->getObservable()->value, 30.0F);
  setFromOutside("stop", 1);  // not yet made: the request is dropped
  EXPECT_NE(observe->getObservable(), nullptr);
  // This name ends the run as failed although the script never set a variable called that, unlike
  // the request for "stop" above.
  setFromOutside("$abort", 1);
  EXPECT_EQ(outcomes(), Outcomes{"failed@0"});
  EXPECT_EQ(observe->getObservable(), nullptr) << "the run's end aborted it";
}

// The first send arrives before the second fails on the undefined "w", so the script fails as a
// whole with one message delivered.
TEST_F(VariableCommands, SendVariableSendsItsNameAndValue) {
  class CValues final : public MSGI::CMsgValue::CMsgValueReceiver {
   public:
    void onMessage(MSGI::CMsgValue& message) override {
      // The cast drops the decimals that to_string would add: "v=42" and not "v=42.000000".
      log.add(message.Name + "=" + std::to_string(static_cast<int>(message.Value)));
    }
    vyxtest::CStringLog log;
  };
  auto& receiving = thread("RECEIVER", 12);
  auto values = makeOn<CValues>(receiving);
  MSGI::startMessageDelivery();
  runScript({vyxtest::setVariable("v", "42"), named("CCmdSendVariable", "Name", "v"),
             named("CCmdSendVariable", "Name", "w")});
  EXPECT_EQ(outcomes(), Outcomes{"failed@0"});
  EXPECT_EQ(values->log.entries(), Outcomes{"v=42"});
  EXPECT_TRUE(traced("CCmdSendVariable: VariableName: w not defined!"));
  // The receiver was made on this thread and must go on it too, before the fixture ends the
  // thread.
  receiving.run([&] { values.reset(); });
}

}  // namespace
}  // namespace cmd_variables_test
