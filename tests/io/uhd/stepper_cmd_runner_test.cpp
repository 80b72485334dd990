// The stepper command runner on virtual time: a move is prepared, armed and
// executed when the shaft enters its window, with the window's time as its
// budget; later moves are merged or absorbed so that the axis moves to the
// latest target; the watchdog and the timing line; failures, discarded
// commands and a composite that fails.
#include "io/uhd/stepper_cmd_runner.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "axis_fixture.h"
#include "cmd_doubles.h"
#include "io/uhd/stepper_cmd_executors.h"
#include "io/uhd/stepper_cmd_trigger_ums_restricted.h"
#include "io/uhd/stepper_cmds.h"

namespace stepper_cmd_runner_test {
namespace {

using UHD::CStepperCmdMove;
using UHD::CStepperCmdRunner;
using vyxtest::CProbeCmd;
using vyxtest::CStringLog;
using vyxtest::CTestStepper;
using Prepared = CTestStepper::SPrepared;
using oxf::VirtualClock;

// The axis handler's side: every command that ended, with its target; a
// completed one moves the axis's position there.
class CAxisLog final : public CStepperCmdRunner::IStepperCmdRunnerCB {
 public:
  explicit CAxisLog(std::int32_t& position) : position_(position) {}
  void onCmdDone(UHDI::IStepperCmd* cmd) override {
    position_ = cmd->getTargetPosition();
    log.add("done " + std::to_string(position_));
  }
  void onCmdFailed(UHDI::IStepperCmd* cmd) override {
    log.add("failed " + std::to_string(cmd->getTargetPosition()));
  }
  CStringLog log;

 private:
  std::int32_t& position_;
};

class StepperCmdRunner : public vyxtest::AxisRuntime {
 protected:
  void SetUp() override {
    AxisRuntime::SetUp();
    UHD::getTraceSource().setLevel(TCSI::eTraceInfo);
    onAxis([this] {
      runner = std::make_unique<CStepperCmdRunner>(axisThread());
      runner->setRunnerCB(&axisLog);
      trigger = std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>("FFY_Enable");
      executor = std::make_unique<UHD::CStepperCmdExecutorMove>(kStepperName, false);
    });
  }
  void TearDown() override {
    onAxis([this] {
      runner.reset();
      trigger.reset();
      executor.reset();
    });
    AxisRuntime::TearDown();
  }

  // A move to the target, through the window unless said otherwise.
  CStepperCmdMove* move(std::int32_t target, bool windowed = true) {
    return new CStepperCmdMove(windowed ? trigger.get() : nullptr, executor.get(), vyxtest::calculatedRamp(),
                               target, &position, nullptr);
  }
  void enqueue(UHDI::IStepperCmd* cmd) {
    onAxis([&] { runner->enqueueCommand(cmd); });
  }
  std::int32_t commandCount() {
    std::int32_t count = 0;
    onAxis([&] { count = runner->getCommandCount(); });
    return count;
  }

  std::int32_t position = 0;
  CAxisLog axisLog{position};
  std::unique_ptr<CStepperCmdRunner> runner;
  std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> trigger;
  std::unique_ptr<UHD::CStepperCmdExecutorMove> executor;
};

TEST_F(StepperCmdRunner, AMoveIsPreparedAtOnceAndExecutedWhenTheShaftEntersTheWindow) {
  leaveWindow("FFY_Enable", 20000);
  enqueue(move(5));
  // Prepared with the window's time less the reserve, armed, not started.
  EXPECT_EQ(stepper.prepared(), (std::vector<Prepared>{{5, 12000}}));
  EXPECT_TRUE(trigger->isArmed());
  EXPECT_EQ(stepper.executions(), 0);
  EXPECT_EQ(drive().minTimes.take(), std::vector<std::string>{"FFY_Enable 7333"});

  enterWindow("FFY_Enable", 20000);
  EXPECT_EQ(stepper.executions(), 1);
  EXPECT_TRUE(runner->isBusy());
  VirtualClock::advance(10);
  endMotion();
  EXPECT_EQ(axisLog.log.entries(), std::vector<std::string>{"done 5"});
  EXPECT_FALSE(runner->isBusy());
  EXPECT_EQ(runner->getPosition(), 5);
  // The minimum asked for at arming is given back when the move has ended.
  EXPECT_EQ(drive().minTimes.take(), std::vector<std::string>{"FFY_Enable 0"});
  EXPECT_EQ(uhdLines(),
            std::vector<std::string>{"Stepper needed 10000 us (Calculated: 7333 us, Interrupt: 10000 us)"});
  EXPECT_EQ(runner->getPositionObservable().value, 5);
}

TEST_F(StepperCmdRunner, AMoveWithoutTriggerStartsAsSoonAsItIsPrepared) {
  enqueue(move(-3, false));
  EXPECT_EQ(stepper.prepared(), (std::vector<Prepared>{{-3, -8000}}));
  EXPECT_EQ(stepper.executions(), 1);
  endMotion();
  EXPECT_EQ(axisLog.log.entries(), std::vector<std::string>{"done -3"});
  EXPECT_TRUE(drive().minTimes.entries().empty());
}

TEST_F(StepperCmdRunner, QueuedMovesMergeSoThatOnlyTheLatestTargetIsMovedTo) {
  enqueue(move(5, false));
  ASSERT_EQ(stepper.executions(), 1);
  enqueue(move(10, false));
  enqueue(move(20, false));
  EXPECT_EQ(commandCount(), 2);
  endMotion();
  // The next move goes from where the first ended.
  EXPECT_EQ(stepper.prepared().back(), (Prepared{15, -8000}));
  endMotion();
  EXPECT_EQ(axisLog.log.entries(), (std::vector<std::string>{"done 5", "done 20"}));
  EXPECT_EQ(commandCount(), 0);
}

TEST_F(StepperCmdRunner, AMoveArrivingWhileAnotherWaitsForItsWindowIsAbsorbed) {
  onAxis([this] { trigger->setMinWindowTime(5000); });
  enqueue(move(5));
  enqueue(move(3));
  // Disarmed, prepared again with the new target and armed again.
  EXPECT_EQ(stepper.prepared(), (std::vector<Prepared>{{5, -8000}, {3, -8000}}));
  EXPECT_EQ(drive().minTimes.take(), (std::vector<std::string>{"FFY_Enable 5000", "FFY_Enable 7333",
                                                               "FFY_Enable 5000", "FFY_Enable 5200"}));
  EXPECT_EQ(commandCount(), 1);
  enterWindow("FFY_Enable", 20000);
  endMotion();
  EXPECT_EQ(stepper.executions(), 1);
  EXPECT_EQ(axisLog.log.entries(), std::vector<std::string>{"done 3"});
  EXPECT_EQ(drive().minTimes.take(), std::vector<std::string>{"FFY_Enable 5000"});
}

TEST_F(StepperCmdRunner, ATriggerThatFiresWhileTheCommandIsPreparedAgainIsIgnored) {
  enqueue(move(5));
  onAxis([this] {
    // The new move waits in the queue to be absorbed; the window opens
    // before the runner gets to it.
    runner->enqueueCommand(move(8));
    const std::string window = "FFY_Enable";
    UMSI::CMsgUMSPositionWindowReached entry(window, true, 1, 20000);
    trigger->onWindowReached(entry);
  });
  // Armed again after the new preparation, and released at once inside the
  // window: one motion, to the new target.
  EXPECT_EQ(stepper.executions(), 1);
  EXPECT_EQ(stepper.prepared().back(), (Prepared{8, 12000}));
  endMotion();
  EXPECT_EQ(axisLog.log.entries(), std::vector<std::string>{"done 8"});
}

TEST_F(StepperCmdRunner, TheWatchdogTracesAMotionThatTakesTooLongAndKeepsWaiting) {
  struct SCase {
    std::int32_t calculatedUs;
    std::uint32_t watchdogMs;
  };
  constexpr std::array kCases{SCase{0, 3200}, SCase{9999, 3200}, SCase{12000, 212}, SCase{250000, 450}};
  vyxtest::CProbeExecutor probe;
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.calculatedUs);
    // The timer counts whole ticks of 10 ms from a tick on.
    VirtualClock::advance(static_cast<std::uint32_t>(10 - VirtualClock::nowMs() % 10));
    const std::uint32_t firesAfterMs = c.watchdogMs / 10 * 10;
    enqueue(new CProbeCmd(nullptr, &probe, 7, c.calculatedUs));
    ASSERT_TRUE(probe.isExecuting());
    VirtualClock::advance(firesAfterMs - 10);
    EXPECT_TRUE(uhdLines().empty());
    VirtualClock::advance(10);
    EXPECT_EQ(uhdLines(),
              (std::vector<std::string>{"Stepper Timeout! - Stepper still Moving", "...Interrupt Pending!",
                                        "Stepper is moving since " + std::to_string(firesAfterMs * 1000) +
                                            " us! (Calculated: " + std::to_string(c.calculatedUs) + " us)",
                                        "Try to abort stepper!"}));
    EXPECT_TRUE(runner->isBusy());
    onAxis([&] { probe.done(); });
    EXPECT_FALSE(runner->isBusy());
    VirtualClock::advance(5000);
    EXPECT_EQ(uhdLines().size(), 5u) << "a motion that has ended is not watched";
    clearLines();
  }
}

TEST_F(StepperCmdRunner, TheTimingLineWarnsOfAMotionFarLongerThanCalculated) {
  struct SCase {
    std::int32_t calculatedUs;
    const char* level;
  };
  // The motion needs 10000 µs: 9000 more than 1000 is too many, 8000 more
  // than 2000 is not.
  constexpr std::array kCases{SCase{1000, "Warning"}, SCase{2000, "Info"}};
  vyxtest::CProbeExecutor probe;
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.calculatedUs);
    const std::string line =
        std::string("UHD/") + c.level +
        "/Default> Stepper needed 10000 us (Calculated: " + std::to_string(c.calculatedUs) +
        " us, Interrupt: 10000 us)";
    enqueue(new CProbeCmd(nullptr, &probe, 1, c.calculatedUs));
    VirtualClock::advance(10);
    onAxis([&] { probe.done(); });
    EXPECT_TRUE(lines().has(line)) << line;
  }
}

TEST_F(StepperCmdRunner, AFailedCommandIsReportedAndTheNextOneRuns) {
  enqueue(move(4, false));
  enqueue(move(9, true));
  stepper.refuseExecute = true;
  // The first is already moving; the refusal hits the second.
  endMotion();
  EXPECT_EQ(axisLog.log.entries(), std::vector<std::string>{"done 4"});
  EXPECT_EQ(runner->getPosition(), 4);
  enterWindow("FFY_Enable", 20000);
  EXPECT_EQ(axisLog.log.entries(), (std::vector<std::string>{"done 4", "failed 9"}));
  EXPECT_EQ(runner->getPosition(), 4) << "a failure leaves the published position";
  EXPECT_EQ(uhdLines().back(), "Stepper failed at 0 us!");
  EXPECT_TRUE(lines().has("DoExecuteMotion failed!!!!"));
  EXPECT_FALSE(runner->isBusy());
  EXPECT_FALSE(trigger->isMoving());
}

TEST_F(StepperCmdRunner, AMoveTheStepperCannotHoldFailsInsteadOfStoppingTheSystem) {
  enqueue(move(4001, false));
  EXPECT_EQ(axisLog.log.entries(), std::vector<std::string>{"failed 4001"});
  EXPECT_TRUE(lines().has("UHD/Error/Default> DoPrepareMotion failed!!!!"));
  EXPECT_EQ(stepper.executions(), 0);
  enqueue(move(2, false));
  endMotion();
  EXPECT_EQ(axisLog.log.entries(), (std::vector<std::string>{"failed 4001", "done 2"}));
}

TEST_F(StepperCmdRunner, DeletingAllCommandsLetsAnExecutingOneEnd) {
  enqueue(move(4, false));
  enqueue(move(9, false));
  onAxis([this] { runner->deleteAllCommands(); });
  EXPECT_EQ(commandCount(), 1);
  endMotion();
  EXPECT_EQ(axisLog.log.entries(), std::vector<std::string>{"done 4"});
  EXPECT_EQ(stepper.executions(), 1);
  EXPECT_FALSE(runner->isBusy());
}

TEST_F(StepperCmdRunner, DeletingAllCommandsDiscardsOneThatWaitsForItsWindowSilently) {
  enqueue(move(4));
  ASSERT_TRUE(trigger->isArmed());
  onAxis([this] { runner->deleteAllCommands(); });
  EXPECT_FALSE(runner->isBusy());
  EXPECT_FALSE(trigger->isArmed());
  enterWindow("FFY_Enable", 20000);
  EXPECT_EQ(stepper.executions(), 0);
  EXPECT_TRUE(axisLog.log.entries().empty());
  EXPECT_EQ(drive().minTimes.take(), (std::vector<std::string>{"FFY_Enable 6400", "FFY_Enable 0"}));
}

TEST_F(StepperCmdRunner, AnAbortWhileTheCommandIsPreparedAgainDiscardsItWhenThatPreparationIsReported) {
  vyxtest::CProbeExecutor probe;
  CStringLog deletions;
  enqueue(new CProbeCmd(trigger.get(), &probe, 1, 0, "probe", &deletions));
  probe.preparesAtOnce = false;
  onAxis([&] { runner->enqueueCommand(new CProbeCmd(trigger.get(), &probe, 2, 0, "probe", &deletions)); });
  // Absorbed: deleted, and the current one prepares again.
  EXPECT_EQ(deletions.entries(), std::vector<std::string>{"deleted 2"});
  onAxis([&] { runner->deleteAllCommands(); });
  EXPECT_TRUE(runner->isBusy());
  onAxis([&] { probe.preparedNow(); });
  EXPECT_FALSE(runner->isBusy());
  EXPECT_EQ(deletions.entries(), (std::vector<std::string>{"deleted 2", "deleted 2"}));
  EXPECT_EQ(probe.log.with("execute").size(), 0u);
  EXPECT_TRUE(axisLog.log.entries().empty());
}

TEST_F(StepperCmdRunner, AnAbortBeforeACompositeReportsItsPreparationIsIgnored) {
  onAxis([this] {
    runner->enqueueCommand(
        new UHD::CStepperCmdComposite(nullptr, move(1, false), move(2, false), axisThread()));
    runner->deleteAllCommands();
  });
  EXPECT_EQ(stepper.executions(), 1);
  endMotion();
  EXPECT_EQ(stepper.prepared(), (std::vector<Prepared>{{1, -8000}, {2, -8000}}));
  endMotion();
  EXPECT_EQ(axisLog.log.entries(), std::vector<std::string>{"done 2"});
}

TEST_F(StepperCmdRunner, ACompositeWhoseFirstCommandFailsFailsAndTheRunnerGoesOn) {
  stepper.refuseExecute = true;
  onAxis([this] {
    runner->enqueueCommand(
        new UHD::CStepperCmdComposite(nullptr, move(1, false), move(2, false), axisThread()));
    runner->enqueueCommand(move(3, false));
  });
  EXPECT_EQ(axisLog.log.entries(), (std::vector<std::string>{"failed 2", "failed 3"}));
  stepper.refuseExecute = false;
  enqueue(move(6, false));
  endMotion();
  EXPECT_EQ(axisLog.log.entries(), (std::vector<std::string>{"failed 2", "failed 3", "done 6"}));
}

// --- owners that go while one of their events is queued ---

// An executor's reports, noted.
class CExecutorLog final : public UHDI::IStepperCmdExecutorCB {
 public:
  void onExecuted() override { log.add("executed"); }
  void onFailed() override { log.add("failed"); }
  void onPrepared() override { log.add("prepared"); }
  CStringLog log;
};

// Each of the three owners of kept events sends itself events on the given
// thread (the caller's) that it does not take before it goes. A queued event
// that went with its owner would be used after it was freed (the
// AddressSanitizer build stops there).
class StepperOwnersGone : public StepperCmdRunner {
 protected:
  void runnerGoes(oxf::OMThread* thread) {
    auto gone = std::make_unique<CStepperCmdRunner>(thread);
    gone->setRunnerCB(&axisLog);
    gone->enqueueCommand(move(1, false));  // its preparation reported
    gone->enqueueCommand(move(2, false));  // a look at what waits
    gone->deleteAllCommands();             // the abort
  }
  void compositeGoes(oxf::OMThread* thread) {
    auto gone = std::make_unique<UHD::CStepperCmdComposite>(nullptr, move(1, false), move(2, false), thread);
    gone->setCmdCB(&compositeReports);
    gone->prepare();
    gone->execute();
    gone->onCmdDone();
    gone->onCmdFailed();
  }
  void executorGoes(oxf::OMThread*) {
    auto gone = std::make_unique<UHD::CStepperCmdExecutorMove>(kStepperName, false);
    UHD::CStepperCmdMove motion(nullptr, gone.get(), vyxtest::calculatedRamp(), 3, &position, nullptr);
    gone->prepare(&motion, &executorLog);
    gone->execute(&motion, &executorLog);
    EXPECT_TRUE(stepper.reportEnd());  // the end of the motion, queued
  }

  // What reached anybody after the owners went.
  std::vector<std::string> heard() {
    std::vector<std::string> all = axisLog.log.entries();
    for (const std::string& e : compositeReports.log.entries()) all.push_back("composite " + e);
    for (const std::string& e : executorLog.log.entries()) all.push_back("executor " + e);
    return all;
  }

  using TOwner = void (StepperOwnersGone::*)(oxf::OMThread*);
  struct SOwner {
    const char* name;
    TOwner goes;
  };
  static constexpr std::array kOwners{SOwner{"runner", &StepperOwnersGone::runnerGoes},
                                      SOwner{"composite", &StepperOwnersGone::compositeGoes},
                                      SOwner{"executor", &StepperOwnersGone::executorGoes}};

  vyxtest::CCmdReports compositeReports;
  CExecutorLog executorLog;
};

TEST_F(StepperOwnersGone, AnAxisAbortedWithTheirEventsQueuedHearsNothingMore) {
  for (const SOwner& owner : kOwners) {
    SCOPED_TRACE(owner.name);
    onAxis([&] {
      (this->*owner.goes)(axisThread());
      executorLog.log.take();  // what the executor reported before it went
    });
    EXPECT_EQ(heard(), std::vector<std::string>{});
  }
}

TEST_F(StepperOwnersGone, AtShutDownTheirQueuedEventsGoWithTheQueue) {
  for (const SOwner& owner : kOwners) {
    SCOPED_TRACE(owner.name);
    vyxtest::CRunner& on = thread(std::string("END ") + owner.name, 10);
    oxf::OMThread* const ending = on.getReactiveThread();
    on.run([&] {
      ending->end();  // the loop stops before the events that follow
      (this->*owner.goes)(ending);
      executorLog.log.take();
    });
    ending->end();  // joined; what is still queued is thrown away
    EXPECT_EQ(heard(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace stepper_cmd_runner_test
