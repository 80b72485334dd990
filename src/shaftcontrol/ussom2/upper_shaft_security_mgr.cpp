/*
 * Passes each life-cycle step on to the one circuit object it owns. That object exists from
 * doCreateSubSystem to doTerminate, so the set-up steps use it unchecked, while the stop,
 * termination and fatal-error handlers test for null and do nothing without it.
 */
#include "shaftcontrol/ussom2/upper_shaft_security_mgr.h"

#include "shaftcontrol/ussom2/upper_shaft_security.h"

namespace USSOM2 {

using TSlot = SYM::TManagerSlot<CUpperShaftSecurityMGR>;

CUpperShaftSecurityMGR::CUpperShaftSecurityMGR() : TPassiveSubSystemMGR({"USS", 11}) {}

CUpperShaftSecurityMGR::~CUpperShaftSecurityMGR() = default;

void CUpperShaftSecurityMGR::setInstance(CUpperShaftSecurityMGR* manager) {
  TSlot::install(manager, "ussom2/defaultconfig/cuppershaftsecuritymgr");
}
CUpperShaftSecurityMGR* CUpperShaftSecurityMGR::instance() { return TSlot::get(); }

std::unique_ptr<CUpperShaftSecurity> CUpperShaftSecurityMGR::makeSecurity() {
  return std::make_unique<CUpperShaftSecurity>(getThread());
}

void CUpperShaftSecurityMGR::doCreateSubSystem() { security_ = makeSecurity(); }

// createParts returns nothing and reports a missing output by assertion, so this step can only
// answer true.
bool CUpperShaftSecurityMGR::doResolveRelations() {
  security_->createParts();
  return true;
}

bool CUpperShaftSecurityMGR::doReadConfiguration() { return security_->readConfiguration(); }

void CUpperShaftSecurityMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  security_->initialize(std::move(token));
}

void CUpperShaftSecurityMGR::doStopRunning() {
  if (security_ != nullptr) security_->stopRunning();
}

// Without a circuit the token is released as the parameter goes out of scope.
void CUpperShaftSecurityMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  if (security_ != nullptr) security_->prepareTerminate(std::move(token));
}

// Leaves the pointer null, which the handlers above and below test.
void CUpperShaftSecurityMGR::doTerminate() { security_.reset(); }

void CUpperShaftSecurityMGR::onFatalError() {
  if (security_ != nullptr) security_->onFatalError();
}

}  // namespace USSOM2
