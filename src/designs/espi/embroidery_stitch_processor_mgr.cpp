/*
 * Both accessors go through one typed slot, so the pointer the setter installs is the one that
 * later callers of the getter receive.
 */
#include "designs/espi/embroidery_stitch_processor_mgr.h"

#include "system/sym/manager_slot.h"

namespace ESPI {

using TSlot = SYM::TManagerSlot<IEmbroideryStitchProcessorMGR>;

void IEmbroideryStitchProcessorMGR::setInstance(IEmbroideryStitchProcessorMGR* manager) {
  TSlot::install(manager, "esp/defaultconfig/iembroiderystitchprocessormgr");
}
IEmbroideryStitchProcessorMGR* IEmbroideryStitchProcessorMGR::instance() { return TSlot::get(); }

}  // namespace ESPI
