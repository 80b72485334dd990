/*
 * Turns the outcome of a save or restore run into what the controller does next: a test response,
 * a message box, a new EEPROM update status or a restart. The tasks reach the controller only
 * through the CTaskShared helpers, which forward to its charts, message box and failure count. The
 * service tasks end in a passed or failed response, while the tasks of an automatic update record
 * their result as a status and then ask for a restart.
 */
#include "update/auc/auc_tasks.h"

#include <atomic>

#include "core/msbi/msg_types.h"
#include "system/tcsi/assertion.h"

namespace AUC {
namespace {

constexpr const char* kAucTasksSource = "auc/defaultconfig/itask";

using MSBI::CMsgSrcResponse;

// Only the controller's thread touches it; atomic so that a test may ask.
std::atomic<bool> gNoMemoryStickShown{false};

}  // namespace

CTaskShared::CTaskShared(CAutomaticUpdateController* controller) : controller_(*controller) {
  TCSI::assertThat(controller != nullptr, kAucTasksSource);
}

bool CTaskShared::noMemoryStickShown() noexcept { return gNoMemoryStickShown.load(); }
// Nothing sets the flag back to false, so it holds until the process ends.
void CTaskShared::setNoMemoryStickShown() noexcept { gNoMemoryStickShown.store(true); }
void CTaskShared::respond(std::int32_t response) { controller_.respond(response); }
void CTaskShared::startRun(bool restore) {
  if (restore) {
    controller_.charts_->startRestore(&controller_);
  } else {
    controller_.charts_->startSave(&controller_);
  }
}
void CTaskShared::startAgain() { controller_.startTaskAgain(); }
void CTaskShared::restartLater() { controller_.restartLater(); }
CAUCMessageBox& CTaskShared::messageBox() { return controller_.messageBox_; }
// Hands out a reference, so a task that increments or clears the count changes the controller's
// own number.
std::uint32_t& CTaskShared::failedRestores() { return controller_.numberOfFailedRestores_; }
void CTaskShared::storeConfiguration(bool showInvalidFiles) { controller_.storeConfiguration(showInvalidFiles); }

// ---------------------------------------------------------------- service tasks (20, 21)

void CServiceTask::startTask() {
  // The running response goes out before the run starts, so it comes ahead of any response the
  // run's outcome brings.
  respond(CMsgSrcResponse::eTestRunning);
  startRun(restore_);
}

void CServiceTask::onTaskSucceeded() { respond(CMsgSrcResponse::eTestPassed); }

void CServiceTask::onModeLeft(bool succeeded) {
  respond(succeeded ? CMsgSrcResponse::eTestPassed : CMsgSrcResponse::eTestFailed);
}

// Result 0 runs the task again; every other result ends the test as failed.
void CServiceTask::onMessageBoxResult(const MSBI::CMsgUIMessageBoxResult& result) {
  if (result.getResult() == 0) {
    startAgain();
  } else {
    respond(CMsgSrcResponse::eTestFailed);
  }
}

// Only eAUCOtherFailure is answered at once. The two cases that show a box send no response here.
void CAutomaticUpdateController::CSavingUserSettings::onTaskFailed(std::int32_t reason) {
  switch (reason) {
    case AUCI::eAUCNotEnoughSpace:
      messageBox().showInsufficientMemory(1);
      break;
    case AUCI::eAUCNoMemoryStick:
      messageBox().showNoMemoryStick(1);
      break;
    case AUCI::eAUCOtherFailure:
      respond(CMsgSrcResponse::eTestFailed);
      break;
    default:
      TCSI::assertThat(false, kAucTasksSource);
  }
}

void CAutomaticUpdateController::CSavingUserSettingsForAutomaticUpdate::onTaskSucceeded() {
  // The status and the cleared count are set before the restart is asked for. Starting from 0
  // gives the later restore its full number of tries.
  setEEPROMUpdateStatus(eUS_UpdateSoftwareRequested);
  failedRestores() = 0;
  restartLater();
}

// Responds with a failure even when the mode was left with success; the passed case is not told
// apart here.
void CAutomaticUpdateController::CSavingUserSettingsForAutomaticUpdate::onModeLeft(bool /*succeeded*/) {
  respond(CMsgSrcResponse::eTestFailed);
}

void CAutomaticUpdateController::CRestoringUserSettings::onTaskFailed(std::int32_t reason) {
  switch (reason) {
    case AUCI::eAUCNoMemoryStick:
      messageBox().showNoMemoryStick(1);
      break;
    case AUCI::eAUCInvalidOrMissingFiles:
      messageBox().showInvalidFiles(1);
      break;
    case AUCI::eAUCOtherFailure:
      respond(CMsgSrcResponse::eTestFailed);
      break;
    default:
      TCSI::assertThat(false, kAucTasksSource);
  }
}

// ---------------------------------------------------------------- restoring after an update (22)

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::onStartMode() { startAgain(); }

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::startTask() { startRun(true); }

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::onTaskSucceeded() {
  setEEPROMUpdateStatus(eUS_RestoreUserdataSucceeded);
  restartLater();
}

// Reached in two ways: by the third failure over invalid or missing files, or by a message box
// result other than 0.
void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::giveUp() {
  setEEPROMUpdateStatus(eUS_RestoreUserdateFailed);
  restartLater();
}

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::onTaskFailed(std::int32_t reason) {
  switch (reason) {
    case AUCI::eAUCNoMemoryStick:
      // The flag is read before it is set, so the first box in this process gets 0 and each later
      // one gets 1.
      messageBox().showNoMemoryStick(noMemoryStickShown() ? 1 : 0);
      setNoMemoryStickShown();
      break;
    case AUCI::eAUCInvalidOrMissingFiles:
      // Counts before comparing: from 0, the first two failures give 1 and 2 and store the
      // configuration, and the third gives 3 and gives up. A missing stick does not count.
      if (++failedRestores() < 3) {
        // The box comes once the new count is stored.
        storeConfiguration(true);
      } else {
        giveUp();
      }
      break;
    case AUCI::eAUCOtherFailure:
      respond(CMsgSrcResponse::eTestFailed);
      break;
    default:
      TCSI::assertThat(false, kAucTasksSource);
  }
}

void CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate::onMessageBoxResult(
    const MSBI::CMsgUIMessageBoxResult& result) {
  // Trying again leaves the failure count as it is, so repeated tries still run into the limit.
  if (result.getResult() == 0) {
    startAgain();
  } else {
    giveUp();
  }
}

}  // namespace AUC
