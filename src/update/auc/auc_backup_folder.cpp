/*
 * Keeps the stick's old backup until a new one is complete, then exchanges the two. A save calls
 * beginStagedBackup, writes its files, and ends with commitStagedBackup or discardStagedBackup;
 * the staging switch in CAUCVersion is the state these calls share. Folders are removed one level
 * deep, and a refusal comes back as text for the trace.
 */
#include "update/auc/auc_backup_folder.h"

#include <string>

#include "storage/fsai/file_access.h"
#include "system/tcsi/assertion.h"
#include "update/auc/auc_settings_files.h"
#include "update/auc/auc_stop_point.h"
#include "update/auc/auc_trace.h"
#include "update/auc/auc_version.h"

namespace AUC {
namespace {

constexpr const char* kAucBackupFolderSource = "auc/defaultconfig/caucbackupfolder";
constexpr const char* kWho = "CAUCSaveUserSettings: ";

FSAI::IAbstractFactory& fileAccess() {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  TCSI::assertThat(files != nullptr, kAucBackupFolderSource);
  return *files;
}

// Deletes the files of the folder, then the folder; true when it is gone
// (or was never there), else why not.
bool removeFolder(FSAI::IAbstractFactory& files, const std::string& folder, std::string& why) {
  if (!files.exists(folder)) return true;
  const FSAI::TFileEnumeratorPtr found = files.createEnumerator(folder + "/*");
  while (found->hasNext()) {
    const FSAI::CFileEnumEntry entry = found->getNext();
    // These two names stand for the folder itself and its parent; without the skip they could be
    // taken for sub-folders and end the removal.
    if (entry.fileName == "." || entry.fileName == "..") continue;
    if (entry.isDirectory()) {
      why = "it holds the folder '" + entry.fileName + "', which is not the machine's";
      return false;
    }
    if (!files.deleteFile(folder + "/" + entry.fileName)) {
      why = "'" + entry.fileName + "' cannot be deleted";
      return false;
    }
  }
  if (files.removeDirectory(folder)) return true;
  why = "the folder cannot be removed";
  return false;
}

// Removes an old backup that has left its place; a warning when it stays.
void removeOldBackup(FSAI::IAbstractFactory& files, const std::string& folder) {
  std::string why;
  if (!removeFolder(files, folder, why)) {
    traceLine(TCSI::eTraceWarning, kWho + std::string("the old backup stays in '") + folder + "' (" + why + ")");
  }
}

// The result is false on every path, so a caller can return this call directly. The reason for a
// failed removal is dropped, because the commit has already failed and been traced.
bool failCommit(FSAI::IAbstractFactory& files) {
  traceLine(TCSI::eTraceError, kWho + std::string("the new backup cannot take the place of '") + kBackupDevice +
                                   "'; the stick keeps the backup it had");
  std::string why;
  (void)removeFolder(files, kStagedBackupFolder, why);
  return false;
}

}  // namespace

void recoverBackupFolder() {
  FSAI::IAbstractFactory& files = fileAccess();
  // A backup in its place wins over one set aside; the latter is then a leftover, which
  // beginStagedBackup removes.
  if (files.exists(kBackupDevice) || !files.exists(kSetAsideBackupFolder)) return;
  if (files.renameFile(kSetAsideBackupFolder, kBackupDevice)) {
    traceLine(TCSI::eTraceWarning, kWho + std::string("the backup a cut-off save set aside in '") +
                                       kSetAsideBackupFolder + "' is back in '" + kBackupDevice + "'");
  } else {
    traceLine(TCSI::eTraceError, kWho + std::string("the backup a cut-off save set aside in '") +
                                     kSetAsideBackupFolder + "' cannot be moved back to '" + kBackupDevice + "'");
  }
}

bool beginStagedBackup() {
  // Recovery has to come before createBackupFolder. With a new, empty folder in the backup's
  // place, recovery would do nothing, and the removal below would delete the set-aside backup.
  recoverBackupFolder();
  CAUCVersion::createBackupFolder();
  FSAI::IAbstractFactory& files = fileAccess();
  removeOldBackup(files, kSetAsideBackupFolder);
  std::string why;
  // When the removal fails, the directory is not created. When only the creation fails, why is
  // still empty and the trace leaves out the brackets.
  if (!removeFolder(files, kStagedBackupFolder, why) || !files.createDirectory(kStagedBackupFolder)) {
    traceLine(TCSI::eTraceError, kWho + std::string("the folder '") + kStagedBackupFolder +
                                     "' for the new backup cannot be made" + (why.empty() ? "" : " (" + why + ")") +
                                     "; nothing is saved");
    return false;
  }
  // Switched on last, so a false return leaves the stick paths naming the backup.
  CAUCVersion::setStaging(true);
  return true;
}

bool commitStagedBackup() {
  passStopPoint(kStopBeforeSwap);
  // Switched off before any step that can fail, so the paths name the backup again whatever the
  // outcome, and a later discardStagedBackup finds nothing to do.
  CAUCVersion::setStaging(false);
  FSAI::IAbstractFactory& files = fileAccess();
  if (!files.exists(kBackupDevice)) {
    return files.renameFile(kStagedBackupFolder, kBackupDevice) || failCommit(files);
  }
  if (files.exchangeFolders(kStagedBackupFolder, kBackupDevice)) {
    // After the exchange the staging name holds the old backup. Failing to remove it costs a
    // warning, not the commit.
    removeOldBackup(files, kStagedBackupFolder);
    return true;
  }
  // No swap in one step: the old backup steps aside for one rename.
  if (!files.renameFile(kBackupDevice, kSetAsideBackupFolder)) return failCommit(files);
  // Two renames replace the exchange: Backup becomes Backup.old, then Backup.new becomes Backup.
  // If the second fails, the first is undone before the staged files are removed; should that fail
  // too, recoverBackupFolder can try again later.
  if (!files.renameFile(kStagedBackupFolder, kBackupDevice)) {
    (void)files.renameFile(kSetAsideBackupFolder, kBackupDevice);
    return failCommit(files);
  }
  removeOldBackup(files, kSetAsideBackupFolder);
  return true;
}

void discardStagedBackup() {
  if (!CAUCVersion::isStaging()) return;
  CAUCVersion::setStaging(false);
  std::string why;
  if (!removeFolder(fileAccess(), kStagedBackupFolder, why)) {
    traceLine(TCSI::eTraceWarning,
              kWho + std::string("what the failed save wrote stays in '") + kStagedBackupFolder + "' (" + why + ")");
  }
}

}  // namespace AUC
