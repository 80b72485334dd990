// The framework's OS mutex: re-entrant, never copied. Every lock of the system
// (the OS services' critical section, channel locks, CMutex) is one of these.
//
// Its owner is the code that runs, not the OS thread: while the runtime's
// threads are cooperative (several fibers on one OS thread) each fiber owns
// it on its own, so it stays exclusive between them. The locks a fiber holds
// are noted, and a fiber that would switch, or wait for a lock that another
// fiber holds, while holding one ends the process with a report (see the
// runtime's cooperative threads).
//
// A lock that guards work which itself waits for another thread (a catalog
// whose holder waits for the storage thread's answer) is made "held across
// waits": its holder may block with it held, and whoever wants it meanwhile
// waits as the runtime's primitives wait (a fiber blocks and others run; a
// thread that is not a fiber runs the fibers meanwhile). It is not noted as
// held, and costs a little more than the plain kind.
#pragma once

#include <atomic>
#include <mutex>  // std::lock_guard and std::scoped_lock take the lock (see try_lock)

#include "platform/os/word_lock.h"

namespace oxf {
namespace internal {
struct HeldLocks;
}

class OMOSMutex {
 public:
  struct HeldAcrossWaits {};

  OMOSMutex() = default;
  explicit OMOSMutex(HeldAcrossWaits) noexcept : acrossWaits_(true) {}
  OMOSMutex(const OMOSMutex&) = delete;
  OMOSMutex& operator=(const OMOSMutex&) = delete;

  void lock();
  bool tryLock();
  void unlock() noexcept;

  // BasicLockable spelling, so std::lock_guard and std::scoped_lock work.
  bool try_lock() { return tryLock(); }

 private:
  void taken(internal::HeldLocks& self, const void* place) noexcept;
  bool tryTakeAcrossWaits(internal::HeldLocks& self) noexcept;
  void lockAcrossWaits(internal::HeldLocks& self);
  void unlockAcrossWaits() noexcept;

  // The lock itself: one word, as cheap to take and give back as the
  // processor's atomic operations while nobody waits (a stitch takes some
  // hundreds of these locks); a thread that finds it taken sleeps at once,
  // as on an OS mutex.
  osl::CWordLock word_;
  // The record of the code that holds it (a thread's or a fiber's); written
  // by the holder only, so the holder alone can see itself here.
  std::atomic<internal::HeldLocks*> owner_{nullptr};
  unsigned depth_ = 0;
  // Held across waits: `owner_` is the lock itself (`word_` stays unused); the
  // fibers that wait for such a lock are listed apart, in one list for all
  // of them (there are few such locks, and a plain lock carries nothing of
  // it).
  const bool acrossWaits_ = false;
};

// Scoped lock of an OMOSMutex.
class OMOSMutexGuard {
 public:
  explicit OMOSMutexGuard(OMOSMutex& m) : m_(m) { m_.lock(); }
  ~OMOSMutexGuard() { m_.unlock(); }
  OMOSMutexGuard(const OMOSMutexGuard&) = delete;
  OMOSMutexGuard& operator=(const OMOSMutexGuard&) = delete;

 private:
  OMOSMutex& m_;
};

}  // namespace oxf
