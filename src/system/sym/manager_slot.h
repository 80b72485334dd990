// The package singleton of a subsystem manager: the one place behind every
// package's manager setter and instance getter.
//
// `install` keeps the manager (asserting that it is given and that none is
// kept yet) and registers it with the system manager. `get` answers the
// manager and, when there is one, reports to the system manager that the
// caller's subsystem needs it, so that a manager that obtains another one
// while it resolves its relations is ordered after it. A manager's
// destructor calls `clear` so that nobody reaches it afterwards.
//
// Threads: the slot is an atomic pointer; any thread may ask.
#pragma once

#include <atomic>
#include <source_location>

#include "system/sym/system_mgr.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/assertion.h"

namespace SYM {

// `T` is the type the getter answers (the package's interface, or the
// manager's own class).
template <class T>
class TManagerSlot {
 public:
  static void install(T* manager, const char* sourcePath,
                      std::source_location where = std::source_location::current()) {
    keep(manager, sourcePath, where);
    CSystemMGR::instance().registerSubSystem(manager);
  }
  // Keeps the manager without registering it with the system manager.
  static void keep(T* manager, const char* sourcePath,
                   std::source_location where = std::source_location::current()) {
    TCSI::assertThat(manager != nullptr, sourcePath, where);
    SYMI::ISubSystemMGR* expected = nullptr;
    TCSI::assertThat(slot_.compare_exchange_strong(expected, manager), sourcePath, where);
  }
  static T* get() {
    SYMI::ISubSystemMGR* const manager = slot_.load();
    if (manager == nullptr) return nullptr;
    if (CSystemMGR* system = CSystemMGR::peekInstance()) system->resolveRelation(manager);
    return static_cast<T*>(manager);
  }
  // The manager without a relation report.
  static T* peek() noexcept { return static_cast<T*>(slot_.load()); }
  // Forgets the manager when it is the one kept (safe in its destructor).
  static void clear(const SYMI::ISubSystemMGR* manager) noexcept {
    auto* expected = const_cast<SYMI::ISubSystemMGR*>(manager);
    slot_.compare_exchange_strong(expected, nullptr);
  }

 private:
  static inline std::atomic<SYMI::ISubSystemMGR*> slot_{nullptr};
};

}  // namespace SYM
