#include "embroidery/emm/eby_module_mgr.h"

#include <utility>

#include "embroidery/emm/module_cmd_executor.h"
#include "io/iopi/io_point_mgr.h"

namespace EMM {

using TSlot = SYM::TManagerSlot<CEbyModuleMGR>;

CEbyModuleMGR::CEbyModuleMGR() : TPassiveSubSystemMGR({"EMM", 20}) {}

CEbyModuleMGR::~CEbyModuleMGR() = default;

void CEbyModuleMGR::setInstance(CEbyModuleMGR* manager) {
  TSlot::install(manager, "emm/defaultconfig/cebymodulemgr");
}
CEbyModuleMGR* CEbyModuleMGR::instance() { return TSlot::get(); }

void CEbyModuleMGR::doCreateSubSystem() { executor_ = std::make_unique<CModuleCmdExecutor>(getThread()); }

bool CEbyModuleMGR::doResolveRelations() { return IOPI::getIOPointMGR() != nullptr; }

void CEbyModuleMGR::doInitialize(SYMI::TConfirmationTokenPtr token) { executor_->initialize(std::move(token)); }

void CEbyModuleMGR::doTerminate() { executor_.reset(); }

}  // namespace EMM
