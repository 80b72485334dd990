#include "embroidery/emmcmd/drive_speed_strategy.h"

#include "embroidery/emmcmd/ef_signal_utility.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"

namespace EMMCmd {

void CDriveSpeedStrategyConfig::describe(SERI::ISerContext& context) {
  const auto add = [&context](const char* name, double& member) {
    SERI::CSimpleAttribute<double> attribute(name, &member);
    context.addSimple(attribute);
  };
  add("AccelerationRampTime", AccelerationRampTime);
  add("DecelerationRampTime", DecelerationRampTime);
  add("ReserveTime", ReserveTime);
  add("MaxMoveFrequence", MaxMoveFrequence);
  add("AccelerationRampSteps", AccelerationRampSteps);
  add("DecelerationRampSteps", DecelerationRampSteps);
  add("InterpolValx3", InterpolValx3);
  add("InterpolValx2", InterpolValx2);
  add("InterpolValx", InterpolValx);
  add("InterpolValc", InterpolValc);
}

double IDriveSpeedStrategy::interpolate(double x, const CEfSignalUtility& utility) {
  return utility.getPolynomialValue(x, config_.getInterpolValx3(), config_.getInterpolValx2(),
                                    config_.getInterpolValx(), config_.getInterpolValc());
}

std::int32_t IDriveSpeedStrategy::computeMoveTime(double x, const CEfSignalUtility& utility) const {
  return utility.getFeedTime(x, config_.getAccelerationRampSteps(), config_.getDecelerationRampSteps(),
                             config_.getMaxMoveFrequence(),
                             config_.getAccelerationRampTime() + config_.getDecelerationRampTime() +
                                 config_.getReserveTime());
}

bool loadConfiguration(SERI::IComplexType& object) {
  PLAI::IPersistenceMGR* const store = PLAI::IPersistenceMGR::getInstance();
  return store != nullptr && store->loadObject(object);
}

bool isStoreAvailable() { return PLAI::IPersistenceMGR::getInstance() != nullptr; }

}  // namespace EMMCmd
