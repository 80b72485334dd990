/*
 * Carries one pressure reading through the life cycle and adds a handler and a listener for as
 * long as the calibration sub mode needs them. The listener is given the handler's pointer and the
 * handler the pressure's, so they are released in that order. The pressure is made in
 * doCreateSubSystem(), before the hooks that use it, and doStart() enters the calibration only if
 * doEnterRunModeAs() has made a handler by then.
 */
#include "axes/pfpom2/presser_foot_pressure_mgr.h"

#include <new>

#include "axes/pfpom2/pfp_service.h"
#include "axes/pfpom2/presser_foot_pressure.h"
#include "core/msbi/msg_bus_mgr.h"
#include "storage/plai/persistence_mgr.h"

namespace PFPOM2 {

CPresserFootPressureMGR::CPresserFootPressureMGR() : TPassiveSubSystemMGR({"PFP", 22}) {}

// Left to the language, members go in reverse order of declaration, which would end pressure_
// first while the handler still had its pointer.
CPresserFootPressureMGR::~CPresserFootPressureMGR() {
  // The listener drives the handler, the handler reads the pressure.
  listener_.reset();
  handler_.reset();
  pressure_.reset();
}

void CPresserFootPressureMGR::doCreateSubSystem() {
  pressure_ = std::make_unique<CPresserFootPressure>(getThread(), nullptr);
}

bool CPresserFootPressureMGR::doReadConfiguration() { return pressure_->readConfiguration(); }

bool CPresserFootPressureMGR::doResolveRelations() {
  const bool persistence = PLAI::IPersistenceMGR::getInstance() != nullptr;
  const bool bus = MSBI::IMsgBusMGR::instance() != nullptr;
  return persistence && bus;
}

void CPresserFootPressureMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  pressure_->doInitialize(std::move(token));
}

void CPresserFootPressureMGR::doStart() {
  pressure_->startPolling();
  if (handler_) handler_->enterCalibration();
}

void CPresserFootPressureMGR::doEnterAnyRunMode(SYMI::ERunModes /*runMode*/, SYMI::ESYMISubModes /*subMode*/,
                                                SYMI::TConfirmationTokenPtr /*token*/) {
  pressure_->setPublishRequest(true);
}

void CPresserFootPressureMGR::doEnterRunModeAs(SYMI::ERunModes /*runMode*/, SYMI::ESYMISubModes subMode,
                                               SYMI::TConfirmationTokenPtr token) {
  pressure_->setPublishRequest(true);
  // Goes before handler_ is replaced below, since it was given the old handler's pointer.
  listener_.reset();
  if (subMode != kCalibrationPresserFootPressure) return;
  handler_.reset(new (std::nothrow) CPFPServiceHandler(pressure_.get(), getThread()));
  if (handler_) listener_.reset(new (std::nothrow) CPFPServiceListener(handler_.get(), getThread()));
  // Without a handler no listener is tried, so one check covers a failed allocation of either.
  if (!handler_ || !listener_) token->confirmFatalError();
}

void CPresserFootPressureMGR::doPrepareModeChange(SYMI::TConfirmationTokenPtr token) {
  // Not moved, because stopListening() may need the same token.
  pressure_->stopPolling(token);
  if (listener_ && listener_->isListening()) listener_->stopListening(token);
  handler_.reset();
}

void CPresserFootPressureMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  pressure_->deInit(std::move(token));
}

void CPresserFootPressureMGR::doTerminate() {
  listener_.reset();
  handler_.reset();
  pressure_.reset();
}

PFPI::IPresserFootPressure* CPresserFootPressureMGR::getPresserFootPressure() { return pressure_.get(); }

}  // namespace PFPOM2
