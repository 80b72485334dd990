// The diagnostic stepper: a companion of a stepper's executor that computes a
// motion once more against its own ramp callback and publishes the step
// times it gets as `CMsgIOPStepperTiming`, so that a host can see the timing
// of the stepper's real motions.
//
// Only the step times are recorded: each step as often as the repeat count
// of the block it stands in (a step outside any block is not performed and
// not recorded); pauses, divisors, tables and direction changes are not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/iopi/stepper_ramp_strategy.h"
#include "io/iopi/stepper_timing_msg.h"

namespace IOPI {

class CIOPDiagnosticStepper : public IStepperRampStrategy::IStepperRampCB,
                              public CMsgIOPStepperTiming::CMsgIOPStepperTimingSender {
 public:
  CIOPDiagnosticStepper() = default;
  explicit CIOPDiagnosticStepper(std::string stepperName) : stepperName_(std::move(stepperName)) {}

  // Runs the strategy for |steps| within the budget and sends the step times
  // recorded; false, and nothing sent, without a strategy.
  virtual bool simulateMotion(std::int32_t steps, std::int32_t timeUs);
  virtual void setStrategy(const TStepperRampStrategyPtr& strategy) { strategy_ = strategy; }

  void beginBlock(std::int32_t repeat) override { repeat_ = repeat; }
  void addStep(std::uint16_t us) override;
  // The direction of a step changes nothing of its time.
  void invertDirection() override {}

  const std::string& getStepperName() const noexcept { return stepperName_; }

 private:
  std::int32_t repeat_ = 0;
  TStepperRampStrategyPtr strategy_;
  std::string stepperName_;
  std::vector<std::uint32_t> stepTimes_;
};

}  // namespace IOPI
