#include "io/iopi/diagnostic_stepper.h"

#include "io/iopi/stepper.h"

namespace IOPI {

void CIOPDiagnosticStepper::addStep(std::uint16_t us) {
  if (repeat_ > 0) stepTimes_.insert(stepTimes_.end(), static_cast<std::size_t>(repeat_), us);
}

bool CIOPDiagnosticStepper::simulateMotion(std::int32_t steps, std::int32_t timeUs) {
  if (strategy_.isNull()) return false;
  stepTimes_.clear();
  repeat_ = 0;
  std::int32_t left = absoluteSteps(steps);
  std::int32_t time = timeUs;
  strategy_->run(left, time, this);
  send(stepperName_, CMsgIOPStepperTiming::TTimes(stepTimes_.begin(), stepTimes_.end()));
  stepTimes_.clear();
  return true;
}

}  // namespace IOPI
