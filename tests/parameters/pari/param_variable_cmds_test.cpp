// The commands between parameters and session variables on virtual time:
// copies into variables (once, by layer, for good), the variable that follows
// a match, requests copied into variables, requests and publications made
// from variables, and texts with variable values.
#include "parameters/pari/param_variable_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "param_cmd_fixture.h"

namespace param_variable_cmds_test {
namespace {

using PARI::CVariant;
using paritest::paramName;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;
using vyxtest::quoted;
using vyxtest::value;

using namespace paritest::ids;

using paritest::longOf;

class VariableCmds : public paritest::ParamCmdRuntime {
 protected:
  // T needs a public member named variable. The name is set only after the command was made for
  // the parameter's key, so a test can still change other fields before running it.
  template <class T>
  T& withVariable(const std::string& key, const std::string& variable) {
    T& command = make<T>(key);
    command.variable = variable;
    return command;
  }
};

// --- parameter to variable ---

TEST_F(VariableCmds, APublishedNumberIsCopiedIntoTheVariable) {
  struct SCase {
    std::int32_t id;
    const char* key;
    CVariant* (*value)();
    double variable;
  };
  // The float is cut after 0.12345, not rounded to 0.12346. A bool arrives as 1.0. Each row
  // overwrites the same variable.
  const std::array kCases{
      SCase{kFloat, "EBY_FABRIC_THICKNESS", [] { return new CVariant(0.123456F); }, 0.12345},
      SCase{kLong, "VYX_ACTUAL_MAX_SPEED", [] { return new CVariant(std::int32_t{-900}); }, -900.0},
      SCase{kBool, "EBY_ENABLE_DRAFT_MODE", [] { return new CVariant(true); }, 1.0},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.key);
    publish(c.id, c.value());
    auto& copy = withVariable<PARI::CCmdPARParameterToVariable>(c.key, "x");
    EXPECT_EQ(run(copy), eCmdSucceeded);
    EXPECT_DOUBLE_EQ(variable("x"), c.variable);
  }
}

TEST_F(VariableCmds, ALayerInTheNameChoosesTheValueCopied) {
  const PARI::TParameterPtr parameter(new PARI::CParameter(kLong, longOf(1)));
  parameter->setUser(longOf(2));
  parameter->setTemp(longOf(3));
  publishParameter(parameter);
  struct SCase {
    const char* name;
    double variable;
  };
  // Default is 1, user 2 and temp 3. The plain name takes the effective value, here temp, which
  // hides the other two; a suffix picks exactly its layer.
  constexpr std::array kCases{SCase{"VYX_ACTUAL_MAX_SPEED", 3}, SCase{"VYX_ACTUAL_MAX_SPEED::TEMP", 3},
                              SCase{"VYX_ACTUAL_MAX_SPEED::USER", 2}, SCase{"VYX_ACTUAL_MAX_SPEED::DEFAULT", 1}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto& copy = withVariable<PARI::CCmdPARParameterToVariable>(c.name, "x");
    EXPECT_EQ(run(copy), eCmdSucceeded);
    EXPECT_EQ(variable("x"), c.variable);
  }
}

TEST_F(VariableCmds, ATextIsNoNumberUnlessTheVariableWaitsForOne) {
  publish(kString, new CVariant("thick"));
  auto& copy = withVariable<PARI::CCmdPARParameterToVariable>("EBY_CRYSTAL_STONE_TYPE", "x");
  EXPECT_EQ(run(copy), eCmdFailed);
  EXPECT_TRUE(traced(
      "CMDI/Info/Default> CCmdPARParameterToVariable: Parameter: EBY_CRYSTAL_STONE_TYPE is NULL or not numerical!"));
  // A permanent copy may start on a value that is no number, but only when the variable already
  // exists. Without "x" it still fails; with "x" at 5 it succeeds and leaves the 5 in place.
  copy.updatePermanently = true;
  EXPECT_EQ(run(copy), eCmdFailed) << "no variable to keep";
  setVariable("x", 5);
  EXPECT_EQ(run(copy), eCmdSucceeded);
  EXPECT_EQ(variable("x"), 5.0);
}

TEST_F(VariableCmds, APermanentCopyFollowsEveryNotificationUntilItIsAborted) {
  publish(kLong, longOf(1));
  auto& copy = withVariable<PARI::CCmdPARParameterToVariable>(kLongKey, "x");
  copy.updatePermanently = true;
  // The run ends at once, but the command goes on listening, so the 2 published next arrives
  // without another run.
  EXPECT_EQ(run(copy), eCmdSucceeded);
  publish(kLong, longOf(2));
  EXPECT_EQ(variable("x"), 2.0);
  publish(kLong, new CVariant("two"));
  EXPECT_EQ(variable("x"), 2.0) << "a text never reaches a variable";
  // The 3 published after this is missed: the variable stays at 2 until the command is executed
  // again.
  abortOnSession(copy);
  publish(kLong, longOf(3));
  EXPECT_EQ(variable("x"), 2.0);
  EXPECT_EQ(run(copy), eCmdSucceeded) << "executed again, it listens anew";
  publish(kLong, longOf(4));
  EXPECT_EQ(variable("x"), 4.0);
}

TEST_F(VariableCmds, APermanentCopyTakesAValuePublishedJustAfterItLooked) {
  publish(kLong, longOf(1));
  auto& copy = withVariable<PARI::CCmdPARParameterToVariable>(kLongKey, "x");
  copy.updatePermanently = true;
  // Meant to publish 7 right after the command has read the 1. The command must notice it although
  // it falls between the look and the end of the run; an "x" of 1 would mean the 7 was missed or
  // overwritten by the older value.
  paritest::CPublishAfterNextRead publishing(kLong, longOf(7));
  EXPECT_EQ(run(copy), eCmdSucceeded);
  EXPECT_EQ(variable("x"), 7.0);
}

TEST_F(VariableCmds, AScriptSeesAPermanentCopyChangeWhileItRunsOtherCommands) {
  publish(kLong, longOf(1));
  const std::string outcome = runScript(
      {{"CCmdPARParameterToVariable",
        paramName(kLongKey) + value("Variable", quoted("speed")) + value("UpdatePermanently", "1")},
       vyxtest::wait("1000")});
  // The outcome is still empty because the script sits in its wait of 1000 ms. The copy before it
  // has finished as a step but keeps following the parameter.
  EXPECT_EQ(outcome, "");
  // On the script's clock: 7 is published at 300 ms, seen at 310 while the wait still runs, and
  // read once more at 1000, when the wait is over.
  oxf::VirtualClock::advance(300);
  publish(kLong, longOf(7));
  oxf::VirtualClock::advance(10);
  EXPECT_EQ(vyxtest::variableOf(*lastExecuter(), "speed"), 7.0);
  oxf::VirtualClock::advance(690);
  EXPECT_EQ(vyxtest::variableOf(*lastExecuter(), "speed"), 7.0);
}

// --- a variable that follows a match ---

TEST_F(VariableCmds, TheVariableIsOneWhileThePublishedValueMatches) {
  publish(kLong, longOf(1));
  auto& follow = withVariable<PARI::CCmdPARCheckParameterToVariable>(kLongKey, "match");
  follow.paramValue = longOf(7);
  // The first comparison is made during the run: 1 is not 7, so the variable is set to 0 rather
  // than left missing.
  EXPECT_EQ(run(follow), eCmdSucceeded);
  EXPECT_EQ(variable("match"), 0.0);
  publish(kLong, longOf(7));
  EXPECT_EQ(variable("match"), 1.0);
  publish(kLong, longOf(8));
  EXPECT_EQ(variable("match"), 0.0);
  // The last value was 8, so the variable stands at 0 and a 7 that still got through would turn it
  // to 1.
  abortOnSession(follow);
  publish(kLong, longOf(7));
  EXPECT_EQ(variable("match"), 0.0) << "aborted, it follows no more";
}

TEST_F(VariableCmds, TheMatchFollowsAValuePublishedJustAfterItLooked) {
  publish(kLong, longOf(1));
  auto& follow = withVariable<PARI::CCmdPARCheckParameterToVariable>(kLongKey, "match");
  follow.paramValue = longOf(7);
  // The 7 is meant to come just after the command compared the 1. The variable must end at 1, the
  // result for the newer value.
  paritest::CPublishAfterNextRead publishing(kLong, longOf(7));
  EXPECT_EQ(run(follow), eCmdSucceeded);
  EXPECT_EQ(variable("match"), 1.0);
}

// --- requests into a variable ---

TEST_F(VariableCmds, EveryRequestedNumberIsCopiedIntoTheVariable) {
  auto& requests = withVariable<PARI::CCmdPARChangeParameterRequestToVariable>(kLongKey, "asked");
  EXPECT_EQ(run(requests), eCmdSucceeded);
  // A variable that does not exist reads as NaN here; the run only starts the listening and writes
  // nothing.
  EXPECT_TRUE(std::isnan(variable("asked"))) << "untouched until the first request";
  EXPECT_TRUE(request(kLong, longOf(12)));
  EXPECT_EQ(variable("asked"), 12.0);
  // The request still counts as received, since a listener took it, but a text leaves the 12
  // alone.
  EXPECT_TRUE(request(kLong, new CVariant("x")));
  EXPECT_EQ(variable("asked"), 12.0);
  abortOnSession(requests);
  // The false answer shows that the aborted command was the only receiver.
  EXPECT_FALSE(request(kLong, longOf(13))) << "nobody listens any more";
  EXPECT_EQ(variable("asked"), 12.0);
}

TEST_F(VariableCmds, RequestsForATextParameterAreNotNumerical) {
  auto& requests = withVariable<PARI::CCmdPARChangeParameterRequestToVariable>("EBY_CRYSTAL_STONE_TYPE", "asked");
  // The type of the parameter is checked at execution, so the command fails before any request was
  // made.
  EXPECT_EQ(run(requests), eCmdFailed);
  EXPECT_TRUE(traced("CCmdPARChangeParameterRequestToVariable: Param: EBY_CRYSTAL_STONE_TYPE is not numerical!"));
}

// --- variable to parameter ---

TEST_F(VariableCmds, AVariableIsAskedForInTheParametersType) {
  struct SCase {
    std::int32_t id;
    const char* key;
    double variable;
    const char* requested;
  };
  // A long is cut towards zero: 3.99 gives 3 and -2.9 gives -2, not -3. 16777217 is 2 to the power
  // of 24 plus 1, which a float cannot hold, so the value does not pass through single precision.
  // For a bool anything but 0 is true: -0.5 gives 1, though cutting it first would give 0.
  constexpr std::array kCases{
      SCase{kLong, "VYX_ACTUAL_MAX_SPEED", 3.99, "3 "},
      SCase{kLong, "VYX_ACTUAL_MAX_SPEED", -2.9, "-2 "},
      SCase{kLong, "VYX_ACTUAL_MAX_SPEED", 16777217.0, "16777217 "},
      SCase{kBool, "EBY_ENABLE_DRAFT_MODE", -0.5, "1 "},
      SCase{kBool, "EBY_ENABLE_DRAFT_MODE", 0.0, "0 "},
      SCase{kFloat, "EBY_FABRIC_THICKNESS", 0.25, "2.500000e-001 "},
  };
  paritest::CTestOwner& longOwner = own(kLong, longOf(0));
  paritest::CTestOwner& boolOwner = own(kBool, new CVariant(false));
  paritest::CTestOwner& floatOwner = own(kFloat, new CVariant(0.0F));
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.variable));
    paritest::CTestOwner& owner = c.id == kLong ? longOwner : c.id == kBool ? boolOwner : floatOwner;
    // The owners live through the whole loop and collect requests. Taking out the old ones leaves
    // exactly the request of this row.
    owner.requests.take();
    setVariable("v", c.variable);
    auto& ask = withVariable<PARI::CCmdPARVariableToParameter>(c.key, "v");
    EXPECT_EQ(run(ask), eCmdSucceeded);
    EXPECT_EQ(owner.requests.entries(), std::vector<std::string>{c.requested});
  }
}

TEST_F(VariableCmds, AVariableToParameterNamesWhatIsMissing) {
  // The missing variable is reported first; only once it exists does the missing receiver come to
  // light.
  auto& ask = withVariable<PARI::CCmdPARVariableToParameter>(kLongKey, "v");
  EXPECT_EQ(run(ask), eCmdFailed);
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARVariableToParameter: Invalid VariableName: v"));
  setVariable("v", 1);
  EXPECT_EQ(run(ask), eCmdFailed);
  EXPECT_TRUE(traced("CCmdPARVariableToParameter: No Receiver for ParamName: VYX_ACTUAL_MAX_SPEED"));
  auto& text = withVariable<PARI::CCmdPARVariableToParameter>("EBY_CRYSTAL_STONE_TYPE", "v");
  EXPECT_EQ(run(text), eCmdFailed);
  EXPECT_TRUE(traced("CCmdPARVariableToParameter: Param: EBY_CRYSTAL_STONE_TYPE is not numerical!"));
}

TEST_F(VariableCmds, AConfirmedVariableWaitsForItsValueInSinglePrecision) {
  paritest::CTestOwner& owner = own(kLong, longOf(0));
  // As a float 16777217 becomes 16777216. That rounded number is both asked for and awaited, so
  // the owner's answer matches and the command succeeds, while the unconfirmed command would ask
  // for 16777217.
  setVariable("v", 16777217.0);
  auto& ask = withVariable<PARI::CCmdPARVariableToParameterConfirmed>(kLongKey, "v");
  ask.timeoutMs = 1000;
  EXPECT_EQ(run(ask), eCmdSucceeded);
  EXPECT_EQ(owner.requests.entries(), std::vector<std::string>{"16777216 "});
  EXPECT_EQ(published(kLong), "16777216 ");
}

TEST_F(VariableCmds, AConfirmedVariableWithoutWaitingNeedsTheValuePublishedBefore) {
  // The owner limits its values to 10; on the session's thread, its answer
  // never comes before the command has looked.
  ownOnSession(kLong, longOf(0), longOf(0), longOf(10));
  // Published directly, past the owner's limit of 10, so that the value 30 is already there when
  // the command looks.
  publish(kLong, longOf(30));
  setVariable("v", 30);
  auto& ask = withVariable<PARI::CCmdPARVariableToParameterConfirmed>(kLongKey, "v");
  EXPECT_EQ(run(ask), eCmdSucceeded);
  // The published value is not 20 when the command looks, and with no timeout set it does not
  // wait. The request still reaches the owner, which limits 20 to 10 and publishes that
  // afterwards.
  setVariable("v", 20);
  EXPECT_EQ(run(ask), eCmdFailed);
  EXPECT_EQ(published(kLong), "10 ");
  auto& missing = withVariable<PARI::CCmdPARVariableToParameterConfirmed>(kLongKey, "none");
  // A missing variable makes this command fail without an error line. Only lines written from here
  // on are searched, so earlier errors do not count.
  const std::size_t before = lines().size();
  EXPECT_EQ(run(missing), eCmdFailed);
  for (std::size_t i = before; i < lines().size(); ++i) {
    EXPECT_EQ(lines()[i].find("/Error/"), std::string::npos) << lines()[i];
  }
}

// --- publishing variables ---

TEST_F(VariableCmds, VariablesArePublishedAsDefaultOrAsLimitedTemp) {
  setVariable("v", 150);
  setVariable("lo", 0);
  setVariable("hi", 100);
  setVariable("def", 10);
  auto& publishAll = withVariable<PARI::CCmdPARVariableToParameterChanged>(kLongKey, "v");
  publishAll.variableMin = "lo";
  publishAll.variableMax = "hi";
  // Without a variable for the default, "v" itself becomes the default. It keeps its 150 although
  // the maximum is 100, and there is no temp value.
  EXPECT_EQ(run(publishAll), eCmdSucceeded);
  PARI::TParameterConstPtr last = PARI::getLastParameterChanged(kLong);
  ASSERT_FALSE(last.isNull());
  EXPECT_EQ(last->getValue(PARI::DEFAULT, false)->getLong(), 150);
  EXPECT_FALSE(last->hasLayerValue(PARI::TEMP));
  // Now "def" gives the default of 10 and "v" moves to the temp layer, where the maximum cuts 150
  // down to 100.
  publishAll.variableDefault = "def";
  EXPECT_EQ(run(publishAll), eCmdSucceeded);
  last = PARI::getLastParameterChanged(kLong);
  EXPECT_EQ(last->getValue(PARI::DEFAULT, false)->getLong(), 10);
  EXPECT_EQ(last->getValue(PARI::TEMP, false)->getLong(), 100) << "limited by the maximum";
  EXPECT_EQ(last->getMin()->getLong(), 0);
}

TEST_F(VariableCmds, PublishingVariablesTakesWhatExists) {
  auto& publishAll = withVariable<PARI::CCmdPARVariableToParameterChanged>(kLongKey, "v");
  publishAll.variableMin = "lo";
  publishAll.variableMax = "hi";
  EXPECT_EQ(run(publishAll), eCmdFailed) << "a session without variables";
  // One existing variable is enough. "v" and "hi" are still missing, so the parameter goes out
  // with a minimum of 0 and no value.
  setVariable("lo", 0);
  EXPECT_EQ(run(publishAll), eCmdSucceeded);
  const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(kLong);
  ASSERT_FALSE(last.isNull()) << "published without the missing value";
  EXPECT_FALSE(PARI::hasParameterValue(last, PARI::TEMP, true));
  EXPECT_EQ(last->getMin()->getLong(), 0);
  auto& text = withVariable<PARI::CCmdPARVariableToParameterChanged>("EBY_CRYSTAL_STONE_TYPE", "lo");
  // A text parameter is only traced here; the command still succeeds, unlike the other commands
  // that need a number.
  EXPECT_EQ(run(text), eCmdSucceeded);
  EXPECT_TRUE(traced("CCmdPARVariableToParameterChanged: Param is not numerical!"));
}

TEST_F(VariableCmds, ATextIsPublishedWithTheValuesOfItsVariables) {
  auto& text = make<PARI::CCmdPARTextToParameterChanged>("EBY_CRYSTAL_STONE_TYPE");
  text.text = "Speed  x  mm";
  EXPECT_EQ(run(text), eCmdSucceeded);
  EXPECT_EQ(published(kString), "\"Speed  x  mm\"") << "no variables: the text as it is";
  // Once the session has a variable the text is taken apart into words and joined again. The
  // double blanks shrink to one, "x" becomes 12.5000 with four decimals, and a blank follows the
  // last word too.
  setVariable("x", 12.5);
  EXPECT_EQ(run(text), eCmdSucceeded);
  EXPECT_EQ(published(kString), "\"Speed 12.5000 mm \"");
  // The same command now points at a long parameter, which cannot take a text. It fails, but
  // writes no error line.
  text.setParamName(kLongKey);
  const std::size_t before = lines().size();
  EXPECT_EQ(run(text), eCmdFailed);
  for (std::size_t i = before; i < lines().size(); ++i) {
    EXPECT_EQ(lines()[i].find("/Error/"), std::string::npos) << lines()[i];
  }
}

}  // namespace
}  // namespace param_variable_cmds_test
