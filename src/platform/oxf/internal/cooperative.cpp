/*
 * Schedules fibers from one process-wide ready list, one turn at a time. `start` queues a new
 * fiber; `hostUntil` takes the front one and hands it to `runTurn`, which lends it the OS thread's
 * identity until `block` suspends it or its body returns. `wake` puts a blocked fiber at the back
 * of the list. One mutex guards the list, the fiber states and the host flag, and an epoch counter
 * tells sleeping hosts that they must look again. A detached watcher thread ends the process when
 * a single turn lasts too long.
 */
#include "platform/oxf/internal/cooperative.h"

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/os/os_thread.h"
#include "platform/oxf/internal/fiber.h"
#include "platform/oxf/held_locks.h"
#include "platform/oxf/internal/virtual_time.h"
#include "platform/oxf/thread_word.h"

#if defined(VYX_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif

namespace oxf::internal {

constinit thread_local FiberThread* detail::tCurrentFiber = nullptr;
constinit std::atomic<bool> detail::gCooperativeActive{false};

constinit thread_local HeldLocks* tFiberHeldLocks = nullptr;
constinit thread_local HeldLocks tThreadHeldLocks{};

namespace {

constexpr int kMaxLocals = 16;

struct Local {
  void* (*get)() noexcept;
  void (*set)(void*) noexcept;
};

// The slots only grow: a slot is filled first and `count` is released after it, so a reader that
// acquires `count` as 3 finds slots 0 to 2 complete without a lock.
struct Locals {
  std::array<Local, kMaxLocals> slots{};
  std::atomic<int> count{0};
};
// Built on the first call, so a registration made during another file's static initialisation
// still finds it constructed.
Locals& locals() {
  static Locals l;
  return l;
}

}  // namespace

// A fiber thread goes from ready to running to blocked and back to ready, or from running to
// ended. It is on the ready list just while its state is kReady, so it is never queued twice.
class FiberThread {
 public:
  enum class State { kReady, kRunning, kBlocked, kEnded };

  FiberThread(std::function<void()> body, const std::string& name, std::size_t stackSize,
              std::function<void()> ended, std::uint32_t osId)
      : name_(name), osId_(osId), ended_(std::move(ended)), fiber_(std::move(body), stackSize) {
    // A non-null name is what makes `HeldLocks` count at all. The pointer stays good because
    // `name_` is const and lives as long as the record.
    held_.fiberName = name_.c_str();
  }

  const std::string name_;
  const std::uint32_t osId_;
  std::function<void()> ended_;
  Fiber fiber_;
  HeldLocks held_;
  // Indexed like `Locals::slots`; holds the fiber's values between its turns, null before the
  // first.
  std::array<void*, kMaxLocals> locals_{};
  // Guarded by the scheduler's mutex.
  State state_ = State::kReady;
  // One flag, not a count: three wakes during a turn make just the next block return early, and
  // the one after it suspends.
  bool wakeKept_ = false;
  const char* blockedOn_ = "";
};

namespace {

// Made-up OS ids start far above the kernel's largest thread id (2^22).
constexpr std::uint32_t kFirstFakeId = 0x40000000u;

// `m` guards everything here but the two atomics. `epoch` is moved under `m` as well, yet hosts
// read it without the lock.
struct Scheduler {
  std::mutex m;
  std::condition_variable cv;  // hosts wait here
  std::deque<FiberThread*> ready;
  // True from the moment a host takes a fiber off the list until that turn is over, which keeps a
  // second host from running fibers alongside.
  bool hosting = false;
  int sleepers = 0;
  // Moves whenever something a host looks at may have changed.
  std::atomic<std::uint64_t> epoch{0};
  // Starts at the largest value so that the first epoch, 0, already counts as not yet nudged.
  std::uint64_t nudgedAt = ~std::uint64_t{0};
  std::vector<std::uint32_t> joinTargets;
  std::atomic<std::uint32_t> nextId{kFirstFakeId};
};
Scheduler& sched() {
  static Scheduler s;
  return s;
}


// A fiber that never blocks holds up its host for ever, where an OS thread
// would only keep the drain waiting: the watch reports it and ends the
// process after the drain's limit, as a drain that cannot come to rest does.
struct TurnWatch {
  std::atomic<std::uint32_t> limitMs{5 * 60 * 1000};
  std::atomic<std::int64_t> startedNs{0};  // 0: no turn runs
  std::atomic<const std::string*> name{nullptr};
  std::mutex m;
  bool watching = false;
};
TurnWatch& turnWatch() {
  static TurnWatch w;
  return w;
}

// The coarse monotonic clock: every turn reads it twice, and the watch's
// limit is minutes, far above the clock's few milliseconds of grain.
std::int64_t wallNs() {
  timespec ts{};
  (void)::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void watchTurns() {
  TurnWatch& w = turnWatch();
  while (detail::gCooperativeActive.load(std::memory_order_acquire)) {
    const std::uint32_t limit = w.limitMs.load();
    // A quarter of the limit, kept between 1 ms and 1 s: a limit of 100 ms gives 25, one of 2 ms
    // gives 1 instead of a busy loop, and the default of 300000 gives 1000.
    const std::uint32_t step = std::min<std::uint32_t>(std::max<std::uint32_t>(limit / 4, 1), 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(step));
    const std::int64_t started = w.startedNs.load(std::memory_order_acquire);
    // The limit is widened before it is multiplied: 300000 ms is 3e11 ns, far beyond 32 bits.
    if (started == 0 || wallNs() - started < static_cast<std::int64_t>(limit) * 1'000'000) continue;
    const std::string* name = w.name.load();
    std::fprintf(stderr,
                 "oxf: the process did not come to rest within %u ms\n"
                 "oxf:   thread '%s' is still running (a fiber that has not blocked)\n",
                 static_cast<unsigned>(limit), name != nullptr ? name->c_str() : "?");
    std::fflush(stderr);
    std::abort();
  }
  std::lock_guard lk(w.m);
  w.watching = false;
}

// Tells a host that waits: under the scheduler's mutex.
void changedLocked(Scheduler& s) {
  s.epoch.fetch_add(1, std::memory_order_release);
  // Skipping the notification loses nothing: a host raises `sleepers` under the same mutex and
  // gives the mutex up only inside its wait.
  if (s.sleepers > 0) s.cv.notify_all();
}

void describePlace(const void* pc, char* out, std::size_t size) {
#if defined(VYX_SANITIZED)
  // The symbolizer names the function, file and line (pc - 1: the call).
  __sanitizer_symbolize_pc(const_cast<void*>(static_cast<const void*>(static_cast<const char*>(pc) - 1)),
                           "%F %L", out, size);
  if (out[0] != '\0') return;
#endif
  Dl_info info{};
  // `dladdr` may find the module but no symbol; the bare address is printed then.
  if (::dladdr(pc, &info) != 0 && info.dli_sname != nullptr) {
    std::snprintf(out, size, "in %s+%#lx", info.dli_sname,
                  static_cast<unsigned long>(static_cast<const char*>(pc) -
                                             static_cast<const char*>(info.dli_saddr)));
  } else {
    std::snprintf(out, size, "at %p", pc);
  }
}

void listHeld(const HeldLocks& held) {
  if (held.fiberName == nullptr) {
    std::fprintf(stderr, "oxf:   (an OS thread's own stack notes none)\n");
    return;
  }
  // `count` can exceed the entries kept: with six locks taken, the report says six and lists four.
  for (int i = 0; i < held.count && i < HeldLocks::kKept; ++i) {
    char place[512] = {};
    describePlace(held.kept[i].place, place, sizeof(place));
    std::fprintf(stderr, "oxf:   %s %p taken %s\n", held.kept[i].kind, held.kept[i].lock, place);
  }
}

[[noreturn]] void endWithTheStack() {
#if defined(VYX_SANITIZED)
  __sanitizer_print_stack_trace();
#endif
  std::fflush(stderr);
  std::abort();
}

[[noreturn]] void failHoldingLocks(const FiberThread* t, const char* what) {
  std::fprintf(stderr,
               "oxf: thread '%s' blocks (on %s) while it holds %d framework lock(s); a fiber must "
               "not switch with a lock held:\n",
               t->name_.c_str(), what, t->held_.count);
  listHeld(t->held_);
  endWithTheStack();
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "oxf: cooperative threads: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

// One turn of `t` on the calling OS thread: its identity in, the fiber runs
// until it blocks or ends, the host's identity back.
void runTurn(Scheduler& s, FiberThread* t) {
  Locals& l = locals();
  // Read once, so that both loops below swap the same words even if the fiber registers another
  // one during its turn.
  const int n = l.count.load(std::memory_order_acquire);
  std::array<void*, kMaxLocals> mine{};
  for (int i = 0; i < n; ++i) {
    mine[static_cast<std::size_t>(i)] = l.slots[static_cast<std::size_t>(i)].get();
    l.slots[static_cast<std::size_t>(i)].set(t->locals_[static_cast<std::size_t>(i)]);
  }
  detail::tCurrentFiber = t;
  tFiberHeldLocks = &t->held_;
  osl::actAsThread(t->osId_, &t->name_);
  TurnWatch& watch = turnWatch();
  // Stored before the start time, whose release makes the name visible to the watcher when it sees
  // a turn running.
  watch.name.store(&t->name_, std::memory_order_relaxed);
  watch.startedNs.store(wallNs(), std::memory_order_release);
  t->fiber_.resume();
  watch.startedNs.store(0, std::memory_order_release);
  osl::actAsThread(0, nullptr);
  tFiberHeldLocks = nullptr;
  detail::tCurrentFiber = nullptr;
  for (int i = 0; i < n; ++i) {
    // The fiber's value must be saved before the host's is put back, as both live in the same
    // thread-local word.
    t->locals_[static_cast<std::size_t>(i)] = l.slots[static_cast<std::size_t>(i)].get();
    l.slots[static_cast<std::size_t>(i)].set(mine[static_cast<std::size_t>(i)]);
  }
  // Asked before the lock lets the turn go: once `hosting` is false, a fiber that was woken
  // meanwhile may already run on another host.
  const bool ended = t->fiber_.finished();
  {
    std::lock_guard lk(s.m);
    s.hosting = false;
    if (ended) t->state_ = FiberThread::State::kEnded;
    changedLocked(s);
  }
  if (ended && t->ended_) {
    // The call may free the fiber thread, and this function with it.
    const std::function<void()> tell = std::move(t->ended_);
    tell();
  }
}

}  // namespace

bool Cooperative::active() noexcept { return detail::gCooperativeActive.load(std::memory_order_acquire); }
void Cooperative::switchOn() noexcept {
  // Must precede the start of the watcher, whose loop ends as soon as it reads false.
  detail::gCooperativeActive.store(true, std::memory_order_release);
  TurnWatch& w = turnWatch();
  std::lock_guard lk(w.m);
  if (w.watching) return;
  w.watching = true;
  std::thread(&watchTurns).detach();
}

void Cooperative::setTurnLimitMs(std::uint32_t ms) noexcept { turnWatch().limitMs.store(ms); }
void Cooperative::switchOff() noexcept { detail::gCooperativeActive.store(false, std::memory_order_release); }


FiberThread* Cooperative::start(std::function<void()> body, const std::string& name,
                                std::size_t stackSize, std::function<void()> ended) {
  Scheduler& s = sched();
  // The caller gets a raw pointer and frees it through `destroy`. Ids count up and are not handed
  // out again when a fiber ends.
  auto* t = new FiberThread(std::move(body), name, stackSize, std::move(ended),
                            s.nextId.fetch_add(1, std::memory_order_relaxed));
  std::lock_guard lk(s.m);
  s.ready.push_back(t);
  changedLocked(s);
  return t;
}

void Cooperative::destroy(FiberThread* t) noexcept {
  if (t == nullptr) return;
  {
    // A waker that has just let the fiber go on leaves the lock first.
    std::lock_guard lk(sched().m);
    // The state turns to ended only after the last switch, in `runTurn`, so a body that has
    // returned is not enough: its stack may still be in use.
    if (t->state_ != FiberThread::State::kEnded) fail("a fiber thread is freed before it ended");
  }
  delete t;
}

std::uint32_t Cooperative::osIdOf(const FiberThread* t) noexcept { return t->osId_; }
const std::string& Cooperative::nameOf(const FiberThread* t) noexcept { return t->name_; }

void Cooperative::block(const char* what) noexcept {
  FiberThread* t = detail::tCurrentFiber;
  if (t == nullptr) fail("block outside a fiber");
  // Checked before the kept wake, so a block with a lock held fails each time, not only when it
  // would really have switched.
  if (t->held_.count > 0) failHoldingLocks(t, what);
  Scheduler& s = sched();
  {
    std::lock_guard lk(s.m);
    if (t->wakeKept_) {
      t->wakeKept_ = false;
      return;
    }
    // Set under the mutex that wakers take: a waker sees either a running fiber and keeps the
    // wake, or a blocked one and queues it.
    t->state_ = FiberThread::State::kBlocked;
    t->blockedOn_ = what;
  }
  // A wake from another thread may come before the switch: it puts the
  // fiber on the ready list, and only this host, after the switch, takes
  // it from there.
  Fiber::suspend();
}

void Cooperative::failWaitForHeldLock(const void* lock, const char* kind,
                                      const HeldLocks& holder) noexcept {
  const FiberThread* t = detail::tCurrentFiber;
  std::fprintf(stderr,
               "oxf: thread '%s' waits for %s %p, which %s holds on the same OS thread; it would "
               "wait for ever. The holder's locks:\n",
               t != nullptr ? t->name_.c_str() : "?", kind, lock,
               holder.fiberName != nullptr ? holder.fiberName : "the thread that runs the fibers");
  listHeld(holder);
  endWithTheStack();
}

namespace {
void wakeLocked(Scheduler& s, FiberThread* t) {
  switch (t->state_) {
    case FiberThread::State::kBlocked:
      t->state_ = FiberThread::State::kReady;
      t->blockedOn_ = "";
      s.ready.push_back(t);
      break;
    case FiberThread::State::kRunning:
      t->wakeKept_ = true;
      break;
    // A ready fiber is queued already, and a second entry would give it a turn it was not woken
    // for; an ended one has nothing left to run.
    case FiberThread::State::kReady:
    case FiberThread::State::kEnded:
      break;
  }
  changedLocked(s);
}
}  // namespace

void Cooperative::wake(FiberThread* t) noexcept {
  Scheduler& s = sched();
  std::lock_guard lk(s.m);
  wakeLocked(s, t);
}

void Cooperative::wakeAfterAdding(FiberThread* t, std::atomic<std::uint32_t>& word) noexcept {
  Scheduler& s = sched();
  std::lock_guard lk(s.m);
  // `EventQueue::waitNonEmpty` loops until this word moves: if it read 7, the add makes it 8 and
  // the loop ends, while a bare wake would send it back into `block`.
  word.fetch_add(1, std::memory_order_release);
  wakeLocked(s, t);
}

void Cooperative::notifyHosts() noexcept {
  if (!active()) return;
  Scheduler& s = sched();
  std::lock_guard lk(s.m);
  changedLocked(s);
}

// Each pass does one of three things: run the next ready fiber, let go the timed waits of joined
// threads, or sleep until the epoch moves. `done` is asked again after each of them.
bool Cooperative::hostUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) {
  if (detail::tCurrentFiber != nullptr) fail("a fiber waits as a host");
  Scheduler& s = sched();
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::uint32_t> nudge;
  for (;;) {
    // Read before `done`: a change after it moves the epoch past this.
    const std::uint64_t seen = s.epoch.load(std::memory_order_acquire);
    if (done()) return true;
    FiberThread* t = nullptr;
    {
      std::unique_lock lk(s.m);
      if (!s.hosting && !s.ready.empty()) {
        t = s.ready.front();
        s.ready.pop_front();
        t->state_ = FiberThread::State::kRunning;
        s.hosting = true;
      } else if (!s.hosting && !s.joinTargets.empty() && s.nudgedAt != seen) {
        // One nudge per epoch: with 12 seen and nudged, the next pass sleeps, and only a change to
        // 13 allows another. Without this a host with a join target would spin.
        s.nudgedAt = seen;
        // Copied so that the calls below run with the mutex free; one that led to `wake` would
        // lock it again.
        nudge = s.joinTargets;
      } else {
        // Closes the gap between `done` and the sleep: if `done` looked at epoch 20 and a
        // notification made it 21 since, this is true at once and the host does not sleep.
        const auto moved = [&] {
          return s.epoch.load(std::memory_order_relaxed) != seen ||
                 (!s.hosting && !s.ready.empty());
        };
        ++s.sleepers;
        bool woke = true;
        if (timeoutMs == 0) {
          s.cv.wait(lk, moved);
        } else {
          woke = s.cv.wait_until(lk, deadline, moved);
        }
        --s.sleepers;
        if (!woke) {
          lk.unlock();
          // A last look, with nothing locked, so that a condition met right at the deadline still
          // counts.
          return done();
        }
        continue;
      }
    }
    if (t != nullptr) {
      runTurn(s, t);
      continue;
    }
    for (std::uint32_t id : nudge) releaseTimedWaits(id);
  }
}

void Cooperative::addJoinTarget(std::uint32_t osId) {
  Scheduler& s = sched();
  std::lock_guard lk(s.m);
  s.joinTargets.push_back(osId);
  // Moves the epoch, so that a host already asleep wakes and nudges the new target.
  changedLocked(s);
}

void Cooperative::removeJoinTarget(std::uint32_t osId) noexcept {
  Scheduler& s = sched();
  std::lock_guard lk(s.m);
  auto it = std::find(s.joinTargets.begin(), s.joinTargets.end(), osId);
  // Takes out one entry only: when two joins have added the same id, the other's entry stays.
  if (it != s.joinTargets.end()) s.joinTargets.erase(it);
}

bool addThreadWord(void* (*get)() noexcept, void (*set)(void*) noexcept) noexcept {
  Locals& l = locals();
  const int i = l.count.load(std::memory_order_relaxed);
  // Indexes 0 to 15 fit; a seventeenth word ends the process, as the arrays in each fiber and in
  // `runTurn` have this fixed size.
  if (i >= kMaxLocals) fail("too many fiber-local words");
  l.slots[static_cast<std::size_t>(i)] = {get, set};
  l.count.store(i + 1, std::memory_order_release);
  return true;
}

}  // namespace oxf::internal
