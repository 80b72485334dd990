/*
 * Installs and looks up the manager through one slot type, so both functions work on the same kept
 * pointer.
 */
#include "machine/miei/manual_increment_encoder_mgr.h"

#include "system/sym/manager_slot.h"

namespace MIEI {

using TSlot = SYM::TManagerSlot<IManualIncrementEncoderMGR>;

void IManualIncrementEncoderMGR::setInstance(IManualIncrementEncoderMGR* manager) {
  TSlot::install(manager, "mies/defaultconfig/imanualincrementencodermgr");
}
IManualIncrementEncoderMGR* IManualIncrementEncoderMGR::instance() { return TSlot::get(); }

}  // namespace MIEI
