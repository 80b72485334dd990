#include "regulator/asl/automatic_stitch_length_mgr.h"

namespace ASL {

using TSlot = SYM::TManagerSlot<CAutomaticStitchLengthMGR>;

void CAutomaticStitchLengthMGR::setInstance(CAutomaticStitchLengthMGR* manager) {
  TSlot::install(manager, "asl/defaultconfig/cautomaticstitchlengthmgr");
}
CAutomaticStitchLengthMGR* CAutomaticStitchLengthMGR::instance() { return TSlot::get(); }

}  // namespace ASL
