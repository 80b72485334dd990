// The simulated stepper: ramp moves through its listener, moves until a
// sensor edge, snapping quarter-step moves at the limits, motion times.
#include "emulator/pfe/stepper_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "points_fixture.h"
#include "support/assertion_catcher.h"
#include "support/test_io_points.h"

namespace stepper_point_test {
namespace {

using vyxtest::TTestNumericPoint;
using vyxtest::assertionSourceOf;
using vyxtest::pfe::CRecordingCB;
using vyxtest::pfe::PointsRuntime;
using vyxtest::pfe::entry;
using vyxtest::pfe::network;
using vyxtest::pfe::node;
using vyxtest::pfe::pointAttributes;
using vyxtest::pfe::probe;
using vyxtest::pfe::real;
using vyxtest::pfe::reference;
using vyxtest::pfe::whole;

using TRampCB = IOPI::IStepperRampStrategy::IStepperRampCB;
using TScript = std::function<void(std::int32_t& steps, std::int32_t& timeUs, TRampCB* cb)>;

const IOPI::IStepperRampStrategy::TCurrentTable kTable16(16, 100);
// The only table size the recorder plays eighth steps with.
const IOPI::IStepperRampStrategy::TCurrentTable kTable32(32, 100);

// A strategy that emits what its script says.
class CScriptedRamp final : public IOPI::IStepperRampStrategy {
 public:
  explicit CScriptedRamp(TScript script) : script_(std::move(script)) {}
  const char* getClassName() const override { return "CScriptedRamp"; }
  void run(std::int32_t& steps, std::int32_t& timeUs, TRampCB* cb) override { script_(steps, timeUs, cb); }
  std::int32_t getReservedSteps() override { return 0; }

 private:
  TScript script_;
};

// Table 0 set and used, then the divisor.
void head(TRampCB* cb, std::uint16_t divisor) {
  if (cb == nullptr) return;
  cb->setCurrentTable(divisor == 8 ? kTable32 : kTable16, 0, nullptr);
  cb->useCurrentTable(0);
  cb->setStepDivisor(divisor);
}

void step(std::int32_t& steps, std::int32_t& timeUs, TRampCB* cb, std::uint16_t us) {
  --steps;
  timeUs -= us;
  if (cb != nullptr) cb->addStep(us);
}

// Every step the move has, in one block, each of the given times in turn
// (the last one repeated).
TScript ramp(std::uint16_t divisor, std::vector<std::uint16_t> times = {500}) {
  return [divisor, times](std::int32_t& steps, std::int32_t& timeUs, TRampCB* cb) {
    head(cb, divisor);
    if (cb != nullptr) cb->enterBlock(1);
    for (std::size_t i = 0; steps > 0; ++i) step(steps, timeUs, cb, times[std::min(i, times.size() - 1)]);
    if (cb != nullptr) cb->leaveBlock();
  };
}

IOPI::TStepperRampStrategyPtr strategy(TScript script) {
  return IOPI::TStepperRampStrategyPtr(new CScriptedRamp(std::move(script)));
}

std::string stepperNode(const std::string& pointId, const std::string& minValue, const std::string& maxValue,
                        const std::string& reduction = "1") {
  return node("StepperOutputPoint", pointAttributes(pointId, "100") + whole("SynchStep", "0") +
                                        real("Reduction", reduction) + real("InitialValue", "0") +
                                        real("MinValue", minValue) + real("MaxValue", maxValue));
}

// A sensor whose level follows the point's position.
class CPositionSensor final : public TTestNumericPoint<IOPI::IDigitalInput> {
 public:
  CPositionSensor(PFE::CStepperOutputPoint& point, std::function<bool(double)> level)
      : point_(point), level_(std::move(level)) {}
  bool getValue(std::int32_t& v) override {
    phasesRead.push_back(point_.getPhase());
    v = level_(point_.getPosition()) ? 1 : 0;
    return true;
  }
  bool setInterruptCB(IOPI::IInterruptCB*) override { return true; }
  bool removeInterruptCB(IOPI::IInterruptCB*) override { return true; }

  std::vector<std::int32_t> phasesRead;

 private:
  PFE::CStepperOutputPoint& point_;
  std::function<bool(double)> level_;
};

class CMotionDone final : public IOPI::IStepper::IStepperMotionDoneCB {
 public:
  void onMotionDone(bool completed, std::int32_t steps) override {
    ++calls;
    this->completed = completed;
    stepsAfter = steps;
  }
  int calls = 0;
  bool completed = false;
  std::int32_t stepsAfter = 0;
};

class StepperPoint : public PointsRuntime {
 protected:
  // One stepper "stA" of Reduction 1 within the limits, published to "Probe".
  PFE::CStepperOutputPoint& buildStepper(const std::string& minValue = "-2", const std::string& maxValue = "2") {
    build(network(entry("Axis", stepperNode("stA", minValue, maxValue)) + entry("Probe", probe(reference("Axis")))));
    auto* found = point<IOPI::IStepper>("stA");
    EXPECT_NE(found, nullptr);
    return dynamic_cast<PFE::CStepperOutputPoint&>(*found);
  }
  double published() { return at("Probe").getCachedValue(); }
};

// --- ramp moves through the listener ---

TEST_F(StepperPoint, RegistersAsAStepperWithItsRange) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  EXPECT_EQ(stepper.getRangeMax(), 100);
  EXPECT_EQ(stepper.getRangeMin(), 0);
  EXPECT_STREQ(stepper.getClassName(), "StepperOutputPoint");
}

TEST_F(StepperPoint, ARampMovesByItsDivisorAndStopsAtTheLimitsWhileThePhaseTurns) {
  struct SCase {
    std::uint16_t divisor;
    std::int32_t steps;
    const char* minValue;
    const char* maxValue;
    double position;
    std::int32_t phase;
  };
  const SCase cases[] = {
      {4, 16, "-2", "2", 1.0, 0},         // 16 quarter steps: one cycle
      {2, 3, "-2", "2", 6.0 / 16, 6},     // half steps
      {1, -2, "-2", "2", -0.5, 8},        // full steps backward
      {4, 16, "-2", "0.5", 0.5, 0},       // held at MaxValue
      {1, -3, "-0.25", "2", -0.25, 4},    // held at MinValue
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "divisor " << c.divisor << " steps " << c.steps);
    PFE::CStepperOutputPoint& stepper = buildStepper(c.minValue, c.maxValue);
    stepper.setMotionStrategy(strategy(ramp(c.divisor)));
    ASSERT_TRUE(stepper.doPrepareMotion(c.steps, 100000));
    CRecordingCB done;
    EXPECT_TRUE(stepper.doExecuteMotion(&done));
    EXPECT_EQ(done.interrupts, 1);
    EXPECT_DOUBLE_EQ(stepper.getPosition(), c.position);
    EXPECT_DOUBLE_EQ(published(), c.position);
    EXPECT_EQ(stepper.getPhase(), c.phase);
  }
}

TEST_F(StepperPoint, APendingItemIndexSetsThePhaseWithoutMoving) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  std::vector<std::pair<double, std::int32_t>> seen;
  stepper.setMotionStrategy(strategy([&](std::int32_t& steps, std::int32_t& timeUs, TRampCB* cb) {
    head(cb, 4);
    cb->enterBlock(1);
    cb->useCurrentTableItemIndex(5);
    step(steps, timeUs, cb, 500);
    seen.emplace_back(stepper.getPosition(), stepper.getPhase());
    step(steps, timeUs, cb, 500);
    cb->leaveBlock();
  }));
  ASSERT_TRUE(stepper.doPrepareMotion(2, 0));
  EXPECT_TRUE(stepper.doExecuteMotion(nullptr));
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_DOUBLE_EQ(seen[0].first, 0.0);
  EXPECT_EQ(seen[0].second, 5);
  EXPECT_DOUBLE_EQ(stepper.getPosition(), 1.0 / 16);
  EXPECT_EQ(stepper.getPhase(), 6);
}

TEST_F(StepperPoint, StepsBeforeTheRampBeginsMoveNothing) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  stepper.setMotionStrategy(strategy([](std::int32_t& steps, std::int32_t& timeUs, TRampCB* cb) {
    head(cb, 4);
    while (steps > 0) step(steps, timeUs, cb, 500);
  }));
  ASSERT_TRUE(stepper.doPrepareMotion(4, 0));
  EXPECT_TRUE(stepper.doExecuteMotion(nullptr));
  EXPECT_DOUBLE_EQ(stepper.getPosition(), 0.0);
  EXPECT_EQ(stepper.getPhase(), 0);
}

TEST_F(StepperPoint, ADivisorTheMotorCannotMakeFailsTheMoveWithATrace) {
  for (const std::uint16_t divisor : {std::uint16_t{8}, std::uint16_t{0}, std::uint16_t{3}}) {
    SCOPED_TRACE(divisor);
    PFE::CStepperOutputPoint& stepper = buildStepper();
    stepper.setMotionStrategy(strategy(ramp(divisor)));
    ASSERT_TRUE(stepper.doPrepareMotion(4, 0));
    CRecordingCB done;
    EXPECT_FALSE(stepper.doExecuteMotion(&done));
    EXPECT_EQ(done.interrupts, 0);
    EXPECT_DOUBLE_EQ(stepper.getPosition(), 0.0);
    EXPECT_TRUE(lines_.has("Stepper stA: step divisor " + std::to_string(divisor) +
                           " is not one of 1, 2, 4; the move fails"));
  }
}

TEST_F(StepperPoint, ZeroStepsPrepareABackwardMove) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  // One step whatever the move: the strategy overshoots a move of 0 steps.
  stepper.setMotionStrategy(strategy([](std::int32_t& steps, std::int32_t& timeUs, TRampCB* cb) {
    head(cb, 4);
    cb->enterBlock(1);
    step(steps, timeUs, cb, 500);
    cb->leaveBlock();
  }));
  ASSERT_TRUE(stepper.doPrepareMotion(0, 0));
  EXPECT_FALSE(stepper.doExecuteMotion(nullptr));
  EXPECT_DOUBLE_EQ(stepper.getPosition(), -1.0 / 16);
  EXPECT_EQ(stepper.getPhase(), 15);
}

TEST_F(StepperPoint, AMoveOfZeroStepsSucceedsWhenItsTablesAreSetAndUsed) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  stepper.setMotionStrategy(strategy(ramp(4)));
  ASSERT_TRUE(stepper.doPrepareMotion(0, 0));
  CRecordingCB done;
  EXPECT_TRUE(stepper.doExecuteMotion(&done));
  EXPECT_EQ(done.interrupts, 1);
  EXPECT_DOUBLE_EQ(stepper.getPosition(), 0.0);
}

TEST_F(StepperPoint, AMoveWithoutTablesOrWithoutAStrategyFails) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  CMotionDone motionDone;
  EXPECT_FALSE(stepper.doPrepareMotion(4, 0));
  EXPECT_FALSE(stepper.doExecuteMotion(nullptr));
  EXPECT_FALSE(stepper.doExecuteMotion(IOPI::IStepper::eEndConditionNone, nullptr, &motionDone));
  EXPECT_EQ(motionDone.calls, 0);

  stepper.setMotionStrategy(strategy([](std::int32_t& steps, std::int32_t& timeUs, TRampCB* cb) {
    if (cb != nullptr) cb->setStepDivisor(4);
    while (steps > 0) step(steps, timeUs, cb, 500);
  }));
  ASSERT_TRUE(stepper.doPrepareMotion(4, 0));
  CRecordingCB done;
  EXPECT_FALSE(stepper.doExecuteMotion(&done));
  EXPECT_EQ(done.interrupts, 0);
}

// --- moves until a sensor edge ---

TEST_F(StepperPoint, AnEdgeOfTheWatchedModeCutsTheMoveToItsRampDown) {
  // 16 quarter steps: speeding up over 3, 10 at speed, slowing down over 3.
  const std::vector<std::uint16_t> times = {400, 300, 200, 100, 100, 100, 100, 100,
                                            100, 100, 100, 100, 100, 200, 300, 400};
  const auto beyond = [](double at) { return [at](double p) { return at < 0 ? p <= at : p >= at; }; };
  const auto before = [](double at) { return [at](double p) { return at < 0 ? p > at : p < at; }; };
  struct SCase {
    const char* name;
    std::int32_t mode;
    std::int32_t steps;
    std::function<bool(double)> level;
    std::int32_t stepsAfter;
    double position;
  };
  // The edge comes with the 4th step, at speed: the ramp goes on from the
  // last step at that speed, 3 steps before its end.
  const SCase cases[] = {
      {"none watched", IOPI::IStepper::eEndConditionNone, 16, beyond(0.25), 0, 1.0},
      {"rising", IOPI::IStepper::eEndConditionPositiveEdge, 16, beyond(0.25), -3, 7.0 / 16},
      {"falling", IOPI::IStepper::eEndConditionNegativeEdge, 16, before(0.25), -3, 7.0 / 16},
      {"either, falling", IOPI::IStepper::eEndConditionBothEdges, 16, before(0.25), -3, 7.0 / 16},
      {"either, backward", IOPI::IStepper::eEndConditionBothEdges, -16, beyond(-0.25), 3, -7.0 / 16},
      {"rising, never seen", IOPI::IStepper::eEndConditionPositiveEdge, 16, before(0.25), 0, 1.0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    PFE::CStepperOutputPoint& stepper = buildStepper();
    CPositionSensor sensor(stepper, c.level);
    stepper.setMotionStrategy(strategy(ramp(4, times)));
    ASSERT_TRUE(stepper.doPrepareMotion(c.steps, 0));
    CMotionDone done;
    EXPECT_TRUE(stepper.doExecuteMotion(c.mode, &sensor, &done));
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.completed);
    EXPECT_EQ(done.stepsAfter, c.stepsAfter);
    EXPECT_DOUBLE_EQ(stepper.getPosition(), c.position);
    EXPECT_DOUBLE_EQ(published(), c.position);
  }
}

TEST_F(StepperPoint, AMoveUntilAnEdgeThatCannotBePlayedMovesNothing) {
  struct SCase {
    const char* name;
    TScript script;
    std::int32_t stepsLeft;
    const char* trace;
  };
  const SCase cases[] = {
      {"steps left over", ramp(4), 1, nullptr},
      {"divisor 8", ramp(8), 0, "Stepper stA: step divisor 8 is not one of 1, 2, 4; the move fails"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    PFE::CStepperOutputPoint& stepper = buildStepper();
    // A move one step longer than the strategy makes leaves a step over.
    stepper.setMotionStrategy(strategy([&c](std::int32_t& steps, std::int32_t& timeUs, TRampCB* cb) {
      std::int32_t made = steps - c.stepsLeft;
      c.script(made, timeUs, cb);
      steps = made + c.stepsLeft;
    }));
    ASSERT_TRUE(stepper.doPrepareMotion(8, 0));
    CMotionDone done;
    EXPECT_FALSE(stepper.doExecuteMotion(IOPI::IStepper::eEndConditionNone, nullptr, &done));
    EXPECT_EQ(done.calls, 0);
    EXPECT_DOUBLE_EQ(stepper.getPosition(), 0.0);
    if (c.trace != nullptr) {
      EXPECT_TRUE(lines_.has(c.trace));
    }
  }
}

// --- snapping moves ---

TEST_F(StepperPoint, AQuarterStepMoveMakesHalfStepsFromEvenPhasesAndAQuarterStepLast) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  CPositionSensor sensor(stepper, [](double) { return false; });
  stepper.setSensor(IOPI::IStepper::eEndConditionNone, &sensor);
  sensor.phasesRead.clear();
  CRecordingCB done;
  EXPECT_TRUE(stepper.setMotionDoneCB(&done));
  EXPECT_EQ(stepper.prepareQuarterStepMove(5, 0, true, 0), 80U);
  stepper.executeQuarterStepMove();
  // Read before every step.
  EXPECT_EQ(sensor.phasesRead, (std::vector<std::int32_t>{0, 2, 4}));
  EXPECT_EQ(stepper.getPhase(), 5);
  EXPECT_DOUBLE_EQ(stepper.getPosition(), 5.0 / 16);
  EXPECT_EQ(done.interrupts, 1);
}

TEST_F(StepperPoint, AQuarterStepMoveStopsAtTheWatchedEdge) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  CPositionSensor sensor(stepper, [](double p) { return p >= 0.25; });
  stepper.setSensor(IOPI::IStepper::eEndConditionPositiveEdge, &sensor);
  (void)stepper.prepareQuarterStepMove(12, 2, true, 2);
  stepper.executeQuarterStepMove();
  // Quarter steps in mode 2; the 4th reaches the sensor, and the overrun is
  // cut as well.
  EXPECT_DOUBLE_EQ(stepper.getPosition(), 0.25);
  EXPECT_EQ(stepper.getPhase(), 4);
}

TEST_F(StepperPoint, SnappingBeyondALimitTakesTheOtherElectricalCycle) {
  struct SCase {
    const char* name;
    const char* maxValue;
    std::int32_t stepType;
    bool forward;
    double position;
    std::int32_t phase;
  };
  // From phase 8 at position 0.5.
  const SCase cases[] = {
      {"within", "2", PFE::CStepperOutputPoint::eQuarterStep, true, 9.0 / 16, 9},
      {"quarter step past MaxValue", "0.5", PFE::CStepperOutputPoint::eQuarterStep, true, -7.0 / 16, 9},
      {"full step past MaxValue", "0.5", PFE::CStepperOutputPoint::eFullStep, true, -4.0 / 16, 12},
      {"half step back", "0.5", PFE::CStepperOutputPoint::eHalfStep, false, 6.0 / 16, 6},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    PFE::CStepperOutputPoint& stepper = buildStepper("-2", c.maxValue);
    stepper.executeSteps(nullptr, IOPI::CStepTimeList(), 0, true, 1, true, 8);
    ASSERT_DOUBLE_EQ(stepper.getPosition(), 0.5);
    IOPI::CStepTimeList one;
    one.pushBack(500);
    CRecordingCB done;
    stepper.executeSteps(&done, one, c.stepType, c.forward, 1, false, 0);
    EXPECT_DOUBLE_EQ(stepper.getPosition(), c.position);
    EXPECT_DOUBLE_EQ(published(), c.position);
    EXPECT_EQ(stepper.getPhase(), c.phase);
    EXPECT_EQ(done.interrupts, 1);
  }
}

TEST_F(StepperPoint, SnappingOutsideBothLimitsIsAProgrammingError) {
  PFE::CStepperOutputPoint& stepper = buildStepper("-0.25", "0.5");
  stepper.executeSteps(nullptr, IOPI::CStepTimeList(), 0, true, 1, true, 8);
  IOPI::CStepTimeList one;
  one.pushBack(500);
  EXPECT_EQ(assertionSourceOf([&] { stepper.executeSteps(nullptr, one, 2, true, 1, false, 0); }),
            "pfe/defaultconfig/cstepperoutputpoint");
}

TEST_F(StepperPoint, AStepListRunsFullStepsForwardRepeatTimesOver) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  IOPI::CStepTimeList two;
  two.pushBack(500);
  two.pushBack(900);
  CRecordingCB done;
  EXPECT_TRUE(stepper.runStepTimes(two, 3, &done));
  EXPECT_DOUBLE_EQ(stepper.getPosition(), 24.0 / 16);
  EXPECT_EQ(stepper.getPhase(), 8);
  EXPECT_EQ(done.interrupts, 1);
}

// --- the move-end listener ---

// Where each move left the point, and whether its completion had been
// reported by then.
class CMoveEnds final : public PFE::CStepperOutputPoint::IMoveEndListener {
 public:
  void onMoveEnded(PFE::CStepperOutputPoint& point) override {
    positions.push_back(point.getPosition());
    reportedBefore.push_back(reported());
  }
  std::function<bool()> reported = [] { return false; };
  std::vector<double> positions;
  std::vector<bool> reportedBefore;
};

TEST_F(StepperPoint, TheMoveEndListenerIsToldWhereEachMoveLeftThePointBeforeItsEndIsReported) {
  PFE::CStepperOutputPoint& stepper = buildStepper("-4", "4");
  CMoveEnds ends;
  stepper.setMoveEndListener(&ends);
  std::vector<double> left;

  // A ramp.
  stepper.setMotionStrategy(strategy(ramp(4)));
  ASSERT_TRUE(stepper.doPrepareMotion(4, 0));
  CRecordingCB rampDone;
  ends.reported = [&] { return rampDone.interrupts != 0; };
  EXPECT_TRUE(stepper.doExecuteMotion(&rampDone));
  left.push_back(stepper.getPosition());
  // A ramp until a sensor edge, backward.
  stepper.setMotionStrategy(strategy(ramp(2)));
  ASSERT_TRUE(stepper.doPrepareMotion(-3, 0));
  CMotionDone edgeDone;
  ends.reported = [&] { return edgeDone.calls != 0; };
  EXPECT_TRUE(stepper.doExecuteMotion(IOPI::IStepper::eEndConditionNone, nullptr, &edgeDone));
  left.push_back(stepper.getPosition());
  // A quarter-step move.
  stepper.setSensor(IOPI::IStepper::eEndConditionNone, nullptr);
  CRecordingCB quarterDone;
  EXPECT_TRUE(stepper.setMotionDoneCB(&quarterDone));
  ends.reported = [&] { return quarterDone.interrupts != 0; };
  (void)stepper.prepareQuarterStepMove(5, 0, true, 0);
  stepper.executeQuarterStepMove();
  left.push_back(stepper.getPosition());
  // A step list.
  IOPI::CStepTimeList two;
  two.pushBack(500);
  two.pushBack(900);
  CRecordingCB listDone;
  ends.reported = [&] { return listDone.interrupts != 0; };
  EXPECT_TRUE(stepper.runStepTimes(two, 1, &listDone));
  left.push_back(stepper.getPosition());

  EXPECT_EQ(ends.positions, left);
  EXPECT_EQ(ends.reportedBefore, std::vector<bool>(left.size(), false));
  // Each move went somewhere else.
  EXPECT_EQ(std::adjacent_find(left.begin(), left.end()), left.end());
  EXPECT_NE(left.front(), 0.0);

  // Taken away, the listener hears of no more moves.
  stepper.setMoveEndListener(nullptr);
  EXPECT_TRUE(stepper.runStepTimes(two, 1, nullptr));
  EXPECT_EQ(ends.positions.size(), left.size());
}

// --- motion times ---

IOPI::CMotionProfile profile(std::vector<std::uint32_t> acceleration, std::vector<std::uint32_t> deceleration,
                             std::uint32_t constantUs) {
  IOPI::CMotionProfile made;
  made.timeUs = constantUs;
  for (const std::uint32_t t : acceleration) made.first.pushBack(t);
  for (const std::uint32_t t : deceleration) made.second.pushBack(t);
  return made;
}

TEST_F(StepperPoint, MotionTimesComeFromTheTableAndGoOnAtTheLongestProfilesSpeed) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  // Ramps of 30 + 30 and 5 per half step at speed; 4 entries.
  stepper.setStepTimeProfile(profile({10000, 20000}, {30000}, 5000));
  EXPECT_EQ(stepper.getMotionTimeTable(), (std::vector<std::uint32_t>{60, 60, 60, 60}));
  // Constant speed: 10000 ticks, 2424 per step, half 1212; shorter moves
  // are lowered.
  stepper.setStepTimeProfile(profile({}, {}, 2424243));
  EXPECT_EQ(stepper.getMotionTimeTable(), (std::vector<std::uint32_t>{0, 60, 60, 60}));
  struct SCase {
    std::uint32_t quarterSteps;
    std::uint32_t overrun;
    std::uint32_t time;
  };
  const SCase cases[] = {
      {6, 0, 60 + 2424},                   // entry 3
      {7, 3, 60 + 3 * 1212 + 2424},        // odd: entry 3 as well
      {1, 0, 0 + 2424},                    // entry 0
      {20, 0, 60 + 7 * 5 + 2424},          // 10 half steps: 7 beyond the table
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.quarterSteps);
    EXPECT_EQ(stepper.getMotionTime(c.quarterSteps, 1, c.overrun), c.time);
  }
}

TEST_F(StepperPoint, MotionTimesOfAnotherKindOrWithoutAProfileAreProgrammingErrors) {
  PFE::CStepperOutputPoint& stepper = buildStepper();
  EXPECT_EQ(assertionSourceOf([&] { (void)stepper.getMotionTime(4, 1, 0); }),
            "pfe/defaultconfig/cstepperoutputpoint");
  stepper.setStepTimeProfile(profile({}, {}, 2424243));
  EXPECT_EQ(assertionSourceOf([&] { (void)stepper.getMotionTime(4, 2, 0); }),
            "pfe/defaultconfig/cstepperoutputpoint");
  std::vector<std::uint32_t> tooMany(100, 1000);
  EXPECT_EQ(assertionSourceOf([&] { stepper.setStepTimeProfile(profile(tooMany, {}, 1000)); }),
            "pfe/defaultconfig/cstepperoutputpoint");
}

}  // namespace
}  // namespace stepper_point_test
