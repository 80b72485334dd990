// Named points of a restore run at which a process test cuts the machine
// off, as a power loss would: after the erase, inside the restore job and
// inside the copy of the settings files. The program entry sets a hook only
// when a test names a point; in every other run no hook is set and passing
// a point does nothing.
//
// Threads: set before the system runs; called on the controller's thread.
#pragma once

namespace AUC {

inline constexpr const char* kStopAfterErase = "restore-erased";
inline constexpr const char* kStopInRestoreJob = "restore-job";
inline constexpr const char* kStopInSettingsCopy = "restore-settings-copy";

using TStopPointHook = void (*)(const char* point);

// Null takes the hook away.
void setStopPointHook(TStopPointHook hook) noexcept;
// Calls the hook with the point's name, when one is set.
void passStopPoint(const char* point);

}  // namespace AUC
