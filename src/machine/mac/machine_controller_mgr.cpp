#include "machine/mac/machine_controller_mgr.h"

#include "core/msgi/msg_channel.h"
#include "system/sym/system_mgr.h"
#include "system/tcsi/assertion.h"

namespace MAC {
namespace {
std::atomic<CMachineControllerMGR::TStartedNotice> gStartedNotice{nullptr};
constexpr const char* kCallbackSource = "mac/defaultconfig/cchangerunmodecb";
constexpr const char* kSource = "mac/defaultconfig/cmachinecontrollermgr";
}  // namespace

CChangeRunModeCB::CChangeRunModeCB(CModeController* modeController, CMachineControllerMGR& manager)
    : modeController_(modeController), manager_(manager) {
  TCSI::assertThat(modeController_ != nullptr, kCallbackSource);
  modeController_->setChangeRunModeCB(this);
}

CChangeRunModeCB::~CChangeRunModeCB() { modeController_->setChangeRunModeCB(nullptr); }

void CChangeRunModeCB::onChangeRunModeBusy() { TCSI::assertionFailed(kCallbackSource, __LINE__); }

void CChangeRunModeCB::onReadyForRunMode() {
  modeController_->enterInitialRunMode(SYMI::eSewing, SYMI::eSubModeDefault);
}

void CChangeRunModeCB::onRunModeSet(SYMI::ERunModes, SYMI::ESYMISubModes) {
  modeController_->onSystemManagerDone();
  manager_.noteRunModeSet();
}

CMachineControllerMGR::CMachineControllerMGR() : TPassiveSubSystemMGR({"MAC", 25}) {}

CMachineControllerMGR::~CMachineControllerMGR() {
  changeRunModeCB_.reset();
  modeController_.reset();
}

void CMachineControllerMGR::doCreateSubSystem() {
  modeController_ = std::make_unique<CModeController>(getThread());
  changeRunModeCB_ = std::make_unique<CChangeRunModeCB>(modeController_.get(), *this);
}

void CMachineControllerMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  modeController_->initialize(std::move(token));
}

bool CMachineControllerMGR::doReadConfiguration() {
  TCSI::assertThat(modeController_ != nullptr, kSource);
  return modeController_->readConfiguration();
}

bool CMachineControllerMGR::doResolveRelations() {
  TCSI::assertThat(modeController_ != nullptr, kSource);
  return modeController_->resolveRelations();
}

void CMachineControllerMGR::doCalibrate(SYMI::TConfirmationTokenPtr token) {
  (void)calibrateSender_.send(std::move(token), false);
}

void CMachineControllerMGR::doPostCalibrate(SYMI::TConfirmationTokenPtr token) {
  (void)calibrateSender_.send(std::move(token), true);
}

void CMachineControllerMGR::doPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                                SYMI::TConfirmationTokenPtr token) {
  (void)prepareSender_.send(runMode, subMode, std::move(token));
}

void CMachineControllerMGR::onSystemInitialized() {
  // Messages held back during start-up are delivered from here on, and
  // message timers start counting.
  MSGI::startMessageDelivery();
}

void CMachineControllerMGR::doTerminate() {
  changeRunModeCB_.reset();
  modeController_.reset();
}

void CMachineControllerMGR::noteRunModeSet() {
  if (firstRunModeSet_) return;
  firstRunModeSet_ = true;
  if (TStartedNotice notice = gStartedNotice.load()) notice();
}

void CMachineControllerMGR::onTerminationRequest() { SYM::CSystemMGR::requestTermination(); }

void CMachineControllerMGR::setStartedNotice(TStartedNotice notice) noexcept {
  gStartedNotice.store(notice);
}

}  // namespace MAC
