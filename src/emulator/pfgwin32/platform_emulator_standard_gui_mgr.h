// The operating-item window of the emulator (the machine's keys, knobs and
// sensors as controls) and the setting that decides whether it is shown.
//
// The setting "DisplayItems" under "Software\Orvanel\Vyx\PFGWin32" in the
// settings store: missing or unreadable, it is written as 0 and counts as 0;
// 0 means no operating-item window (and, where the host has one, a hidden
// console); any other value shows the window. The window itself comes with
// the platform emulator; so far its holder only registers the window's
// thread owner ("PFGWin32").
#pragma once

#include "system/thmi/thread_owner.h"

namespace PFGWin32 {

inline constexpr const char* kSettingsKey = "Software\\Orvanel\\Vyx\\PFGWin32";
inline constexpr const char* kDisplayItemsValue = "DisplayItems";

// Reads "DisplayItems" from the process's settings store (see above);
// answers whether it is nonzero.
bool readDisplayItemsSetting();

// Hides the process's own top-level windows. A Linux console program owns no
// top-level window, so there is nothing to hide: it does nothing.
void hideOwnWindows();

// The operating-item window's thread owner.
class CGuiThreadOwner final : public THMI::IThreadOwner {
 public:
  const char* getName() const override { return "PFGWin32"; }
  unsigned getDefaultPriority() const override { return 30; }
  bool usesWindowThread() const override { return true; }
};

class CPlatformEmulatorStandardGuiMGR {
 public:
  // Reads "DisplayItems" again and creates the holder only when it is
  // nonzero; asserts when one exists already.
  static void create();
  // Deletes the holder when it exists.
  static void destroyInstance();
  static CPlatformEmulatorStandardGuiMGR* getInstance() noexcept;

 private:
  CPlatformEmulatorStandardGuiMGR();
  ~CPlatformEmulatorStandardGuiMGR();

  CGuiThreadOwner owner_;
};

}  // namespace PFGWin32
