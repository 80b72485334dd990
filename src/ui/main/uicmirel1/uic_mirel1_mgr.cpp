#include "ui/main/uicmirel1/uic_mirel1_mgr.h"

#include "system/sym/manager_slot.h"

namespace UICMirel1 {

void CUICMirel1MainApp::activate(UICI::CUIConfirmationTokenPtr token) { getContainer().initialize(token); }

UICI::IUISubApp* CUICMirel1MainApp::getSubApp(std::int32_t, std::int32_t) { return nullptr; }

CUICMirel1MGR::~CUICMirel1MGR() {
  endEmbroideryControl();
  mainApp_.reset();
  SYM::TManagerSlot<UICI::IUICMGR>::clear(this);
}

void CUICMirel1MGR::doCreateSubSystem() {
  if (mainApp_ == nullptr) mainApp_ = std::make_unique<CUICMirel1MainApp>();
}

void CUICMirel1MGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  IUICMGR::doInitialize(std::move(token));
  if (embroideryControl_ != nullptr) return;
  embroideryThread_ = std::make_unique<oxf::OMThread>(kEmbroideryThreadName);
  embroideryControl_ = std::make_unique<UICEby::CUICEbyControl>(embroideryThread_.get());
  if (!embroideryThread_->start() || !embroideryControl_->start()) endEmbroideryControl();
}

void CUICMirel1MGR::doTerminate() {
  IUICMGR::doTerminate();
  endEmbroideryControl();
}

void CUICMirel1MGR::endEmbroideryControl() {
  if (embroideryControl_ != nullptr) embroideryControl_->stop();
  // The thread handles what was queued before it ends, the control's last
  // events among them.
  if (embroideryThread_ != nullptr) embroideryThread_->end();
  embroideryControl_.reset();
  embroideryThread_.reset();
}

}  // namespace UICMirel1
