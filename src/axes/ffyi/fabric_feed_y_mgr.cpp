/*
 * Keeps the fabric feed Y manager in a slot that setInstance fills under a fixed name and instance
 * reads.
 */
#include "axes/ffyi/fabric_feed_y_mgr.h"

#include "system/sym/manager_slot.h"

namespace FFYI {

using TSlot = SYM::TManagerSlot<IFabricFeedYMGR>;

void IFabricFeedYMGR::setInstance(IFabricFeedYMGR* manager) {
  TSlot::install(manager, "ffyom2/defaultconfig/ifabricfeedymgr");
}
IFabricFeedYMGR* IFabricFeedYMGR::instance() { return TSlot::get(); }

}  // namespace FFYI
