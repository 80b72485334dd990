/*
 * Runs the restore as a chain of states in which entering a state starts a job or a check, and its
 * outcome comes back as a queued success or failure event. A success moves the chart to the next
 * state; an event that a state does not consume goes up to restoring, where endRun deals with it.
 * The steps share the stick root flag of CAUCVersion, chosen when the backup is looked for and
 * reset in the last state, and the counters that enterRestoring clears for each run.
 */
#include "update/auc/auc_restore_user_settings.h"

#include <new>
#include <string_view>

#include "parameters/pari/param_eeprom_archive.h"
#include "storage/fsai/file_access.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"
#include "update/auc/auc_backup_folder.h"
#include "update/auc/auc_events.h"
#include "update/auc/auc_settings_files.h"
#include "update/auc/auc_stop_point.h"
#include "update/auc/auc_trace.h"

namespace AUC {
namespace {
constexpr const char* kAucRestoreUserSettingsSource = "auc/defaultconfig/caucrestoreusersettings";
}  // namespace

CAUCRestoreUserSettings::CAUCRestoreUserSettings(oxf::OMThread* thread)
    : CAUCUserSettingsChart(thread, kAucRestoreUserSettingsSource), version_(new (std::nothrow) CAUCVersion()) {
  // The nothrow allocation gives null on failure, so lack of memory ends in this assertion and not
  // in an exception.
  TCSI::assertThat(version_ != nullptr, kAucRestoreUserSettingsSource);
  eraseJob_ = makeJob<CAUCDeviceErase>();
  restoreJob_ = makeJob<CAUCDeviceRestore>();
  checkForFilesJob_ = makeJob<CAUCDeviceCheckForFiles>();
}

// The jobs go before the version object, in the reverse order of their making.
CAUCRestoreUserSettings::~CAUCRestoreUserSettings() {
  checkForFilesJob_.reset();
  restoreJob_.reset();
  eraseJob_.reset();
  version_.reset();
}

void CAUCRestoreUserSettings::taskSucceededWithValue(float) { TCSI::assertionFailed(kAucRestoreUserSettingsSource, __LINE__); }

// ---- idle and restoring ----

oxf::TakeEventStatus CAUCRestoreUserSettings::onIdle(oxf::OMEvent& ev) { return startRun(ev, restoring_); }

// Clearing stopWaiting_ here means that a stop asked for before the run got this far does not
// count for it.
void CAUCRestoreUserSettings::enterRestoring() {
  registerMedium();
  retryCounter_ = 0;
  verified_ = 0;
  stopWaiting_.store(false);
}

void CAUCRestoreUserSettings::stopWaiting() { stopWaiting_.store(true); }

void CAUCRestoreUserSettings::exitRestoring() { unregisterMedium(); }

oxf::TakeEventStatus CAUCRestoreUserSettings::onRestoring(oxf::OMEvent& ev) { return endRun(ev, idle_); }

// ---- the stick ----

void CAUCRestoreUserSettings::enterCheckUSBStick() {
  // A missing file access factory counts as a missing stick and goes through the same retries.
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files != nullptr && files->exists(kStickDevice)) {
    queue(new evAUCTaskSucceeded());
  } else {
    queue(new evAUCTaskFailed(AUCI::eAUCNoMemoryStick));
  }
}

oxf::TakeEventStatus CAUCRestoreUserSettings::onCheckUSBStick(oxf::OMEvent& ev) {
  // With a limit of 20, the first check fails at counter 0 and each retry adds one, so the failure
  // of the 21st check, at counter 20, is no longer caught here and falls through to the common
  // handling.
  if (evAUCTaskFailed::isTypeOf(ev) && retryCounter_ < retryLimit_ && !stopWaiting_.load()) {
    return transition(retryCheck_);
  }
  return onSucceededGoTo(ev, checkForFilesOnMemoryStick_);
}

void CAUCRestoreUserSettings::enterRetryCheck() {
  ++retryCounter_;
  retryCheck_.scheduleTimeout(kRetryIntervalMs);
}

oxf::TakeEventStatus CAUCRestoreUserSettings::onRetryCheck(oxf::OMEvent& ev) {
  // Other events are left to the parent state, so a late job report cannot trigger a new check.
  if (!retryCheck_.isTimeout(ev)) return oxf::eEventNotConsumed;
  return transition(checkUSBStick_);
}

// ---- the backup ----

void CAUCRestoreUserSettings::enterCheckForFilesOnMemoryStick() {
  recoverBackupFolder();
  checkForFilesJob_->addFileName(kUserSettingsFile);
  checkForFilesJob_->addFileName(CAUCVersion::kFileName);
  // The flag must be false before makePath is called below, so that the backup folder is tried
  // first whatever an earlier run left behind. The choice made here then holds for the later
  // steps.
  CAUCVersion::setUseStickRoot(false);
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files != nullptr && files->exists(CAUCVersion::makePath(CAUCVersion::kFileName, true))) {
    CAUCVersion::setUseStickRoot(false);
    checkForFilesJob_->start(kBackupDevice, this);
  } else {
    CAUCVersion::setUseStickRoot(true);
    checkForFilesJob_->start(kStickDevice, this);
  }
}

oxf::TakeEventStatus CAUCRestoreUserSettings::onCheckForFilesOnMemoryStick(oxf::OMEvent& ev) {
  return onSucceededGoTo(ev, verifyBackup_);
}

// verified_ is both the count and the next index. Without the embroidery subsystem the count is 2:
// the calls give the personal device, the combination device and then null, with verified_ staying
// at 2.
const char* CAUCRestoreUserSettings::nextDeviceToVerify() {
  const char* const devices[] = {kPersonalDevice, kCombinationDevice, kDesignDevice};
  const std::int32_t count = hasEmbroiderySubsystem() ? 3 : 2;
  return verified_ < count ? devices[verified_++] : nullptr;
}

void CAUCRestoreUserSettings::enterVerifyBackup() {
  // The version record decides the form of every file read after it.
  if (!version_->read()) {
    traceLine(TCSI::eTraceError, "CAUCRestoreUserSettings: could not read '" +
                                     CAUCVersion::makePath(CAUCVersion::kFileName, true) + "'");
    queue(new evAUCTaskFailed(AUCI::eAUCInvalidOrMissingFiles));
    return;
  }
  // A settings file that the next start could not read would stop every
  // start from then on: the backup is refused while nothing is erased yet.
  for (const char* name : kSettingsFiles) {
    if (!checkSettingsFileOnStick(name)) {
      queue(new evAUCTaskFailed(AUCI::eAUCInvalidOrMissingFiles));
      return;
    }
  }
  // verified_ is still 0 on the first entry of a run, so this is the personal device and never
  // null.
  restoreJob_->startVerify(nextDeviceToVerify(), this);
}

// The chart stays in this state while devices remain, starting the next check from the success of
// the last. A failure is not consumed here, so the erase states are reached only after every
// device has passed.
oxf::TakeEventStatus CAUCRestoreUserSettings::onVerifyBackup(oxf::OMEvent& ev) {
  if (!evAUCTaskSucceeded::isTypeOf(ev)) return oxf::eEventNotConsumed;
  if (const char* device = nextDeviceToVerify()) {
    restoreJob_->startVerify(device, this);
    return oxf::eEventConsumed;
  }
  return transition(erasePersonalStitches_);
}

// ---- erase and restore ----

void CAUCRestoreUserSettings::enterErasePersonalStitches() { eraseJob_->start(kPersonalDevice, this); }

oxf::TakeEventStatus CAUCRestoreUserSettings::onErasePersonalStitches(oxf::OMEvent& ev) {
  return onSucceededGoTo(ev, erasePersonalDesigns_);
}

// The design steps name no device themselves but leave that to startOnDesigns; the chart still
// waits for a success event before it goes on.
void CAUCRestoreUserSettings::enterErasePersonalDesigns() { startOnDesigns(*eraseJob_); }

oxf::TakeEventStatus CAUCRestoreUserSettings::onErasePersonalDesigns(oxf::OMEvent& ev) {
  return onSucceededGoTo(ev, restorePersonalStitches_);
}

void CAUCRestoreUserSettings::enterRestorePersonalStitches() {
  // Both erase steps have succeeded by now and nothing is restored yet.
  passStopPoint(kStopAfterErase);
  restoreJob_->start(kPersonalDevice, this);
}

oxf::TakeEventStatus CAUCRestoreUserSettings::onRestorePersonalStitches(oxf::OMEvent& ev) {
  return onSucceededGoTo(ev, restoreCombinationStitches_);
}

void CAUCRestoreUserSettings::enterRestoreCombinationStitches() { restoreJob_->start(kCombinationDevice, this); }

oxf::TakeEventStatus CAUCRestoreUserSettings::onRestoreCombinationStitches(oxf::OMEvent& ev) {
  return onSucceededGoTo(ev, restorePersonalDesigns_);
}

void CAUCRestoreUserSettings::enterRestorePersonalDesigns() { startOnDesigns(*restoreJob_); }

oxf::TakeEventStatus CAUCRestoreUserSettings::onRestorePersonalDesigns(oxf::OMEvent& ev) {
  return onSucceededGoTo(ev, cleaningUp_);
}

// ---- the settings files ----

void CAUCRestoreUserSettings::enterCleaningUp() {
  if (restoreSettingsFiles()) {
    restoreJob_->patchPropertyStreamIds();
    queue(new evAUCTaskSucceeded());
  } else {
    queue(new evAUCTaskFailed(AUCI::eAUCOtherFailure));
  }
  CAUCVersion::setUseStickRoot(false);
}

// A file that fails does not stop the loop. If the user settings file is copied and another is
// not, the result is still true; if only the user settings file fails, it is false although the
// others were replaced. The values inside a file are brought back only when its copy succeeded,
// and the outcome of that step does not change the result.
bool CAUCRestoreUserSettings::restoreSettingsFiles() {
  bool result = false;
  for (const char* name : kSettingsFiles) {
    const bool restored = restoreSettingsFileFromStick(name);
    if (std::string_view(name) == kUserSettingsFile) {
      result = restored;
      if (restored) (void)bringBackUserSettings();
    }
    if (restored && std::string_view(name) == PARI::CParameterEEPromArchive::kBackupFileName) {
      (void)bringBackEEPromValuesFromStick();
    }
  }
  return result;
}

}  // namespace AUC
