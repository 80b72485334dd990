// Book-keeping of which framework threads can run, so that the virtual clock
// can tell when the whole process has come to rest (see virtual_clock.h for
// the rules; this is the machinery behind them).
#pragma once

#include <cstdint>
#include <string>

namespace oxf::internal {

class EventQueue;

// One record per counted thread. Every field is guarded by the quiescence
// mutex; the thread itself and whoever wakes it reach the record through
// pointers they keep while it blocks.
struct ThreadRecord {
  std::string name;
  const char* blockedOn = "";  // what it waits for while not runnable
  // How much this thread adds to the runnable count: 1 while it runs, 0 while
  // blocked. A wake-up may be counted just before the matching block is, so
  // the value can pass through 2 for a moment.
  int credit = 1;
  bool ended = false;
};

// What a thread blocked on its own event queue waits on (compared by
// address). An array, so that it is one object with one address in every
// translation unit: a pointer to a literal may point to each unit's own copy.
inline constexpr char kWaitsOnItsQueue[] = "its event queue";

class Quiescence {
 public:
  // Makes a record for a thread that is about to start and counts it as
  // runnable from now on, so no drain can slip in before it runs.
  static ThreadRecord* createRecord(const std::string& name);
  // Forgets a record whose thread has ended (or never started).
  static void destroyRecord(ThreadRecord* rec) noexcept;
  // Binds the calling thread to its record (first thing a counted thread does).
  static void adopt(ThreadRecord* rec) noexcept;
  // The calling thread ends: it no longer counts as runnable.
  static void noteEnded(ThreadRecord* rec) noexcept;
  // The record of the calling thread; null for threads that are not counted.
  static ThreadRecord* current() noexcept;

  // The calling thread blocks on a runtime primitive. Call it after the
  // primitive has noted the waiter under its own lock. No-op for null.
  static void noteBlocking(ThreadRecord* rec, const char* what) noexcept;
  // The party that wakes a blocked thread counts it as runnable again, at the
  // moment of waking and on its behalf. No-op for null.
  static void noteWoken(ThreadRecord* rec) noexcept;

  // Queues whose consumer thread is counted take part in the rest test: a
  // queue that holds events while its consumer is still noted as asleep on
  // it has a wake-up on the way (the post has claimed its slot but not yet
  // counted the consumer in), and so has one whose sleeping consumer
  // watches a descriptor that is readable (it counts itself in). Events
  // waiting for a consumer that is blocked on something else do not keep
  // the process busy: whoever wakes it does.
  static void addQueue(EventQueue* q);
  static void removeQueue(EventQueue* q) noexcept;
  // Marks the thread that serves a queue (null: not served, its contents do
  // not keep the process busy).
  static void setQueueConsumer(EventQueue* q, ThreadRecord* rec) noexcept;

  // Waits until no counted thread is runnable and every served queue is
  // empty. Answers false after `timeoutMs` of wall time, having written
  // which threads and queues were still busy to stderr.
  static bool waitForRest(std::uint32_t timeoutMs);
};

}  // namespace oxf::internal
