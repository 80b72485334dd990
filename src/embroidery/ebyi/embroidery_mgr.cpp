#include "embroidery/ebyi/embroidery_mgr.h"

#include "system/sym/manager_slot.h"

namespace EBYI {

using TSlot = SYM::TManagerSlot<IEmbroideryMGR>;

void IEmbroideryMGR::setInstance(IEmbroideryMGR* manager) {
  TSlot::install(manager, "eby/defaultconfig/iembroiderymgr");
}
IEmbroideryMGR* IEmbroideryMGR::instance() { return TSlot::get(); }

}  // namespace EBYI
