#include "hostlink/mgc/message_controller_mgr.h"

#include "system/tcsi/assertion.h"

namespace MGC {

using TSlot = SYM::TManagerSlot<CMessageControllerMGR>;

CMessageControllerMGR::~CMessageControllerMGR() = default;

void CMessageControllerMGR::setInstance(CMessageControllerMGR* manager) {
  TSlot::install(manager, "mgc/defaultconfig/cmessagecontrollermgr");
}
CMessageControllerMGR* CMessageControllerMGR::instance() { return TSlot::get(); }

void CMessageControllerMGR::doCreateSubSystem() {
  receiver_ = std::make_unique<CMessageReceiver>(getThread());
  sender_ = std::make_unique<CMessageSender>(getThread());
}

bool CMessageControllerMGR::doResolveRelations() {
  TCSI::assertThat(receiver_ != nullptr && sender_ != nullptr, "mgc/defaultconfig/cmessagecontrollermgr");
  const bool receiving = receiver_->resolveRelations();
  const bool sending = sender_->resolveRelations();
  return receiving && sending;
}

void CMessageControllerMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  if (receiver_ == nullptr || sender_ == nullptr || !receiver_->startBehavior() ||
      !sender_->startBehavior()) {
    token->confirmFatalError();
  }
}

void CMessageControllerMGR::doTerminate() {
  if (receiver_ != nullptr) receiver_->closePort();
  if (sender_ != nullptr) sender_->closePort();
  receiver_.reset();
  sender_.reset();
}

}  // namespace MGC
