// An auto-reset event flag: one thread waits until another signals.
//
// A signal given while nobody waits is kept and satisfies the next wait (it
// is not lost); a wait consumes it. With several waiters, each signal wakes
// the one that has waited longest. Waits with a time-out run on the one clock,
// so under the virtual clock they expire only when virtual time passes their
// deadline. A framework thread blocked here counts as resting for
// `VirtualClock::drain`; the signaller counts it as running again. While the
// runtime's threads are cooperative a fiber's wait is a block of the fiber,
// and any other thread's wait runs the fibers meanwhile (one of them may be
// the one to signal).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace oxf {

class OMOSEventFlag {
 public:
  OMOSEventFlag() = default;
  ~OMOSEventFlag() = default;
  OMOSEventFlag(const OMOSEventFlag&) = delete;
  OMOSEventFlag& operator=(const OMOSEventFlag&) = delete;

  // Wakes one waiter, or keeps the signal for the next wait.
  void signal() noexcept;
  // Drops a kept signal.
  void reset() noexcept;
  // Waits without limit.
  void wait() noexcept;
  // Waits at most `ms` milliseconds; answers whether the flag was signalled.
  // A negative value waits without limit.
  bool wait(std::int32_t ms) noexcept;

 private:
  struct Waiter;
  static void expire(OMOSEventFlag* self, Waiter* w) noexcept;
  bool waitUntilWoken(Waiter& w, std::unique_lock<std::mutex>& lk, std::int32_t ms) noexcept;
  void unlink(Waiter* w) noexcept;
  void wakeWaiter(Waiter* w) noexcept;

  std::mutex m_;
  std::condition_variable cv_;
  bool signalled_ = false;
  Waiter* first_ = nullptr;
  Waiter* last_ = nullptr;
};

}  // namespace oxf
