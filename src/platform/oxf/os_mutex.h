// The framework's OS mutex: re-entrant, never copied. Every lock of the system
// (the OS services' critical section, channel locks, CMutex) is one of these.
#pragma once

#include <mutex>

namespace oxf {

class OMOSMutex {
 public:
  OMOSMutex() = default;
  OMOSMutex(const OMOSMutex&) = delete;
  OMOSMutex& operator=(const OMOSMutex&) = delete;

  void lock() { m_.lock(); }
  bool tryLock() { return m_.try_lock(); }
  void unlock() noexcept { m_.unlock(); }

  // BasicLockable spelling, so std::lock_guard and std::scoped_lock work.
  bool try_lock() { return m_.try_lock(); }

 private:
  std::recursive_mutex m_;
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
