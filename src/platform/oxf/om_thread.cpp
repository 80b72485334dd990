/*
 * Runs framework threads: each owns a queue and a native thread whose loop takes events and hands
 * them to their reactives until the end event arrives. Ending a thread queues that event, joins
 * the native thread and discards what is left in the queue. A mutex-guarded registry lists the
 * existing threads so that they can be ended together.
 */
#include "platform/oxf/om_thread.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/os/os_thread.h"
#include "platform/oxf/internal/quiescence.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/thread_word.h"

namespace oxf {
namespace {

// Room in every queue for the runtime's control events: the end of the
// thread (queued again once by a loop that wants to finish its queue first)
// and the end of behaviour of reactives.
constexpr std::size_t kControlReserve = 16;

thread_local OMThread* tCurrent = nullptr;
// The framework thread is the running code's: a fiber thread has its own.
const bool tCurrentFollowsFibers = followsFrameworkThreads([]() -> auto& { return tCurrent; });

struct Registry {
  std::mutex m;
  std::vector<OMThread*> threads;
};
// Constructed on first use, inside the first OMThread constructor, so it is ready for static
// threads and outlives them at exit.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

OMThread::OMThread(std::string name, int priority, std::size_t stackSize, std::size_t queueSize)
    : name_(std::move(name)),
      priority_(priority),
      stackSize_(stackSize),
      queue_(name_, queueSize, kControlReserve) {
  // The end event is a member of the thread, not a heap object, so consuming it must not delete
  // it.
  endEvent_.setDeleteAfterConsume(false);
  Registry& r = registry();
  std::lock_guard lk(r.m);
  r.threads.push_back(this);
}

OMThread::~OMThread() {
  {
    Registry& r = registry();
    std::lock_guard lk(r.m);
    r.threads.erase(std::remove(r.threads.begin(), r.threads.end(), this), r.threads.end());
  }
  end();
  // For a thread that was never started, `end` returns at once, and this call alone empties the
  // queue.
  purgeAll();
}

OMThread& OMThread::getMainThread() noexcept {
  static OMThread mainThread("mainThread", 0, 0, kMainThreadQueueSize);
  return mainThread;
}

OMThread* OMThread::getCurrentThread() noexcept { return tCurrent; }

std::uint32_t OMThread::getCurrentOsThreadId() noexcept { return osl::currentOsThreadId(); }

bool OMThread::start() {
  if (native_.isStarted()) return false;
  const bool ok = native_.start(
      [this] {
        tCurrent = this;
        internal::Quiescence::setQueueConsumer(&queue_, internal::Quiescence::current());
        run();
        internal::Quiescence::setQueueConsumer(&queue_, nullptr);
        tCurrent = nullptr;
      },
      name_, stackSize_, priority_, true);
  return ok;
}

void OMThread::end() noexcept {
  if (!native_.isStarted()) return;
  endThread();
  // A thread cannot join itself.
  if (native_.isCurrent()) return;  // the loop stops when it gets there
  native_.join();
  purgeAll();
}

void OMThread::setPriority(int level) noexcept {
  priority_ = level;
  native_.applyPriority(level);
}

bool OMThread::queueEvent(OMEvent* ev) noexcept { return queue_.push(ev, false); }

bool OMThread::queueControlEvent(OMEvent* ev) noexcept {
  const bool queued = queue_.push(ev, true);
  controlEventQueued();
  return queued;
}

void OMThread::endThread() noexcept {
  if (!queueControlEvent(&endEvent_)) {
    std::fprintf(stderr, "oxf: cannot queue the end of thread '%s'\n", name_.c_str());
  }
}

void OMThread::dispatchEvent(OMEvent* ev) {
  if (ev == nullptr || ev == &endEvent_) return;
  OMReactive::takeQueued(ev);
}

void OMThread::run() {
  for (;;) {
    OMEvent* ev = takeEvent();
    // Null means there is nothing to take now; after the wait the queue is asked again, so waking
    // without an event does no harm.
    if (ev == nullptr) {
      waitForEvent();
      continue;
    }
    if (isEndOfThreadEvent(ev)) return;
    dispatchEvent(ev);
  }
}

void OMThread::purgeAll() {
  while (OMEvent* ev = queue_.pop()) OMReactive::disposeEvent(ev);
}

void OMThread::endAllThreads() noexcept {
  // The list is copied under the lock but worked through after its release: `end` joins, and a
  // thread finishing its last event may need the registry to create or destroy an OMThread.
  std::vector<OMThread*> running;
  {
    Registry& r = registry();
    std::lock_guard lk(r.m);
    for (OMThread* t : r.threads) {
      if (t->isRunning()) running.push_back(t);
    }
  }
  for (OMThread* t : running) t->end();
}

}  // namespace oxf
