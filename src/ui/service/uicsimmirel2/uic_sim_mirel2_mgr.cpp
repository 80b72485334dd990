#include "ui/service/uicsimmirel2/uic_sim_mirel2_mgr.h"

namespace UICSimMirel2 {

using TSlot = SYM::TManagerSlot<CUICSimMirel2MGR>;

void CUICSimMirel2MGR::setInstance(CUICSimMirel2MGR* manager) {
  TSlot::install(manager, "uicsimmirel2/defaultconfig/cuicsimmirel2mgr");
}
CUICSimMirel2MGR* CUICSimMirel2MGR::instance() { return TSlot::get(); }

}  // namespace UICSimMirel2
