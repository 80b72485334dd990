/*
 * Forwards life-cycle phases to one handler, which exists from doCreateSubSystem until
 * doTerminate.
 */
#include "axes/npxom2/needle_position_x_mgr.h"

#include "axes/npxom2/npx_handler.h"

namespace NPXOM2 {

CNeedlePositionXMGR::CNeedlePositionXMGR() : TPassiveSubSystemMGR({"NPX", 1}) {}

CNeedlePositionXMGR::~CNeedlePositionXMGR() = default;

void CNeedlePositionXMGR::doCreateSubSystem() { handler_ = std::make_unique<CNPXHandler>(getThread()); }

bool CNeedlePositionXMGR::doReadConfiguration() { return handler_->readConfiguration(); }

void CNeedlePositionXMGR::doCalibrate(SYMI::TConfirmationTokenPtr token) { handler_->doCalibrate(token); }

void CNeedlePositionXMGR::onFatalError() {
  // The test covers a fatal error before creation or after termination, when there is no handler
  // to switch off.
  if (handler_) handler_->switchCurrentOff();
}

void CNeedlePositionXMGR::doTerminate() { handler_.reset(); }

}  // namespace NPXOM2
