// The statechart that writes a backup to the memory stick's folder
// "PC_CARD/Backup": the version record, one record per folder of the
// personal stitch patterns, of the combinations and (with the embroidery
// subsystem) of the personal designs, and the three settings files of the
// data root.
//
// Threads and reports as for the restore chart: everything runs on the
// chart's framework thread, and the caller hears exactly one outcome per
// run, after the chart has left its run. The backup is staged beside the
// stick's (auc_backup_folder.h) and takes its place only when the run
// succeeds; a failure ends the run at once, removes what was staged, and
// the stick keeps the backup it had.
#pragma once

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

class CAUCSaveUserSettings;

#define AUC_SAVE_STATE(state, kind)                                                      \
  class CAUCSaveUserSettings_##state final : public SYM::kind<CAUCSaveUserSettings> {    \
   public:                                                                               \
    using SYM::kind<CAUCSaveUserSettings>::TChartStateBase;                              \
  }
AUC_SAVE_STATE(initialized, TComposite);
AUC_SAVE_STATE(idle, TLeaf);
AUC_SAVE_STATE(saving, TComposite);
AUC_SAVE_STATE(getFreeSpaceOnMemoryStick, TLeaf);
AUC_SAVE_STATE(backupPersonalStitches, TLeaf);
AUC_SAVE_STATE(backupCombinationsStitches, TLeaf);
AUC_SAVE_STATE(backupPersonalDesigns, TLeaf);
AUC_SAVE_STATE(cleaningUp, TLeaf);
#undef AUC_SAVE_STATE

class CAUCSaveUserSettings final : public CAUCUserSettingsChart {
 public:
  // Runs on the thread (null: the main thread), with its jobs.
  explicit CAUCSaveUserSettings(oxf::OMThread* thread);
  ~CAUCSaveUserSettings() override;

  // `start` (a run), `taskFailed`, `taskSucceeded` and `onMediumFailure`
  // come from the common chart.

  // The free space is not looked at: a success like any other.
  void taskSucceededWithValue(float value) override;

  // Makes the stick's folder "Backup" and the staging folder beside it when
  // the stick is there; otherwise queues a failure of reason 1 (no stick)
  // or 3 (no staging folder) and answers false.
  bool prepareMemoryStick();
  // Copies the three settings files of the data root to the stick (an empty
  // file for one that is missing); the result is that of "UserSettings.oba".
  bool backupSettingsFiles();

 private:
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  void enterSaving();
  void exitSaving();
  oxf::TakeEventStatus onSaving(oxf::OMEvent& ev);
  void enterGetFreeSpaceOnMemoryStick();
  oxf::TakeEventStatus onGetFreeSpaceOnMemoryStick(oxf::OMEvent& ev);
  void enterBackupPersonalStitches();
  oxf::TakeEventStatus onBackupPersonalStitches(oxf::OMEvent& ev);
  void enterBackupCombinationsStitches();
  oxf::TakeEventStatus onBackupCombinationsStitches(oxf::OMEvent& ev);
  void enterBackupPersonalDesigns();
  oxf::TakeEventStatus onBackupPersonalDesigns(oxf::OMEvent& ev);
  void enterCleaningUp();

  std::unique_ptr<CAUCDeviceBackup> backupJob_;
  std::unique_ptr<CAUCDeviceGetFreeSpace> freeSpaceJob_;
  std::unique_ptr<CAUCVersion> version_;

  using C = CAUCSaveUserSettings;
  oxf::OMComponentState root_{*this, "CAUCSaveUserSettings"};
  CAUCSaveUserSettings_initialized initialized_{*this, "initialized", root_, &C::onInitialized};
  CAUCSaveUserSettings_idle idle_{*this, "idle", initialized_, &C::onIdle};
  CAUCSaveUserSettings_saving saving_{*this, "saving", initialized_, &C::onSaving, &C::enterSaving,
                                      &C::exitSaving};
  CAUCSaveUserSettings_getFreeSpaceOnMemoryStick getFreeSpaceOnMemoryStick_{
      *this, "getFreeSpaceOnMemoryStick", saving_, &C::onGetFreeSpaceOnMemoryStick,
      &C::enterGetFreeSpaceOnMemoryStick};
  CAUCSaveUserSettings_backupPersonalStitches backupPersonalStitches_{
      *this, "backupPersonalStitches", saving_, &C::onBackupPersonalStitches, &C::enterBackupPersonalStitches};
  CAUCSaveUserSettings_backupCombinationsStitches backupCombinationsStitches_{
      *this, "backupCombinationsStitches", saving_, &C::onBackupCombinationsStitches,
      &C::enterBackupCombinationsStitches};
  CAUCSaveUserSettings_backupPersonalDesigns backupPersonalDesigns_{
      *this, "backupPersonalDesigns", saving_, &C::onBackupPersonalDesigns, &C::enterBackupPersonalDesigns};
  CAUCSaveUserSettings_cleaningUp cleaningUp_{*this, "cleaningUp", saving_, nullptr, &C::enterCleaningUp};
};

}  // namespace AUC
