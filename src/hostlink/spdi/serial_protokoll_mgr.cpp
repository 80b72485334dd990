/*
 * Forwards both calls to one manager slot made for this interface, which keeps the pointer and
 * answers with it.
 */
#include "hostlink/spdi/serial_protokoll_mgr.h"

#include "system/sym/manager_slot.h"

namespace SPDI {

using TSlot = SYM::TManagerSlot<ISerialProtokollMGR>;

void ISerialProtokollMGR::setInstance(ISerialProtokollMGR* manager) {
  TSlot::install(manager, "spds/defaultconfig/iserialprotokollmgr");
}
ISerialProtokollMGR* ISerialProtokollMGR::getInstance() { return TSlot::get(); }

}  // namespace SPDI
