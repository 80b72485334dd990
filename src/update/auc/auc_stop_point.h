// Named points of a restore run at which a process test cuts the machine
// off, as a power loss would: after the erase, inside the restore job and
// inside the copy of the settings files; and of a save run: inside the
// backup job (a folder's record staged) and with the whole backup staged,
// before it takes the old one's place. The program entry sets a hook only
// when a test names a point; in every other run no hook is set and passing
// a point does nothing.
//
// Threads: set before the system runs; called on the controller's thread.
#pragma once

namespace AUC {

inline constexpr const char* kStopAfterErase = "restore-erased";
inline constexpr const char* kStopInRestoreJob = "restore-job";
inline constexpr const char* kStopInSettingsCopy = "restore-settings-copy";
inline constexpr const char* kStopInBackupJob = "save-job";
inline constexpr const char* kStopBeforeSwap = "save-staged";

using TStopPointHook = void (*)(const char* point);

// Null takes the hook away.
void setStopPointHook(TStopPointHook hook) noexcept;
// Calls the hook with the point's name, when one is set.
void passStopPoint(const char* point);

}  // namespace AUC
