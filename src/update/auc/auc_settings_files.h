// The names the save and restore charts share, and the copy of the three
// settings files between the data root and the backup on the stick.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace AUC {

inline constexpr const char* kStickDevice = "PC_CARD";
inline constexpr const char* kBackupDevice = "PC_CARD/Backup";
inline constexpr const char* kPersonalDevice = "Personal";
inline constexpr const char* kCombinationDevice = "MyCombination";
inline constexpr const char* kDesignDevice = "MyDesign";
inline constexpr const char* kUserSettingsFile = "UserSettings.oba";
// The embroidery subsystem's name with the system manager.
inline constexpr const char* kEmbroiderySubsystem = "EBY";
// In the order they are copied; the first one decides the copy's result.
inline constexpr std::array<const char*, 3> kSettingsFiles{kUserSettingsFile, "ParamEEPromBackup.bin",
                                                          "sewhistory.bin"};

// Whether the system manager has the embroidery subsystem registered (no
// system manager: not).
bool hasEmbroiderySubsystem();

// Copies the file of the data root to the stick path, in 1024-byte pieces;
// the stick file is written anew (empty when the data-root file is
// missing). True when the stick file holds every byte copied.
bool copySettingsFileToStick(const std::string& name);

// Whether the stick's copy of the settings file reads as the start reads
// the file: "UserSettings.oba" as an object archive whose every record of
// the machine's classes reads whole, "ParamEEPromBackup.bin" as the
// parameter values the start takes from it; the sewing history's reader
// takes what it can of any file, so every copy of it passes, and so does a
// copy that is missing or empty (it is not brought back). A damaged copy is
// traced naming the file and what is wrong with it.
bool checkSettingsFileOnStick(const std::string& name);

// Brings the stick's copy of the file back into the data root: the bytes go
// to "<name>.restore" beside the target, and only a whole copy replaces the
// target. A file missing on the stick leaves the target as it is, and so
// does an empty copy of any file but "UserSettings.oba". True when the target
// now holds the stick's copy.
bool restoreSettingsFileFromStick(const std::string& name);

// Brings the EEPROM-kept values of the stick's parameter backup into the
// running machine, after the file itself was brought back: the EEPROM
// parameter archive takes them and writes the EEPROM with them (the EEPROM
// wins over the file at a start, so the copied file alone would be undone),
// and each value goes to its owner as a change request, so the sets in
// memory show it and their next store does not hand the old value back. A
// copy missing, empty or unreadable on the stick changes nothing. The
// number of values brought back.
std::int32_t bringBackEEPromValuesFromStick();

// Brings the values of the parameter sets that "UserSettings.oba" keeps into
// the running machine, after the file was brought back from the stick: each
// loaded set the class catalog keeps there is read again as at a start, and
// its values go to its owner as change requests, so the set in memory shows
// them and its next store does not write the old ones back. Sets of other
// files, and members the file holds no value for, stay as they are; without
// a storage handler nothing changes. The number of values brought back.
std::int32_t bringBackUserSettings();

}  // namespace AUC
