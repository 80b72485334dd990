#include "platform/os/word_lock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/os/os_thread.h"

namespace osl {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(int), "the futex word is an int");

void CWordLock::lockContended(int spins) noexcept {
  for (int i = 0; i < spins; ++i) {
    relaxWhileSpinning();
    if (word_.load(std::memory_order_relaxed) == kFree && tryLock()) return;
  }
  // From here on the word says that somebody may sleep, so that the holder's
  // release wakes one; a thread woken takes it in that state, since others
  // may still sleep.
  while (word_.exchange(kTakenWithSleepers, std::memory_order_acquire) != kFree) {
    (void)::syscall(SYS_futex, reinterpret_cast<int*>(&word_), FUTEX_WAIT_PRIVATE,
                    static_cast<int>(kTakenWithSleepers), nullptr, nullptr, 0);
  }
}

void CWordLock::wakeOne() noexcept {
  (void)::syscall(SYS_futex, reinterpret_cast<int*>(&word_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace osl
