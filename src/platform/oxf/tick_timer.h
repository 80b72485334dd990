// The periodic tick of the runtime, and the factory through which the
// program takes part in it.
//
// OMOSTickTimer calls a callback once per period on a thread of its own at
// the highest normal priority (level 2). On the real clock that thread sleeps
// to absolute deadlines on the timer's grid (origin + k * period), so ticks
// do not drift; when it falls behind by more than a period it skips the
// missed ticks and stays on the grid. On the virtual clock it has no thread:
// `VirtualClock::advance` calls the callback at each grid point.
//
// At initialisation the runtime asks the installed IOxfTickTimerFactory for
// its tick timer (tick period, the runtime's tick callback, its argument) and
// owns what it gets; a factory typically returns an OMOSTickTimer whose
// callback runs the runtime's callback and then its own periodic work. Without
// a factory the runtime makes a plain OMOSTickTimer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/oxf/internal/native_thread.h"
#include "platform/oxf/internal/virtual_time.h"

namespace oxf {

using OMTickCallback = void (*)(void* arg);

class OMOSTickTimer {
 public:
  static constexpr int kTickThreadPriority = 2;

  // Starts ticking at once: the first call comes one period from now.
  OMOSTickTimer(std::uint32_t periodMs, OMTickCallback callback, void* arg);
  ~OMOSTickTimer();
  OMOSTickTimer(const OMOSTickTimer&) = delete;
  OMOSTickTimer& operator=(const OMOSTickTimer&) = delete;

  std::uint32_t getPeriodMs() const noexcept { return periodMs_; }
  // The grid origin in clock::nowUs terms: tick k is due at origin + k * period.
  std::uint64_t getOriginUs() const noexcept { return originUs_; }

 private:
  void runReal();

  const std::uint32_t periodMs_;
  const OMTickCallback callback_;
  void* const arg_;
  std::uint64_t originUs_ = 0;
  bool virtual_ = false;
  internal::VirtualTicker ticker_;
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  internal::NativeThread thread_;
};

class IOxfTickTimerFactory {
 public:
  virtual ~IOxfTickTimerFactory() = default;
  // Makes the runtime's tick timer; the runtime owns the result.
  virtual OMOSTickTimer* createRealTimeTimer(std::uint32_t tickMs, OMTickCallback callback,
                                             void* arg) = 0;
  // A tick driven by the program instead of the clock; the runtime never asks
  // for it.
  virtual OMOSTickTimer* createSimulatedTimeTimer(OMTickCallback callback, void* arg) = 0;
};

}  // namespace oxf
