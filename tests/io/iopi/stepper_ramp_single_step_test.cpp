// The step recorder: a strategy's output written down as single steps and
// played back with table positions, pauses that a step time cannot hold,
// jumps into the deceleration, and the moves it refuses instead of playing
// them wrongly.
#include "io/iopi/stepper_ramp_single_step.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "io/iopi/stepper.h"
#include "support/assertion_catcher.h"
#include "support/test_io_points.h"
#include "support/trace_capture.h"

namespace stepper_ramp_single_step_test {
namespace {

using IOPI::CStepperRampSingleStep;
using IOPI::IStepperRampStrategy;
using IOPI::TStepperRampStrategyPtr;
using TRampCB = IStepperRampStrategy::IStepperRampCB;
using TTable = IStepperRampStrategy::TCurrentTable;

// A strategy that runs the script it is given; it owns the tables the
// script hands out.
class CScriptedRamp final : public IStepperRampStrategy {
 public:
  using TScript = std::function<void(CScriptedRamp& self, std::int32_t& steps,
                                     std::int32_t& timeUs, TRampCB& cb)>;
  explicit CScriptedRamp(TScript script) : script_(std::move(script)) {}

  const char* getClassName() const override { return "CScriptedRamp"; }
  void run(std::int32_t& steps, std::int32_t& timeUs, TRampCB* cb) override {
    ++runs;
    if (cb != nullptr) script_(*this, steps, timeUs, *cb);
  }
  std::int32_t getReservedSteps() override { return 0; }

  // Table 0 of 32 entries (entry i is 100 + i), quarter steps, then the
  // steps of the times given.
  void steps(std::int32_t& steps, std::int32_t& timeUs, TRampCB& cb,
             std::initializer_list<std::uint16_t> times) {
    prepare(cb);
    for (std::uint16_t t : times) {
      cb.addStep(t);
      --steps;
      timeUs -= t;
    }
  }
  void prepare(TRampCB& cb) {
    cb.setCurrentTable(table32, 0, this);
    cb.setStepDivisor(4);
  }

  TTable table32 = makeTable(32);
  TTable table8 = makeTable(8);
  int runs = 0;

  static TTable makeTable(std::size_t size) {
    TTable table(size);
    for (std::size_t i = 0; i < size; ++i) table[i] = 100 + static_cast<std::int32_t>(i);
    return table;
  }

 private:
  TScript script_;
};

MMU::CRcPtr<CScriptedRamp> scripted(CScriptedRamp::TScript script) {
  return MMU::CRcPtr<CScriptedRamp>(new CScriptedRamp(std::move(script)));
}

TStepperRampStrategyPtr asStrategy(const MMU::CRcPtr<CScriptedRamp>& ramp) {
  return TStepperRampStrategyPtr(ramp.get());
}

// The step times of the recording, as played.
std::vector<std::uint16_t> play(CStepperRampSingleStep& recorder, std::int32_t itemIndex = 0) {
  std::vector<std::uint16_t> times;
  std::int32_t value = 0;
  std::uint16_t timeUs = 0;
  while (recorder.nextStep(itemIndex, value, timeUs)) times.push_back(timeUs);
  return times;
}

class StepRecorder : public ::testing::Test {
 protected:
  std::unique_ptr<CStepperRampSingleStep> recorder = std::make_unique<CStepperRampSingleStep>();
  vyxtest::CTraceCapture trace;
};

TEST_F(StepRecorder, WithoutAStrategyNothingIsRecorded) {
  EXPECT_FALSE(recorder->start({}, 5, 0));
  EXPECT_EQ(recorder->getCount(), 0);
  std::int32_t item = 3;
  std::int32_t value = -1;
  std::uint16_t time = 0;
  EXPECT_FALSE(recorder->nextStep(item, value, time));
  EXPECT_EQ(value, 0) << "no table holds the coils";
}

TEST_F(StepRecorder, AMoveThatFitsIsRecordedStepByStep) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    cb.enterBlock(1);
    self.steps(steps, time, cb, {2000, 1200, 900});
    cb.leaveBlock();
  });
  EXPECT_TRUE(recorder->start(asStrategy(ramp), 3, 0));
  EXPECT_EQ(play(*recorder), (std::vector<std::uint16_t>{2000, 1200, 900}));
}

TEST_F(StepRecorder, StepsLeftOverAreNoRefusalAndTheRecordingStays) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.steps(steps, time, cb, {700, 700});
  });
  EXPECT_FALSE(recorder->start(asStrategy(ramp), 5, 0));
  EXPECT_EQ(play(*recorder), (std::vector<std::uint16_t>{700, 700}));
  EXPECT_TRUE(trace.lines.empty());
}

TEST_F(StepRecorder, ABlockIsWrittenOutRepeatTimes) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.prepare(cb);
    cb.enterBlock(4);
    self.steps(steps, time, cb, {300, 400, 500});
    cb.leaveBlock();
    steps -= 9;  // the three further passes
  });
  EXPECT_TRUE(recorder->start(asStrategy(ramp), 12, 0));
  EXPECT_EQ(play(*recorder),
            (std::vector<std::uint16_t>{300, 400, 500, 300, 400, 500, 300, 400, 500, 300, 400, 500}));
}

TEST_F(StepRecorder, ADelayLengthensTheStepBeforeIt) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.steps(steps, time, cb, {2000});
    cb.addDelay(500);
    self.steps(steps, time, cb, {1000});
  });
  EXPECT_TRUE(recorder->start(asStrategy(ramp), 2, 0));
  EXPECT_EQ(play(*recorder), (std::vector<std::uint16_t>{2500, 1000}));
}

TEST_F(StepRecorder, WhatAStepTimeCannotHoldIsAPauseNotAWrappedTimeNorAStep) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.steps(steps, time, cb, {60000});
    cb.addDelay(10000);
    cb.addDelay(10000);
    self.steps(steps, time, cb, {800});
  });
  ASSERT_TRUE(recorder->start(asStrategy(ramp), 2, 0));
  ASSERT_EQ(recorder->getCount(), 2);
  std::int32_t item = 0;
  std::int32_t value = 0;
  std::uint16_t time = 0;
  ASSERT_TRUE(recorder->nextStep(item, value, time));
  EXPECT_EQ(time, 65535);
  EXPECT_EQ(recorder->getPauseUs(), 80000u - 65535u);
  ASSERT_TRUE(recorder->nextStep(item, value, time));
  EXPECT_EQ(time, 800);
  EXPECT_EQ(recorder->getPauseUs(), 0u);
}

TEST_F(StepRecorder, APauseBeforeTheFirstStepIsTheLeadPause) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    cb.enterBlock(1);
    cb.addDelay(10000);
    cb.addDelay(2500);
    cb.leaveBlock();
    self.steps(steps, time, cb, {900});
  });
  ASSERT_TRUE(recorder->start(asStrategy(ramp), 1, 0));
  EXPECT_EQ(recorder->getLeadPauseUs(), 12500u);
  EXPECT_EQ(play(*recorder), std::vector<std::uint16_t>{900});
}

TEST_F(StepRecorder, APauseThatOpensARepeatedBlockComesBeforeEveryPass) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.steps(steps, time, cb, {700});
    cb.enterBlock(3);
    cb.addDelay(1000);
    self.steps(steps, time, cb, {500, 600});
    cb.leaveBlock();
    steps -= 4;
  });
  ASSERT_TRUE(recorder->start(asStrategy(ramp), 7, 0));
  EXPECT_EQ(play(*recorder), (std::vector<std::uint16_t>{1700, 500, 1600, 500, 1600, 500, 600}));
}

TEST_F(StepRecorder, ATableChosenInsideARepeatedBlockKeepsTheRepeat) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.prepare(cb);
    cb.setStepDivisor(2);
    cb.setCurrentTable(self.table8, 1, &self);
    cb.enterBlock(3);
    cb.useCurrentTable(0);
    cb.addStep(400);
    // A table selection forms a block of its own on the receiver.
    cb.beginBlock(1);
    cb.useCurrentTable(1);
    cb.endBlock();
    cb.addStep(500);
    cb.leaveBlock();
    steps -= 6;
    time -= 2700;
  });
  ASSERT_TRUE(recorder->start(asStrategy(ramp), 6, 0));
  ASSERT_EQ(recorder->getCount(), 6);
  for (std::int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(recorder->getRecord(i).table->size(), i % 2 == 0 ? 32u : 8u) << i;
  }
}

struct SStrideCase {
  std::size_t tableSize;
  std::uint16_t divisor;
  bool forward;
  std::int32_t from;
  std::array<std::int32_t, 3> positions;
};

constexpr std::array<SStrideCase, 9> kStrides = {{
    {32, 4, true, 30, {0, 2, 4}},
    {32, 1, false, 1, {25, 17, 9}},
    {32, 8, true, 31, {0, 1, 2}},
    {32, 2, false, 2, {30, 26, 22}},
    {16, 1, true, 14, {2, 6, 10}},
    {16, 2, false, 0, {14, 12, 10}},
    {16, 4, true, 15, {0, 1, 2}},
    {8, 1, true, 6, {0, 2, 4}},
    {8, 2, false, 0, {7, 6, 5}},
}};

TEST_F(StepRecorder, TablePositionsMoveByTheStrideOfTableSizeAndDivisorAndWrap) {
  for (const SStrideCase& c : kStrides) {
    SCOPED_TRACE(testing::Message() << c.tableSize << "/" << c.divisor << (c.forward ? " forward" : " backward"));
    auto ramp = scripted([&c](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
      self.table32 = CScriptedRamp::makeTable(c.tableSize);
      self.prepare(cb);
      cb.setStepDivisor(c.divisor);
      for (int i = 0; i < 3; ++i) cb.addStep(1000);
      steps -= 3;
      time -= 3000;
    });
    ASSERT_TRUE(recorder->start(asStrategy(ramp), c.forward ? 3 : -3, 0));
    std::int32_t item = c.from;
    std::int32_t value = 0;
    std::uint16_t time = 0;
    for (std::int32_t expected : c.positions) {
      ASSERT_TRUE(recorder->nextStep(item, value, time));
      EXPECT_EQ(item, expected);
      EXPECT_EQ(value, 100 + expected);
    }
  }
}

TEST_F(StepRecorder, AForcedPositionHoldsForOneStepAndTheNextOnesGoOnFromIt) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.prepare(cb);
    cb.addStep(1000);
    cb.useCurrentTableItemIndex(5);
    cb.addStep(1000);
    cb.addStep(1000);
    steps -= 3;
    time -= 3000;
  });
  ASSERT_TRUE(recorder->start(asStrategy(ramp), 3, 0));
  std::int32_t item = 20;
  std::int32_t value = 0;
  std::uint16_t time = 0;
  std::vector<std::int32_t> positions;
  while (recorder->nextStep(item, value, time)) positions.push_back(item);
  EXPECT_EQ(positions, (std::vector<std::int32_t>{22, 5, 7}));
  EXPECT_EQ(value, 107) << "the holding entry at the last position";
}

TEST_F(StepRecorder, TheDecelerationIsJoinedAtTheCurrentSpeed) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.steps(steps, time, cb, {2000, 1200, 900, 900, 900, 1200, 2000});
  });
  ASSERT_TRUE(recorder->start(asStrategy(ramp), 7, 0));
  recorder->jumpToDeceleration();  // nothing played yet: nothing to do
  std::int32_t item = 0;
  std::int32_t value = 0;
  std::uint16_t time = 0;
  for (std::uint16_t expected : {2000, 1200, 900, 900}) {
    ASSERT_TRUE(recorder->nextStep(item, value, time));
    EXPECT_EQ(time, expected);
  }
  recorder->jumpToDeceleration();
  EXPECT_EQ(play(*recorder), (std::vector<std::uint16_t>{1200, 2000}));
}

TEST_F(StepRecorder, AJumpInTheDecelerationNeverGoesBack) {
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.steps(steps, time, cb, {2000, 900, 900, 1200, 2000});
  });
  ASSERT_TRUE(recorder->start(asStrategy(ramp), 5, 0));
  std::int32_t item = 0;
  std::int32_t value = 0;
  std::uint16_t time = 0;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(recorder->nextStep(item, value, time));
  recorder->jumpToDeceleration();
  EXPECT_EQ(play(*recorder), std::vector<std::uint16_t>{2000});
}

struct SRefusal {
  const char* what;
  std::int32_t steps;
  CScriptedRamp::TScript script;
  const char* reason;
};

TEST_F(StepRecorder, AMoveThatCannotBePlayedAsMeantIsRefusedWithAnEmptyRecording) {
  const auto one = [](TRampCB& cb, std::int32_t& steps) {
    cb.addStep(1000);
    --steps;
  };
  const std::vector<SRefusal> cases = {
      {"no table", 1,
       [&](CScriptedRamp&, std::int32_t& s, std::int32_t&, TRampCB& cb) {
         cb.setStepDivisor(1);
         one(cb, s);
       },
       "a step without a current table at index 0"},
      {"no divisor", 1,
       [&](CScriptedRamp& self, std::int32_t& s, std::int32_t&, TRampCB& cb) {
         cb.setCurrentTable(self.table32, 0, &self);
         one(cb, s);
       },
       "a step without a step divisor"},
      {"a table of no known size", 1,
       [&](CScriptedRamp& self, std::int32_t& s, std::int32_t&, TRampCB& cb) {
         self.table32 = CScriptedRamp::makeTable(10);
         self.prepare(cb);
         one(cb, s);
       },
       "a table of 10 entries cannot be stepped with the divisor 4"},
      {"a divisor too fine for the table", 1,
       [&](CScriptedRamp& self, std::int32_t& s, std::int32_t&, TRampCB& cb) {
         cb.setCurrentTable(self.table8, 0, &self);
         cb.setStepDivisor(4);
         one(cb, s);
       },
       "a table of 8 entries cannot be stepped with the divisor 4"},
      {"a position outside the table", 1,
       [&](CScriptedRamp& self, std::int32_t& s, std::int32_t&, TRampCB& cb) {
         self.prepare(cb);
         cb.useCurrentTableItemIndex(32);
         one(cb, s);
       },
       "the table position 32 is outside a table of 32 entries"},
      {"a table index beyond the slots", 1,
       [&](CScriptedRamp& self, std::int32_t& s, std::int32_t&, TRampCB& cb) {
         self.prepare(cb);
         cb.useCurrentTable(20);
         one(cb, s);
       },
       "the table index 20 is above 19"},
      {"more steps than held", 1,
       [&](CScriptedRamp& self, std::int32_t& s, std::int32_t&, TRampCB& cb) {
         self.prepare(cb);
         cb.invertDirection();
         for (int i = 0; i < 4000; ++i) cb.addStep(500);
         cb.invertDirection();
         cb.addStep(500);
         s += 3999;
       },
       "the strategy makes more steps than the 4000 the recorder holds"},
      {"repeats that never reached the recorder", 6,
       [&](CScriptedRamp& self, std::int32_t& s, std::int32_t&, TRampCB& cb) {
         self.prepare(cb);
         cb.enterBlock(2);
         cb.enterBlock(3);  // nested: not passed on
         one(cb, s);
         cb.leaveBlock();
         cb.leaveBlock();
         s -= 5;
       },
       "2 steps recorded for a move of 6 (repeated blocks inside repeated blocks)"},
  };
  for (const SRefusal& c : cases) {
    SCOPED_TRACE(c.what);
    trace.lines.clear();
    auto ramp = scripted(c.script);
    EXPECT_FALSE(recorder->start(asStrategy(ramp), c.steps, 0));
    EXPECT_EQ(recorder->getCount(), 0);
    EXPECT_EQ(recorder->getLeadPauseUs(), 0u);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"IOPI/Error/Default> CStepperRampSingleStep: a move of " +
                                                    std::to_string(c.steps) + " steps refused: " +
                                                    c.reason});
  }
}

TEST_F(StepRecorder, AMoveLongerThanTheRecordingIsRefusedBeforeTheStrategyRuns) {
  auto ramp = scripted([](CScriptedRamp&, std::int32_t&, std::int32_t&, TRampCB&) {});
  for (std::int32_t steps : {4001, -4001}) {
    EXPECT_FALSE(recorder->start(asStrategy(ramp), steps, 0));
  }
  EXPECT_EQ(ramp->runs, 0);
  EXPECT_EQ(trace.count("CStepperRampSingleStep: a move of 4001 steps refused: the recorder holds 4000"),
            2u);
}

// A stepper point of the tests' own on the recorder, as the emulator builds
// its steppers: it plays the whole motion at once when started.
class CRecordingStepper final : public vyxtest::TTestNumericPoint<IOPI::IStepper> {
 public:
  void setMotionStrategy(const TStepperRampStrategyPtr& strategy) override { strategy_ = strategy; }
  bool doPrepareMotion(std::int32_t steps, std::int32_t timeUs) override {
    return !strategy_.isNull() && recorder_->start(strategy_, steps, timeUs);
  }
  bool doExecuteMotion(IOPI::IInterruptCB* cb) override {
    times = play(*recorder_);
    cb->onInterrupt();
    return true;
  }
  // The sensor's value is read after each step; when it changes to
  // non-zero, the motion joins its deceleration.
  bool doExecuteMotion(std::int32_t endCondition, IOPI::IDigitalInput* sensor,
                       IStepperMotionDoneCB* cb) override {
    if (endCondition != eEndConditionPositiveEdge) return false;
    std::int32_t item = 0;
    std::int32_t value = 0;
    std::uint16_t time = 0;
    std::int32_t afterEdge = -1;
    while (recorder_->nextStep(item, value, time)) {
      times.push_back(time);
      if (afterEdge >= 0) ++afterEdge;
      std::int32_t level = 0;
      sensor->getValue(level);
      if (afterEdge < 0 && level != 0) {
        afterEdge = 0;
        recorder_->jumpToDeceleration();
      }
      if (onStep) onStep(static_cast<std::int32_t>(times.size()));
    }
    cb->onMotionDone(true, afterEdge < 0 ? 0 : afterEdge);
    return true;
  }

  std::vector<std::uint16_t> times;
  std::function<void(std::int32_t)> onStep;

 private:
  TStepperRampStrategyPtr strategy_;
  std::unique_ptr<CStepperRampSingleStep> recorder_ = std::make_unique<CStepperRampSingleStep>();
};

struct CDone final : IOPI::IInterruptCB, IOPI::IStepper::IStepperMotionDoneCB {
  void onInterrupt() override { ++interrupts; }
  void onMotionDone(bool completed, std::int32_t after) override {
    done = completed;
    stepsAfter = after;
  }
  int interrupts = 0;
  bool done = false;
  std::int32_t stepsAfter = -1;
};

TEST(StepperPoint, AMotionIsPreparedOnlyWithAStrategy) {
  CRecordingStepper stepper;
  EXPECT_FALSE(stepper.doPrepareMotion(3, 0));
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.steps(steps, time, cb, {1500, 1000, 1500});
  });
  IOPI::IStepper& point = stepper;
  point.setMotionStrategy(asStrategy(ramp));
  ASSERT_TRUE(point.doPrepareMotion(-3, 0));
  CDone done;
  ASSERT_TRUE(point.doExecuteMotion(&done));
  EXPECT_EQ(done.interrupts, 1);
  EXPECT_EQ(stepper.times, (std::vector<std::uint16_t>{1500, 1000, 1500}));
  point.setSensor(IOPI::IStepper::eEndConditionNone, nullptr);
}

TEST(StepperPoint, AnEndConditionCountsTheStepsMadeAfterIt) {
  CRecordingStepper stepper;
  vyxtest::CTestDigitalInput sensor;
  stepper.onStep = [&sensor](std::int32_t made) { sensor.value = made >= 3 ? 1 : 0; };
  auto ramp = scripted([](CScriptedRamp& self, std::int32_t& steps, std::int32_t& time, TRampCB& cb) {
    self.steps(steps, time, cb, {2000, 1200, 900, 900, 900, 900, 1200, 2000});
  });
  stepper.setMotionStrategy(asStrategy(ramp));
  ASSERT_TRUE(stepper.doPrepareMotion(8, 0));
  CDone done;
  ASSERT_TRUE(stepper.doExecuteMotion(IOPI::IStepper::eEndConditionPositiveEdge, &sensor, &done));
  EXPECT_TRUE(done.done);
  // The edge is seen after the fourth step (900): on to the last 900.
  EXPECT_EQ(stepper.times, (std::vector<std::uint16_t>{2000, 1200, 900, 900, 1200, 2000}));
  EXPECT_EQ(done.stepsAfter, 2);
}

TEST(StepperPoint, TheInterfaceAloneMovesNothing) {
  vyxtest::CTestPlainStepper stepper;
  IOPI::IStepper& point = stepper;
  CDone done;
  point.setMotionStrategy(asStrategy(scripted([](CScriptedRamp&, std::int32_t&, std::int32_t&, TRampCB&) {})));
  EXPECT_FALSE(point.doPrepareMotion(10, 0));
  EXPECT_FALSE(point.doExecuteMotion(&done));
  EXPECT_FALSE(point.doExecuteMotion(IOPI::IStepper::eEndConditionBothEdges, nullptr, &done));
  point.setSensor(IOPI::IStepper::eEndConditionNone, nullptr);
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { point.setSensor(IOPI::IStepper::eEndConditionPositiveEdge, nullptr); }),
            "iopi/defaultconfig/istepper");
}

TEST(StepperRecords, AStepTimeListOwnsWhatItIsGiven) {
  IOPI::CStepTimeList adopted(std::make_unique<IOPI::CStepTimeList::TTimes>(
      IOPI::CStepTimeList::TTimes{500, 600}));
  adopted.pushBack(700);
  EXPECT_EQ(adopted.getCount(), 3u);
  EXPECT_EQ(std::vector<std::uint32_t>(adopted.begin(), adopted.end()),
            (std::vector<std::uint32_t>{500, 600, 700}));
  IOPI::CStepTimeList empty;
  EXPECT_EQ(empty.getCount(), 0u);
}

}  // namespace
}  // namespace stepper_ramp_single_step_test
