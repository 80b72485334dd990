// Cooperative threads: while the virtual clock is on and the test asks for it
// (virtual_clock.h), every counted framework thread runs as a fiber, and the
// fibers take turns on whichever OS thread waits for them. A hand-over
// between two framework threads is then a switch of stacks, not a wake-up
// through the kernel and the scheduler.
//
// Rules:
// - A fiber thread runs until it blocks on a runtime primitive (its event
//   queue, an event flag, a timed wait or sleep, a join), then the next ready
//   one runs: in the order they became ready (FIFO), one at a time.
// - The fibers have no OS thread of their own. They run inside the waits of
//   the threads that are not fibers: the drain of the virtual clock (the
//   test's thread), and the join of a thread and the wait on an event flag by
//   any thread that is not a fiber. One such thread at a time runs them (the
//   host); the others wait until it lets go, or until what they wait for has
//   happened.
// - Any thread may wake a fiber (a post into its queue, a signal of its flag,
//   the clock reaching its deadline): the fiber goes to the back of the ready
//   list, and a host that sleeps for want of work wakes. A wake that comes
//   while the fiber still runs (between noting its wait and blocking) is kept
//   for its next block, so none is lost; a block may therefore return
//   without a wake of its own, and every wait looks at its condition again.
// - While a fiber runs, the questions "which thread is this" answer for it:
//   the rest test's record, the framework thread, the OS thread id (a made-up
//   id above every real one) and the name. Whatever else keeps a word per
//   thread and must follow the fiber registers it as a fiber-local word.
// - A fiber never switches while it holds a framework lock (OMOSMutex, or a
//   short lock of the OS services): another fiber on the same OS thread would
//   take it as its own, or wait for ever. A block with a lock held ends the
//   process with a message that names the lock, where it was taken and the
//   thread.
// - A thread that waits in calls outside the runtime (a socket, a window
//   system) cannot be a fiber: it blocks the OS thread and every fiber with
//   it. Such threads ask to stay native (NativeThread::keepNative) and stay
//   real OS threads, counted as before.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/oxf/internal/current_fiber.h"

namespace oxf::internal {

class FiberThread;
struct HeldLocks;

class Cooperative {
 public:
  // Whether counted threads started from now on become fibers.
  static bool active() noexcept;
  // Switched by the virtual clock only, while no runtime thread runs.
  static void switchOn() noexcept;
  static void switchOff() noexcept;
  // How long one fiber may run without blocking before the process is
  // ended with a report (the drain's limit).
  static void setTurnLimitMs(std::uint32_t ms) noexcept;

  // The fiber thread running the caller; null on an OS thread's own stack.
  static FiberThread* current() noexcept { return detail::tCurrentFiber; }

  // Makes a fiber thread that runs `body` (ready at once; it runs when a
  // host gets to it). `ended` is called by the host right after the fiber's
  // last switch, when its stack is no longer in use.
  static FiberThread* start(std::function<void()> body, const std::string& name,
                            std::size_t stackSize, std::function<void()> ended);
  // Frees a fiber thread whose body has returned.
  static void destroy(FiberThread* t) noexcept;
  // The made-up OS id that the fiber's code sees as its own.
  static std::uint32_t osIdOf(const FiberThread* t) noexcept;
  static const std::string& nameOf(const FiberThread* t) noexcept;

  // The running fiber blocks until it is woken (or returns at once for a
  // wake it was given since it last blocked). `what` names the wait for
  // reports (a literal). Fails loudly when the fiber holds a lock.
  static void block(const char* what) noexcept;
  // A fiber would wait for a lock that another fiber, or the OS thread that
  // runs the fibers, holds (`holder`): ends the process with a report.
  [[noreturn]] static void failWaitForHeldLock(const void* lock, const char* kind,
                                               const HeldLocks& holder) noexcept;
  // Makes a blocked fiber ready, or keeps the wake for one that runs. Any
  // thread.
  static void wake(FiberThread* t) noexcept;
  // Adds one to `word`, which the blocked fiber `t` watches, and wakes it,
  // both under the scheduler's lock: the fiber, even one that sees the word
  // move before it blocks, cannot end and be freed in between.
  static void wakeAfterAdding(FiberThread* t, std::atomic<std::uint32_t>& word) noexcept;
  // Tells the hosts that something a waiter of theirs looks at may have
  // changed (a flag that a thread which is not a fiber waits on, the end of
  // a joined thread, the rest test's count). Any thread; nothing while the
  // threads are not cooperative, when there are no hosts.
  static void notifyHosts() noexcept;

  // Runs fibers on the calling thread (not a fiber) until `done` answers
  // true; `done` is asked between fibers, with nothing locked, and after
  // each notification. Answers false when `timeoutMs` of wall time passed
  // first (0: no limit).
  static bool hostUntil(const std::function<bool()>& done, std::uint32_t timeoutMs);

  // A join in progress: while the host finds no fiber ready, the joined
  // thread's timed waits are let go (time standing still), as a join on
  // real threads does after a moment, so the end cannot hang on a sleeper.
  static void addJoinTarget(std::uint32_t osId);
  static void removeJoinTarget(std::uint32_t osId) noexcept;
};
// Thread-local words that belong to the code that runs rather than to the
// OS thread are registered with `oxf::followsFrameworkThreads`
// (thread_word.h): the host gives each fiber its own copy (starting as 0)
// and puts its own back after the fiber's turn.

}  // namespace oxf::internal
