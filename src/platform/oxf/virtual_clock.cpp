/*
 * Keeps a simulated time that moves only when a test advances it, and runs whatever falls due on
 * the way. Tickers and timed waits sit in two intrusive lists, each under its own mutex, and their
 * entries belong to whoever registered them. An advance steps from one due instant to the next,
 * runs the tickers, then expires the waits, and lets all framework threads come to rest before it
 * looks for the next instant. Drain and advance therefore abort when a framework thread calls
 * them.
 */
#include "platform/oxf/virtual_clock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string_view>

#include "platform/oxf/internal/cooperative.h"
#include "platform/oxf/internal/quiescence.h"
#include "platform/oxf/internal/virtual_time.h"
#include "platform/oxf/internal/wake_batch.h"

namespace oxf {
namespace internal {

std::atomic<bool> gVirtualActive{false};
std::atomic<std::uint64_t> gVirtualNowUs{0};

namespace {

// Lock order: the ticker lock, then the timed-wait lock, then whatever the
// callbacks take (an event flag's mutex, then the quiescence mutex).
std::mutex& tickerMutex() {
  static std::mutex m;
  return m;
}
std::mutex& timedWaitMutex() {
  static std::mutex m;
  return m;
}
TimedWait* gWaits = nullptr;
VirtualTicker* gTickers = nullptr;
std::atomic<std::uint32_t> gDrainTimeoutMs{5 * 60 * 1000};
std::atomic<bool> gCooperativeAsked{false};

// Either source is enough: asking for no cooperative threads does not override the environment
// variable, which counts only when it is exactly "1".
bool cooperativeWanted() {
  if (gCooperativeAsked.load()) return true;
  const char* env = std::getenv("VYX_COOPERATIVE_THREADS");
  return env != nullptr && std::string_view(env) == "1";
}

constexpr std::uint64_t kNothingDue = std::numeric_limits<std::uint64_t>::max();

// Takes the two locks one after the other, never nested. With both lists empty the answer is the
// largest 64-bit value.
std::uint64_t earliestDue() {
  std::uint64_t due = kNothingDue;
  {
    std::lock_guard lk(tickerMutex());
    for (VirtualTicker* t = gTickers; t != nullptr; t = t->next) {
      if (t->nextDueUs < due) due = t->nextDueUs;
    }
  }
  std::lock_guard lk(timedWaitMutex());
  for (TimedWait* w = gWaits; w != nullptr; w = w->next) {
    if (w->deadlineUs < due) due = w->deadlineUs;
  }
  return due;
}

void runDueTickers(std::uint64_t now) {
  // A tick posts the due time-outs, then the hook's expiries: each thread
  // they reach is woken once for all of them, when the tick is through.
  const WakeBatch burst;
  // Held through the callbacks, so a callback must not add or remove a ticker. In return, once
  // `removeTicker` returns, that ticker's callback is neither running nor called again.
  std::lock_guard lk(tickerMutex());
  for (VirtualTicker* t = gTickers; t != nullptr; t = t->next) {
    while (t->nextDueUs <= now) {
      // The due time moves on before the call and by whole periods, so the ticker stays on its
      // grid: with a period of 10000 us, a tick due at 10000 is next due at 20000 whatever the
      // callback does.
      t->nextDueUs += t->periodUs;
      t->callback(t->arg);
    }
  }
}

void expireDueWaits(std::uint64_t now) {
  std::lock_guard lk(timedWaitMutex());
  TimedWait** link = &gWaits;
  while (*link != nullptr) {
    TimedWait* w = *link;
    if (w->deadlineUs > now) {
      link = &w->next;
      continue;
    }
    *link = w->next;
    // Unlinked before it is expired, so the walk never touches the entry after `expire`. `link`
    // already points at the successor. The callback runs under the list's lock and must not add or
    // remove a timed wait.
    w->next = nullptr;
    w->expire(w);
  }
}

// A framework thread that drained would be waiting for itself to come to rest.
void requireTestThread(const char* what) {
  if (Quiescence::current() != nullptr) {
    std::fprintf(stderr, "oxf: VirtualClock::%s called from a framework thread\n", what);
    std::abort();
  }
}

}  // namespace

// New entries go to the front, so among waits that expire in the same step the one added last is
// expired first.
void addTimedWait(TimedWait* w) {
  std::lock_guard lk(timedWaitMutex());
  w->next = gWaits;
  gWaits = w;
}

// Does nothing for a wait that has expired already. Expiry runs under the same lock, so after the
// return the clock no longer uses the entry.
void removeTimedWait(TimedWait* w) noexcept {
  std::lock_guard lk(timedWaitMutex());
  for (TimedWait** link = &gWaits; *link != nullptr; link = &(*link)->next) {
    if (*link == w) {
      *link = w->next;
      w->next = nullptr;
      return;
    }
  }
}

// Expires the waits of one OS thread at once, whatever their deadlines, and leaves the others
// queued.
void releaseTimedWaits(std::uint32_t waiterOsId) noexcept {
  std::lock_guard lk(timedWaitMutex());
  TimedWait** link = &gWaits;
  while (*link != nullptr) {
    TimedWait* w = *link;
    if (w->waiterOsId != waiterOsId) {
      link = &w->next;
      continue;
    }
    *link = w->next;
    w->next = nullptr;
    w->expire(w);
  }
}

void addTicker(VirtualTicker* t) {
  std::lock_guard lk(tickerMutex());
  t->next = gTickers;
  gTickers = t;
}

void removeTicker(VirtualTicker* t) noexcept {
  std::lock_guard lk(tickerMutex());
  for (VirtualTicker** link = &gTickers; *link != nullptr; link = &(*link)->next) {
    if (*link == t) {
      *link = t->next;
      t->next = nullptr;
      return;
    }
  }
}

}  // namespace internal

void VirtualClock::enable() {
  if (internal::gVirtualActive.load()) {
    std::fprintf(stderr, "oxf: the virtual clock is on already\n");
    return;
  }
  // Time starts again from zero, and the cooperative threads are switched on, before the flag
  // announces the virtual clock.
  internal::gVirtualNowUs.store(0);
  if (internal::cooperativeWanted()) internal::Cooperative::switchOn();
  internal::gVirtualActive.store(true, std::memory_order_release);
}

void VirtualClock::disable() {
  {
    std::lock_guard lk(internal::tickerMutex());
    if (internal::gTickers != nullptr) {
      std::fprintf(stderr, "oxf: the virtual clock is switched off while a tick timer runs on it\n");
    }
  }
  internal::gVirtualActive.store(false, std::memory_order_release);
  internal::Cooperative::switchOff();
}

// Read only by `enable`, so a change while the clock is on has no effect until it is enabled
// again.
void VirtualClock::setCooperativeThreads(bool on) noexcept { internal::gCooperativeAsked.store(on); }

bool VirtualClock::cooperativeThreads() noexcept { return internal::Cooperative::active(); }

bool VirtualClock::isActive() noexcept { return internal::virtualActive(); }

std::uint64_t VirtualClock::nowMs() noexcept { return internal::virtualNowUs() / 1000; }

// One limit for two watches: how long a drain waits for rest, and the turn limit of the
// cooperative threads.
void VirtualClock::setDrainTimeoutMs(std::uint32_t ms) noexcept {
  internal::gDrainTimeoutMs.store(ms);
  internal::Cooperative::setTurnLimitMs(ms);
}

void VirtualClock::drain() {
  internal::requireTestThread("drain");
  if (!internal::Quiescence::waitForRest(internal::gDrainTimeoutMs.load())) {
    std::fprintf(stderr, "oxf: VirtualClock::drain gives up; the test cannot go on\n");
    std::fflush(stderr);
    std::abort();
  }
}

void VirtualClock::advance(std::uint32_t ms) {
  internal::requireTestThread("advance");
  if (!isActive()) {
    std::fprintf(stderr, "oxf: VirtualClock::advance while the virtual clock is off\n");
    std::abort();
  }
  // Work already under way finishes at the old time, so the time-outs it schedules count from
  // there, before the target is fixed.
  drain();
  const std::uint64_t target = internal::virtualNowUs() + static_cast<std::uint64_t>(ms) * 1000;
  // With a 10 ms ticker started at 0, advancing by 25 ms stops at 10000 and 20000 us; the next
  // tick, at 30000, lies beyond the target, so the clock ends at 25000. Advancing by 0 still runs
  // what is due now.
  for (;;) {
    std::uint64_t next = internal::earliestDue();
    if (next > target) break;
    const std::uint64_t now = internal::virtualNowUs();
    // A wait whose deadline has passed already is handled at the present time; the clock never
    // steps back.
    if (next < now) next = now;
    internal::gVirtualNowUs.store(next, std::memory_order_release);
    internal::runDueTickers(next);
    internal::expireDueWaits(next);
    // The threads just woken may schedule something new before the target; resting here lets the
    // next round find it.
    drain();
  }
  internal::gVirtualNowUs.store(target, std::memory_order_release);
}

}  // namespace oxf
