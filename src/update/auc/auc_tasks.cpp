#include "update/auc/auc_tasks.h"

#include <atomic>

#include "core/msbi/msg_types.h"
#include "system/tcsi/assertion.h"

namespace AUC {
namespace {

constexpr const char* kSource = "auc/defaultconfig/itask";

using MSBI::CMsgSrcResponse;

// Only the controller's thread touches it; atomic so that a test may ask.
std::atomic<bool> gNoMemoryStickShown{false};

}  // namespace

CTaskShared::CTaskShared(CAutomaticUpdateController* controller) : controller_(*controller) {
  TCSI::assertThat(controller != nullptr, kSource);
}

bool CTaskShared::noMemoryStickShown() noexcept { return gNoMemoryStickShown.load(); }
void CTaskShared::setNoMemoryStickShown() noexcept { gNoMemoryStickShown.store(true); }

// ---------------------------------------------------------------- saving (20, 137)

void CAutomaticUpdateController::CSavingUserSettings::startTask() {
  controller_.respond(CMsgSrcResponse::eTestRunning);
  controller_.charts_->startSave(&controller_);
}

void CAutomaticUpdateController::CSavingUserSettings::onTaskSucceeded() {
  controller_.respond(CMsgSrcResponse::eTestPassed);
}

void CAutomaticUpdateController::CSavingUserSettingsForAutomaticUpdate::onTaskSucceeded() {
  setEEPROMUpdateStatus(eUS_UpdateSoftwareRequested);
  controller_.numberOfFailedRestores_ = 0;
  controller_.restartLater();
}

void CAutomaticUpdateController::CSavingUserSettings::onTaskFailed(std::int32_t reason) {
  switch (reason) {
    case AUCI::eAUCNotEnoughSpace:
      controller_.messageBox_.showInsufficientMemory(1);
      break;
    case AUCI::eAUCNoMemoryStick:
      controller_.messageBox_.showNoMemoryStick(1);
      break;
    case AUCI::eAUCOtherFailure:
      controller_.respond(CMsgSrcResponse::eTestFailed);
      break;
    default:
      TCSI::assertThat(false, kSource);
  }
}

void CAutomaticUpdateController::CSavingUserSettings::onMessageBoxResult(
    const MSBI::CMsgUIMessageBoxResult& result) {
  if (result.getResult() == 0) {
    controller_.startTaskAgain();
  } else {
    controller_.respond(CMsgSrcResponse::eTestFailed);
  }
}

// ---------------------------------------------------------------- restoring (21)

void CAutomaticUpdateController::CRestoringUserSettings::startTask() {
  controller_.respond(CMsgSrcResponse::eTestRunning);
  controller_.charts_->startRestore(&controller_);
}

void CAutomaticUpdateController::CRestoringUserSettings::onTaskSucceeded() {
  controller_.respond(CMsgSrcResponse::eTestPassed);
}

void CAutomaticUpdateController::CRestoringUserSettings::onTaskFailed(std::int32_t reason) {
  switch (reason) {
    case AUCI::eAUCNoMemoryStick:
      controller_.messageBox_.showNoMemoryStick(1);
      break;
    case AUCI::eAUCInvalidOrMissingFiles:
      controller_.messageBox_.showInvalidFiles(1);
      break;
    case AUCI::eAUCOtherFailure:
      controller_.respond(CMsgSrcResponse::eTestFailed);
      break;
    default:
      TCSI::assertThat(false, kSource);
  }
}

void CAutomaticUpdateController::CRestoringUserSettings::onMessageBoxResult(
    const MSBI::CMsgUIMessageBoxResult& result) {
  if (result.getResult() == 0) {
    controller_.startTaskAgain();
  } else {
    controller_.respond(CMsgSrcResponse::eTestFailed);
  }
}

// ---------------------------------------------------------------- restoring after an update (22)

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::onStartMode() {
  controller_.startTaskAgain();
}

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::startTask() {
  controller_.charts_->startRestore(&controller_);
}

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::onTaskSucceeded() {
  setEEPROMUpdateStatus(eUS_RestoreUserdataSucceeded);
  controller_.restartLater();
}

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::giveUp() {
  setEEPROMUpdateStatus(eUS_RestoreUserdateFailed);
  controller_.restartLater();
}

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::onTaskFailed(std::int32_t reason) {
  switch (reason) {
    case AUCI::eAUCNoMemoryStick:
      controller_.messageBox_.showNoMemoryStick(noMemoryStickShown() ? 1 : 0);
      setNoMemoryStickShown();
      break;
    case AUCI::eAUCInvalidOrMissingFiles:
      ++controller_.numberOfFailedRestores_;
      if (controller_.numberOfFailedRestores_ < 3) {
        // The box comes once the new count is stored.
        controller_.storeConfiguration(true);
      } else {
        giveUp();
      }
      break;
    case AUCI::eAUCOtherFailure:
      controller_.respond(CMsgSrcResponse::eTestFailed);
      break;
    default:
      TCSI::assertThat(false, kSource);
  }
}

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::onMessageBoxResult(
    const MSBI::CMsgUIMessageBoxResult& result) {
  if (result.getResult() == 0) {
    controller_.startTaskAgain();
  } else {
    giveUp();
  }
}

}  // namespace AUC
