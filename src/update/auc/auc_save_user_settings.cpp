/*
 * Runs a save as a chain of states inside saving_: free space, personal stitches, combinations,
 * personal designs, then cleaning up. Entering a state starts its work with this chart as the
 * receiver, and the state's event handler moves on to the next one after a success. The last step
 * copies the settings files and swaps the staged backup in. However the run ends, leaving saving_
 * drops what is still staged and unregisters the medium.
 */
#include "update/auc/auc_save_user_settings.h"

#include <new>
#include <string_view>

#include "storage/fsai/file_access.h"
#include "system/tcsi/assertion.h"
#include "update/auc/auc_backup_folder.h"
#include "update/auc/auc_events.h"
#include "update/auc/auc_settings_files.h"
#include "update/auc/auc_trace.h"

namespace AUC {
namespace {
constexpr const char* kAucSaveUserSettingsSource = "auc/defaultconfig/caucsaveusersettings";
}  // namespace

CAUCSaveUserSettings::CAUCSaveUserSettings(oxf::OMThread* thread)
    : CAUCUserSettingsChart(thread, kAucSaveUserSettingsSource), version_(new (std::nothrow) CAUCVersion()) {
  TCSI::assertThat(version_ != nullptr, kAucSaveUserSettingsSource);
  freeSpaceJob_ = makeJob<CAUCDeviceGetFreeSpace>();
  backupJob_ = makeJob<CAUCDeviceBackup>();
}

// The jobs and the version record go here by hand: the states are declared after them and would
// otherwise be destroyed first.
CAUCSaveUserSettings::~CAUCSaveUserSettings() {
  backupJob_.reset();
  freeSpaceJob_.reset();
  version_.reset();
}

void CAUCSaveUserSettings::taskSucceededWithValue(float) { queue(new evAUCTaskSucceeded()); }

// ---- idle and saving ----

oxf::TakeEventStatus CAUCSaveUserSettings::onIdle(oxf::OMEvent& ev) { return startRun(ev, saving_); }

void CAUCSaveUserSettings::enterSaving() { registerMedium(); }

void CAUCSaveUserSettings::exitSaving() {
  // A run that ends before its backup took the old one's place leaves the
  // stick as it was.
  discardStagedBackup();
  unregisterMedium();
}

oxf::TakeEventStatus CAUCSaveUserSettings::onSaving(oxf::OMEvent& ev) { return endRun(ev, idle_); }

// ---- the steps ----

void CAUCSaveUserSettings::enterGetFreeSpaceOnMemoryStick() { freeSpaceJob_->start(kStickDevice, this); }

oxf::TakeEventStatus CAUCSaveUserSettings::onGetFreeSpaceOnMemoryStick(oxf::OMEvent& ev) {
  return onSucceededGoTo(ev, backupPersonalStitches_);
}

// The stick is looked for before anything is staged, so a missing one is reported as
// eAUCNoMemoryStick and not as eAUCOtherFailure.
bool CAUCSaveUserSettings::prepareMemoryStick() {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr || !files->exists(kStickDevice)) {
    queue(new evAUCTaskFailed(AUCI::eAUCNoMemoryStick));
    return false;
  }
  if (!beginStagedBackup()) {
    queue(new evAUCTaskFailed(AUCI::eAUCOtherFailure));
    return false;
  }
  return true;
}

void CAUCSaveUserSettings::enterBackupPersonalStitches() {
  // The failure event is already queued by then; queueing another here would report one run twice.
  if (!prepareMemoryStick()) return;
  // The version record is written before the first folder record, so a failure here ends the run
  // with no backup job started.
  if (!version_->write()) {
    traceLine(TCSI::eTraceError, "CAUCSaveUserSettings: '" + CAUCVersion::makePath(CAUCVersion::kFileName, true) +
                                     "' cannot be written; nothing is saved");
    queue(new evAUCTaskFailed(AUCI::eAUCOtherFailure));
    return;
  }
  backupJob_->start(kPersonalDevice, this);
}

oxf::TakeEventStatus CAUCSaveUserSettings::onBackupPersonalStitches(oxf::OMEvent& ev) {
  return onSucceededGoTo(ev, backupCombinationsStitches_);
}

void CAUCSaveUserSettings::enterBackupCombinationsStitches() { backupJob_->start(kCombinationDevice, this); }

oxf::TakeEventStatus CAUCSaveUserSettings::onBackupCombinationsStitches(oxf::OMEvent& ev) {
  return onSucceededGoTo(ev, backupPersonalDesigns_);
}

void CAUCSaveUserSettings::enterBackupPersonalDesigns() { startOnDesigns(*backupJob_); }

oxf::TakeEventStatus CAUCSaveUserSettings::onBackupPersonalDesigns(oxf::OMEvent& ev) {
  return onSucceededGoTo(ev, cleaningUp_);
}

void CAUCSaveUserSettings::enterCleaningUp() {
  // The order matters: when the settings copy fails, && skips the commit, and exitSaving() removes
  // the staged backup.
  if (backupSettingsFiles() && commitStagedBackup()) {
    queue(new evAUCTaskSucceeded());
  } else {
    queue(new evAUCTaskFailed(AUCI::eAUCOtherFailure));
  }
}

bool CAUCSaveUserSettings::backupSettingsFiles() {
  bool result = false;
  // A failed copy does not stop the loop. If "UserSettings.oba" is copied and "sewhistory.bin"
  // fails, the result is still true; the other way round it is false.
  for (const char* name : kSettingsFiles) {
    const bool copied = copySettingsFileToStick(name);
    if (std::string_view(name) == kUserSettingsFile) result = copied;
  }
  return result;
}

}  // namespace AUC
