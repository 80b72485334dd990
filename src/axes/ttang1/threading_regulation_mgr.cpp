/*
 * Ties the handler and the thread-kind loader to the manager's life cycle; both pointers are
 * dereferenced unchecked, so creation must come before configuration and calibration.
 */
#include "axes/ttang1/threading_regulation_mgr.h"

#include "axes/ttang1/tta_handler.h"

namespace TTANG1 {

CThreadingRegulationMGR::CThreadingRegulationMGR() : TPassiveSubSystemMGR({"TTA", 1}) {}

CThreadingRegulationMGR::~CThreadingRegulationMGR() = default;

void CThreadingRegulationMGR::doCreateSubSystem() {
  handler_ = std::make_unique<CTTAHandler>(getThread());
  threadHandler_ = std::make_unique<CThreadHandler>();
}

bool CThreadingRegulationMGR::doReadConfiguration() { return handler_->readConfiguration(); }

// The handler only queues its run and keeps the token; the thread set loads without waiting.
void CThreadingRegulationMGR::doCalibrate(SYMI::TConfirmationTokenPtr token) {
  handler_->calibrate(token);
  threadHandler_->calibrate(token);
}

void CThreadingRegulationMGR::doTerminate() {
  handler_.reset();
  threadHandler_.reset();
}

}  // namespace TTANG1
