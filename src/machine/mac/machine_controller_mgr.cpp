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

CMachineControllerMGR::~CMachineControllerMGR() { doTerminate(); }

void CMachineControllerMGR::doCreateSubSystem() {
  modeController_ = std::make_unique<CModeController>(getThread());
  machineObserver_ = std::make_unique<CMachineObserver>(getThread());
  changeRunModeCB_ = std::make_unique<CChangeRunModeCB>(modeController_.get(), *this);
  watchDog_ = std::make_unique<CMaintenanceWatchDog>();
}

void CMachineControllerMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  modeController_->initialize(token);
  machineObserver_->initialize(token);
}

bool CMachineControllerMGR::doReadConfiguration() {
  TCSI::assertThat(modeController_ != nullptr && machineObserver_ != nullptr && watchDog_ != nullptr, kSource);
  const bool whiteList = modeController_->readConfiguration();
  const bool observer = machineObserver_->readConfiguration();
  const bool watchDog = watchDog_->load();
  return whiteList && observer && watchDog;
}

bool CMachineControllerMGR::doResolveRelations() {
  TCSI::assertThat(modeController_ != nullptr && machineObserver_ != nullptr, kSource);
  const bool persistence = modeController_->resolveRelations();
  (void)machineObserver_->resolveRelations();
  return persistence;
}

void CMachineControllerMGR::doStart() {
  if (watchDog_ != nullptr) watchDog_->checkCounters();
}

void CMachineControllerMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes,
                                              SYMI::TConfirmationTokenPtr) {
  if (machineObserver_ != nullptr) machineObserver_->selectRecord(runMode);
}

void CMachineControllerMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  if (machineObserver_ != nullptr) machineObserver_->prepareTerminate(std::move(token));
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
  machineObserver_.reset();
  changeRunModeCB_.reset();
  modeController_.reset();
  watchDog_.reset();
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
