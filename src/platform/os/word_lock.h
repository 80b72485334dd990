// A lock in one word, for the system's own locks (the framework's mutex, the
// OS services' short lock): taking it and giving it back is one atomic
// operation each while nobody waits. A thread that finds it taken may try
// again for a moment on the processor (as many tries as its caller asks for)
// before the OS puts it to sleep; only a release that finds a sleeper makes
// the wake-up call. Not re-entrant and it notes nothing: the locks built on
// it add what they need.
#pragma once

#include <atomic>
#include <cstdint>

namespace osl {

class CWordLock {
 public:
  constexpr CWordLock() noexcept = default;
  CWordLock(const CWordLock&) = delete;
  CWordLock& operator=(const CWordLock&) = delete;

  // `spins`: the tries on the processor before the thread sleeps.
  void lock(int spins) noexcept {
    if (!tryLock()) lockContended(spins);
  }
  bool tryLock() noexcept {
    std::uint32_t free = kFree;
    return word_.compare_exchange_strong(free, kTaken, std::memory_order_acquire, std::memory_order_relaxed);
  }
  void unlock() noexcept {
    if (word_.exchange(kFree, std::memory_order_release) == kTakenWithSleepers) wakeOne();
  }

 private:
  static constexpr std::uint32_t kFree = 0;
  static constexpr std::uint32_t kTaken = 1;
  static constexpr std::uint32_t kTakenWithSleepers = 2;

  void lockContended(int spins) noexcept;
  void wakeOne() noexcept;

  std::atomic<std::uint32_t> word_{kFree};
};

}  // namespace osl
