// Framework threads: each runs an event loop that dispatches, one at a time
// and in the order posted, the events of every reactive bound to it.
//
// Rules:
// - The event queue is a preallocated FIFO of `queueSize` events shared by
//   all reactives of the thread. A post from any thread never blocks and never
//   grows it: when it is full the post answers false. A few extra slots are
//   kept for the runtime's own control events, which are never refused.
// - The loop is built from public steps (`takeEvent`, `dispatchEvent`,
//   `isQueueEmpty`, `waitForEvent`, `isEndOfThreadEvent`) so that a class that
//   derives from both OMThread and OMReactive can run its own, re-entrant
//   loop in an override of `run`. `queueEvent` is virtual so such a class can
//   also wake its own wait after an event was queued, and
//   `controlEventQueued` tells it of the runtime's own control events.
// - `start` may be called any time after construction; `end` asks the loop to
//   stop (an end-of-thread event queued behind everything posted before) and
//   joins the thread. A thread may be started again after it ended. Events
//   still queued when a thread ended are deleted. A class that overrides
//   `run` calls `end` in its own destructor, while its loop still exists.
// - Priority levels are the machine's (2, 1, 0, -1, -2, -15). The level given
//   is what the system sees and compares; the OS thread gets the nearest
//   Linux equivalent as far as the process is allowed.
// - The main thread ("mainThread") is a process-wide instance with a queue
//   large enough for everything posted to it before it starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/oxf/internal/event_queue.h"
#include "platform/oxf/internal/native_thread.h"
#include "platform/oxf/om_event.h"

namespace oxf {

class OXF;
class OMReactive;

class OMThread {
 public:
  static constexpr std::size_t kDefaultQueueSize = 100;
  static constexpr std::size_t kMainThreadQueueSize = 1024;

  explicit OMThread(std::string name, int priority = 0, std::size_t stackSize = 0,
                    std::size_t queueSize = kDefaultQueueSize);
  // Ends and joins the thread when it runs.
  virtual ~OMThread();
  OMThread(const OMThread&) = delete;
  OMThread& operator=(const OMThread&) = delete;

  // The thread of reactives made without one.
  static OMThread& getMainThread() noexcept;
  // The framework thread running the caller, or null.
  static OMThread* getCurrentThread() noexcept;
  // The OS id of the calling thread.
  static std::uint32_t getCurrentOsThreadId() noexcept;

  // Starts the OS thread and its loop; false when it runs already.
  bool start();
  // Stops the loop after the events already queued and joins the thread.
  // Called on the thread itself it only asks the loop to stop.
  void end() noexcept;
  bool isRunning() const noexcept { return native_.isStarted(); }

  const std::string& getName() const noexcept { return name_; }
  int getPriority() const noexcept { return priority_; }
  void setPriority(int level) noexcept;
  // The thread waits in calls outside the runtime (a socket, a window
  // system): it stays a real OS thread while the runtime's threads are
  // cooperative (see virtual_clock.h). Before `start`.
  void keepNative() noexcept { native_.keepNative(); }
  std::size_t getStackSize() const noexcept { return stackSize_; }
  std::size_t getQueueSize() const noexcept { return queue_.capacity(); }
  // The OS id of this thread; 0 before it started.
  std::uint32_t getOsThreadId() const noexcept { return native_.osThreadId(); }

  // Queues an event for a reactive of this thread; false when the queue is
  // full (the event then still belongs to the caller).
  virtual bool queueEvent(OMEvent* ev) noexcept;
  // A hint for code on this thread that will soon post to it (a callback
  // that the thread's own call completes): the queue's lines that another
  // thread's post took away are fetched now, while the thread still works.
  void prepareQueueing() const noexcept { queue_.preparePush(); }

  // The loop's steps.
  // Next queued event, or null when the queue is empty.
  OMEvent* takeEvent() noexcept { return queue_.pop(); }
  bool isQueueEmpty() const noexcept { return queue_.empty(); }
  // Blocks until an event is queued (or a watched descriptor's watcher ran).
  void waitForEvent() noexcept { queue_.waitNonEmpty(); }
  // The loop's wait also watches a descriptor outside the runtime until it
  // is readable, then calls `ready(context)` on this thread (see
  // internal/event_queue.h). On the thread itself, or while it does not run.
  bool watchReadable(int fd, internal::EventQueue::ReadyFn ready, void* context) noexcept {
    return queue_.watchReadable(fd, ready, context);
  }
  void stopWatching(const void* context) noexcept { queue_.stopWatching(context); }
  // Whether `ev` is the end-of-thread event (then the loop should stop, or
  // queue it again with `endThread` to let the events before it run first).
  bool isEndOfThreadEvent(const OMEvent* ev) const noexcept { return ev == &endEvent_; }
  // Delivers `ev` to its reactive, then deletes it (or hands a time-out back,
  // or deletes a reactive whose behaviour ended and that the framework owns).
  void dispatchEvent(OMEvent* ev);
  // Queues the end-of-thread event (never refused).
  void endThread() noexcept;

 protected:
  // The thread body: the event loop.
  virtual void run();
  // After the runtime queued one of its control events (the end of the
  // thread, the end of a behaviour), which do not pass `queueEvent`: a loop
  // that waits elsewhere than in `waitForEvent` wakes its wait here. Any
  // thread.
  virtual void controlEventQueued() noexcept {}

 private:
  friend class OMReactive;
  friend class OXF;

  // Throws away whatever is still queued (only while no loop runs).
  void purgeAll();
  // Queues a runtime control event into the reserved slots.
  bool queueControlEvent(OMEvent* ev) noexcept;
  static void endAllThreads() noexcept;

  const std::string name_;
  int priority_;
  const std::size_t stackSize_;
  internal::EventQueue queue_;
  OMEvent endEvent_{OMEndThreadEventId};
  internal::NativeThread native_;
};

}  // namespace oxf
