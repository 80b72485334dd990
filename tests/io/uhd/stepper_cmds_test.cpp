// The stepper commands: which later commands each takes over, what each
// expects its motion to take, the command base's forwarding to its trigger
// and executor, the calibration's pause before its position holds, the pools
// of the commands made for every move, and the composite that runs two
// commands as one.
#include "io/uhd/stepper_cmds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "axis_fixture.h"
#include "cmd_doubles.h"
#include "io/iopi/ramp_strategies.h"
#include "support/assertion_catcher.h"

namespace stepper_cmds_test {
namespace {

using IOPI::TStepperRampStrategyPtr;
using oxf::VirtualClock;
using UHD::CStepperCmdCalibrate;
using UHD::CStepperCmdComposite;
using UHD::CStepperCmdMove;
using UHD::CStepperCmdNoMove;
using UHD::CStepperCmdScript;
using vyxtest::calculatedRamp;
using vyxtest::CProbeCmd;
using vyxtest::CProbeExecutor;
using vyxtest::CTestTrigger;

// Starts its one step of 1000 µs as late as the budget allows.
TStepperRampStrategyPtr lateStep() {
  auto* late = new IOPI::CStepperRampStrategyAsLateAsPossible("Late");
  late->addChild(TStepperRampStrategyPtr(new IOPI::CStepperRampStrategySimpleRamp("Step", {1000})));
  return TStepperRampStrategyPtr(late);
}

class StepperCmds : public ::testing::Test {
 protected:
  CTestTrigger trigger;
  CTestTrigger otherTrigger;
  CProbeExecutor executor;
  CProbeExecutor otherExecutor;
  std::int32_t position = 0;
};

TEST_F(StepperCmds, AMoveTakesOverOnlyALaterMoveOfTheSameTriggerAndExecutor) {
  struct SCase {
    const char* what;
    UHDI::IStepperCmdTrigger* trigger;
    UHDI::IStepperCmdExecutor* executor;
    bool merges;
  };
  const std::array kCases{SCase{"same trigger and executor", &trigger, &executor, true},
                          SCase{"another trigger", &otherTrigger, &executor, false},
                          SCase{"no trigger", nullptr, &executor, false},
                          SCase{"another executor", &trigger, &otherExecutor, false}};
  std::int32_t otherPosition = 100;
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    CStepperCmdMove waiting(&trigger, &executor, calculatedRamp(), 5, &position, nullptr);
    const TStepperRampStrategyPtr later = lateStep();
    CStepperCmdMove newer(c.trigger, c.executor, later, 8, &otherPosition, nullptr);
    newer.setTag(42);
    EXPECT_EQ(waiting.merge(&newer), c.merges);
    EXPECT_EQ(waiting.getTargetPosition(), c.merges ? 8 : 5);
    EXPECT_EQ(waiting.getStrategy().get() == later.get(), c.merges);
    EXPECT_EQ(waiting.getTag(), c.merges ? 42 : 0);
    // Its own position variable stays.
    EXPECT_EQ(waiting.getSteps(), c.merges ? 8 : 5);
  }
}

TEST_F(StepperCmds, EachKindTakesOverOnlyItsOwnKind) {
  CStepperCmdCalibrate calibration(&trigger, &executor, calculatedRamp(), 0, -300, &position);
  CStepperCmdCalibrate newerCalibration(&trigger, &executor, lateStep(), 12, -400, &position);
  newerCalibration.setTag(7);
  CStepperCmdMove move(&trigger, &executor, calculatedRamp(), 5, &position, nullptr);
  EXPECT_FALSE(calibration.merge(&move));
  EXPECT_FALSE(move.merge(&calibration));
  EXPECT_TRUE(calibration.merge(&newerCalibration));
  EXPECT_EQ(calibration.getTargetPosition(), 12);
  EXPECT_EQ(calibration.getSteps(), -400);
  EXPECT_EQ(calibration.getTag(), 7);

  CStepperCmdNoMove currentOff(&trigger, &executor, calculatedRamp(), &position);
  CStepperCmdNoMove sameCurrentOff(&trigger, &executor, calculatedRamp(), &position);
  EXPECT_FALSE(currentOff.merge(&sameCurrentOff));

  CStepperCmdScript script(&trigger, &executor, "startupscripts.zip|_action_calibratetta.xml", &position);
  CStepperCmdScript sameScript(&trigger, &executor, "startupscripts.zip|_action_calibratetta.xml", &position);
  CStepperCmdScript otherScript(&trigger, &executor, "startupscripts.zip|_action_other.xml", &position);
  CStepperCmdScript sameScriptElsewhere(nullptr, &executor, "startupscripts.zip|_action_calibratetta.xml",
                                        &position);
  EXPECT_TRUE(script.merge(&sameScript));
  EXPECT_FALSE(script.merge(&otherScript));
  EXPECT_FALSE(script.merge(&sameScriptElsewhere));
  EXPECT_FALSE(script.merge(&move));
}

TEST_F(StepperCmds, TheExpectedTimeOfEachCommand) {
  auto calculator = std::make_unique<IOPI::CStepperRampTraversingTimeCalculator>();
  calculator->calculate(calculatedRamp(), 10);
  trigger.availableUs = 10000;
  struct SCase {
    const char* what;
    std::unique_ptr<UHDI::IStepperCmd> cmd;
    std::int32_t expectedUs;
  };
  std::vector<SCase> cases;
  cases.push_back({"a move without trigger has a budget of 3000 us",
                   std::make_unique<CStepperCmdMove>(nullptr, &executor, lateStep(), 1, &position, nullptr),
                   3000});
  cases.push_back({"a move has its trigger's budget",
                   std::make_unique<CStepperCmdMove>(&trigger, &executor, lateStep(), 1, &position, nullptr),
                   10000});
  cases.push_back(
      {"backwards counts the steps",
       std::make_unique<CStepperCmdMove>(nullptr, &executor, calculatedRamp(), -5, &position, nullptr),
       7333});
  cases.push_back(
      {"the calculator answers for a move",
       std::make_unique<CStepperCmdMove>(&trigger, &executor, lateStep(), -3, &position, calculator.get()),
       calculator->getTimeUs(3)});
  cases.push_back(
      {"a move longer than the calculator's tables takes their last entry",
       std::make_unique<CStepperCmdMove>(&trigger, &executor, lateStep(), 400, &position, calculator.get()),
       calculator->getTimeUs(10)});
  cases.push_back({"a move without strategy",
                   std::make_unique<CStepperCmdMove>(&trigger, &executor, TStepperRampStrategyPtr(), 5,
                                                     &position, nullptr),
                   0});
  cases.push_back(
      {"a calibration adds 10000 us",
       std::make_unique<CStepperCmdCalibrate>(&trigger, &executor, calculatedRamp(), 0, -5, &position),
       17333});
  cases.push_back({"a calibration without strategy",
                   std::make_unique<CStepperCmdCalibrate>(&trigger, &executor, TStepperRampStrategyPtr(), 0,
                                                          -5, &position),
                   0});
  cases.push_back(
      {"no move", std::make_unique<CStepperCmdNoMove>(&trigger, &executor, calculatedRamp(), &position), 0});
  cases.push_back(
      {"a script", std::make_unique<CStepperCmdScript>(&trigger, &executor, "a.zip|b.xml", &position), 0});
  for (SCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.cmd->calculateTimeUs(), c.expectedUs);
  }
  EXPECT_EQ(calculator->getTimeUs(3), 5200);
}

TEST_F(StepperCmds, AMoveGoesFromWhereTheAxisStandsWhenItIsAsked) {
  CStepperCmdMove move(nullptr, &executor, calculatedRamp(), -20, &position, nullptr);
  position = 30;
  EXPECT_EQ(move.getSteps(), -50);
  position = -20;
  EXPECT_EQ(move.getSteps(), 0);
  CStepperCmdNoMove currentOff(nullptr, &executor, calculatedRamp(), &position);
  CStepperCmdScript script(nullptr, &executor, "a.zip|b.xml", &position);
  EXPECT_EQ(currentOff.getTargetPosition(), -20);
  EXPECT_EQ(script.getTargetPosition(), -20);
  EXPECT_EQ(currentOff.getSteps(), 0);
  EXPECT_TRUE(script.getStrategy().isNull());
}

TEST_F(StepperCmds, ACommandForwardsToItsTriggerAndExecutorAndPassesTheirReportsOn) {
  vyxtest::CCmdReports reports;
  CStepperCmdMove move(&trigger, &executor, calculatedRamp(), 5, &position, nullptr);
  move.setCmdCB(&reports);
  trigger.availableUs = 20000;
  EXPECT_EQ(move.getAvailableTimeUs(), 20000);
  move.prepare();
  move.activateTrigger(true);
  EXPECT_FALSE(move.isTriggerReady());
  trigger.fire();
  move.execute();
  executor.done();
  move.activateTrigger(false);
  move.finish();
  EXPECT_EQ(reports.log.entries(), (std::vector<std::string>{"prepared", "triggered", "done"}));
  EXPECT_EQ(trigger.log.entries(), (std::vector<std::string>{"arm", "disarm", "finished"}));
  EXPECT_EQ(executor.log.entries(), (std::vector<std::string>{"prepare 5", "execute"}));

  // Without a trigger: released when armed, no budget, always ready.
  CStepperCmdMove untriggered(nullptr, &executor, calculatedRamp(), 5, &position, nullptr);
  untriggered.setCmdCB(&reports);
  untriggered.activateTrigger(true);
  untriggered.activateTrigger(false);
  untriggered.finish();
  EXPECT_EQ(reports.log.entries().back(), "triggered");
  EXPECT_EQ(untriggered.getAvailableTimeUs(), 0);
  EXPECT_TRUE(untriggered.isTriggerReady());
}

TEST_F(StepperCmds, ACommandThatGoesWhileItsExecutorRunsItHearsNothingMore) {
  vyxtest::CCmdReports reports;
  auto move = std::make_unique<CStepperCmdMove>(&trigger, &executor, calculatedRamp(), 5, &position, nullptr);
  move->setCmdCB(&reports);
  move->activateTrigger(true);
  move->execute();
  ASSERT_TRUE(executor.isExecuting());
  ASSERT_TRUE(trigger.isArmed());
  move.reset();
  EXPECT_FALSE(executor.isExecuting());
  EXPECT_FALSE(trigger.isArmed());
  executor.done();
  EXPECT_TRUE(reports.log.entries().empty());
}

TEST_F(StepperCmds, MissingPartsAreImpossibleRequests) {
  const std::string calibrate = "uhd/defaultconfig/csteppercmdcalibrate";
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { CStepperCmdCalibrate(nullptr, nullptr, calculatedRamp(), 0, 1, &position); }),
            calibrate);
  CStepperCmdNoMove withoutExecutor(nullptr, nullptr, calculatedRamp(), &position);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { withoutExecutor.prepare(); }), "uhdi/defaultconfig/isteppercmd");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { withoutExecutor.execute(); }), "uhdi/defaultconfig/isteppercmd");
  EXPECT_EQ(
      vyxtest::assertionSourceOf([&] { executor.UHDI::IStepperCmdExecutor::setStrategy(calculatedRamp()); }),
      "uhdi/defaultconfig/isteppercmdexecutor");
}

TEST_F(StepperCmds, MovesAndCalibrationsComeFromPoolsOfTheirOwn) {
  struct SCase {
    const char* name;
    MMU::CUntypedMemPool& pool;
    std::function<UHDI::IStepperCmd*()> make;
  };
  const std::array kCases{
      SCase{"CStepperCmdMove", CStepperCmdMove::getPool(),
            [&]() -> UHDI::IStepperCmd* {
              return new CStepperCmdMove(nullptr, &executor, {}, 1, &position, nullptr);
            }},
      SCase{"CStepperCmdCalibrate", CStepperCmdCalibrate::getPool(), [&]() -> UHDI::IStepperCmd* {
              return new CStepperCmdCalibrate(nullptr, &executor, {}, 0, 1, &position);
            }}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.pool.getName(), c.name);
    EXPECT_EQ(c.pool.getCapacity(), 32);
    const std::int32_t before = c.pool.getUsedCount();
    UHDI::IStepperCmd* cmd = c.make();
    EXPECT_EQ(c.pool.getUsedCount(), before + 1);
    delete cmd;
    EXPECT_EQ(c.pool.getUsedCount(), before);
  }
  EXPECT_EQ(
      vyxtest::assertionSourceOf([] { (void)CStepperCmdMove::operator new(sizeof(CStepperCmdMove) + 8); }),
      "mmu/defaultconfig/cpooled");
}

// --- on the axis's thread ---

class StepperCmdsOnAxis : public vyxtest::AxisRuntime {
 protected:
  std::int32_t position = 0;
  CTestTrigger trigger;
  CProbeExecutor executor;
  vyxtest::CCmdReports reports;
};

TEST_F(StepperCmdsOnAxis, ACalibrationWaits10msAfterItsTravelBeforeItsPositionHolds) {
  auto calibration =
      std::make_unique<CStepperCmdCalibrate>(nullptr, &executor, calculatedRamp(), 25, -300, &position);
  calibration->setCmdCB(&reports);
  axis().post([&] { calibration->onExecuted(); });
  VirtualClock::drain();
  EXPECT_EQ(position, 0);
  EXPECT_TRUE(reports.log.entries().empty());
  VirtualClock::advance(10);
  EXPECT_EQ(position, 25);
  EXPECT_EQ(reports.log.entries(), std::vector<std::string>{"done"});
}

class StepperCmdComposite : public StepperCmdsOnAxis {
 protected:
  void TearDown() override {
    onAxis([this] { composite.reset(); });
    StepperCmdsOnAxis::TearDown();
  }
  void make(UHDI::IStepperCmd* first, UHDI::IStepperCmd* second) {
    onAxis([&] {
      composite = std::make_unique<CStepperCmdComposite>(&trigger, first, second, axisThread());
      composite->setCmdCB(&reports);
    });
  }
  std::unique_ptr<CStepperCmdComposite> composite;
};

TEST_F(StepperCmdComposite, RunsItsFirstCommandAfterTheTriggerAndItsSecondRightAfterwards) {
  executor.preparesAtOnce = false;
  make(new CProbeCmd(nullptr, &executor, 1), new CProbeCmd(nullptr, &executor, 2));
  EXPECT_EQ(composite->getFirst()->getTrigger(), &trigger);
  EXPECT_EQ(composite->getSecond()->getTrigger(), &trigger);
  EXPECT_EQ(composite->getTargetPosition(), 2);
  EXPECT_EQ(composite->getSteps(), 0);

  onAxis([&] { composite->prepare(); });
  EXPECT_TRUE(reports.log.entries().empty()) << "reported only when its first command is prepared";
  onAxis([&] { executor.preparedNow(); });
  EXPECT_EQ(reports.log.take(), std::vector<std::string>{"prepared"});
  // The runner prepares it again after taking over a later command.
  onAxis([&] { composite->prepare(); });
  onAxis([&] { executor.preparedNow(); });
  EXPECT_EQ(reports.log.take(), std::vector<std::string>{"prepared"});

  onAxis([&] { composite->execute(); });
  onAxis([&] { executor.done(); });
  EXPECT_TRUE(reports.log.entries().empty()) << "the second command is being prepared";
  onAxis([&] { executor.preparedNow(); });
  EXPECT_TRUE(reports.log.entries().empty());
  onAxis([&] { executor.done(); });
  EXPECT_EQ(reports.log.take(), std::vector<std::string>{"done"});
  EXPECT_EQ(executor.log.entries(),
            (std::vector<std::string>{"prepare 1", "prepare 1", "execute", "prepare 2", "execute"}));
  EXPECT_TRUE(trigger.log.entries().empty()) << "its commands are never armed";
  EXPECT_EQ(composite->calculateTimeUs(), 0);
}

TEST_F(StepperCmdComposite, AFailureOfEitherCommandEndsItAsFailed) {
  using TStep = std::function<void(CStepperCmdComposite&, CProbeExecutor&)>;
  const TStep prepare = [](CStepperCmdComposite& c, CProbeExecutor&) { c.prepare(); };
  const TStep prepared = [](CStepperCmdComposite&, CProbeExecutor& e) { e.preparedNow(); };
  const TStep execute = [](CStepperCmdComposite& c, CProbeExecutor&) { c.execute(); };
  const TStep done = [](CStepperCmdComposite&, CProbeExecutor& e) { e.done(); };
  const TStep failPreparation = [](CStepperCmdComposite&, CProbeExecutor& e) { e.failPreparation(); };
  const TStep fail = [](CStepperCmdComposite&, CProbeExecutor& e) { e.fail(); };
  struct SCase {
    const char* what;
    std::vector<TStep> steps;
  };
  const std::array kCases{
      SCase{"the first's preparation", {prepare, failPreparation}},
      SCase{"the first's motion", {prepare, prepared, execute, fail}},
      SCase{"the second's preparation", {prepare, prepared, execute, done, failPreparation}},
      SCase{"the second's motion", {prepare, prepared, execute, done, prepared, fail}}};
  executor.preparesAtOnce = false;
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    make(new CProbeCmd(nullptr, &executor, 1), new CProbeCmd(nullptr, &executor, 2));
    // Each step on its own: the composite takes the reports as events.
    for (const TStep& step : c.steps) onAxis([&] { step(*composite, executor); });
    const std::vector<std::string> heard = reports.log.take();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "failed");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "done"), 0);
    onAxis([&] { composite.reset(); });
  }
}

TEST_F(StepperCmdComposite, TakesOverACompositeOnlyWhenBothItsCommandsDo) {
  CProbeExecutor second;
  auto commandsOf = [&](std::int32_t first, const char* secondKind) {
    return std::make_pair(new CProbeCmd(nullptr, &executor, first),
                          new CProbeCmd(nullptr, &second, 100, 0, secondKind));
  };
  auto [a1, a2] = commandsOf(1, "probe");
  make(a1, a2);
  std::unique_ptr<CStepperCmdComposite> newer;
  std::unique_ptr<CStepperCmdComposite> refused;
  onAxis([&] {
    auto [b1, b2] = commandsOf(5, "probe");
    newer = std::make_unique<CStepperCmdComposite>(&trigger, b1, b2, axisThread());
    auto [c1, c2] = commandsOf(9, "other kind");
    refused = std::make_unique<CStepperCmdComposite>(&trigger, c1, c2, axisThread());
  });
  EXPECT_TRUE(composite->merge(newer.get()));
  EXPECT_EQ(composite->getFirst()->getTargetPosition(), 5);
  // The first takes over, the second refuses: the first keeps it; then the
  // whole composite is offered to each and both refuse.
  EXPECT_FALSE(composite->merge(refused.get()));
  EXPECT_EQ(composite->getFirst()->getTargetPosition(), 9);
  // A single command goes to the first that takes it.
  CProbeCmd single(nullptr, &executor, 33);
  EXPECT_TRUE(composite->merge(&single));
  EXPECT_EQ(composite->getFirst()->getTargetPosition(), 33);
  EXPECT_EQ(composite->getSecond()->getTargetPosition(), 100);
  onAxis([&] {
    newer.reset();
    refused.reset();
    composite.reset();
  });
}

TEST_F(StepperCmdComposite, NeedsBothCommandsAndAThread) {
  const std::string source = "uhd/defaultconfig/csteppercmdcomposite";
  onAxis([&] {
    auto* cmd = new CProbeCmd(nullptr, &executor, 1);
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { CStepperCmdComposite(&trigger, cmd, nullptr, axisThread()); }),
              source);
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { CStepperCmdComposite(&trigger, nullptr, cmd, axisThread()); }),
              source);
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { CStepperCmdComposite(&trigger, cmd, cmd, nullptr); }), source);
    delete cmd;
  });
}

}  // namespace
}  // namespace stepper_cmds_test
