/*
 * Both functions go through the same slot type, so what one installs the other returns; no pointer
 * is kept here.
 */
#include "axes/pfpi/presser_foot_pressure_mgr.h"

#include "system/sym/manager_slot.h"

namespace PFPI {

using TSlot = SYM::TManagerSlot<IPresserFootPressureMGR>;

void IPresserFootPressureMGR::setInstance(IPresserFootPressureMGR* manager) {
  TSlot::install(manager, "pfpom2/defaultconfig/ipresserfootpressuremgr");
}
IPresserFootPressureMGR* IPresserFootPressureMGR::instance() { return TSlot::get(); }

}  // namespace PFPI
