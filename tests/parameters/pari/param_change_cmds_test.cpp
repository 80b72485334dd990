// The change and check commands on virtual time, with and without an owner
// of the parameter: requests and their answers, the wait for a published
// value with its time-out, comparisons, waiting for requests, publishing
// without an owner, and the commands that hold no value to ask for.
#include "parameters/pari/param_change_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "param_cmd_fixture.h"

namespace param_change_cmds_test {
namespace {

using oxf::VirtualClock;
using PARI::CVariant;
using paritest::longValue;
using paritest::paramName;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;
using vyxtest::quoted;
using vyxtest::value;

using namespace paritest::ids;

using paritest::longOf;

class ChangeCmds : public paritest::ParamCmdRuntime {
 protected:
  template <class T>
  T& waiting(const std::string& key, std::int32_t timeoutMs, CVariant* expected) {
    T& command = make<T>(key);
    command.timeoutMs = timeoutMs;
    command.paramValue = expected;
    return command;
  }
};

// --- asking for a change ---

TEST_F(ChangeCmds, AChangeReachesTheOwnerWhoPublishesIt) {
  paritest::CTestOwner& owner = own(kLong, longOf(600));
  auto& change = make<PARI::CCmdPARChangeParameter>(kLongKey);
  change.paramValue = longOf(900);
  EXPECT_EQ(run(change), eCmdSucceeded);
  EXPECT_EQ(owner.requests.entries(), std::vector<std::string>{"900 "});
  EXPECT_EQ(published(kLong), "900 ");
}

TEST_F(ChangeCmds, AChangeThatNoOwnerTakesFails) {
  auto& change = make<PARI::CCmdPARChangeParameter>(kLongKey);
  change.paramValue = longOf(900);
  EXPECT_EQ(run(change), eCmdFailed);
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARChangeParameter: No Receiver for ParamName: VYX_ACTUAL_MAX_SPEED"));
  auto& confirmed = waiting<PARI::CCmdPARChangeParameterConfirmed>(kLongKey, -1, longOf(900));
  EXPECT_EQ(run(confirmed), eCmdFailed);
  EXPECT_TRUE(traced("CCmdPARChangeParameterConfirmed: No Receiver for ParamName: VYX_ACTUAL_MAX_SPEED"));
  EXPECT_EQ(published(kLong), "NULL");
}

TEST_F(ChangeCmds, AChangeWithoutAValueAsksForNothing) {
  paritest::CTestOwner& owner = own(kLong, longOf(600));
  auto* bare = read<PARI::CCmdPARChangeParameter>({"CCmdPARChangeParameter", paramName(kLongKey)});
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(run(*bare), eCmdFailed);
  EXPECT_TRUE(traced("CCmdPARChangeParameter: No ParamValue for ParamName: VYX_ACTUAL_MAX_SPEED"));
  auto& confirmed = waiting<PARI::CCmdPARChangeParameterConfirmed>(kLongKey, 100, nullptr);
  EXPECT_EQ(run(confirmed), eCmdFailed);
  EXPECT_TRUE(traced("CCmdPARChangeParameterConfirmed: No ParamValue for ParamName: VYX_ACTUAL_MAX_SPEED"));
  EXPECT_TRUE(owner.requests.entries().empty());
}

// A value the parameter system refuses (outside the limits the owner
// published, or not of the parameter's type) fails both change commands at
// once with its line; the owner is asked nothing and nothing is published.
TEST_F(ChangeCmds, AChangeOutsideThePublishedLimitsOrNotOfTheTypeFailsAndAsksNothing) {
  paritest::CTestOwner& owner = own(kLong, longOf(600), longOf(100), longOf(1300));
  publishOwned(owner);
  struct SCase {
    const char* what;
    std::function<CVariant*()> value;
    const char* line;
  };
  const std::vector<SCase> cases{
      {"above the maximum", [] { return longOf(999999999); }, "refuses 999999999: above its maximum 1300"},
      {"below the minimum", [] { return longOf(-5); }, "refuses -5: below its minimum 100"},
      {"a float with a fraction", [] { return new CVariant(12.5F); }, "refuses 1.250000e+001: it is a whole number"},
      {"a text", [] { return new CVariant(std::string("900")); }, "refuses \"900\": it is a whole number"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto& change = make<PARI::CCmdPARChangeParameter>(kLongKey);
    change.paramValue = c.value();
    EXPECT_EQ(run(change), eCmdFailed);
    EXPECT_TRUE(traced(std::string("CMDI/Error/Default> CCmdPARChangeParameter: Parameter ") + std::to_string(kLong) +
                       " (" + kLongKey + ") " + c.line));
    auto& confirmed = waiting<PARI::CCmdPARChangeParameterConfirmed>(kLongKey, -1, c.value());
    EXPECT_EQ(run(confirmed), eCmdFailed);
  }
  EXPECT_TRUE(owner.requests.entries().empty());
  EXPECT_EQ(published(kLong), "600 ");
  auto& within = make<PARI::CCmdPARChangeParameter>(kLongKey);
  within.paramValue = longOf(1300);
  EXPECT_EQ(run(within), eCmdSucceeded);
  EXPECT_EQ(owner.requests.entries(), std::vector<std::string>{"1300 "});
}

// --- asking and waiting ---

TEST_F(ChangeCmds, AConfirmedChangeSucceedsWhenTheOwnerPublishesTheValue) {
  paritest::CTestOwner& owner = own(kLong, longOf(600));
  auto& confirmed = waiting<PARI::CCmdPARChangeParameterConfirmed>(kLongKey, 1000, longOf(900));
  EXPECT_EQ(run(confirmed), eCmdSucceeded);
  EXPECT_EQ(recorder().outcomes(), std::vector<std::string>{"successful@0"});
  EXPECT_EQ(owner.requests.entries(), std::vector<std::string>{"900 "});
}

TEST_F(ChangeCmds, AValuePublishedBeforeCountsWithoutTheOwnersAnswer) {
  // The owner limits the value to 500, so its own answer never matches; on
  // the session's thread, that answer never comes before the command looked.
  paritest::CTestOwner& owner = ownOnSession(kLong, longOf(600), longOf(0), longOf(500));
  publish(kLong, longOf(900));
  auto& confirmed = waiting<PARI::CCmdPARChangeParameterConfirmed>(kLongKey, 0, longOf(900));
  EXPECT_EQ(run(confirmed), eCmdSucceeded);
  EXPECT_EQ(owner.requests.entries(), std::vector<std::string>{"900 "});
}

TEST_F(ChangeCmds, AValueTheOwnerLimitsFailsAtTheTimeOut) {
  own(kLong, longOf(600), longOf(0), longOf(500));
  auto& confirmed = waiting<PARI::CCmdPARChangeParameterConfirmed>(kLongKey, 1000, longOf(900));
  EXPECT_EQ(run(confirmed), eCmdRunning);
  EXPECT_EQ(published(kLong), "500 ");
  VirtualClock::advance(990);
  EXPECT_EQ(recorder().last(), eCmdRunning);
  VirtualClock::advance(10);
  EXPECT_EQ(recorder().outcomes(), std::vector<std::string>{"failed@1000"});
}

TEST_F(ChangeCmds, AConfirmedChangeRepeatedAfterItsValueWentAsksForNothing) {
  paritest::CTestOwner& owner = own(kLong, longOf(600));
  auto& confirmed = waiting<PARI::CCmdPARChangeParameterConfirmed>(kLongKey, 1000, longOf(900));
  EXPECT_EQ(run(confirmed), eCmdSucceeded);
  EXPECT_EQ(run(confirmed), eCmdFailed);
  EXPECT_TRUE(traced("CCmdPARChangeParameterConfirmed: No ParamValue for ParamName: VYX_ACTUAL_MAX_SPEED"));
  EXPECT_EQ(owner.requests.entries(), std::vector<std::string>{"900 "});
}

// --- waiting for a value ---

TEST_F(ChangeCmds, WithoutAnExpectedValueANeverPublishedParameterMatchesAtOnce) {
  auto& check = waiting<PARI::CCmdPARCheckParameter>(kLongKey, 0, nullptr);
  EXPECT_EQ(run(check), eCmdSucceeded);
  publish(kLong, longOf(1));
  EXPECT_EQ(run(check), eCmdFailed) << "a published value is not no value";
}

TEST_F(ChangeCmds, AValuePublishedJustAfterTheCheckLookedEndsTheWait) {
  auto& check = waiting<PARI::CCmdPARCheckParameter>(kLongKey, 500, longOf(7));
  paritest::CPublishAfterNextRead publishing(kLong, longOf(7));
  start(check);
  VirtualClock::advance(1000);
  EXPECT_EQ(recorder().outcomes(), std::vector<std::string>{"successful@0"});
}

TEST_F(ChangeCmds, TheTimeOutDecidesHowLongACheckWaits) {
  struct SCase {
    std::int32_t timeoutMs;
    // The expected value is published 700 ms after the start.
    const char* outcome;
  };
  constexpr std::array kCases{
      SCase{0, "failed@0"},
      SCase{500, "failed@500"},
      SCase{-1, "successful@700"},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.timeoutMs);
    PARI::detail::forgetLastParameterValues();
    publish(kLong, longOf(1));
    vyxtest::CCmdRecorder outcome(sessionThread());
    auto& check = waiting<PARI::CCmdPARCheckParameter>(kLongKey, c.timeoutMs, longOf(7));
    const std::uint64_t started = VirtualClock::nowMs();
    sessionRunner().run([&] {
      check.prepare(&session());
      check.execute(&outcome);
    });
    VirtualClock::advance(700);
    publish(kLong, longOf(7));
    VirtualClock::advance(300);
    const std::vector<std::string> ended = outcome.outcomes();
    ASSERT_LE(ended.size(), 1u);
    const auto shift = [&](const std::string& text) {
      const std::size_t at = text.find('@');
      return text.substr(0, at + 1) + std::to_string(std::stoull(text.substr(at + 1)) - started);
    };
    EXPECT_EQ(ended.empty() ? "" : shift(ended.front()), c.outcome);
    if (check.isExecuting()) abortOnSession(check);
  }
}

TEST_F(ChangeCmds, ANotificationAfterTheCheckEndedChangesNothing) {
  auto& check = waiting<PARI::CCmdPARCheckParameter>(kLongKey, -1, longOf(7));
  EXPECT_EQ(run(check), eCmdRunning);
  publish(kLong, longOf(7));
  publish(kLong, longOf(8));
  publish(kLong, longOf(7));
  EXPECT_EQ(recorder().outcomes(), std::vector<std::string>{"successful@0"});
}

TEST_F(ChangeCmds, AValueOfAnotherTypeNeverMatches) {
  publish(kFloat, new CVariant(5.0F));
  auto& asLong = waiting<PARI::CCmdPARCheckParameter>("EBY_FABRIC_THICKNESS", 0, longOf(5));
  EXPECT_EQ(run(asLong), eCmdFailed);
  auto& asFloat = waiting<PARI::CCmdPARCheckParameter>("EBY_FABRIC_THICKNESS", 0, new CVariant(5.0F));
  EXPECT_EQ(run(asFloat), eCmdSucceeded);
  publish(kLong, longOf(5));
  auto& asText = waiting<PARI::CCmdPARCheckParameter>(kLongKey, 0, new CVariant("5"));
  EXPECT_EQ(run(asText), eCmdFailed);
}

// --- comparing ---

TEST_F(ChangeCmds, EachComparisonIsMadeInSinglePrecision) {
  struct SCase {
    const char* comparison;
    std::int32_t published;
    bool satisfied;
  };
  constexpr std::array kCases{
      SCase{"<", 4, true},   SCase{"<", 5, false},  SCase{"<=", 5, true},  SCase{"<=", 6, false},
      SCase{"==", 5, true},  SCase{"==", 4, false}, SCase{">", 6, true},   SCase{">", 5, false},
      SCase{">=", 5, true},  SCase{">=", 4, false}, SCase{"!=", 4, true},  SCase{"!=", 5, false},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::string(c.comparison) + " " + std::to_string(c.published));
    publish(kLong, longOf(c.published));
    auto& compare = make<PARI::CCmdPARCompareParameter>(kLongKey);
    compare.comparison = c.comparison;
    compare.targetValue = 5.0F;
    EXPECT_EQ(run(compare), c.satisfied ? eCmdSucceeded : eCmdFailed);
  }
}

TEST_F(ChangeCmds, WithoutANumberOnlyInequalityIsSatisfied) {
  publish(kString, new CVariant("five"));
  for (const char* key : {"EBY_CRYSTAL_STONE_TYPE", "VYX_ACTUAL_MAX_SPEED"}) {
    for (const char* comparison : {"!=", "<", "==", "=<"}) {
      SCOPED_TRACE(std::string(key) + " " + comparison);
      auto& compare = make<PARI::CCmdPARCompareParameter>(key);
      compare.comparison = comparison;
      EXPECT_EQ(run(compare), std::string(comparison) == "!=" ? eCmdSucceeded : eCmdFailed);
    }
  }
  EXPECT_FALSE(traced("Invalid Comparison: =<")) << "nothing to compare, nothing reported";
}

TEST_F(ChangeCmds, ATextPublishedUnderANumericalIdIsNoNumber) {
  // A script may publish any value under any id.
  publish(kLong, new CVariant("five"));
  for (const char* comparison : {"!=", "<"}) {
    auto& compare = make<PARI::CCmdPARCompareParameter>(kLongKey);
    compare.comparison = comparison;
    EXPECT_EQ(run(compare), std::string(comparison) == "!=" ? eCmdSucceeded : eCmdFailed) << comparison;
  }
}

TEST_F(ChangeCmds, AnUnknownComparisonIsReportedAtEveryEvaluation) {
  publish(kLong, longOf(4));
  auto& compare = make<PARI::CCmdPARCompareParameter>(kLongKey);
  compare.comparison = "=<";
  compare.timeoutMs = 1000;
  EXPECT_EQ(run(compare), eCmdRunning);
  publish(kLong, longOf(3));
  publish(kLong, longOf(2));
  const std::string line = "CMDI/Error/Default> CCmdPARCompareParameter: Invalid Comparison: =<";
  std::size_t reports = 0;
  for (const std::string& l : lines()) reports += l == line ? 1 : 0;
  EXPECT_EQ(reports, 3u);
  VirtualClock::advance(1000);
  EXPECT_EQ(recorder().outcomes(), std::vector<std::string>{"failed@1000"});
  compare.timeoutMs = 0;
  EXPECT_EQ(run(compare), eCmdFailed);
}

// --- waiting for a request ---

TEST_F(ChangeCmds, OnlyARequestMadeWhileTheCommandWaitsCounts) {
  auto& check = waiting<PARI::CCmdPARCheckChangeParameter>(kLongKey, 0, longOf(7));
  EXPECT_FALSE(request(kLong, longOf(7))) << "nobody listens yet";
  EXPECT_EQ(run(check), eCmdRunning);
  EXPECT_TRUE(request(kLong, longOf(8))) << "the waiting command takes requests";
  VirtualClock::advance(5000);
  EXPECT_EQ(recorder().last(), eCmdRunning) << "0 waits without limit";
  EXPECT_TRUE(request(kLong, longOf(7)));
  EXPECT_EQ(recorder().outcomes(), std::vector<std::string>{"successful@5000"});
  EXPECT_FALSE(request(kLong, longOf(7))) << "it listens no longer";
}

TEST_F(ChangeCmds, AWaitForARequestWithATimeOutFailsWhenItExpires) {
  auto& check = waiting<PARI::CCmdPARCheckChangeParameter>(kLongKey, 200, longOf(7));
  EXPECT_EQ(run(check), eCmdRunning);
  VirtualClock::advance(200);
  EXPECT_EQ(recorder().outcomes(), std::vector<std::string>{"failed@200"});
}

TEST_F(ChangeCmds, AScriptWaitsForTheChangeItAsksForWithoutAnOwner) {
  const std::string outcome = runScript(
      {vyxtest::parallel({"CCmdPARCheckChangeParameter", value("TimeoutMs", "0") + paramName(kLongKey) + longValue(7)},
                         vyxtest::sequence({vyxtest::wait("100"),
                                            {"CCmdPARChangeParameter", paramName(kLongKey) + longValue(7)}}))},
      500);
  EXPECT_EQ(outcome, "successful@100");
}

// --- publishing without an owner ---

TEST_F(ChangeCmds, APublishedValueIsCheckedAtOnceWithoutAnOwner) {
  const std::string outcome =
      runScript({{"CCmdPARParameterChanged", paramName(kLongKey) + longValue(42) +
                                                 paritest::variant("ParamMinValue", 2, "0") +
                                                 paritest::variant("ParamMaxValue", 2, "100")},
                 {"CCmdPARCheckParameter", value("TimeoutMs", "0") + paramName(kLongKey) + longValue(42)}});
  EXPECT_EQ(outcome, "successful@0");
  const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(kLong);
  ASSERT_FALSE(last.isNull());
  EXPECT_EQ(last->getMin()->getLong(), 0);
  EXPECT_EQ(last->getMax()->getLong(), 100);
}

}  // namespace
}  // namespace param_change_cmds_test
