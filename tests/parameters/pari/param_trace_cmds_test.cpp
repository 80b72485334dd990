// The commands that show parameter values: the trace line with its levels,
// factors and formats, and the recording of a variable published as a
// vector, sampled on changes or on a timer whose ticks reach the session's
// thread.
#include "parameters/pari/param_trace_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "param_cmd_fixture.h"

namespace param_trace_cmds_test {
namespace {

using oxf::VirtualClock;
using PARI::CVariant;
using vyxtest::eCmdFailed;
using vyxtest::eCmdSucceeded;

using namespace paritest::ids;

using vyxtest::COutputLog;

// Adds a script output log to the command runtime. The log is made and released on the owner's
// thread, and goes before the base fixture is torn down.
class TraceCmds : public paritest::ParamCmdRuntime {
 protected:
  void SetUp() override {
    ParamCmdRuntime::SetUp();
    output_ = makeOn<COutputLog>(ownerThread());
  }
  void TearDown() override {
    ownerThread().run([this] { output_.reset(); });
    ParamCmdRuntime::TearDown();
  }

  // Both texts are filled in, so a test that wants none clears it itself. The name UNDEF stands
  // for no parameter: it shows no value and is not reported as invalid.
  PARI::CCmdPARTraceParameter& trace(const std::string& name1, float factor1, const std::string& name2 = "UNDEF",
                                     float factor2 = 1.0F) {
    auto& command = keep(new PARI::CCmdPARTraceParameter());
    command.level = "Info";
    command.text1 = "first";
    command.paramName1 = name1;
    command.factor1 = factor1;
    command.text2 = "second";
    command.paramName2 = name2;
    command.factor2 = factor2;
    return command;
  }
  // The line the last trace command wrote, as the trace shows it.
  std::string lastLine() {
    // Searched from the newest line back. The report of an unknown name carries the same prefix,
    // so lines with "Invalid" are passed over; 23 is the length of "CCmdPARTraceParameter: ".
    const std::vector<std::string> all = lines();
    for (auto line = all.rbegin(); line != all.rend(); ++line) {
      const std::size_t at = line->find("CCmdPARTraceParameter: ");
      if (at != std::string::npos && line->find("Invalid") == std::string::npos) return line->substr(at + 23);
    }
    return "<none>";
  }

  std::unique_ptr<COutputLog> output_;
};

// --- the trace line ---

TEST_F(TraceCmds, TheLevelTextChoosesTheTraceLevel) {
  struct SCase {
    const char* level;
    const char* head;
  };
  // Only the exact words Warning and Error change the level. Any other text here, also "error" in
  // lower case, falls back to Info.
  constexpr std::array kCases{SCase{"Info", "CMDI/Info/Default> "}, SCase{"Warning", "CMDI/Warning/Default> "},
                              SCase{"Error", "CMDI/Error/Default> "}, SCase{"Debug", "CMDI/Info/Default> "},
                              SCase{"error", "CMDI/Info/Default> "}};
  publish(kLong, new CVariant(std::int32_t{7}));
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.level);
    auto& command = trace("VYX_ACTUAL_MAX_SPEED", 1.0F);
    command.level = c.level;
    // With no second text and no second parameter the line ends after the value; left in, it would
    // read "first 7 second".
    command.text2.clear();
    EXPECT_EQ(run(command), eCmdSucceeded);
    EXPECT_TRUE(traced(std::string(c.head) + "CCmdPARTraceParameter: first 7"));
  }
}

TEST_F(TraceCmds, EachTypeIsShownInItsFormatScaledByItsFactor) {
  struct SCase {
    const char* what;
    std::int32_t id;
    const char* key;
    // A function rather than a value, so that each row makes its own CVariant at the moment it is
    // published.
    CVariant* (*value)();
    float factor;
    const char* line;
  };
  // For a long the factor loses its fraction before the multiplication: 7 by 2.5 is 7 * 2 = 14,
  // and by 0.5 it is 7 * 0 = 0. The product is wider than 32 bits, as 6000000000 shows. A float
  // gets two decimals; bool and text ignore the factor.
  const std::array kCases{
      SCase{"long", kLong, "VYX_ACTUAL_MAX_SPEED", [] { return new CVariant(std::int32_t{7}); }, 2.5F,
            "first 14 second"},
      SCase{"long, factor below 1", kLong, "VYX_ACTUAL_MAX_SPEED", [] { return new CVariant(std::int32_t{7}); },
            0.5F, "first 0 second"},
      SCase{"long, huge", kLong, "VYX_ACTUAL_MAX_SPEED", [] { return new CVariant(std::int32_t{2000000000}); },
            3.0F, "first 6000000000 second"},
      SCase{"float", kFloat, "EBY_FABRIC_THICKNESS", [] { return new CVariant(1.5F); }, 2.0F, "first 3.00 second"},
      SCase{"bool", kBool, "EBY_ENABLE_DRAFT_MODE", [] { return new CVariant(true); }, 5.0F, "first true second"},
      SCase{"bool false", kBool, "EBY_ENABLE_DRAFT_MODE", [] { return new CVariant(false); }, 5.0F,
            "first false second"},
      SCase{"text", kString, "EBY_CRYSTAL_STONE_TYPE", [] { return new CVariant("big"); }, 2.0F,
            "first \"big\" second"},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    publish(c.id, c.value());
    EXPECT_EQ(run(trace(c.key, c.factor)), eCmdSucceeded);
    EXPECT_EQ(lastLine(), c.line);
  }
}

TEST_F(TraceCmds, ATextIsShownOnlyWithItsValueExceptTheSecondAlone) {
  publish(kLong, new CVariant(std::int32_t{7}));
  struct SCase {
    const char* name1;
    const char* name2;
    const char* line;
  };
  // The first text appears only together with a value. The second appears with its value, or alone
  // when its name is UNDEF, and keeps its leading blank even at the start of the line. In the last
  // row the name is known but nothing was published, so the first text drops out as it does for
  // UNDEF.
  constexpr std::array kCases{
      SCase{"VYX_ACTUAL_MAX_SPEED", "VYX_ACTUAL_MAX_SPEED", "first 7 second 7"},
      SCase{"UNDEF", "VYX_ACTUAL_MAX_SPEED", " second 7"},
      SCase{"VYX_ACTUAL_MAX_SPEED", "UNDEF", "first 7 second"},
      SCase{"UNDEF", "UNDEF", " second"},
      SCase{"EBY_FABRIC_THICKNESS", "UNDEF", " second"},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::string(c.name1) + " " + c.name2);
    EXPECT_EQ(run(trace(c.name1, 1.0F, c.name2)), eCmdSucceeded);
    EXPECT_EQ(lastLine(), c.line);
  }
  // Four of the rows use UNDEF, and none of them may count as a wrong name.
  EXPECT_FALSE(traced("Invalid Parameter: UNDEF"));
}

TEST_F(TraceCmds, AnUnknownNameIsReportedAndTheCommandStillSucceeds) {
  EXPECT_EQ(run(trace("NO_SUCH_KEY", 1.0F)), eCmdSucceeded);
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARTraceParameter: Invalid Parameter: NO_SUCH_KEY"));
  // The error does not replace the trace line: both are written, and lastLine() skips the error to
  // find this one.
  EXPECT_EQ(lastLine(), " second");
}

TEST_F(TraceCmds, TheLineGoesToTheScriptOutputWithTheSessionsId) {
  publish(kLong, new CVariant(std::int32_t{7}));
  EXPECT_EQ(run(trace("VYX_ACTUAL_MAX_SPEED", 1.0F)), eCmdSucceeded);
  // The script output gets the session's id, a colon and the bare line, without the level head or
  // the class name. Comparing the whole list also proves that it is written once.
  EXPECT_EQ(output_->log.entries(), std::vector<std::string>{std::to_string(session().getSessionId()) +
                                                             ":first 7 second"});
}

// --- recording a variable ---

class SampleCmds : public paritest::ParamCmdRuntime {
 protected:
  // A period of 0 samples on changes of the variable, a positive one on a timer. A positive size
  // keeps that many of the latest samples, 0 keeps them all, and a negative size empties them at
  // each execution.
  PARI::CCmdPARVariableToTraceParameter& sampler(const std::string& key, std::int32_t size, std::int32_t periodMs) {
    auto& command = makeOnSession<PARI::CCmdPARVariableToTraceParameter>();
    command.setParamName(key);
    command.variable = "speed";
    command.size = size;
    command.sampleTimeMs = periodMs;
    return command;
  }
  // Prepares and initialises the command as its script would.
  void initialize(CMDI::ICmd& command) {
    // Sampling starts with initialize(), not with the execution, which only publishes what was
    // gathered. So the tests initialise first, then change variables or advance the clock, then
    // run.
    sessionRunner().run([&] {
      command.prepare(&session());
      command.initialize();
    });
  }
  std::vector<double> publishedSamples() {
    const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(kDoubles);
    const CVariant* value = PARI::effectiveValueOf(last);
    // The single -1 marks a missing or wrongly typed value, so that it differs from an empty
    // vector, which is a valid publication.
    if (value == nullptr || !value->isDoubleVector()) return {-1.0};
    return value->getDoubleVector();
  }
};

TEST_F(SampleCmds, ThePositiveSizeKeepsTheLatestSamples) {
  auto& command = sampler("TR_UMS_SPEED", 3, 0);
  initialize(command);
  // The second 2 changes nothing, so the samples are 1, 2, 3, 4 and the size of 3 drops the 1.
  for (double v : {1.0, 2.0, 2.0, 3.0, 4.0}) setVariable("speed", v);
  setVariable("other", 9);
  EXPECT_EQ(run(command), eCmdSucceeded);
  EXPECT_EQ(publishedSamples(), (std::vector<double>{2.0, 3.0, 4.0})) << "an unchanged value is no sample";
  // The execution did not empty the samples: 5 joins 2, 3, 4 and pushes out the 2.
  setVariable("speed", 5);
  EXPECT_EQ(run(command), eCmdSucceeded);
  EXPECT_EQ(publishedSamples(), (std::vector<double>{3.0, 4.0, 5.0}));
}

TEST_F(SampleCmds, ZeroKeepsEverySampleANegativeSizeOnlyThoseSinceTheLastExecution) {
  // Both commands publish to the same parameter, so each expectation must directly follow the run
  // it belongs to.
  auto& all = sampler("TR_UMS_SPEED", 0, 0);
  auto& since = sampler("TR_UMS_SPEED", -1, 0);
  initialize(all);
  initialize(since);
  setVariable("speed", 1);
  setVariable("speed", 2);
  EXPECT_EQ(run(since), eCmdSucceeded);
  EXPECT_EQ(publishedSamples(), (std::vector<double>{1.0, 2.0}));
  // Nothing changed since the last run, yet the command still succeeds and publishes an empty
  // vector over the previous one.
  EXPECT_EQ(run(since), eCmdSucceeded);
  EXPECT_EQ(publishedSamples(), std::vector<double>{});
  setVariable("speed", 3);
  // The 3 reached both commands, but this one has never emptied its samples and still holds 1 and
  // 2.
  EXPECT_EQ(run(all), eCmdSucceeded);
  EXPECT_EQ(publishedSamples(), (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST_F(SampleCmds, ATimerSamplesAMissingVariableAsZero) {
  auto& command = sampler("TR_UMS_SPEED", 0, 100);
  initialize(command);
  // Ticks at 100, 200 and 300 ms each take a sample, although "speed" does not exist yet.
  VirtualClock::advance(300);
  EXPECT_EQ(run(command), eCmdSucceeded);
  EXPECT_EQ(publishedSamples(), (std::vector<double>{0.0, 0.0, 0.0}));
  // Setting the variable takes no sample by itself in timer mode; the tick at 400 ms reads the 8.
  setVariable("speed", 8);
  VirtualClock::advance(100);
  EXPECT_EQ(run(command), eCmdSucceeded);
  EXPECT_EQ(publishedSamples(), (std::vector<double>{0.0, 0.0, 0.0, 8.0}));
}

TEST_F(SampleCmds, TheTicksOfACommandBuiltElsewhereReachTheSessionsThread) {
  vyxtest::CRunner& builder = thread("BLD", 12);
  PARI::CCmdPARVariableToTraceParameter* made = nullptr;
  // Built on another thread, the timer receiver first belongs to that thread. The check before
  // initialize() makes sure of this, as otherwise the move to the session's thread would prove
  // nothing.
  builder.run([&] { made = new PARI::CCmdPARVariableToTraceParameter(); });
  auto& command = keep(made);
  command.setParamName("TR_UMS_SPEED");
  command.variable = "speed";
  command.sampleTimeMs = 50;
  EXPECT_NE(static_cast<MSGI::CMsgTimerReceiver&>(command).getThread(), sessionThread());
  initialize(command);
  EXPECT_EQ(static_cast<MSGI::CMsgTimerReceiver&>(command).getThread(), sessionThread());
  setVariable("speed", 2);
  // Two ticks, at 50 and 100 ms, each record the 2: a timer also samples a value that did not
  // change.
  VirtualClock::advance(100);
  EXPECT_EQ(run(command), eCmdSucceeded);
  EXPECT_EQ(publishedSamples(), (std::vector<double>{2.0, 2.0}));
}

TEST_F(SampleCmds, AScriptInitialisedAgainSamplesOnOnce) {
  auto& timed = sampler("TR_UMS_SPEED", 0, 100);
  auto& listening = sampler("TR_UMS_SPEED", 0, 0);
  initialize(timed);
  initialize(listening);
  // A second initialisation must not add a second timer or listener. If it did, one tick or one
  // change would give 1.0 twice.
  initialize(timed);
  initialize(listening);
  setVariable("speed", 1);
  VirtualClock::advance(100);
  EXPECT_EQ(run(listening), eCmdSucceeded);
  EXPECT_EQ(publishedSamples(), std::vector<double>{1.0});
  EXPECT_EQ(run(timed), eCmdSucceeded);
  EXPECT_EQ(publishedSamples(), std::vector<double>{1.0});
}

TEST_F(SampleCmds, OnlyAVectorOfDoublesTakesTheSamples) {
  auto& wrongType = sampler("VYX_ACTUAL_MAX_SPEED", -1, 0);
  initialize(wrongType);
  setVariable("speed", 1);
  EXPECT_EQ(run(wrongType), eCmdFailed);
  EXPECT_TRUE(traced(
      "CMDI/Error/Default> CCmdPARVariableToTraceParameter: Not a VECT_DOUBLE Parameter: VYX_ACTUAL_MAX_SPEED"));
  // The samples go even though the run failed and published nothing.
  EXPECT_TRUE(wrongType.getSamples().empty()) << "a negative size empties the samples in every outcome";
  auto& unknown = sampler("NO_SUCH_KEY", 0, 0);
  initialize(unknown);
  EXPECT_EQ(run(unknown), eCmdFailed);
  EXPECT_TRUE(traced("CCmdPARVariableToTraceParameter: Invalid ParamName: NO_SUCH_KEY"));
}

TEST_F(SampleCmds, ADestroyedCommandSamplesNoMore) {
  PARI::CCmdPARVariableToTraceParameter* command = nullptr;
  // Held by a plain pointer, so that the test itself can delete it, on the session's thread.
  sessionRunner().run([&] { command = new PARI::CCmdPARVariableToTraceParameter(); });
  command->variable = "speed";
  initialize(*command);
  CMDI::CVariableContext* variables = session().getVariableContext(false);
  ASSERT_NE(variables, nullptr);
  // Converted while the command still lives; after the deletion only this address is looked up.
  const CMDI::CVariableContext::IVariableChangedCB* listener = command;
  EXPECT_TRUE(variables->hasChangedCB(listener));
  sessionRunner().run([&] { delete command; });
  EXPECT_FALSE(variables->hasChangedCB(listener));
  // The change would call into the deleted command if it were still registered.
  setVariable("speed", 3);
}

}  // namespace
}  // namespace param_trace_cmds_test
