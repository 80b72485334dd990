// The system's lock and its scope guard. `CMutex` is re-entrant: the thread
// that holds it may lock it again without blocking, and it is free again when
// that thread has unlocked it as often as it locked it (channel locks rely on
// this). `CMutexGuard` ties the lock to a scope so that every way out of the
// scope unlocks.
#pragma once

#include "platform/oxf/os_mutex.h"

namespace BTI {

class CMutex {
 public:
  // Creates the OS mutex; should that fail, lock and unlock do nothing.
  CMutex();
  // A lock whose holder may wait for another thread with it held (see
  // oxf::OMOSMutex::HeldAcrossWaits).
  explicit CMutex(oxf::OMOSMutex::HeldAcrossWaits kind);
  ~CMutex();
  CMutex(const CMutex&) = delete;
  CMutex& operator=(const CMutex&) = delete;

  void lock();
  void unlock();
  // Locks when that is possible without waiting; answers whether it did.
  bool tryLock();

 private:
  oxf::OMOSMutex* osMutex_;
};

class CMutexGuard {
 public:
  // Locks the mutex, unless the OS services' lock-suppression hook says this
  // mutex is not to be locked (no such hook is installed in this system).
  explicit CMutexGuard(CMutex& mutex);
  ~CMutexGuard();
  CMutexGuard(const CMutexGuard&) = delete;
  CMutexGuard& operator=(const CMutexGuard&) = delete;

 private:
  CMutex& mutex_;
};

}  // namespace BTI
