#include "platform/oxf/internal/quiescence.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/oxf/internal/cooperative.h"
#include "platform/oxf/internal/event_queue.h"
#include "platform/oxf/thread_word.h"

namespace oxf::internal {
namespace {

struct QueueEntry {
  EventQueue* queue;
  ThreadRecord* consumer;
};

// The one lock of the rest test. It is a leaf for the counters: nothing else
// is locked while it is held, except queue spin locks during the rest test.
struct State {
  std::mutex m;
  std::condition_variable rest;
  // Changed only under `m`; read without it by the cooperative rest test.
  std::atomic<std::int64_t> runnable{0};
  std::vector<ThreadRecord*> records;
  std::vector<QueueEntry> queues;
};

State& state() {
  static State s;
  return s;
}

thread_local ThreadRecord* tRecord = nullptr;
// The record is the running code's: a fiber thread has its own.
const bool tRecordFollowsFibers = followsFrameworkThreads([]() -> auto& { return tRecord; });

bool wakeUpOnTheWay(const QueueEntry& e) {
  return e.consumer != nullptr && !e.consumer->ended && e.consumer->credit == 0 &&
         e.consumer->blockedOn == kWaitsOnItsQueue && (!e.queue->empty() || e.queue->watchedIsReadable());
}

bool noWakeUpOnTheWay(const State& s) {
  for (const auto& e : s.queues) {
    if (wakeUpOnTheWay(e)) return false;
  }
  return true;
}

bool atRest(const State& s) { return s.runnable == 0 && noWakeUpOnTheWay(s); }

// The process may have come to rest: a drain that runs fibers looks again.
void toldRest(State& s) {
  s.rest.notify_all();
  Cooperative::notifyHosts();
}

}  // namespace

ThreadRecord* Quiescence::createRecord(const std::string& name) {
  auto* rec = new ThreadRecord{name, "", 1, false};
  State& s = state();
  std::lock_guard lk(s.m);
  s.records.push_back(rec);
  ++s.runnable;
  return rec;
}

void Quiescence::destroyRecord(ThreadRecord* rec) noexcept {
  if (rec == nullptr) return;
  State& s = state();
  {
    std::lock_guard lk(s.m);
    if (!rec->ended && rec->credit != 0) {
      s.runnable -= rec->credit;
      if (s.runnable == 0) toldRest(s);
    }
    s.records.erase(std::remove(s.records.begin(), s.records.end(), rec), s.records.end());
    for (auto& e : s.queues) {
      if (e.consumer == rec) e.consumer = nullptr;
    }
  }
  delete rec;
}

void Quiescence::adopt(ThreadRecord* rec) noexcept { tRecord = rec; }

void Quiescence::noteEnded(ThreadRecord* rec) noexcept {
  if (rec == nullptr) return;
  State& s = state();
  std::lock_guard lk(s.m);
  rec->ended = true;
  rec->blockedOn = "ended";
  s.runnable -= rec->credit;
  rec->credit = 0;
  if (s.runnable == 0) toldRest(s);
}

ThreadRecord* Quiescence::current() noexcept { return tRecord; }

void Quiescence::noteBlocking(ThreadRecord* rec, const char* what) noexcept {
  if (rec == nullptr) return;
  State& s = state();
  bool atRest = false;
  {
    std::lock_guard lk(s.m);
    rec->blockedOn = what;
    // The waker may already have counted the thread back in (it saw the
    // waiter under the primitive's lock before this call); then the two
    // cancel out.
    --rec->credit;
    atRest = --s.runnable == 0;
  }
  // Told after the lock is let go: the woken drain takes the lock at once to
  // look, and would otherwise block on it a second time.
  if (atRest) toldRest(s);
}

void Quiescence::noteWoken(ThreadRecord* rec) noexcept {
  if (rec == nullptr) return;
  State& s = state();
  std::lock_guard lk(s.m);
  ++rec->credit;
  rec->blockedOn = "";
  ++s.runnable;
}

void Quiescence::addQueue(EventQueue* q) {
  State& s = state();
  std::lock_guard lk(s.m);
  s.queues.push_back({q, nullptr});
}

void Quiescence::removeQueue(EventQueue* q) noexcept {
  State& s = state();
  std::lock_guard lk(s.m);
  s.queues.erase(std::remove_if(s.queues.begin(), s.queues.end(),
                                [q](const QueueEntry& e) { return e.queue == q; }),
                 s.queues.end());
}

void Quiescence::setQueueConsumer(EventQueue* q, ThreadRecord* rec) noexcept {
  State& s = state();
  std::lock_guard lk(s.m);
  for (auto& e : s.queues) {
    if (e.queue == q) e.consumer = rec;
  }
  toldRest(s);
}

bool Quiescence::waitForRest(std::uint32_t timeoutMs) {
  State& s = state();
  if (Cooperative::active()) {
    // The fibers run here, in the drain, until they all have come to rest.
    // Most turns end with threads still runnable: the count, read without
    // the lock, answers those; only a count of 0 is looked at under it, with
    // the queues. (A change after the read moves the hosts' epoch, so the
    // host looks again.)
    if (Cooperative::hostUntil(
            [&s] {
              if (s.runnable.load(std::memory_order_acquire) != 0) return false;
              std::lock_guard lk(s.m);
              return atRest(s);
            },
            timeoutMs)) {
      return true;
    }
  }
  std::unique_lock lk(s.m);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (atRest(s)) return true;
    if (Cooperative::active()) break;
    if (s.rest.wait_until(lk, deadline) == std::cv_status::timeout) {
      if (atRest(s)) return true;
      break;
    }
  }
  std::fprintf(stderr, "oxf: the process did not come to rest within %u ms (%lld runnable)\n",
               static_cast<unsigned>(timeoutMs), static_cast<long long>(s.runnable.load()));
  for (const ThreadRecord* r : s.records) {
    if (r->ended) continue;
    if (r->credit > 0) {
      std::fprintf(stderr, "oxf:   thread '%s' is still running\n", r->name.c_str());
    } else {
      std::fprintf(stderr, "oxf:   thread '%s' waits on %s\n", r->name.c_str(), r->blockedOn);
    }
  }
  for (const auto& e : s.queues) {
    if (e.consumer != nullptr && !e.consumer->ended && !e.queue->empty()) {
      std::fprintf(stderr, "oxf:   queue of '%s' holds %zu events\n", e.queue->name().c_str(),
                   e.queue->size());
    }
    if (wakeUpOnTheWay(e) && e.queue->empty()) {
      std::fprintf(stderr, "oxf:   the consumer of queue '%s' has a readable descriptor\n",
                   e.queue->name().c_str());
    }
  }
  std::fflush(stderr);
  return false;
}

}  // namespace oxf::internal
