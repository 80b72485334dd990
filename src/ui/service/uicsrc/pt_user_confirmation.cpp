#include "ui/service/uicsrc/pt_user_confirmation.h"

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "system/symi/run_modes.h"
#include "ui/service/uicsrc/uicsrc_life.h"

namespace UICSrc {

using CFactory = CUICSrcPTUserConfirmationFactory;

namespace {

template <class T>
void letGo(T*& held) {
  if (held != nullptr) held->release();
  held = nullptr;
}

}  // namespace

void CFactory::CUICSrcModelPTUserConfirmation::setState(std::int32_t state) {
  if (state == state_) return;
  state_ = state;
  notifyChanged();
}

bool CFactory::CUICSrcModelPTUserCancelConfirmation::isVisible() {
  return getState() != SRCI::eTestRunning && getState() != SRCI::eTestStepping;
}

void CFactory::CUICSrcActionPTUserConfirmation::execute(float /*value*/) {
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
  if (runMode != SYMI::eService && runMode != SYMI::eProductionTest) return;
  (void)CMsgSRCTestUserConfirmedSender::send(confirmation_);
}

CFactory::CUICSrcPTUserConfirmationFactory() : UICI::IUIReactiveAndMsgHandler("CUICSrcPTUserConfirmationFactory") {}

CFactory::~CUICSrcPTUserConfirmationFactory() { releaseChildren(); }

bool CFactory::create() {
  okModel_ = new CUICSrcModelPTUserOKConfirmation();
  okModel_->addRef();
  cancelModel_ = new CUICSrcModelPTUserCancelConfirmation();
  cancelModel_->addRef();
  okAction_ = new CUICSrcActionPTUserOKConfirmation();
  okAction_->addRef();
  cancelAction_ = new CUICSrcActionPTUserCancelConfirmation();
  cancelAction_->addRef();
  return true;
}

void CFactory::activate(UICI::CUIConfirmationTokenPtr token) {
  enableMsgType(MSBI::eMsgSrcResponse, true);
  token = {};
}

void CFactory::deactivate(UICI::CUIConfirmationTokenPtr token) { token = {}; }

void CFactory::terminate() { terminateAndDelete(*this); }

void CFactory::releaseChildren() {
  letGo(okModel_);
  letGo(cancelModel_);
  letGo(okAction_);
  letGo(cancelAction_);
}

void CFactory::terminateChildren() { releaseChildren(); }

void CFactory::onMsgSrcResponse(MSBI::CMsgSrcResponse& msg) {
  if (okModel_ != nullptr) okModel_->setState(msg.getResponse());
  if (cancelModel_ != nullptr) cancelModel_->setState(msg.getResponse());
}

void CFactory::reset() {
  if (cancelModel_ != nullptr) cancelModel_->setState(SRCI::eTestNotYetStarted);
  if (okModel_ != nullptr) okModel_->setState(SRCI::eTestNotYetStarted);
}

}  // namespace UICSrc
