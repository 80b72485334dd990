// The stepper script commands run in a session, with a stepper that reports
// the end of its motions on a thread of its own: what they hand the stepper,
// how they read their numbers, how they end and fail, and what becomes of a
// motion whose command lets go of it.
#include "io/iopi/stepper_script_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "io/iopi/io_point_mgr.h"
#include "io/iopi/iopi_statics.h"
#include "io/iopi/ramp_strategies.h"
#include "io/iopmgr/io_point_mgr.h"
#include "io/stepper_double.h"
#include "ramp_support.h"
#include "scripts/script_fixture.h"
#include "support/data_root.h"

namespace stepper_script_cmds_test {
namespace {

using IOPI::CCmdIOPStepperExecuteMotion;
using IOPI::CCmdIOPStepperMove;
using IOPI::CCmdIOPStepperMoveToSensor;
using IOPI::CCmdIOPStepperSetMotionStrategy;
using oxf::VirtualClock;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;
using Prepared = vyxtest::CTestStepper::SPrepared;

// The expected trace texts below spell this name out, so renaming the stepper here means changing
// those strings too.
constexpr const char* kStepper = "stFabricFeedY";

// An input that counts how often it is brought up.
class CCountingInput final : public vyxtest::TCountedPoint<IOPI::IDigitalInput> {
 public:
  // The value stays at 0 and the call reports success, so a command that reads the input gets a
  // steady level.
  bool getValue(std::int32_t& value) override {
    value = 0;
    return true;
  }
  // The callback is accepted but not kept, so no edge can ever be reported through this input.
  bool setInterruptCB(IOPI::IInterruptCB*) override { return true; }
  bool removeInterruptCB(IOPI::IInterruptCB*) override { return true; }
};

class StepperScriptCmds : public vyxtest::ScriptRuntime {
 protected:
  // The manager has to be in place before the points are registered with it. It gets the addresses
  // of fixture members, which is why TearDown deletes it while those members still exist.
  void SetUp() override {
    ScriptRuntime::SetUp();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    MSGI::startMessageDelivery();
    stepperThread_ = &thread("PFE", 5);
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint(kStepper, &stepper);
    IOPI::getIOPointMGR()->registerIOPoint("diSensor", &sensor);
    IOPI::getIOPointMGR()->registerIOPoint("diCounting", &counting);
    IOPI::getIOPointMGR()->registerIOPoint("doProbe", &output);
    // Motions need a ramp before a test starts one. The failure test of the strategy command also
    // takes this strategy as the one that must survive.
    stepper.setMotionStrategy(vyxtest::calculatedRamp());
  }
  void TearDown() override {
    // The session goes down while the manager and its points are still there. The line capture
    // goes last, so it is still in place while the rest is taken down.
    ScriptRuntime::TearDown();
    IOPI::deleteIOPointMGR();
    lines_.reset();
  }

  // The stepper reports the end of its motion on its own thread.
  void endMotion(std::int32_t stepsAfterEndCondition = 0) {
    // The job refers to the parameter by reference, and the tests look at the outcome right after
    // the call. Both rely on run() coming back only when the job is done.
    stepperThread_->run([&] { stepper.reportEnd(stepsAfterEndCondition); });
  }
  // The fixture does not empty the capture during a test, so a text left by an earlier command
  // still matches. A text expected to be absent must therefore be one that no earlier step has
  // traced.
  bool traced(const std::string& text) { return vyxtest::hasLineWith(*lines_, text); }

  // The direction comes from the flag, not from the sign of the count: 200 with forward false
  // reaches the stepper as -200.
  CCmdIOPStepperMove& move(std::int32_t quaterSteps, bool forward = true, const std::string& end = "",
                           const std::string& input = "") {
    auto& cmd = keep(new CCmdIOPStepperMove());
    cmd.Name = kStepper;
    cmd.QuaterSteps = quaterSteps;
    cmd.Forward = forward;
    cmd.EndCondition = end;
    cmd.DigitalInput = input;
    return cmd;
  }
  // The steps are text because the command takes either a variable name or a number. The end
  // condition defaults to a real edge, as this command fails without one.
  CCmdIOPStepperMoveToSensor& moveToSensor(const std::string& steps, const std::string& end = "PositiveEdge",
                                           const std::string& name = kStepper) {
    auto& cmd = keep(new CCmdIOPStepperMoveToSensor());
    cmd.StepperName = name;
    cmd.Steps = steps;
    cmd.EndCondition = end;
    cmd.DigitalInput = "diSensor";
    // This names the session variable that receives the steps reported at the end of the motion.
    cmd.RemainingStepsToSensor = "Left";
    return cmd;
  }
  // Steps and budget are both text and are resolved alike; they arrive at the stepper as the two
  // fields of SPrepared.
  CCmdIOPStepperExecuteMotion& executeMotion(const std::string& steps, const std::string& budget,
                                             const std::string& name = kStepper) {
    auto& cmd = keep(new CCmdIOPStepperExecuteMotion());
    cmd.StepperName = name;
    cmd.Steps = steps;
    cmd.MaxTimeUs = budget;
    return cmd;
  }

  vyxtest::CTestStepper stepper;
  vyxtest::CTestDigitalInput sensor;
  vyxtest::CTestDigitalOutput output;
  CCountingInput counting;

 private:
  std::unique_ptr<vyxtest::CLineCapture> lines_;
  vyxtest::CRunner* stepperThread_ = nullptr;
};

TEST_F(StepperScriptCmds, AMoveBackwardsWithoutStopEdgeEndsWithTheMotion) {
  // "Whenever" names no edge. The plain move then runs without a stop edge, whereas the sensor
  // move fails on the same word.
  auto& cmd = move(200, false, "Whenever");
  EXPECT_EQ(run(cmd), eCmdRunning);
  // The second field is the time budget, which is 0 here because a plain move has none to give.
  EXPECT_EQ(stepper.prepared(), (std::vector<Prepared>{{-200, 0}}));
  EXPECT_EQ(stepper.endConditions(), std::vector<std::int32_t>{IOPI::IStepper::eEndConditionNone});
  EXPECT_EQ(stepper.sensor(), nullptr);
  endMotion();
  EXPECT_EQ(recorder().last(), eCmdSucceeded);
  // Once its motion has ended, the plain move sets the stop edge back to none, so that it does not
  // linger on the stepper.
  EXPECT_EQ(stepper.sensorResets(), std::vector<std::int32_t>{IOPI::IStepper::eEndConditionNone});
}

TEST_F(StepperScriptCmds, TheEndConditionNamesAnEdgeOfTheInput) {
  struct SCase {
    const char* name;
    std::int32_t mode;
  };
  // The modes are written as numbers, so a changed enumeration value shows up here. BothEdges is
  // the sum of the other two, 1 + 2 = 3.
  constexpr std::array kCases{SCase{"PositiveEdge", 1}, SCase{"NegativeEdge", 2}, SCase{"BothEdges", 3}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto& cmd = move(10, true, c.name, "diSensor");
    run(cmd);
    EXPECT_EQ(stepper.endConditions().back(), c.mode);
    EXPECT_EQ(stepper.sensor(), &sensor);
    // The motion has to end within its pass, or the next move would meet a stepper that is still
    // moving.
    endMotion();
  }
}

TEST_F(StepperScriptCmds, StepsAreAVariableOrTheNumberWrittenThere) {
  struct SCase {
    const char* text;
    std::int32_t steps;
    bool complains;
  };
  // A variable is cut to a whole number, so 123.9 gives 123. Written text counts as far as it
  // reads as a number: "50abc" gives 50, and a leading blank is skipped. "abc" has no number and
  // 99999999999 exceeds the 32-bit maximum of 2147483647, so both give 0 and a complaint.
  constexpr std::array kCases{SCase{"Distance", 123, false}, SCase{"50abc", 50, false},
                              SCase{" -7", -7, false}, SCase{"abc", 0, true}, SCase{"99999999999", 0, true}};
  setVariable("Distance", 123.9);
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.text);
    run(moveToSensor(c.text));
    // An unreadable text does not fail the command: the motion is still prepared, with 0 steps.
    EXPECT_EQ(stepper.prepared().back().steps, c.steps);
    EXPECT_EQ(traced(std::string("CCmdIOPStepperMoveToSensor: Steps-Variable: ") + c.text + " not defined!"),
              c.complains);
    endMotion();
  }
}

TEST_F(StepperScriptCmds, ASensorMoveKeepsTheStepsTheStepperReportsAsLeft) {
  auto& cmd = moveToSensor("300");
  run(cmd);
  EXPECT_EQ(stepper.sensor(), &sensor);
  // A negative count must come through with its sign, so the variable has to read -17 and not 17.
  endMotion(-17);
  EXPECT_EQ(recorder().last(), eCmdSucceeded);
  EXPECT_EQ(variable("Left"), -17.0);
}

TEST_F(StepperScriptCmds, ASensorMoveWithoutAnEdgeFailsBeforeTheStepperIsLookedAt) {
  // Edge and stepper are both wrong here, so the text that is traced tells which of the two is
  // checked first.
  EXPECT_EQ(run(moveToSensor("300", "Whenever", "stMissing")), eCmdFailed);
  EXPECT_TRUE(traced("CCmdIOPStepperMoveToSensor: Invalid Endcondition for stMissing"));
  EXPECT_FALSE(traced("Invalid Stepper"));
}

TEST_F(StepperScriptCmds, AMotionRunsWithItsStepsAndBudget) {
  // The fraction is dropped on the way to the stepper: 15000.5 becomes a budget of 15000.
  setVariable("Budget", 15000.5);
  auto& cmd = executeMotion("-30", "Budget");
  run(cmd);
  EXPECT_EQ(stepper.prepared(), (std::vector<Prepared>{{-30, 15000}}));
  endMotion();
  EXPECT_EQ(recorder().last(), eCmdSucceeded);
  // "soon" is neither a variable nor a number, so the budget falls back to 0 and the motion runs
  // all the same.
  run(executeMotion("4", "soon"));
  EXPECT_TRUE(traced("CCmdIOPStepperExecuteMotion: MaxTimeUs-Variable: soon not defined!"));
  EXPECT_EQ(stepper.prepared().back(), (Prepared{4, 0}));
  endMotion();
}

TEST_F(StepperScriptCmds, AMotionWithoutItsEndFailsAfter5000ms) {
  struct SCase {
    const char* what;
    std::function<CMDI::ICmd&()> make;
  };
  // The commands are made inside the loop, one per pass. The return type must be spelled out,
  // because a lambda would otherwise return a copy instead of a reference to the kept command.
  const std::array kCases{
      SCase{"CCmdIOPStepperMove", [this]() -> CMDI::ICmd& { return move(10); }},
      SCase{"CCmdIOPStepperMoveToSensor", [this]() -> CMDI::ICmd& { return moveToSensor("10"); }},
      SCase{"CCmdIOPStepperExecuteMotion", [this]() -> CMDI::ICmd& { return executeMotion("10", "0"); }}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Outcomes add up over the passes, so each pass compares with the count it started from.
    const std::size_t before = recorder().outcomes().size();
    CMDI::ICmd& cmd = c.make();
    run(cmd);
    // 4990 ms is just short of the limit and must bring no outcome; the next 10 ms reach 5000
    // exactly and must bring the failure.
    VirtualClock::advance(4990);
    EXPECT_EQ(recorder().outcomes().size(), before);
    VirtualClock::advance(10);
    ASSERT_EQ(recorder().outcomes().size(), before + 1);
    EXPECT_EQ(recorder().last(), eCmdFailed);
    EXPECT_TRUE(traced(std::string(c.what) + ": Stepper: stFabricFeedY reached timeout!"));
    // A late end changes nothing.
    endMotion();
    EXPECT_EQ(recorder().outcomes().size(), before + 1);
  }
  EXPECT_EQ(stepper.sensorResets(), std::vector<std::int32_t>{IOPI::IStepper::eEndConditionNone})
      << "only the plain move drops its stop edge";
}

TEST_F(StepperScriptCmds, AMissingStepperOrAPointOfAnotherKindFailsWhenTheCommandRuns) {
  // "stMissing" is not registered at all, while "doProbe" is registered as a digital output. The
  // second name is found and must still be turned down because it is no stepper.
  for (const char* name : {"stMissing", "doProbe"}) {
    SCOPED_TRACE(name);
    auto& plain = move(10);
    plain.Name = name;
    EXPECT_EQ(run(plain), eCmdFailed);
    EXPECT_TRUE(traced(std::string("CCmdIOPStepperMove: Invalid Stepper ") + name));
    EXPECT_EQ(run(moveToSensor("10", "PositiveEdge", name)), eCmdFailed);
    EXPECT_TRUE(traced(std::string("CCmdIOPStepperMoveToSensor: Invalid Stepper ") + name));
    EXPECT_EQ(run(executeMotion("10", "0", name)), eCmdFailed);
    EXPECT_TRUE(traced(std::string("CCmdIOPStepperExecuteMotion: Invalid Stepper ") + name));
    auto& strategy = keep(new CCmdIOPStepperSetMotionStrategy());
    strategy.StepperName = name;
    EXPECT_EQ(run(strategy), eCmdFailed);
    EXPECT_TRUE(traced(std::string("CCmdIOPStepperSetMotionStrategy: Invalid Stepper ") + name));
  }
  EXPECT_FALSE(traced("Unregistred IO-Point")) << "the name is asked for first";
  EXPECT_TRUE(stepper.prepared().empty());
}

TEST_F(StepperScriptCmds, AMotionTheStepperRefusesFailsWithItsText) {
  // Preparing comes before executing. This refusal has to be lifted again before refuseExecute is
  // set, or the commands would not get as far as doExecuteMotion.
  stepper.refusePrepare = true;
  EXPECT_EQ(run(executeMotion("10", "0")), eCmdFailed);
  EXPECT_TRUE(traced("CCmdIOPStepperExecuteMotion: doPrepareMotion for Stepper stFabricFeedY failed"));
  stepper.refusePrepare = false;
  stepper.refuseExecute = true;
  EXPECT_EQ(run(executeMotion("10", "0")), eCmdFailed);
  EXPECT_EQ(run(moveToSensor("10")), eCmdFailed);
  EXPECT_EQ(run(move(10)), eCmdFailed);
  EXPECT_TRUE(traced("CCmdIOPStepperExecuteMotion: doExecuteMotion for Stepper stFabricFeedY failed"));
  EXPECT_TRUE(traced("CCmdIOPStepperMoveToSensor: doExecuteMotion for Stepper stFabricFeedY failed"));
  EXPECT_TRUE(traced("CCmdIOPStepperMove: doExecuteMotion for Stepper stFabricFeedY failed"));
  // 6000 ms is past the 5000 ms limit. The four failed runs account for four outcomes, so a timer
  // left running would show as a fifth.
  VirtualClock::advance(6000);
  EXPECT_EQ(recorder().outcomes().size(), 4u) << "no time-out after the end";
}

TEST_F(StepperScriptCmds, PointsAreLookedUpAndBroughtUpOnceWhenTheCommandIsInitialised) {
  auto& plain = move(10, true, "PositiveEdge", "diCounting");
  auto& toSensor = moveToSensor("10");
  toSensor.DigitalInput = "diCounting";
  sessionRunner().run([&] {
    // The casts give both pointers one type, without which the braced list could not be looped
    // over.
    for (CMDI::ICmd* cmd : {static_cast<CMDI::ICmd*>(&plain), static_cast<CMDI::ICmd*>(&toSensor)}) {
      cmd->prepare(&session());
      cmd->initialize();
      // The second call must find the points already looked up; bringing them up again would
      // double the counts below.
      cmd->initialize();
    }
  });
  // Each command brings the stepper up once; only the sensor move its input.
  EXPECT_EQ(stepper.initializations, 2);
  EXPECT_EQ(stepper.activations, 2);
  EXPECT_EQ(counting.initializations, 1);
  EXPECT_EQ(counting.activations, 1);
}

TEST_F(StepperScriptCmds, AMoveTheStepperCannotHoldIsRefusedWithTheCommandsText) {
  struct SCase {
    std::int32_t quaterSteps;
    bool forward;
  };
  // 5000 fits the type and is refused all the same. The smallest 32-bit value cannot be turned
  // round for a backward move, since 2147483648 is one more than the type can hold, and must end
  // as the same failure.
  constexpr std::array kCases{SCase{5000, true}, SCase{std::numeric_limits<std::int32_t>::min(), false}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.quaterSteps);
    EXPECT_EQ(run(move(c.quaterSteps, c.forward)), eCmdFailed);
    EXPECT_TRUE(traced("CCmdIOPStepperMove: doPrepareMotion for Stepper stFabricFeedY failed"));
  }
  EXPECT_EQ(stepper.executions(), 0);
}

TEST_F(StepperScriptCmds, AnAbortedMotionReportsToNobodyAndTheCommandRunsAgain) {
  auto& cmd = executeMotion("10", "0");
  run(cmd);
  sessionRunner().run([&] { cmd.abort(); });
  // The abort lets go of the motion but does not stop the stepper, so the end reported next
  // belongs to a command that no longer waits for it.
  ASSERT_TRUE(stepper.isMoving());
  endMotion();
  EXPECT_TRUE(recorder().outcomes().empty());
  // Running the same command again shows that neither the abort nor the unclaimed end left it in a
  // state that blocks a new motion.
  EXPECT_EQ(run(cmd), eCmdRunning);
  endMotion();
  EXPECT_EQ(recorder().last(), eCmdSucceeded);
}

// --- strategy ---

class StepperStrategyCmd : public StepperScriptCmds {
 protected:
  // The data root is set up before the tree is stored, and the commands later ask for the file by
  // the same bare name.
  void SetUp() override {
    StepperScriptCmds::SetUp();
    IOPI::registerRampStrategies();
    root = std::make_unique<vyxtest::CDataRoot>();
    // The tree offers two names to look up, "Root" and the "Fast" below it; "Slow" is left out for
    // the failing case.
    auto tree = iopitest::makeRoot("Root", {new IOPI::CStepperRampStrategyCalculatedRamp("Fast", 1000, 300)});
    iopitest::storeTree("strategies.xml", *tree);
  }
  void TearDown() override {
    StepperScriptCmds::TearDown();
    root.reset();
  }
  CCmdIOPStepperSetMotionStrategy& setStrategy(const std::string& file, const std::string& name) {
    auto& cmd = keep(new CCmdIOPStepperSetMotionStrategy());
    cmd.StepperName = kStepper;
    cmd.FileName = file;
    cmd.StrategyName = name;
    return cmd;
  }

  std::unique_ptr<vyxtest::CDataRoot> root;
};

TEST_F(StepperStrategyCmd, GivesTheStepperTheStrategyOfTheNameFromTheFile) {
  // No motion is involved, so run() already returns the final result and no end has to be
  // reported.
  EXPECT_EQ(run(setStrategy("strategies.xml", "Fast")), eCmdSucceeded);
  // This has to stop the test on failure, because the next line goes through the pointer.
  ASSERT_FALSE(stepper.strategy().isNull());
  EXPECT_EQ(stepper.strategy()->getStrategyName(), "Fast");
  // The whole tree may be taken; the stepper keeps it alive.
  EXPECT_EQ(run(setStrategy("strategies.xml", "Root")), eCmdSucceeded);
  EXPECT_EQ(stepper.strategy()->getStrategyName(), "Root");
}

TEST_F(StepperStrategyCmd, AMissingFileOrNameFailsAndTheStepperKeepsItsStrategy) {
  const IOPI::TStepperRampStrategyPtr before = stepper.strategy();
  EXPECT_EQ(run(setStrategy("missing.xml", "Fast")), eCmdFailed);
  EXPECT_TRUE(traced("CCmdIOPStepperSetMotionStrategy: Invalid Stepper StrategyFile missing.xml"));
  EXPECT_EQ(run(setStrategy("strategies.xml", "Slow")), eCmdFailed);
  EXPECT_TRUE(traced("CCmdIOPStepperSetMotionStrategy: Invalid Stepper Strategy Slow"));
  // The addresses are compared, so a different strategy object with the same name would not pass.
  EXPECT_EQ(stepper.strategy().get(), before.get());
}

}  // namespace
}  // namespace stepper_script_cmds_test
