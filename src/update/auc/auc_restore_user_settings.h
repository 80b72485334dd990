// The statechart that brings a backup from the memory stick back into the
// machine: it waits up to about 20 s for a stick, finds the backup (in
// "PC_CARD/Backup", or in "PC_CARD" itself), reads all of it before
// anything is erased (the settings files as the next start would read them:
// a damaged one refuses the backup, reason 2, and leaves the machine's own
// files as they were), then erases and restores the personal stitch
// patterns, the combinations and (with the embroidery subsystem) the
// personal designs, and finally brings the three settings files back.
//
// The chart, its device jobs and its caller share one framework thread.
// `start`, the job reports and the medium notifications only queue events;
// every step runs on the chart's thread, and the caller hears exactly one
// `taskSucceeded` or `taskFailed` per run, there, after the chart has left
// its run and before it is idle again. A failure ends the run at once:
// what was done stays done.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "system/sym/state_table.h"
#include "update/auc/auc_device.h"
#include "update/auc/auc_device_transfer.h"
#include "update/auc/auc_user_settings_chart.h"
#include "update/auc/auc_version.h"

namespace oxf {
class OMThread;
}

namespace AUC {

class CAUCRestoreUserSettings;

#define AUC_RESTORE_STATE(state, kind)                                                          \
  class CAUCRestoreUserSettings_##state final : public SYM::kind<CAUCRestoreUserSettings> {     \
   public:                                                                                      \
    using SYM::kind<CAUCRestoreUserSettings>::TChartStateBase;                                  \
  }
AUC_RESTORE_STATE(initialized, TComposite);
AUC_RESTORE_STATE(idle, TLeaf);
AUC_RESTORE_STATE(restoring, TComposite);
AUC_RESTORE_STATE(checkUSBStick, TLeaf);
AUC_RESTORE_STATE(retryCheck, TLeaf);
AUC_RESTORE_STATE(checkForFilesOnMemoryStick, TLeaf);
AUC_RESTORE_STATE(verifyBackup, TLeaf);
AUC_RESTORE_STATE(erasePersonalStitches, TLeaf);
AUC_RESTORE_STATE(erasePersonalDesigns, TLeaf);
AUC_RESTORE_STATE(restorePersonalStitches, TLeaf);
AUC_RESTORE_STATE(restoreCombinationStitches, TLeaf);
AUC_RESTORE_STATE(restorePersonalDesigns, TLeaf);
AUC_RESTORE_STATE(cleaningUp, TLeaf);
#undef AUC_RESTORE_STATE

class CAUCRestoreUserSettings final : public CAUCUserSettingsChart {
 public:
  // Stick checks repeated in a run before it gives up, 1000 ms apart.
  static constexpr std::int32_t kRetryLimit = 20;
  static constexpr std::uint32_t kRetryIntervalMs = 1000;

  // Runs on the thread (null: the main thread), with its jobs.
  explicit CAUCRestoreUserSettings(oxf::OMThread* thread);
  ~CAUCRestoreUserSettings() override;

  // `start` (a run), `taskFailed`, `taskSucceeded` and `onMediumFailure`
  // come from the common chart.

  // No job of the chart reports a value: an assertion failure.
  void taskSucceededWithValue(float value) override;

  // Copies the three settings files from the stick into the data root,
  // each replacing its target only when its copy is whole; the result is
  // that of "UserSettings.oba".
  bool restoreSettingsFiles();

  std::int32_t getRetryCounter() const noexcept { return retryCounter_; }

  // From any thread: a run that waits for the memory stick checks it once
  // more at its next check and, still without a stick, ends as without one
  // instead of waiting on; a run past the stick's check goes on to its end.
  // The next run waits again.
  void stopWaiting();

 private:
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  void enterRestoring();
  void exitRestoring();
  oxf::TakeEventStatus onRestoring(oxf::OMEvent& ev);
  void enterCheckUSBStick();
  oxf::TakeEventStatus onCheckUSBStick(oxf::OMEvent& ev);
  void enterRetryCheck();
  oxf::TakeEventStatus onRetryCheck(oxf::OMEvent& ev);
  void enterCheckForFilesOnMemoryStick();
  oxf::TakeEventStatus onCheckForFilesOnMemoryStick(oxf::OMEvent& ev);
  void enterVerifyBackup();
  oxf::TakeEventStatus onVerifyBackup(oxf::OMEvent& ev);
  void enterErasePersonalStitches();
  oxf::TakeEventStatus onErasePersonalStitches(oxf::OMEvent& ev);
  void enterErasePersonalDesigns();
  oxf::TakeEventStatus onErasePersonalDesigns(oxf::OMEvent& ev);
  void enterRestorePersonalStitches();
  oxf::TakeEventStatus onRestorePersonalStitches(oxf::OMEvent& ev);
  void enterRestoreCombinationStitches();
  oxf::TakeEventStatus onRestoreCombinationStitches(oxf::OMEvent& ev);
  void enterRestorePersonalDesigns();
  oxf::TakeEventStatus onRestorePersonalDesigns(oxf::OMEvent& ev);
  void enterCleaningUp();

  // The next device of the backup to verify, or none when all are sound.
  const char* nextDeviceToVerify();
  const std::int32_t retryLimit_ = kRetryLimit;
  // The run is to wait for the stick no more (stopWaiting).
  std::atomic<bool> stopWaiting_{false};
  std::int32_t retryCounter_ = 0;
  std::unique_ptr<CAUCDeviceCheckForFiles> checkForFilesJob_;
  std::unique_ptr<CAUCDeviceErase> eraseJob_;
  std::unique_ptr<CAUCDeviceRestore> restoreJob_;
  std::unique_ptr<CAUCVersion> version_;
  // The devices verified so far in this run.
  std::int32_t verified_ = 0;

  using C = CAUCRestoreUserSettings;
  oxf::OMComponentState root_{*this, "CAUCRestoreUserSettings"};
  CAUCRestoreUserSettings_initialized initialized_{*this, "initialized", root_, &C::onInitialized};
  CAUCRestoreUserSettings_idle idle_{*this, "idle", initialized_, &C::onIdle};
  CAUCRestoreUserSettings_restoring restoring_{*this, "restoring", initialized_, &C::onRestoring,
                                               &C::enterRestoring, &C::exitRestoring};
  CAUCRestoreUserSettings_checkUSBStick checkUSBStick_{*this, "checkUSBStick", restoring_, &C::onCheckUSBStick,
                                                       &C::enterCheckUSBStick};
  CAUCRestoreUserSettings_retryCheck retryCheck_{*this, "retryCheck", restoring_, &C::onRetryCheck,
                                                 &C::enterRetryCheck};
  CAUCRestoreUserSettings_checkForFilesOnMemoryStick checkForFilesOnMemoryStick_{
      *this, "checkForFilesOnMemoryStick", restoring_, &C::onCheckForFilesOnMemoryStick,
      &C::enterCheckForFilesOnMemoryStick};
  CAUCRestoreUserSettings_verifyBackup verifyBackup_{*this, "verifyBackup", restoring_, &C::onVerifyBackup,
                                                     &C::enterVerifyBackup};
  CAUCRestoreUserSettings_erasePersonalStitches erasePersonalStitches_{
      *this, "erasePersonalStitches", restoring_, &C::onErasePersonalStitches, &C::enterErasePersonalStitches};
  CAUCRestoreUserSettings_erasePersonalDesigns erasePersonalDesigns_{
      *this, "erasePersonalDesigns", restoring_, &C::onErasePersonalDesigns, &C::enterErasePersonalDesigns};
  CAUCRestoreUserSettings_restorePersonalStitches restorePersonalStitches_{
      *this, "restorePersonalStitches", restoring_, &C::onRestorePersonalStitches,
      &C::enterRestorePersonalStitches};
  CAUCRestoreUserSettings_restoreCombinationStitches restoreCombinationStitches_{
      *this, "restoreCombinationStitches", restoring_, &C::onRestoreCombinationStitches,
      &C::enterRestoreCombinationStitches};
  CAUCRestoreUserSettings_restorePersonalDesigns restorePersonalDesigns_{
      *this, "restorePersonalDesigns", restoring_, &C::onRestorePersonalDesigns, &C::enterRestorePersonalDesigns};
  CAUCRestoreUserSettings_cleaningUp cleaningUp_{*this, "cleaningUp", restoring_, nullptr, &C::enterCleaningUp};
};

}  // namespace AUC
