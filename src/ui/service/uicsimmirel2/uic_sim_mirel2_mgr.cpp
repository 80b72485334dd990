#include "ui/service/uicsimmirel2/uic_sim_mirel2_mgr.h"

#include <cstdlib>
#include <cstring>

#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/service/uicsim/sim_application.h"
#include "ui/service/uicsimmirel2/win_simulation.h"

namespace UICSimMirel2 {

namespace {
using TSlot = SYM::TManagerSlot<CUICSimMirel2MGR>;

// A UI token that holds the phase's system token and reports to nobody.
UICI::CUIConfirmationTokenPtr uiToken(SYMI::TConfirmationTokenPtr token) {
  return UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(std::move(token), nullptr));
}
}  // namespace

CUICSimMirel2MGR::CUICSimMirel2MGR() : TPassiveSubSystemMGR({"CUICSimNG1MGR", 29, 0, false, true}) {}

CUICSimMirel2MGR::~CUICSimMirel2MGR() = default;

bool CUICSimMirel2MGR::panelWanted() {
  const char* value = std::getenv(kSwitchVariable);
  return value == nullptr || std::strcmp(value, "0") != 0;
}

void CUICSimMirel2MGR::setInstance(CUICSimMirel2MGR* manager) {
  TSlot::install(manager, "uicsimmirel2/defaultconfig/cuicsimmirel2mgr");
}
CUICSimMirel2MGR* CUICSimMirel2MGR::instance() { return TSlot::get(); }

void CUICSimMirel2MGR::doCreateSubSystem() {
  if (application_ != nullptr) return;
  application_ = std::make_unique<UICSim::CUISimulation>();
  (void)application_->create();
  window_ = std::make_unique<CUIWinSimulation>(application_.get());
}

bool CUICSimMirel2MGR::doResolveRelations() {
  if (UUII::IUUIMGR::instance() == nullptr || application_ == nullptr) return false;
  if (!application_->resolveRelations()) return false;
  return !panelWanted() || window_->install();
}

void CUICSimMirel2MGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  UUII::IUUIMGR* const windows = application_ == nullptr ? nullptr : UUII::IUUIMGR::instance();
  oxf::OMThread* const thread = windows == nullptr ? nullptr : windows->getWinThread();
  if (thread == nullptr || !application_->startBehavior(thread)) {
    token->confirmFatalError();
    return;
  }
  application_->initialize(uiToken(std::move(token)));
}

void CUICSimMirel2MGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  if (application_ == nullptr) return;
  application_->deinitialize(uiToken(std::move(token)));
}

void CUICSimMirel2MGR::doStart() {
  if (application_ != nullptr) application_->start();
}

void CUICSimMirel2MGR::doTerminate() {
  if (application_ != nullptr) application_->terminate();
}

}  // namespace UICSimMirel2
