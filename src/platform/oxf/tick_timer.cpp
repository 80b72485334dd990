#include "platform/oxf/tick_timer.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

#include <chrono>

#include "platform/oxf/clock.h"

namespace oxf {

OMOSTickTimer::OMOSTickTimer(std::uint32_t periodMs, OMTickCallback callback, void* arg)
    : periodMs_(periodMs == 0 ? 1 : periodMs), callback_(callback), arg_(arg) {
  originUs_ = clock::nowUs();
  virtual_ = internal::virtualActive();
  if (virtual_) {
    ticker_.periodUs = static_cast<std::uint64_t>(periodMs_) * 1000;
    ticker_.nextDueUs = originUs_ + ticker_.periodUs;
    ticker_.callback = callback_;
    ticker_.arg = arg_;
    internal::addTicker(&ticker_);
    return;
  }
  thread_.start([this] { runReal(); }, "OXFTick", 0, kTickThreadPriority, false);
}

OMOSTickTimer::~OMOSTickTimer() {
  if (virtual_) {
    internal::removeTicker(&ticker_);
    return;
  }
  {
    std::lock_guard lk(m_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void OMOSTickTimer::runReal() {
  // The kernel may defer a timed wake-up by the thread's timer slack (50 us
  // by default) to batch it with others; the tick wants its deadline.
  (void)::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  // Where the process may, the tick runs as the lowest real-time priority:
  // its work per tick is short and bounded, and ordinary load can then no
  // longer hold it back. Without the right it keeps its nice value.
  sched_param realTime{};
  realTime.sched_priority = 1;
  (void)::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &realTime);
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::milliseconds(periodMs_);
  // The same instant as originUs_, on the clock the waits use.
  const auto origin = Clock::now() - std::chrono::microseconds(clock::nowUs() - originUs_);
  auto next = origin + period;
  std::unique_lock lk(m_);
  while (!stop_) {
    if (cv_.wait_until(lk, next, [this] { return stop_; })) break;
    lk.unlock();
    callback_(arg_);
    lk.lock();
    next += period;
    const auto now = Clock::now();
    if (now >= next + period) next += ((now - next) / period) * period;
  }
}

}  // namespace oxf
