/*
 * Carries the answer to a life-cycle step back to the one who asked for it, and spreads a run-mode
 * entry over the handlers of a subsystem manager. A step hands over a counted token; when its last
 * reference goes, the token confirms done unless a fatal error was confirmed first, so a handler
 * answers late by keeping it. The answer may pass through a gate, which drops it once shut. The
 * run-mode handlers end by default in doEnterAnyRunMode, with the token moved along.
 */
#include "system/symi/sub_system_mgr.h"

#include <atomic>

#include "core/ossi/os_service_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace SYMI {
namespace {
constexpr const char* kTokenSource = "symi/defaultconfig/cconfirmationtoken";
constexpr const char* kMgrSource = "symi/defaultconfig/isubsystemmgr";
}  // namespace

// ---------------------------------------------------------------- gate

void CManagerCBGate::confirmDone() {
  std::lock_guard lk(lock_);
  // Called with the lock held, so shut() waits for a confirmation in progress and none reaches the
  // receiver after it has returned.
  if (receiver_ != nullptr) receiver_->confirmDone();
}

void CManagerCBGate::confirmFatalError() {
  std::lock_guard lk(lock_);
  if (receiver_ != nullptr) receiver_->confirmFatalError();
}

void CManagerCBGate::shut() noexcept {
  std::lock_guard lk(lock_);
  receiver_ = nullptr;
}

// ---------------------------------------------------------------- token

CConfirmationToken::CConfirmationToken(IManagerCB* callback) : callback_(callback) {
  TCSI::assertThat(callback != nullptr, kTokenSource);
}

CConfirmationToken::CConfirmationToken(TManagerCBGatePtr gate)
    : callback_(gate.get()), gate_(std::move(gate)) {
  // callback_ has to be declared before gate_ in the class: members are initialised in declaration
  // order, and the pointer must be read before the move empties the parameter.
  TCSI::assertThat(callback_ != nullptr, kTokenSource);
}

CConfirmationToken::~CConfirmationToken() {
  TCSI::assertThat(count_ == 0, kTokenSource);
  if (!answered_) callback_->confirmDone();
}

void CConfirmationToken::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(count_); }

void CConfirmationToken::release() {
  // Other threads may count the token at the same time: the check reads the
  // count as atomically as the counting changes it.
  TCSI::assertThat(std::atomic_ref<std::int16_t>(count_).load() > 0, kTokenSource);
  // Whoever drops the last reference runs the destructor, and with it a pending confirmDone, on
  // its own thread; the caller must not touch the token through that reference afterwards.
  if (OSSI::IOSServiceMGR::lockedDecrement16(count_) == 0) delete this;
}

void CConfirmationToken::confirmFatalError() {
  // Marked first so that the destructor does not add a done to the error. Repeated calls are not
  // filtered: each one reaches the callback.
  answered_ = true;
  callback_->confirmFatalError();
}

// ---------------------------------------------------------------- manager

ISubSystemMGR::~ISubSystemMGR() {
  if (THM::CThreadMgr::exists()) THM::CThreadMgr::instance().unregisterThreadOwner(this);
}

void ISubSystemMGR::registerWithThreadManager() {
  THM::CThreadMgr::instance().registerThreadOwner(this);
}

void ISubSystemMGR::doEnterRunMode(ERunModes runMode, ESYMISubModes subMode,
                                   TConfirmationTokenPtr token) {
  // Stored before the dispatch because the handlers that take only a token, and
  // doEnterServiceMode, read these fields.
  runMode_ = runMode;
  subMode_ = subMode;
  // The cast turns a negative mode into a large number, so one comparison admits just 0 to 6;
  // eQuiltMotion, 7, fails it.
  TCSI::assertThat(static_cast<std::uint32_t>(runMode) <= eStitchRegulator, kMgrSource);
  switch (runMode) {
    case eSewing:
      doEnterSewingMode(subMode, std::move(token));
      break;
    case eEmbroidery:
      doEnterEmbroideryMode(subMode, std::move(token));
      break;
    case eService:
      doEnterServiceMode(subMode, std::move(token));
      break;
    case eSetup:
      doEnterSetupMode(subMode, std::move(token));
      break;
    case eProductionTest:
      doEnterProductionTestMode(subMode, std::move(token));
      break;
    case eUICalibration:
      doEnterUICalibrationMode(subMode, std::move(token));
      break;
    default:
      doEnterStitchRegulatorMode(subMode, std::move(token));
      break;
  }
}

// Defaults: a token given up here confirms done once its last copy is gone.
void ISubSystemMGR::doCalibrate(TConfirmationTokenPtr) {}
void ISubSystemMGR::doPostCalibrate(TConfirmationTokenPtr) {}
void ISubSystemMGR::doPrepareTerminate(TConfirmationTokenPtr) {}

void ISubSystemMGR::doEnterEmbroideryMode(TConfirmationTokenPtr token) {
  doEnterAnyRunMode(runMode_, subMode_, std::move(token));
}
void ISubSystemMGR::doEnterEmbroideryMode(ESYMISubModes subMode, TConfirmationTokenPtr token) {
  runMode_ = eEmbroidery;
  subMode_ = subMode;
  doEnterEmbroideryMode(std::move(token));
}

void ISubSystemMGR::doEnterProductionTestMode(ESYMISubModes subMode, TConfirmationTokenPtr token) {
  // Set before the service handler runs, which tells the two modes apart by this field. Production
  // test with sub mode 1 thus reaches doEnterAnyRunMode as mode 4, not 2.
  runMode_ = eProductionTest;
  doEnterServiceMode(subMode, std::move(token));
}

void ISubSystemMGR::doEnterServiceMode(ESYMISubModes subMode, TConfirmationTokenPtr token) {
  doEnterRunModeAs(runMode_ == eProductionTest ? eProductionTest : eService, subMode,
                   std::move(token));
}

void ISubSystemMGR::doEnterSetupMode(ESYMISubModes subMode, TConfirmationTokenPtr token) {
  doEnterRunModeAs(eSetup, subMode, std::move(token));
}

void ISubSystemMGR::doEnterSewingMode(TConfirmationTokenPtr token) {
  doEnterAnyRunMode(runMode_, subMode_, std::move(token));
}
void ISubSystemMGR::doEnterSewingMode(ESYMISubModes subMode, TConfirmationTokenPtr token) {
  runMode_ = eSewing;
  subMode_ = subMode;
  doEnterSewingMode(std::move(token));
}

void ISubSystemMGR::doEnterStitchRegulatorMode(TConfirmationTokenPtr token) {
  doEnterAnyRunMode(runMode_, subMode_, std::move(token));
}
void ISubSystemMGR::doEnterStitchRegulatorMode(ESYMISubModes subMode, TConfirmationTokenPtr token) {
  runMode_ = eStitchRegulator;
  subMode_ = subMode;
  doEnterStitchRegulatorMode(std::move(token));
}

void ISubSystemMGR::doEnterUICalibrationMode(TConfirmationTokenPtr token) {
  doEnterAnyRunMode(runMode_, subMode_, std::move(token));
}
void ISubSystemMGR::doEnterUICalibrationMode(ESYMISubModes subMode, TConfirmationTokenPtr token) {
  runMode_ = eUICalibration;
  subMode_ = subMode;
  doEnterUICalibrationMode(std::move(token));
}

// The token is unused but lives until the plain overload has returned, so it cannot confirm done
// before that work is finished.
void ISubSystemMGR::doPrepareModeChange(TConfirmationTokenPtr) { doPrepareModeChange(); }

void ISubSystemMGR::doPrepareModeChange(ERunModes, ESYMISubModes, TConfirmationTokenPtr token) {
  doPrepareModeChange(std::move(token));
}

// Dropping the token lets it confirm done, so a mode that no handler takes up still gets its
// answer.
void ISubSystemMGR::doEnterAnyRunMode(ERunModes, ESYMISubModes, TConfirmationTokenPtr) {}

void ISubSystemMGR::doEnterRunModeAs(ERunModes runMode, ESYMISubModes subMode,
                                     TConfirmationTokenPtr token) {
  doEnterAnyRunMode(runMode, subMode, std::move(token));
}

}  // namespace SYMI
