// A tiny test-and-test-and-set lock for the few instructions of an event-queue
// push or pop. It never blocks in the kernel, so it is only for sections that
// run a handful of instructions and call nothing that could wait.
#pragma once

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <sched.h>

namespace oxf::internal {

class SpinLock {
 public:
  SpinLock() = default;
  SpinLock(const SpinLock&) = delete;
  SpinLock& operator=(const SpinLock&) = delete;

  void lock() noexcept {
    if (!locked_.exchange(true, std::memory_order_acquire)) return;
    lockSlow();
  }
  void unlock() noexcept { locked_.store(false, std::memory_order_release); }

 private:
  void lockSlow() noexcept {
    unsigned spins = 0;
    for (;;) {
      while (locked_.load(std::memory_order_relaxed)) {
        // The holder may have been preempted; after a short spin let it run.
        if (++spins < 64) {
#if defined(__x86_64__) || defined(__i386__)
          _mm_pause();
#endif
        } else {
          ::sched_yield();
        }
      }
      if (!locked_.exchange(true, std::memory_order_acquire)) return;
    }
  }

  std::atomic<bool> locked_{false};
};

class SpinGuard {
 public:
  explicit SpinGuard(SpinLock& l) noexcept : l_(l) { l_.lock(); }
  ~SpinGuard() { l_.unlock(); }
  SpinGuard(const SpinGuard&) = delete;
  SpinGuard& operator=(const SpinGuard&) = delete;

 private:
  SpinLock& l_;
};

}  // namespace oxf::internal
