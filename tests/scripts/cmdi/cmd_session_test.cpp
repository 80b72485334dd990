// Sessions, their contexts and variables, the function tables, and the copy
// of message attributes into variables.
#include "scripts/cmdi/cmd_session.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmd_tracer.h"
#include "scripts/cmdi/cmd_variables.h"
#include "scripts/cmdi/variable_streamers.h"
#include "scripts/script_fixture.h"
#include "support/assertion_catcher.h"
#include "support/string_log.h"

namespace cmd_session_test {
namespace {

using Names = std::vector<std::string>;

// A listener that notes "<its name>:<variable>=<value>".
class CListener final : public CMDI::CVariableContext::IVariableChangedCB {
 public:
  CListener(std::string name, vyxtest::CStringLog& log) : name_(std::move(name)), log_(log) {}
  void onVariableChanged(const std::string& variable, double value) override {
    log_.add(name_ + ":" + variable + "=" + std::to_string(static_cast<int>(value)));
    if (action) action();
  }
  std::function<void()> action;

 private:
  std::string name_;
  vyxtest::CStringLog& log_;
};

class CMarker final : public CMDI::ICmdContext {};
class COtherMarker final : public CMDI::ICmdContext {};

// Notes which hooks ran.
class CHooked final : public CMDI::ICmdContext {
 public:
  explicit CHooked(vyxtest::CStringLog& log) : log_(log) {}
  void onSessionFailed() override { log_.add("failed"); }
  void onSessionSuccessful() override { log_.add("successful"); }

 private:
  vyxtest::CStringLog& log_;
};

class CAbortCounter final : public CMDI::ICmdSessionCB {
 public:
  void onSessionAbort() override { ++aborts; }
  int aborts = 0;
};

using Session = vyxtest::ScriptRuntime;

TEST_F(Session, ChangingAVariableTellsEveryListenerOnceInOrderAnEqualValueNobody) {
  vyxtest::CStringLog log;
  CListener first("first", log);
  CListener second("second", log);
  CMDI::CVariableContext& variables = *session().getVariableContext(true);
  variables.addChangedCB(&first);
  variables.addChangedCB(&second);
  variables.addChangedCB(&first);
  variables.setValue("a", 1);
  variables.setValue("a", 1);
  variables.setValue("a", 2);
  EXPECT_EQ(log.take(), (Names{"first:a=1", "second:a=1", "first:a=2", "second:a=2"}));
  variables.removeChangedCB(&first);
  variables.removeChangedCB(&first);
  variables.setValue("b", 5);
  EXPECT_EQ(log.take(), (Names{"second:b=5"}));
}

TEST_F(Session, AListenerRemovedByAnEarlierOneIsNotCalled) {
  vyxtest::CStringLog log;
  CListener first("first", log);
  CListener second("second", log);
  CMDI::CVariableContext& variables = *session().getVariableContext(true);
  first.action = [&] { variables.removeChangedCB(&second); };
  variables.addChangedCB(&first);
  variables.addChangedCB(&second);
  variables.setValue("a", 1);
  EXPECT_EQ(log.take(), (Names{"first:a=1"}));
}

TEST_F(Session, IntegerValuesAreTruncatedTowardZeroAndSaturate) {
  struct Case {
    double value;
    std::int32_t expected;
  };
  constexpr std::array<Case, 6> kCases{{{2500.7, 2500},
                                        {-2.9, -2},
                                        {3e9, 2147483647},
                                        {-3e9, -2147483647 - 1},
                                        {std::numeric_limits<double>::infinity(), 2147483647},
                                        {std::numeric_limits<double>::quiet_NaN(), 0}}};
  CMDI::CVariableContext& variables = *session().getVariableContext(true);
  for (const Case& c : kCases) {
    variables.setValue("v", c.value);
    std::int32_t value = 1;
    EXPECT_TRUE(variables.getIntValue("v", value));
    EXPECT_EQ(value, c.expected) << c.value;
  }
  std::int32_t untouched = 7;
  EXPECT_FALSE(variables.getIntValue("missing", untouched));
  EXPECT_EQ(untouched, 7);
  EXPECT_FALSE(variables.equals("v", std::nan(""))) << "NaN equals nothing";
}

TEST_F(Session, VariablesAreMadeOnlyWhenAskedTo) {
  CMDI::CCmdSession fresh(sessionThread(), nullptr);
  EXPECT_EQ(fresh.getVariableContext(false), nullptr);
  CMDI::CVariableContext* made = fresh.getVariableContext(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(fresh.getVariableContext(false), made);
  EXPECT_EQ(fresh.findContext<CMDI::CVariableContext>(), made);
}

TEST_F(Session, ContextsAreFoundByTheirExactClass) {
  auto* marker = new CMarker;
  session().addContext(marker);
  EXPECT_EQ(session().findContext<CMarker>(), marker);
  EXPECT_EQ(session().findContext<COtherMarker>(), nullptr);
  EXPECT_EQ(session().findContext(typeid(CMDI::ICmdContext)), nullptr);
}

TEST_F(Session, ANullOrDoubledContextAndAMissingThreadAreAssertionFailures) {
  auto* marker = new CMarker;
  session().addContext(marker);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { session().addContext(marker); }),
            "cmdi/defaultconfig/ccmdsession");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { session().addContext(nullptr); }),
            "cmdi/defaultconfig/ccmdsession");
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CMDI::CCmdSession none(nullptr, nullptr); }),
            "cmdi/defaultconfig/ccmdsession");
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [] { CMDI::CCmdSession main(&oxf::OMThread::getMainThread(), nullptr); }),
            "cmdi/defaultconfig/ccmdsession");
}

TEST_F(Session, ContextsHearTheOutcomeInTheOrderTheyWereAdded) {
  vyxtest::CStringLog first;
  vyxtest::CStringLog second;
  session().addContext(new CHooked(first));
  session().addContext(new CHooked(second));
  session().notifyContextsSuccessful();
  session().notifyContextsFailed();
  EXPECT_EQ(first.take(), (Names{"successful", "failed"}));
  EXPECT_EQ(second.take(), (Names{"successful", "failed"}));
}

TEST_F(Session, EachSessionHasANewIdAndAbortsThroughItsCallback) {
  CAbortCounter counter;
  CMDI::CCmdSession a(sessionThread(), &counter);
  CMDI::CCmdSession b(sessionThread(), nullptr);
  EXPECT_GT(b.getSessionId(), a.getSessionId());
  a.abortSession();
  b.abortSession();
  EXPECT_EQ(counter.aborts, 1);
}

TEST_F(Session, RunningCountNeverGoesBelowZero) {
  session().changeRunningCount(-1);
  EXPECT_EQ(session().getRunningCount(), 0);
  session().changeRunningCount(+1);
  session().changeRunningCount(+1);
  session().changeRunningCount(-1);
  EXPECT_EQ(session().getRunningCount(), 1);
}

TEST_F(Session, CurrentCommandTextNamesTheCommandThatRunsWithBlanksForUnderscores) {
  EXPECT_EQ(session().getCurrentCommandText(), "not running");
  auto& wait = keep(new CMDI::CCmdWait);
  wait.timeoutMs = 100;
  start(wait);
  const std::string text = session().getCurrentCommandText();
  EXPECT_EQ(text.rfind("CCmdWait", 0), 0u) << text;
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(session().getCurrentCommandText(), "not running");

  auto& set = keep(new CMDI::CCmdXXXYYY);
  sessionRunner().run([&] {
    set.prepare(&session());
    session().setCurrentCommand(&set);
  });
  EXPECT_EQ(session().getCurrentCommandText(), "CCmdXXXYYY  MyArgument=1 ");
  session().clearCurrentCommand(&wait);
  EXPECT_NE(session().getCurrentCommandText(), "not running") << "only its own command clears it";
  session().clearCurrentCommand(&set);
}

TEST_F(Session, CurrentCommandTextShowsTheNestedCommandsThatTraceLinesLeaveOut) {
  auto& repeat = keep(new CMDI::CCmdRepeat);
  auto* wait = new CMDI::CCmdWait;
  wait->timeoutMs = 5;
  repeat.repeatCount = 2;
  repeat.commandRepeat = wait;
  session().setCurrentCommand(&repeat);
  EXPECT_EQ(session().getCurrentCommandText(),
            "CCmdRepeat  RepeatCount=2   AbortOnFailure=0   CommandRepeat: CCmdWait  TimeoutMs=5 ");
  session().clearCurrentCommand(&repeat);
  EXPECT_EQ(CMDI::ICmd::CTracer::getText(repeat, repeat.traceComplexAttributes()),
            "CCmdRepeat  RepeatCount=2   AbortOnFailure=0 ");
}

TEST_F(Session, CurrentCommandTextTurnsUnderscoresIntoBlanks) {
  auto& trace = keep(new CMDI::CCmdSetVariable);
  trace.name = "run_time_ms";
  session().setCurrentCommand(&trace);
  EXPECT_EQ(session().getCurrentCommandText(),
            "CCmdSetVariable  Name=\"run time ms\"  Value=0.000000e+000 ");
  session().clearCurrentCommand(&trace);
}

// --- function tables ---

TEST(FunctionTable, TheFirstDefinitionOfANameStays) {
  CMDI::CCmdXXXYYY define1, define2, body1, body2;
  CMDI::CFunctionTable& table = CMDI::CFunctionTable::acquire(9001);
  EXPECT_TRUE(table.addFunction("f", &define1, &body1));
  EXPECT_FALSE(table.addFunction("f", &define2, &body2));
  EXPECT_EQ(table.findFunction("f"), &body1);
  EXPECT_EQ(table.findFunction("g"), nullptr);
  table.removeFunction("f");
  EXPECT_TRUE(table.isEmpty());
  CMDI::CFunctionTable::releaseIfEmpty(9001);
  EXPECT_EQ(CMDI::CFunctionTable::find(9001), nullptr);
}

TEST(FunctionTable, ATableStaysWhileItHoldsAFunction) {
  CMDI::CCmdXXXYYY define, body;
  CMDI::CFunctionTable::acquire(9002).addFunction("f", &define, &body);
  CMDI::CFunctionTable::releaseIfEmpty(9002);
  ASSERT_NE(CMDI::CFunctionTable::find(9002), nullptr);
  EXPECT_EQ(CMDI::CFunctionTable::find(9003), nullptr) << "other sessions have none";
  CMDI::CFunctionTable::find(9002)->removeFunction("f");
  CMDI::CFunctionTable::releaseIfEmpty(9002);
  EXPECT_EQ(CMDI::CFunctionTable::find(9002), nullptr);
}

TEST(FunctionTable, SessionsOnSeveralThreadsShareTheOneTableOfAnId) {
  constexpr int kThreads = 8;
  std::array<CMDI::CFunctionTable*, kThreads> seen{};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&seen, i] {
      seen[static_cast<std::size_t>(i)] = &CMDI::CFunctionTable::acquire(9004);
      CMDI::CFunctionTable::find(9005 + i);
    });
  }
  for (std::thread& t : threads) t.join();
  for (CMDI::CFunctionTable* table : seen) EXPECT_EQ(table, seen.front());
  CMDI::CFunctionTable::releaseIfEmpty(9004);
}

// --- attributes into variables ---

TEST_F(Session, AliasedAttributesAreCopiedIntoTheirVariables) {
  bool flag = true;
  std::int32_t number = -7;
  float ratio = 0.5F;
  std::uint16_t count = 65535;
  std::string text = "x";
  SERI::CSimpleAttribute<bool> flagAttribute("Flag", &flag);
  SERI::CSimpleAttribute<std::int32_t> numberAttribute("Number", &number);
  SERI::CSimpleAttribute<float> ratioAttribute("Ratio", &ratio);
  SERI::CSimpleAttribute<std::uint16_t> countAttribute("Count", &count);
  SERI::CSimpleAttribute<std::string> textAttribute("Text", &text);
  flagAttribute.setAlias("f");
  numberAttribute.setAlias("n");
  ratioAttribute.setAlias("r");
  countAttribute.setAlias("c");
  textAttribute.setAlias("t");
  CMDI::CCmdSession fresh(sessionThread(), nullptr);
  CMDI::CAttributeToVariableStreamer copier(fresh);
  std::string error;
  for (SERI::ISimpleAttribute* attribute :
       std::initializer_list<SERI::ISimpleAttribute*>{&flagAttribute, &numberAttribute,
                                                      &ratioAttribute, &countAttribute}) {
    EXPECT_TRUE(copier.copy(*attribute, error)) << error;
  }
  const CMDI::CVariableContext& variables = *fresh.getVariableContext(false);
  double value = 0;
  EXPECT_TRUE(variables.getValue("f", value) && value == 1);
  EXPECT_TRUE(variables.getValue("n", value) && value == -7);
  EXPECT_TRUE(variables.getValue("r", value) && value == 0.5);
  EXPECT_TRUE(variables.getValue("c", value) && value == 65535);
  EXPECT_FALSE(copier.copy(textAttribute, error));
  EXPECT_EQ(error, "String not supported");
  EXPECT_FALSE(variables.getValue("t", value));
  SERI::CSimpleAttribute<bool> unnamed("Unnamed", &flag);
  EXPECT_FALSE(copier.copy(unnamed, error));
  EXPECT_EQ(error, "Variable for Attribute: Unnamed not found");
}

}  // namespace
}  // namespace cmd_session_test
