/*
 * Keeps the axis's manager in a slot typed by its interface, which setInstance fills and instance
 * reads.
 */
#include "axes/npxi/needle_position_x_mgr.h"

#include "system/sym/manager_slot.h"

namespace NPXI {

using TSlot = SYM::TManagerSlot<INeedlePositionXMGR>;

void INeedlePositionXMGR::setInstance(INeedlePositionXMGR* manager) {
  TSlot::install(manager, "npxom2/defaultconfig/ineedlepositionxmgr");
}
INeedlePositionXMGR* INeedlePositionXMGR::instance() { return TSlot::get(); }

}  // namespace NPXI
