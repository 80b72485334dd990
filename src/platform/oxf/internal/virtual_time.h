// What the clock, the event flags and the tick timers need of the virtual
// clock: whether it is on, its time, and the lists of timed waits and tick
// timers that only `VirtualClock::advance` moves on.
#pragma once

#include <atomic>
#include <cstdint>

namespace oxf::internal {

extern std::atomic<bool> gVirtualActive;
extern std::atomic<std::uint64_t> gVirtualNowUs;

inline bool virtualActive() noexcept { return gVirtualActive.load(std::memory_order_acquire); }
inline std::uint64_t virtualNowUs() noexcept {
  return gVirtualNowUs.load(std::memory_order_acquire);
}

// A wait with a deadline on virtual time. The waiter registers it before it
// blocks and removes it after it woke. When virtual time reaches the deadline
// the clock removes it and calls `expire` (under the timed-wait lock, so the
// waiter cannot remove it, and return, while the call is running).
struct TimedWait {
  std::uint64_t deadlineUs = 0;
  std::uint32_t waiterOsId = 0;  // the OS thread that waits
  void (*expire)(TimedWait*) = nullptr;
  void* context = nullptr;
  bool fired = false;  // written by `expire` under the waiter's own lock
  TimedWait* next = nullptr;
};
void addTimedWait(TimedWait* w);
void removeTimedWait(TimedWait* w) noexcept;
// Ends the pending timed waits of one OS thread as if their deadline had
// come, without moving time: for a thread that is being ended and would
// otherwise sleep for ever. The waits of every other thread stay.
void releaseTimedWaits(std::uint32_t waiterOsId) noexcept;

// A periodic callback on virtual time (the virtual face of OMOSTickTimer).
struct VirtualTicker {
  std::uint64_t periodUs = 0;
  std::uint64_t nextDueUs = 0;
  void (*callback)(void*) = nullptr;
  void* arg = nullptr;
  VirtualTicker* next = nullptr;
};
void addTicker(VirtualTicker* t);
void removeTicker(VirtualTicker* t) noexcept;

}  // namespace oxf::internal
