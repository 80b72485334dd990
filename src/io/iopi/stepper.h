// Stepper motors as I/O points. A user never hands a stepper step times: it
// gives it a ramp strategy (io/iopi/stepper_ramp_strategy.h), prepares a
// motion of a number of steps within a time budget, and starts it; the
// stepper asks the strategy for the single steps and reports the end of the
// motion through a callback.
//
// Calling order: `setMotionStrategy`; `doPrepareMotion` (steps, budget in
// µs; false: no motion can be prepared, for one without a strategy); one
// `doExecuteMotion`, with an `IInterruptCB` told at the end, or with a sensor
// and an end condition and an `IStepperMotionDoneCB`; after the end or a
// time-out `setSensor` (0, none) drops the end condition. The rules of
// io/iopi/io_point.h apply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "io/iopi/io_point.h"

namespace IOPI {

class IDigitalInput;
class IStepperRampStrategy;

class IStepper : public INumericIOPoint, public virtual IIOPoint {
 public:
  // End conditions of a motion with a sensor.
  enum EEndCondition : std::int32_t {
    eEndConditionNone = 0,
    // The sensor changes from 0 to non-zero.
    eEndConditionPositiveEdge = 1,
    // From non-zero to 0.
    eEndConditionNegativeEdge = 2,
    // Any change.
    eEndConditionBothEdges = 3,
  };

  // Told once at the end of a motion started with a sensor.
  class IStepperMotionDoneCB {
   public:
    virtual ~IStepperMotionDoneCB() = default;
    // completed: the motion ended normally; stepsAfterEndCondition: the
    // signed count of steps made after the end condition fired (0 when it
    // never fired).
    virtual void onMotionDone(bool completed, std::int32_t stepsAfterEndCondition) = 0;
  };

  // Starts the prepared motion, ended early when the sensor meets the end
  // condition; false: it did not start.
  virtual bool doExecuteMotion(std::int32_t endCondition, IDigitalInput* sensor,
                               IStepperMotionDoneCB* cb);
  // Starts the prepared motion; cb is told at its end.
  virtual bool doExecuteMotion(IInterruptCB* cb);
  // steps: the sign gives the direction; timeUs: the budget.
  virtual bool doPrepareMotion(std::int32_t steps, std::int32_t timeUs);
  virtual void setMotionStrategy(const MMU::CRcPtr<IStepperRampStrategy>& strategy);
  // A stepper that watches no sensor accepts only the end condition 0; any
  // other is an impossible request.
  virtual void setSensor(std::int32_t endCondition, IDigitalInput* sensor);
};

// The number of steps of a signed step count; the most negative count gives
// the largest number there is rather than overflowing.
inline std::int32_t absoluteSteps(std::int32_t steps) noexcept {
  if (steps >= 0) return steps;
  return steps == INT32_MIN ? INT32_MAX : -steps;
}

// A list of step times in µs that owns its storage: it adopts a list it is
// given, or starts empty.
class CStepTimeList {
 public:
  using TTimes = std::vector<std::uint32_t>;

  CStepTimeList() : times_(std::make_unique<TTimes>()) {}
  explicit CStepTimeList(std::unique_ptr<TTimes> times)
      : times_(times != nullptr ? std::move(times) : std::make_unique<TTimes>()) {}

  void pushBack(std::uint32_t timeUs) { times_->push_back(timeUs); }
  std::size_t getCount() const noexcept { return times_->size(); }
  TTimes::const_iterator begin() const noexcept { return times_->begin(); }
  TTimes::const_iterator end() const noexcept { return times_->end(); }

 private:
  std::unique_ptr<TTimes> times_;
};

// A motion given as its time and two step-time lists.
struct CMotionProfile {
  std::uint32_t timeUs = 0;
  CStepTimeList first;
  CStepTimeList second;
};

// A stepper that also runs a list of step times as it is.
class IExtendedStepper : public IStepper {
 public:
  // Runs the step times `repeat` times over; cb is told at the end. False:
  // the run did not start.
  virtual bool runStepTimes(const CStepTimeList& stepTimes, std::uint32_t repeat,
                            IInterruptCB* cb) = 0;
};

}  // namespace IOPI
