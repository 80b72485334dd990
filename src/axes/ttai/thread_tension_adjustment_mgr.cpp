/*
 * Backs the static setter and getter with one slot typed on the interface, so getInstance() finds
 * what setInstance() installed.
 */
#include "axes/ttai/thread_tension_adjustment_mgr.h"

#include "system/sym/manager_slot.h"

namespace TTAI {

using TSlot = SYM::TManagerSlot<IThreadTensionAdjustmentMGR>;

void IThreadTensionAdjustmentMGR::setInstance(IThreadTensionAdjustmentMGR* manager) {
  TSlot::install(manager, "ttang1/defaultconfig/ithreadtensionadjustmentmgr");
}
IThreadTensionAdjustmentMGR* IThreadTensionAdjustmentMGR::getInstance() { return TSlot::get(); }

}  // namespace TTAI
