// The executors: what the move executor hands a stepper point and how the
// end of a motion, reported on the stepper's thread, reaches the command on
// the axis's thread; refusals; and the script executor's preparation and
// run of a command script.
#include "io/uhd/stepper_cmd_executors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "axis_fixture.h"
#include "cmd_doubles.h"
#include "io/uhd/stepper_cmds.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"

namespace stepper_cmd_executors_test {
namespace {

using UHD::CStepperCmdExecutorMove;
using UHD::CStepperCmdExecutorScript;
using vyxtest::CTestStepper;
using Prepared = CTestStepper::SPrepared;

// The executor's reports, with whether each came on the expected thread.
class CExecutorReports final : public UHDI::IStepperCmdExecutorCB {
 public:
  // Each report goes through `note`, which looks at the thread it arrives on.
  void onExecuted() override { note("executed"); }
  void onFailed() override { note("failed"); }
  void onPrepared() override { note("prepared"); }

  vyxtest::CStringLog log;
  oxf::OMThread* expectedThread = nullptr;

 private:
  void note(const char* what) {
    // A report on another thread gets the suffix " elsewhere", so the plain comparisons of the log
    // check the thread as well. `expectedThread` has to be set before the first report.
    const bool onThread = oxf::OMThread::getCurrentThread() == expectedThread;
    log.add(std::string(what) + (onThread ? "" : " elsewhere"));
  }
};

class MoveExecutor : public vyxtest::AxisRuntime {
 protected:
  void SetUp() override {
    AxisRuntime::SetUp();
    reports.expectedThread = axisThread();
    // The executor looks its stepper up by name while it is built, so the base set-up must have
    // registered the point already.
    onAxis([this] { executor = std::make_unique<CStepperCmdExecutorMove>(kStepperName, false); });
  }
  void TearDown() override {
    // The executor goes on the axis thread, and before the base class deletes the point manager.
    onAxis([this] { executor.reset(); });
    AxisRuntime::TearDown();
  }

  // Prepares and starts a move of the given steps without trigger.
  void startMove(std::int32_t steps) {
    // The move is a local and has gone when a test reports the end of its motion. From then on the
    // executor may reach only `reports`.
    UHD::CStepperCmdMove move(nullptr, executor.get(), vyxtest::calculatedRamp(), steps, &position, nullptr);
    onAxis([&] {
      executor->prepare(&move, &reports);
      executor->execute(&move, &reports);
    });
  }

  // The moves take their starting point from here. It stays 0 in these tests, so target and steps
  // are the same number.
  std::int32_t position = 0;
  CExecutorReports reports;
  std::unique_ptr<CStepperCmdExecutorMove> executor;
};

TEST_F(MoveExecutor, APreparationHandsTheStepperTheStepsAndTheWindowTimeLessTheReserve) {
  vyxtest::CTestTrigger trigger;
  trigger.availableUs = 20000;
  struct SCase {
    UHDI::IStepperCmdTrigger* trigger;
    std::int32_t target;
    Prepared expected;
  };
  // 8000 µs are held back from the time the trigger offers: 20000 leaves 12000. Without a trigger
  // the available time counts as 0, which gives -8000.
  const std::array kCases{SCase{&trigger, 120, {120, 12000}}, SCase{nullptr, -40, {-40, -8000}}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.target);
    UHD::CStepperCmdMove move(c.trigger, executor.get(), vyxtest::calculatedRamp(), c.target, &position,
                              nullptr);
    onAxis([&] {
      executor->prepare(&move, &reports);
      // Checked inside the job, so a report that was only queued on the axis thread would come too
      // late.
      EXPECT_EQ(reports.log.take(), std::vector<std::string>{"prepared"}) << "before prepare returns";
    });
    EXPECT_EQ(stepper.prepared().back(), c.expected);
    // The stepper must hold the very strategy object of the move, not an equal one.
    EXPECT_EQ(stepper.strategy().get(), move.getStrategy().get());
  }
}

TEST_F(MoveExecutor, TheEndOfAMotionReachesTheCommandOnTheAxisThreadOnce) {
  startMove(5);
  EXPECT_EQ(reports.log.take(), std::vector<std::string>{"prepared"});
  EXPECT_EQ(stepper.executions(), 1);
  // The stepper reports on its own thread, twice.
  endMotion();
  // The end is reported on the stepper's thread and passed on to the axis thread. The empty job
  // gives that thread the chance to take it before the log is read.
  onAxis([] {});
  EXPECT_EQ(reports.log.take(), std::vector<std::string>{"executed"});
  // The first report has used up the pending callback, so a second interrupt has nobody left to
  // tell.
  executor->onInterrupt();
  oxf::VirtualClock::drain();
  EXPECT_TRUE(reports.log.entries().empty());
}

TEST_F(MoveExecutor, AMotionTheStepperRefusesToStartIsTracedAndFails) {
  stepper.refuseExecute = true;
  startMove(5);
  // Preparation and refusal both show up without any end of motion: the failure is reported from
  // the attempt to start.
  EXPECT_EQ(reports.log.take(), (std::vector<std::string>{"prepared", "failed"}));
  EXPECT_TRUE(lines().has("UHD/Error/Default> DoExecuteMotion failed!!!!"));
  executor->onInterrupt();
  oxf::VirtualClock::drain();
  EXPECT_TRUE(reports.log.entries().empty()) << "nothing is pending";
}

TEST_F(MoveExecutor, AMotionTheStepperCannotPrepareIsTracedAndFails) {
  // The test stepper does not take a motion of 4001 steps. Only `prepare` is called, so the single
  // "failed" stems from the preparation, and no "prepared" comes before it.
  UHD::CStepperCmdMove move(nullptr, executor.get(), vyxtest::calculatedRamp(), 4001, &position, nullptr);
  onAxis([&] { executor->prepare(&move, &reports); });
  EXPECT_EQ(reports.log.take(), std::vector<std::string>{"failed"});
  EXPECT_TRUE(lines().has("UHD/Error/Default> DoPrepareMotion failed!!!!"));
}

TEST_F(MoveExecutor, AStrategyGivenDirectlyGoesToTheStepper) {
  const IOPI::TStepperRampStrategyPtr strategy = vyxtest::calculatedRamp();
  onAxis([&] { executor->setStrategy(strategy); });
  EXPECT_EQ(stepper.strategy().get(), strategy.get());
  // The fixture builds its executor with diagnostics off, so there is no diagnostic stepper.
  EXPECT_EQ(executor->getDiagnosticStepper(), nullptr);
}

TEST_F(MoveExecutor, WithDiagnosticsEveryPreparedMotionIsPublished) {
  struct CTimings final : IOPI::CMsgIOPStepperTiming::CMsgIOPStepperTimingReceiver {
    void onMessage(IOPI::CMsgIOPStepperTiming& message) override {
      std::string text = message.StepperName + ":";
      for (std::int32_t us : message.SteppingTimesUs) text += " " + std::to_string(us);
      log.add(text);
    }
    vyxtest::CStringLog log;
  };
  // The receiver lives on the axis thread, so it is made there and released there at the end.
  std::unique_ptr<CTimings> timings = makeOn<CTimings>(axis());
  std::unique_ptr<CStepperCmdExecutorMove> diagnosed;
  onAxis([&] { diagnosed = std::make_unique<CStepperCmdExecutorMove>(kStepperName, true); });
  {
    // The block ends the life of the move before the executor it points to is released.
    UHD::CStepperCmdMove move(nullptr, diagnosed.get(), vyxtest::calculatedRamp(), -5, &position, nullptr);
    onAxis([&] { diagnosed->prepare(&move, &reports); });
  }
  // One time per step, whatever the direction: -5 steps give five times, rising and falling
  // evenly. Together they make 7333 µs.
  EXPECT_EQ(timings->log.entries(), std::vector<std::string>{"stFabricFeedY: 2000 1200 933 1200 2000"});
  onAxis([&] {
    diagnosed.reset();
    timings.reset();
  });
}

// The two names fail for different reasons: "doProbe1" is registered but is a digital output,
// while "stNeedlePositionX" is not registered at all. Both must stop in the constructor with the
// same source.
TEST_F(MoveExecutor, NeedsTheManagerAndAStepperOfTheName) {
  const std::string source = "uhd/defaultconfig/csteppercmdexecutormove";
  vyxtest::CTestDigitalOutput output;
  IOPI::getIOPointMGR()->registerIOPoint("doProbe1", &output);
  onAxis([&] {
    EXPECT_EQ(vyxtest::assertionSourceOf([] { CStepperCmdExecutorMove("doProbe1", false); }), source);
    EXPECT_EQ(vyxtest::assertionSourceOf([] { CStepperCmdExecutorMove("stNeedlePositionX", false); }),
              source);
  });
}

// --- script executor ---

class ScriptExecutor : public vyxtest::AxisRuntime {
 protected:
  // The script commands are registered once for the whole suite, before any test loads a script.
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    AxisRuntime::SetUp();
    root = std::make_unique<vyxtest::CDataRoot>();
    reports.expectedThread = axisThread();
    // One script that takes time and one that fails, written before a test asks for them. No file
    // named "missing.xml" is written, which one test relies on.
    root->write("waits.xml", vyxtest::script({vyxtest::wait("10")}));
    root->write("fails.xml", vyxtest::script({{"CCmdFail", ""}}));
    onAxis([this] { executor = std::make_unique<CStepperCmdExecutorScript>(); });
  }
  void TearDown() override {
    onAxis([this] { executor.reset(); });
    // Events still queued after the executor has gone are worked off while the data root exists.
    oxf::VirtualClock::drain();
    root.reset();
    AxisRuntime::TearDown();
  }

  // The command keeps a plain pointer to the executor, so a test has to drop it before the
  // tear-down.
  std::unique_ptr<UHD::CStepperCmdScript> script(const std::string& name) {
    return std::make_unique<UHD::CStepperCmdScript>(nullptr, executor.get(), name, &position);
  }
  void prepareAndRun(UHDI::IStepperCmd& cmd) {
    onAxis([&] {
      // `execute` follows whatever `prepare` reported, so a failed preparation is followed by an
      // attempt to run.
      executor->prepare(&cmd, &reports);
      executor->execute(&cmd, &reports);
    });
  }

  std::int32_t position = 0;
  std::unique_ptr<vyxtest::CDataRoot> root;
  CExecutorReports reports;
  std::unique_ptr<CStepperCmdExecutorScript> executor;
};

TEST_F(ScriptExecutor, AScriptRunsToItsEndOnTheAxisThread) {
  auto cmd = script("waits.xml");
  prepareAndRun(*cmd);
  // The script is still waiting at this point, so only the preparation has been reported; the end
  // needs the clock to move on.
  EXPECT_EQ(reports.log.take(), std::vector<std::string>{"prepared"});
  oxf::VirtualClock::advance(20);
  EXPECT_EQ(reports.log.take(), std::vector<std::string>{"executed"});
  // A script that has run is not kept, so a further run needs a new preparation.
  EXPECT_FALSE(executor->hasLoadedScript());
}

// The script loads, so the preparation succeeds; the failure belongs to the run and comes without
// the clock being advanced.
TEST_F(ScriptExecutor, AScriptThatFailsFailsTheCommand) {
  auto cmd = script("fails.xml");
  prepareAndRun(*cmd);
  EXPECT_EQ(reports.log.take(), (std::vector<std::string>{"prepared", "failed"}));
}

TEST_F(ScriptExecutor, AScriptThatDoesNotLoadFailsAtPreparationAndAgainAtExecution) {
  auto cmd = script("missing.xml");
  prepareAndRun(*cmd);
  // The first "failed" answers the preparation, the second the execution that finds no loaded
  // script. Neither request is left without an answer.
  EXPECT_EQ(reports.log.take(), (std::vector<std::string>{"failed", "failed"}));
  EXPECT_TRUE(vyxtest::hasLineWith(lines(), "Failed to load: missing.xml"));
}

// A probe command names no script. It is refused with a report instead of an assertion, and
// nothing stays loaded.
TEST_F(ScriptExecutor, OnlyScriptCommandsArePrepared) {
  vyxtest::CProbeCmd probe(nullptr, executor.get(), 3);
  onAxis([&] { executor->prepare(&probe, &reports); });
  EXPECT_EQ(reports.log.take(), std::vector<std::string>{"failed"});
  EXPECT_FALSE(executor->hasLoadedScript());
}

TEST_F(ScriptExecutor, PreparingTwiceLeavesOneLoadedScriptThatRunsOnce) {
  auto cmd = script("waits.xml");
  onAxis([&] {
    executor->prepare(cmd.get(), &reports);
    executor->prepare(cmd.get(), &reports);
    executor->execute(cmd.get(), &reports);
  });
  // Long enough for a second script to finish too, had the first preparation left one behind;
  // "executed" must still appear only once.
  oxf::VirtualClock::advance(50);
  EXPECT_EQ(reports.log.take(), (std::vector<std::string>{"prepared", "prepared", "executed"}));
}

TEST_F(ScriptExecutor, AcceptsNoStrategy) {
  onAxis([&] {
    // The source is that of the executor interface, not of the script executor.
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { executor->setStrategy(vyxtest::calculatedRamp()); }),
              "uhdi/defaultconfig/isteppercmdexecutor");
  });
}

}  // namespace
}  // namespace stepper_cmd_executors_test
