#include "hostlink/pac/parameter_controller_mgr.h"

#include "system/tcsi/assertion.h"

namespace PAC {

using TSlot = SYM::TManagerSlot<CParameterControllerMGR>;

CParameterControllerMGR::~CParameterControllerMGR() = default;

void CParameterControllerMGR::setInstance(CParameterControllerMGR* manager) {
  TSlot::install(manager, "pac/defaultconfig/cparametercontrollermgr");
}
CParameterControllerMGR* CParameterControllerMGR::instance() { return TSlot::get(); }

void CParameterControllerMGR::doCreateSubSystem() {
  controller_ = std::make_unique<CParameterController>(getThread());
}

bool CParameterControllerMGR::doResolveRelations() {
  TCSI::assertThat(controller_ != nullptr, "pac/defaultconfig/cparametercontrollermgr");
  return controller_->resolveRelations();
}

void CParameterControllerMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  if (controller_ == nullptr || !controller_->startBehavior()) token->confirmFatalError();
}

void CParameterControllerMGR::doTerminate() {
  if (controller_ != nullptr) controller_->closePort();
  controller_.reset();
}

}  // namespace PAC
