#include "embroidery/emm/eby_module_mgr.h"

namespace EMM {

using TSlot = SYM::TManagerSlot<CEbyModuleMGR>;

void CEbyModuleMGR::setInstance(CEbyModuleMGR* manager) {
  TSlot::install(manager, "emm/defaultconfig/cebymodulemgr");
}
CEbyModuleMGR* CEbyModuleMGR::instance() { return TSlot::get(); }

}  // namespace EMM
