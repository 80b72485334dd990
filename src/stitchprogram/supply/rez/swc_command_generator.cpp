#include "stitchprogram/supply/rez/swc_command_generator.h"

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/processor_interface.h"

namespace REZ {

void ISwcCommandGenerator::notifyBackSteppingActive() {
  if (itsCallback_ != nullptr) itsCallback_->onBackSteppingActive();
}

void ISwcCommandGenerator::notifyRegularSewing() {
  if (itsCallback_ != nullptr) itsCallback_->onRegularSewing();
}

void ISwcCommandGenerator::sendBoolParameter(std::int32_t parameterId, bool value) {
  if (itsCallback_ != nullptr) itsCallback_->sendBoolParameter(parameterId, value);
}

void ISwcCommandGenerator::publishParameter(const PARI::TParameterConstPtr& parameter) {
  if (itsCallback_ != nullptr) itsCallback_->publishParameter(parameter);
}

void ISwcCommandGenerator::notifyGeneratorFinished() {
  if (itsCallback_ != nullptr) itsCallback_->onGeneratorFinished();
}

void getGeneratorRangeX(IProcessor& processor, double& minX, double& maxX) {
  constexpr double kUnlimited = 10000.0;
  minX = -kUnlimited;
  maxX = kUnlimited;
  const PARI::TParameterConstPtr range =
      processor.getControlInput(PARI::SEW_MACHINE_RANGE_X, false);
  if (!PARI::hasParameterValue(range, PARI::TEMP, true)) return;
  if (!range->isMinNull()) minX = range->getMin()->getDouble();
  if (!range->isMaxNull()) maxX = range->getMax()->getDouble();
}

}  // namespace REZ
