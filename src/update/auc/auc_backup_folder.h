// Where a save writes its backup on the memory stick.
//
// The stick's backup, "PC_CARD/Backup", is what a restore reads, so a save
// never writes into it. The new backup is made in the staging folder
// "PC_CARD/Backup.new" (one that a cut-off save left is emptied first), and
// only when every part of it was written does it take the old backup's
// place: the two folders swap their names in one step, and the old backup
// leaves with the staging folder. A save that fails removes what it staged,
// and the stick keeps its backup as it was.
//
// Where the stick's files cannot swap two folders in one step, the old
// backup is moved aside to "PC_CARD/Backup.old" for the moment of one
// rename; a backup found there with none in its place, as a cut at that
// moment leaves it, is moved back before the next save or restore looks at
// the stick.
//
// Only the files of a backup are removed with a folder: a folder that holds
// a folder of its own is none of the save's, and stays. The paths of the
// backup's files come from `CAUCVersion::makePath`, which names the staging
// folder while a save stages. Everything runs on the update package's
// thread.
#pragma once

namespace AUC {

inline constexpr const char* kStagedBackupFolder = "PC_CARD/Backup.new";
inline constexpr const char* kSetAsideBackupFolder = "PC_CARD/Backup.old";

// Moves a backup left set aside back into its place (see above), with a
// warning; nothing when there is none to move.
void recoverBackupFolder();

// Makes the stick's backup folder when it is missing and an empty staging
// folder, and has the stick paths name the staging folder. False, traced,
// when the staging folder cannot be made empty; nothing is staged then.
bool beginStagedBackup();

// Puts the staged backup in the place of the stick's backup and removes the
// old one; the stick paths name the backup again. False, traced, when it
// cannot take the place: the staged backup is removed and the old one stays.
bool commitStagedBackup();

// Removes what was staged; the stick paths name the backup again. Nothing
// while nothing is staged.
void discardStagedBackup();

}  // namespace AUC
