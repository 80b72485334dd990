/*
 * Keeps the one manager of this interface in a slot that setInstance fills and getInstance reads,
 * so the installation has to come first.
 */
#include "sensors/lmsi/length_measurement_system_mgr.h"

#include "system/sym/manager_slot.h"

namespace LMSI {

using TSlot = SYM::TManagerSlot<ILengthMeasurementSystemMGR>;

void ILengthMeasurementSystemMGR::setInstance(ILengthMeasurementSystemMGR* manager) {
  TSlot::install(manager, "lmsfum/defaultconfig/ilengthmeasurementsystemmgr");
}
ILengthMeasurementSystemMGR* ILengthMeasurementSystemMGR::getInstance() { return TSlot::get(); }

}  // namespace LMSI
