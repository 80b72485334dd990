// The I/O script commands run in a session against points of the tests' own:
// what they set and copy, how they bind their points, their failures and
// their texts, and how the wait for a digital value counts its time.
#include "io/iopi/io_script_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "io/stepper_double.h"
#include "scripts/cmdi/cmdi_trace.h"
#include "scripts/script_fixture.h"
#include "support/test_io_points.h"

namespace io_script_cmds_test {
namespace {

using namespace IOPI;
using oxf::VirtualClock;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;
using Texts = std::vector<std::string>;

// An input at 1 that counts how often it is brought up and taken down.
class CCountedInput final : public vyxtest::TCountedPoint<IDigitalInput> {
 public:
  // The value is fixed and the read succeeds, so tests with this input can look at the bring-up
  // counters alone.
  bool getValue(std::int32_t& v) override {
    v = 1;
    return true;
  }
  // The receiver is accepted but not kept, so this input never interrupts anybody.
  bool setInterruptCB(IInterruptCB*) override { return true; }
  bool removeInterruptCB(IInterruptCB*) override { return true; }
};

// The range -5 to 300 differs from a digital point's 0 to 1 at both ends, and its negative minimum
// shows whether the sign survives the copy into a variable.
class CRangedOutput final : public vyxtest::TTestPoint<IAnalogOutput> {
 public:
  std::int32_t getRangeMax() override { return 300; }
  std::int32_t getRangeMin() override { return -5; }
  bool setValue(std::uint32_t) override { return true; }
};

class IOScriptCmds : public vyxtest::ScriptRuntime {
 protected:
  // The base class comes first, since the session must exist before a test makes commands. The
  // points are members registered by address under the names that the tests hand to their
  // commands.
  void SetUp() override {
    ScriptRuntime::SetUp();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    // The warnings too.
    CMDI::getTraceSource().setLevel(TCSI::eTraceWarning);
    // The manager is created here and released by deleteIOPointMGR() in TearDown, so each test
    // starts with only the points registered below.
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IIOPointMGR& points = *IOPI::getIOPointMGR();
    points.registerIOPoint("diIn", &digitalIn);
    points.registerIOPoint("doOut", &digitalOut);
    points.registerIOPoint("aiIn", &analogIn);
    points.registerIOPoint("aoOut", &analogOut);
    points.registerIOPoint("IO_MachinePosition", &position);
    points.registerIOPoint("diCounted", &counted);
    points.registerIOPoint("aoRanged", &ranged);
  }
  // The runtime goes down first, while the manager and the points that its commands are bound to
  // still exist. The trace level is put back because the source is shared with tests that run
  // later.
  void TearDown() override {
    ScriptRuntime::TearDown();
    IOPI::deleteIOPointMGR();
    CMDI::getTraceSource().resetLevel();
    lines_.reset();
  }

  template <class T, class... Args>
  T& make(Args... args) {
    // keep() takes the new command and gives back a reference, so tests don't delete what they
    // make. The arguments are taken by value, which turns string literals into const char*.
    return keep(new T(args...));
  }
  bool traced(const std::string& text) { return lines_->has(text); }
  // Prepares and initialises the command on the session's thread.
  void initialize(CMDI::ICmd& cmd) {
    // This stops short of executing, so a test can look at the binding alone or change the
    // registered points before the command runs.
    sessionRunner().run([&] {
      cmd.prepare(&session());
      cmd.initialize();
    });
  }

  vyxtest::CTestDigitalInput digitalIn;
  vyxtest::CTestDigitalOutput digitalOut;
  vyxtest::CTestAnalogInput analogIn;
  vyxtest::CTestAnalogOutput analogOut;
  vyxtest::CTestMachinePosition position;
  CCountedInput counted;
  CRangedOutput ranged;

 private:
  std::unique_ptr<vyxtest::CLineCapture> lines_;
};

// --- outputs ---

TEST_F(IOScriptCmds, OutputsTakeTheValueOfTheCommand) {
  EXPECT_EQ(run(make<CCmdIOPDigitalOutputSetValue>("doOut", 1)), eCmdSucceeded);
  EXPECT_EQ(digitalOut.value, 1u);
  EXPECT_EQ(run(make<CCmdIOPAnalogOutputSetValue>("aoOut", -3)), eCmdSucceeded);
  // The negative value arrives as its two's complement pattern: -3 is seen by the output as
  // 4294967293.
  EXPECT_EQ(analogOut.value, static_cast<std::uint32_t>(-3));
}

TEST_F(IOScriptCmds, OutputsTakeTheVariableTruncatedTowardZero) {
  struct SCase {
    double variable;
    std::int32_t set;
  };
  // The cases tell truncation from rounding and flooring: 2.9 gives 2 and not 3, -0.5 gives 0 and
  // not -1. The last one lies far beyond 32 bits and must stop at 2147483647, since a plain cast
  // of such a double is undefined in C++.
  constexpr std::array kCases{SCase{2.9, 2}, SCase{-0.5, 0}, SCase{-2.7, -2}, SCase{1e12, 2147483647}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.variable);
    setVariable("Level", c.variable);
    EXPECT_EQ(run(make<CCmdIOPVariableToDigitalOutput>("doOut", "Level")), eCmdSucceeded);
    EXPECT_EQ(digitalOut.value, static_cast<std::uint32_t>(c.set));
    EXPECT_EQ(run(make<CCmdIOPVariableToAnalogOutput>("aoOut", "Level")), eCmdSucceeded);
    EXPECT_EQ(analogOut.value, static_cast<std::uint32_t>(c.set));
  }
}

TEST_F(IOScriptCmds, AMissingVariableFailsWithoutMakingTheSessionsVariables) {
  // The order matters here. The first command meets a session that has no variable context at all,
  // and the null check below shows that looking for a variable does not create one. Setting
  // "Other" then makes the context, so the second command meets one that merely lacks "Speed".
  EXPECT_EQ(run(make<CCmdIOPVariableToAnalogOutput>("aoOut", "Speed")), eCmdFailed);
  EXPECT_TRUE(traced("CCmdIOPVariableToAnalogOutput: Context contains no variable: Speed"));
  EXPECT_EQ(session().getVariableContext(false), nullptr);
  setVariable("Other", 1);
  EXPECT_EQ(run(make<CCmdIOPVariableToDigitalOutput>("doOut", "Speed")), eCmdFailed);
  EXPECT_TRUE(
      traced("CMDI/Error/Default> CCmdIOPVariableToDigitalOutput: Context contains no variable: Speed"));
  // The output still has its starting value: the variable is looked up before anything is written.
  EXPECT_EQ(digitalOut.value, 0u);
}

TEST_F(IOScriptCmds, AnOutputThatRefusesTheValueFailsTheCommand) {
  digitalOut.refuse = true;
  analogOut.refuse = true;
  // The variable has to exist, otherwise the analog command would fail at its lookup with another
  // text and never reach the output that refuses.
  setVariable("Level", 4);
  EXPECT_EQ(run(make<CCmdIOPDigitalOutputSetValue>("doOut", 1)), eCmdFailed);
  EXPECT_TRUE(traced(
      "CMDI/Error/Default> CCmdIOPDigitalOutputSetValue: Value could not be set on DigitalOutput doOut"));
  EXPECT_EQ(run(make<CCmdIOPVariableToAnalogOutput>("aoOut", "Level")), eCmdFailed);
  EXPECT_TRUE(traced("CCmdIOPVariableToAnalogOutput: Value could not be set on AnalogOutput aoOut"));
}

// --- inputs ---

TEST_F(IOScriptCmds, InputsAreCopiedIntoVariablesThatAreMadeWhenMissing) {
  digitalIn.value = 1;
  // Read as unsigned this would be 4294967294; taken as a signed 32-bit number it is -2.
  analogIn.value = 0xFFFFFFFEu;
  position.position = 77;
  EXPECT_EQ(run(make<CCmdIOPDigitalInputToVariable>("diIn", "Digital")), eCmdSucceeded);
  EXPECT_EQ(variable("Digital"), 1.0);
  // The three flags are enable, startup and disable, in the order in which the test of the
  // extended copy lists them.
  EXPECT_EQ(run(make<CCmdIOPDigitalInputToVariableEx>("diIn", "Ex", true, true, false)), eCmdSucceeded);
  EXPECT_EQ(variable("Ex"), 1.0);
  EXPECT_EQ(run(make<CCmdIOPAnalogInputToVariable>("aiIn", "Analog")), eCmdSucceeded);
  EXPECT_EQ(variable("Analog"), -2.0) << "taken as signed";
  // The one-time copy leaves the filter count at 1, while the permanent tie to the same kind of
  // input leaves it at 3.
  EXPECT_EQ(analogIn.filterCount, 1);
  EXPECT_EQ(run(make<CCmdIOPMachinePositionToVariable>("IO_MachinePosition", "Shaft")), eCmdSucceeded);
  EXPECT_EQ(variable("Shaft"), 77.0);
}

TEST_F(IOScriptCmds, AReadThatFailsChangesNoVariable) {
  digitalIn.refuse = true;
  analogIn.refuse = true;
  position.refuse = true;
  // All four kinds of read aim at this one variable, so the single check at the end covers every
  // command. The two digital copies report a failed read as a warning and the other two as an
  // error, which is why SetUp lowers the trace level to warnings.
  setVariable("Kept", 5);
  EXPECT_EQ(run(make<CCmdIOPDigitalInputToVariable>("diIn", "Kept")), eCmdFailed);
  EXPECT_TRUE(
      traced("CMDI/Warning/Default> CCmdIOPDigitalInputToVariable: Cant read from DigitalInput diIn"));
  EXPECT_EQ(run(make<CCmdIOPDigitalInputToVariableEx>("diIn", "Kept", true, true, true)), eCmdFailed);
  EXPECT_TRUE(
      traced("CMDI/Warning/Default> CCmdIOPDigitalInputToVariableEx: Cant read from DigitalInput diIn"));
  EXPECT_EQ(run(make<CCmdIOPAnalogInputToVariable>("aiIn", "Kept")), eCmdFailed);
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdIOPAnalogInputToVariable: Cant read from AnalogInput aiIn"));
  EXPECT_EQ(run(make<CCmdIOPMachinePositionToVariable>("IO_MachinePosition", "Kept")), eCmdFailed);
  EXPECT_TRUE(
      traced("CMDI/Error/Default> CCmdIOPMachinePositionToVariable: Cant read from MachinePosition "
             "IO_MachinePosition"));
  EXPECT_EQ(variable("Kept"), 5.0);
}

TEST_F(IOScriptCmds, RangesAreCopiedWithoutBringingThePointUp) {
  EXPECT_EQ(run(make<CCmdIOPRangesToVariables>("diCounted", "Low", "High")), eCmdSucceeded);
  EXPECT_EQ(variable("Low"), 0.0);
  EXPECT_EQ(variable("High"), 1.0);
  // The counters only ever count up, so a sum of zero means that neither initialisation nor
  // activation took place.
  EXPECT_EQ(counted.initializations + counted.activations, 0);
  // The same two variables are used again, so this also shows that existing values are
  // overwritten: 0 becomes -5 and 1 becomes 300.
  EXPECT_EQ(run(make<CCmdIOPRangesToVariables>("aoRanged", "Low", "High")), eCmdSucceeded);
  EXPECT_EQ(variable("Low"), -5.0);
  EXPECT_EQ(variable("High"), 300.0);
}

// --- binding ---

TEST_F(IOScriptCmds, AMissingPointOrOneOfAnotherKindFailsEveryCommandWithItsText) {
  // A row holds the start of the message and the trace level. The tested name is appended to the
  // text, so the expected line is complete, for example "CMDI/Error/Default>
  // CCmdIOPRangesToVariables: Invalid numeric IOPoint xyMissing".
  struct SCase {
    const char* text;
    const char* level;
    // The lambdas capture the fixture to reach make(), so a plain function pointer would not do.
    // Each call makes a fresh command, which keeps the binding of one name from carrying over to
    // the next.
    std::function<CMDI::ICmd&(const char*)> make;
    // A registered point of another kind.
    const char* other = "IO_MachinePosition";
  };
  const std::array<SCase, 10> kCases{
      SCase{"CCmdIOPDigitalOutputSetValue: Invalid DigitalOutput ", "Error",
            [this](const char* n) -> CMDI::ICmd& { return make<CCmdIOPDigitalOutputSetValue>(n, 1); }},
      SCase{"CCmdIOPAnalogOutputSetValue: Invalid AnalogOutput ", "Error",
            [this](const char* n) -> CMDI::ICmd& { return make<CCmdIOPAnalogOutputSetValue>(n, 1); }},
      SCase{"CCmdIOPVariableToDigitalOutput: Invalid DigitalOutput ", "Error",
            [this](const char* n) -> CMDI::ICmd& { return make<CCmdIOPVariableToDigitalOutput>(n, "V"); }},
      SCase{"CCmdIOPVariableToAnalogOutput: Invalid AnalogOutput ", "Error",
            [this](const char* n) -> CMDI::ICmd& { return make<CCmdIOPVariableToAnalogOutput>(n, "V"); }},
      SCase{"CCmdIOPDigitalInputToVariable: Invalid DigitalInput ", "Error",
            [this](const char* n) -> CMDI::ICmd& { return make<CCmdIOPDigitalInputToVariable>(n, "V"); }},
      SCase{"CCmdIOPDigitalInputToVariableEx: Invalid DigitalInput ", "Warning",
            [this](const char* n) -> CMDI::ICmd& {
              return make<CCmdIOPDigitalInputToVariableEx>(n, "V", true, true, true);
            }},
      SCase{"CCmdIOPAnalogInputToVariable: Invalid AnalogInput ", "Error",
            [this](const char* n) -> CMDI::ICmd& { return make<CCmdIOPAnalogInputToVariable>(n, "V"); }},
      SCase{"CCmdIOPMachinePositionToVariable: Invalid MachinePosition ", "Error",
            [this](const char* n) -> CMDI::ICmd& { return make<CCmdIOPMachinePositionToVariable>(n, "V"); },
            "diIn"},
      SCase{"CCmdIOPRangesToVariables: Invalid numeric IOPoint ", "Error",
            [this](const char* n) -> CMDI::ICmd& { return make<CCmdIOPRangesToVariables>(n, "L", "H"); }},
      SCase{
          "CCmdIOPDigitalInputCheckValue: Invalid DigitalInput ", "Error",
          [this](const char* n) -> CMDI::ICmd& { return make<CCmdIOPDigitalInputCheckValue>(0, n, 1, 10); }},
  };
  for (const SCase& c : kCases) {
    // The first name is registered nowhere, the second belongs to a point of the wrong kind.
    // IO_MachinePosition is wrong for every command except the one that wants a machine position,
    // and that row names "diIn" instead.
    for (const char* name : {"xyMissing", c.other}) {
      SCOPED_TRACE(std::string(c.text) + name);
      EXPECT_EQ(run(c.make(name)), eCmdFailed);
      EXPECT_TRUE(traced(std::string("CMDI/") + c.level + "/Default> " + c.text + name));
    }
  }
  EXPECT_FALSE(traced("Unregistred IO-Point")) << "the name is asked for first";
  // Several of these commands would write a variable. They fail at the binding, before they touch
  // the session's variables, so no context has been made.
  EXPECT_EQ(session().getVariableContext(false), nullptr);
}

TEST_F(IOScriptCmds, APointRegisteredAfterTheInitializationIsNotBound) {
  auto& cmd = make<CCmdIOPDigitalOutputSetValue>("doLate", 1);
  // The first initialisation finds no point under this name. The command is not spoiled by that:
  // run() initialises it again after the registration and then succeeds.
  initialize(cmd);
  IOPI::getIOPointMGR()->registerIOPoint("doLate", &digitalOut);
  EXPECT_EQ(run(cmd), eCmdSucceeded) << "the next initialisation binds it";
  auto& late = make<CCmdIOPDigitalOutputSetValue>("doLater", 1);
  // All steps run in one task on the session's thread and without run(), which would initialise
  // the command again. The point is thus registered after the only initialisation and before the
  // execution.
  sessionRunner().run([&] {
    late.prepare(&session());
    late.initialize();
    IOPI::getIOPointMGR()->registerIOPoint("doLater", &digitalOut);
    late.execute(&recorder());
  });
  EXPECT_EQ(recorder().last(), eCmdFailed) << "executing does not bind";
}

TEST_F(IOScriptCmds, ThePointIsBroughtUpOnceWhenBound) {
  auto& cmd = make<CCmdIOPDigitalInputToVariable>("diCounted", "V");
  initialize(cmd);
  // The second initialisation finds the point already bound and must not bring it up again, so
  // both counters stay at 1.
  initialize(cmd);
  EXPECT_EQ(counted.initializations, 1);
  EXPECT_EQ(counted.activations, 1);
  EXPECT_EQ(cmd.getPoint(), &counted);
}

TEST_F(IOScriptCmds, TheExtendedCopyBringsThePointUpAndDownAsItsFlagsSay) {
  struct SCase {
    bool enable;
    bool startup;
    bool disable;
  };
  // Startup decides the initialisation, enable the activation, and disable the deactivation. The
  // second case, for example, expects no initialisation, one activation and one deactivation.
  constexpr std::array kCases{SCase{false, false, false}, SCase{true, false, true}, SCase{false, true, false},
                              SCase{true, true, true}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.enable << c.startup << c.disable);
    // All cases share the one input, so its counters start from zero for each of them.
    counted.initializations = counted.activations = counted.deactivations = 0;
    auto& cmd = make<CCmdIOPDigitalInputToVariableEx>("diCounted", "V", c.enable, c.startup, c.disable);
    run(cmd);
    EXPECT_EQ(cmd.getPoint(), &counted) << "bound in every case";
    EXPECT_EQ(counted.initializations, c.startup ? 1 : 0);
    EXPECT_EQ(counted.activations, c.enable ? 1 : 0);
    // The deactivation is looked at only after the abort, which is called although the command has
    // already been run.
    sessionRunner().run([&] { cmd.abort(); });
    EXPECT_EQ(counted.deactivations, c.disable ? 1 : 0);
  }
}

// --- waiting for a value ---

TEST_F(IOScriptCmds, TheWaitForAValueCountsItsTimeInPollingPeriods) {
  struct SCase {
    const char* what;
    std::int32_t timeoutMs;
    std::int32_t pollingMs;
    std::int32_t valueComesAtMs;  // -1: never
    const char* outcome;
  };
  // The input is checked at the start and then once per period, and the timeout is noticed only at
  // such a check. With 1000 ms and a period of 300 the checks fall at 300, 600, 900 and 1200, so
  // the wait fails at 1200. A value that comes at 500 is found at 600, and one that comes at 2020
  // with a period of 50 is found at 2050.
  constexpr std::array kCases{
      SCase{"present at once", 0, 10, 0, "successful@0"},
      SCase{"a single check", 0, 10, -1, "failed@0"},
      SCase{"one tick", 100, 100, -1, "failed@100"},
      SCase{"whole periods", 1000, 300, -1, "failed@1200"},
      SCase{"comes in time", 1000, 300, 500, "successful@600"},
      SCase{"no limit", -1, 50, 2020, "successful@2050"},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The virtual clock runs on from case to case, so the times are taken relative to the start of
    // each one.
    const std::uint64_t begin = VirtualClock::nowMs();
    digitalIn.value = c.valueComesAtMs == 0 ? 1 : 0;
    auto& cmd = make<CCmdIOPDigitalInputCheckValue>(c.timeoutMs, "diIn", 1, c.pollingMs);
    start(cmd);
    // The clock is moved to the moment first and the value changed afterwards, so the checks up to
    // then still see 0.
    if (c.valueComesAtMs > 0) {
      VirtualClock::advance(static_cast<std::uint32_t>(c.valueComesAtMs));
      digitalIn.value = 1;
    }
    // The latest expected outcome is at 2050 ms, so every case has ended after this advance.
    VirtualClock::advance(5000);
    const Texts outcomes = recorder().outcomes();
    ASSERT_FALSE(outcomes.empty());
    const std::string last = outcomes.back();
    // The recorder writes the outcome and the absolute time, joined by '@'. With a start at 10000,
    // "failed@11200" yields 1200 here, and the next line joins it to the word again as
    // "failed@1200".
    const std::uint64_t at = std::stoull(last.substr(last.find('@') + 1)) - begin;
    EXPECT_EQ(last.substr(0, last.find('@') + 1) + std::to_string(at), c.outcome);
  }
  // Running out of time is an ordinary result for this command: it fails without leaving a line in
  // the trace.
  EXPECT_FALSE(traced("CCmdIOPDigitalInputCheckValue:")) << "no message";
}

TEST_F(IOScriptCmds, AWaitWithoutLimitEndsOnlyWithAnAbort) {
  auto& cmd = make<CCmdIOPDigitalInputCheckValue>(-1, "diIn", 1, 20);
  EXPECT_EQ(run(cmd), eCmdRunning);
  // With a period of 20 ms this covers 3000 checks, none of which may end the wait.
  VirtualClock::advance(60000);
  EXPECT_EQ(recorder().last(), eCmdRunning);
  sessionRunner().run([&] { cmd.abort(); });
  // The value appears only after the abort. A timer left running would find it within the next 100
  // ms and report success. The empty list also shows that an abort reports no outcome of its own.
  digitalIn.value = 1;
  VirtualClock::advance(100);
  EXPECT_TRUE(recorder().outcomes().empty());
}

TEST_F(IOScriptCmds, AWaitNeedsAPositivePollingPeriod) {
  // The input is at 0, so the command would have to wait and needs a usable period. In the second
  // run the value is there at the first check, no timer is needed, and even -5 does no harm. The
  // period is thus judged only after that check.
  EXPECT_EQ(run(make<CCmdIOPDigitalInputCheckValue>(1000, "diIn", 1, 0)), eCmdFailed);
  EXPECT_TRUE(
      traced("CMDI/Error/Default> CCmdIOPDigitalInputCheckValue: PollingTimeMs 0 is no polling period"));
  digitalIn.value = 1;
  EXPECT_EQ(run(make<CCmdIOPDigitalInputCheckValue>(1000, "diIn", 1, -5)), eCmdSucceeded)
      << "present at once";
}

}  // namespace
}  // namespace io_script_cmds_test
