#include "ui/main/uicmirel1/uic_mirel1_mgr.h"

namespace UICMirel1 {

CUICMirel1MGR::~CUICMirel1MGR() { endEmbroideryControl(); }

void CUICMirel1MGR::doInitialize(SYMI::TConfirmationTokenPtr /*token*/) {
  if (embroideryControl_ != nullptr) return;
  embroideryThread_ = std::make_unique<oxf::OMThread>(kEmbroideryThreadName);
  embroideryControl_ = std::make_unique<UICEby::CUICEbyControl>(embroideryThread_.get());
  if (!embroideryThread_->start() || !embroideryControl_->start()) endEmbroideryControl();
}

void CUICMirel1MGR::doTerminate() { endEmbroideryControl(); }

void CUICMirel1MGR::endEmbroideryControl() {
  if (embroideryControl_ != nullptr) embroideryControl_->stop();
  // The thread handles what was queued before it ends, the control's last
  // events among them.
  if (embroideryThread_ != nullptr) embroideryThread_->end();
  embroideryControl_.reset();
  embroideryThread_.reset();
}

}  // namespace UICMirel1
