/*
 * Keeps the manager in a typed slot that setInstance fills and getInstance reads.
 */
#include "machine/pdci/pointing_device_control_mgr.h"

#include "system/sym/manager_slot.h"

namespace PDCI {

using TSlot = SYM::TManagerSlot<IPointingDeviceControlMGR>;

// A pure virtual destructor still needs a body, because the destructors of derived classes call
// it.
ITouchCalibrationCB::~ITouchCalibrationCB() = default;

void IPointingDeviceControlMGR::setInstance(IPointingDeviceControlMGR* manager) {
  TSlot::install(manager, "pdci/defaultconfig/ipointingdevicecontrolmgr");
}
IPointingDeviceControlMGR* IPointingDeviceControlMGR::getInstance() { return TSlot::get(); }

}  // namespace PDCI
