// Virtual time for tests: the one clock stands still until the test moves it,
// and the test can wait until every framework thread has come to rest.
//
// Switch it on before the runtime is initialised and off after it has ended
// (`VirtualClock::Scope` does both). While it is on:
// - `clock::nowUs` and everything derived from it (tick counts, the
//   performance counter, local time) move only in `advance`. Time starts at 0.
// - Tick timers (OMOSTickTimer) have no thread; `advance` calls them.
// - Timed waits (`OMOSEventFlag::wait(ms)`) and `clock::sleepMs` end only when
//   virtual time passes their deadline, or when their own thread is being
//   ended (joined) and does not end promptly: then that thread's pending
//   timed waits are let go (time standing still), so the end cannot hang on
//   a sleeper. The timed waits of other threads are never cut short.
// - Threads stay real threads. Framework threads (every OMThread, OMOSThread,
//   and the tick machinery) are "counted": each is either runnable or blocked
//   on a runtime primitive (its event queue, an event flag, a timed wait or a
//   sleep). A thread that blocks on something else (a plain mutex, a join)
//   counts as runnable, which is right for the short holds of such locks.
// - The rest test keeps one process-wide count of runnable counted threads
//   under one mutex. A thread takes itself out of the count when it blocks.
//   Whoever wakes it (a post into its queue, a signal of the flag it waits on,
//   `advance` reaching its deadline) puts it back into the count at the
//   moment of waking, on its behalf, so there is no instant at which the
//   count is 0 while a wake-up is on its way; the woken thread does not count
//   itself again. (A post may claim its slot in a sleeping thread's queue a
//   moment before it counts that thread in; the rest test sees such a queue
//   and waits for it. Likewise a thread asleep on a queue that watches a
//   descriptor which is readable: it wakes and counts itself in.) Threads
//   that are not counted (the test's own thread, plain std::threads) are
//   invisible to the rest test: a test that needs an extra counted thread
//   uses OMOSThread.
//
// `advance(ms)` moves time forward step by step. Each step goes to the next
// instant at which something is due (a tick of a tick timer, the deadline of
// a timed wait or sleep), at most to the target. At each step it sets the
// time, runs the tick timers that are due (their callbacks post the due
// time-outs and run the installed tick-timer factory's hook), wakes the timed
// waits and sleepers whose deadline has come, then drains. A framework tick
// of 10 ms therefore runs at 10, 20, 30 ... ms after the runtime started, and
// a time-out fires on the first tick whose time is at or after its deadline:
// 25 ms scheduled at time 0 fires on the tick at 30 ms, 30 ms on the same
// tick, 0 ms on the next tick.
//
// Cooperative threads (asked for before `enable` with
// `setCooperativeThreads(true)`, or by the environment variable
// VYX_COOPERATIVE_THREADS=1, read at `enable`; off by default): while the
// clock is on, every counted thread started is a fiber instead of an OS
// thread (see internal/cooperative.h), except those that wait outside the
// runtime, which stay native. The fibers run one at a time, each until it
// blocks, in the order they became ready, inside `drain` (and so inside
// `advance`) and inside any other wait of a thread that is not a fiber on a
// join or an event flag. What the threads do, and the order in which one
// sender's events arrive at each, is the same as with OS threads; what
// differs is that no two of them run at once, so that events which reach a
// thread from several others at one virtual instant arrive in the same order
// in every run (with OS threads that order is the threads' race), and a
// hand-over costs a switch of stacks.
//
// `drain()` returns once the process is at rest: no counted thread runnable
// and no wake-up on its way. A thread blocked in a handler (on a flag, say)
// is at rest even when events wait in its queue. It gives up after a wall-clock
// time-out (5 minutes by default), writes which threads were still running and
// what the others wait for, and aborts the process, so a test that would
// hang fails loudly instead. The time-out only guards against such a hang: a
// drain waits for the threads to finish their work, however long a busy
// machine (the sanitizers, many test runs at once) makes that work take, so a
// slow machine never fails a test. Call advance and drain from a thread that is not
// counted (the test's own thread); that thread must not itself sleep or wait
// with a time-out while the virtual clock is on, since only it moves time.
#pragma once

#include <cstdint>

namespace oxf {

class VirtualClock {
 public:
  static void enable();
  static void disable();
  static bool isActive() noexcept;

  // Moves virtual time forward by `ms` (see above) and drains.
  static void advance(std::uint32_t ms);
  // Waits until the process is at rest (see above).
  static void drain();
  // Virtual milliseconds since `enable`.
  static std::uint64_t nowMs() noexcept;
  // Wall-clock limit of one drain.
  static void setDrainTimeoutMs(std::uint32_t ms) noexcept;
  // Asks for cooperative threads at the following `enable`s (see above).
  static void setCooperativeThreads(bool on) noexcept;
  // Whether the runtime's threads are cooperative now.
  static bool cooperativeThreads() noexcept;

  // Virtual time for the lifetime of the scope.
  class Scope {
   public:
    Scope() { enable(); }
    ~Scope() { disable(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
};

}  // namespace oxf
