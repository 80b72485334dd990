// Test support for stepper users: a stepper point of the tests' own that
// notes what it is asked to do and reports the end of a motion only when the
// test says so, on whatever thread the test calls it from (the emulator's
// steppers report on their own thread).
//
// It prepares a motion only with a strategy and at most as many steps as a
// stepper's step recorder holds; the test may also make it refuse to prepare
// or to start.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "io/iopi/ramp_strategies.h"
#include "io/iopi/stepper.h"
#include "io/iopi/stepper_ramp_single_step.h"
#include "support/test_io_points.h"

namespace vyxtest {

// A calculated ramp of 2000 to 500 µs per step, which fits every move: 2000,
// 1200, 933, 1200, 2000 µs (7333 in all) for 5 steps.
inline IOPI::TStepperRampStrategyPtr calculatedRamp() {
  return IOPI::TStepperRampStrategyPtr(new IOPI::CStepperRampStrategyCalculatedRamp("Default", 2000, 500));
}

// A point that counts how often it is brought up and taken down.
template <class Kind>
class TCountedPoint : public TTestNumericPoint<Kind> {
 public:
  bool initialize() override {
    ++initializations;
    return true;
  }
  bool activate() override {
    ++activations;
    return true;
  }
  bool deactivate() override {
    ++deactivations;
    return true;
  }
  std::atomic<int> initializations{0};
  std::atomic<int> activations{0};
  std::atomic<int> deactivations{0};
};

class CTestStepper final : public TCountedPoint<IOPI::IStepper> {
 public:
  struct SPrepared {
    std::int32_t steps;
    std::int32_t timeUs;
    bool operator==(const SPrepared&) const = default;
  };

  void setMotionStrategy(const IOPI::TStepperRampStrategyPtr& strategy) override {
    std::lock_guard lk(m_);
    strategy_ = strategy;
  }
  bool doPrepareMotion(std::int32_t steps, std::int32_t timeUs) override {
    std::lock_guard lk(m_);
    prepared_.push_back({steps, timeUs});
    return !refusePrepare && !strategy_.isNull() &&
           IOPI::absoluteSteps(steps) <= IOPI::CStepperRampSingleStep::kMaxSteps;
  }
  bool doExecuteMotion(IOPI::IInterruptCB* cb) override {
    std::lock_guard lk(m_);
    if (refuseExecute) return false;
    ++executions_;
    interrupt_ = cb;
    return true;
  }
  bool doExecuteMotion(std::int32_t endCondition, IOPI::IDigitalInput* sensor,
                       IStepperMotionDoneCB* cb) override {
    std::lock_guard lk(m_);
    if (refuseExecute) return false;
    ++executions_;
    endConditions_.push_back(endCondition);
    sensor_ = sensor;
    done_ = cb;
    return true;
  }
  void setSensor(std::int32_t endCondition, IOPI::IDigitalInput*) override {
    std::lock_guard lk(m_);
    sensorResets_.push_back(endCondition);
  }

  // Reports the end of the running motion to its callback, once; false when
  // no motion runs.
  bool reportEnd(std::int32_t stepsAfterEndCondition = 0) {
    IOPI::IInterruptCB* interrupt = nullptr;
    IStepperMotionDoneCB* done = nullptr;
    {
      std::lock_guard lk(m_);
      interrupt = std::exchange(interrupt_, nullptr);
      done = std::exchange(done_, nullptr);
    }
    if (interrupt != nullptr) interrupt->onInterrupt();
    if (done != nullptr) done->onMotionDone(true, stepsAfterEndCondition);
    return interrupt != nullptr || done != nullptr;
  }

  std::vector<SPrepared> prepared() {
    std::lock_guard lk(m_);
    return prepared_;
  }
  IOPI::TStepperRampStrategyPtr strategy() {
    std::lock_guard lk(m_);
    return strategy_;
  }
  int executions() {
    std::lock_guard lk(m_);
    return executions_;
  }
  std::vector<std::int32_t> endConditions() {
    std::lock_guard lk(m_);
    return endConditions_;
  }
  IOPI::IDigitalInput* sensor() {
    std::lock_guard lk(m_);
    return sensor_;
  }
  std::vector<std::int32_t> sensorResets() {
    std::lock_guard lk(m_);
    return sensorResets_;
  }
  bool isMoving() {
    std::lock_guard lk(m_);
    return interrupt_ != nullptr || done_ != nullptr;
  }

  std::atomic<bool> refusePrepare{false};
  std::atomic<bool> refuseExecute{false};

 private:
  std::mutex m_;
  IOPI::TStepperRampStrategyPtr strategy_;
  std::vector<SPrepared> prepared_;
  int executions_ = 0;
  std::vector<std::int32_t> endConditions_;
  std::vector<std::int32_t> sensorResets_;
  IOPI::IDigitalInput* sensor_ = nullptr;
  IOPI::IInterruptCB* interrupt_ = nullptr;
  IStepperMotionDoneCB* done_ = nullptr;
};

}  // namespace vyxtest
