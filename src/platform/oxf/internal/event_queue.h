// The bounded event queue of one framework thread: a preallocated ring of
// event pointers, many producers, one consumer, no locks.
//
// - A post claims a position with one compare-and-swap on the tail word, then
//   fills its slot and publishes it with the slot's sequence number. It never
//   blocks and never grows the ring: when `capacity` events are queued it
//   answers false. `reserve` more slots are kept for the runtime's own control
//   events, which are never refused.
// - The consumer (the thread's loop; or anybody while no loop runs) takes
//   events in position order, which is posting order, without atomic
//   read-modify-write.
// - The consumer sleeps only when the ring is empty: it sets a sleeping bit in
//   the tail word with a compare-and-swap that fails if any post has claimed
//   a position meanwhile. The post whose claim clears the bit wakes it after
//   publishing, and counts it as runnable for the rest test at that moment.
// - Before it sleeps, the consumer watches the next slot for a few
//   microseconds: a busy producer usually posts again within that time, and
//   a sleep costs the producer a wake-up call and the consumer a trip through
//   the scheduler, many times the cost of the event itself.
//   On virtual time it does not watch when no other counted thread runs:
//   the next post then comes from the clock, which waits for it to rest;
//   nor does a consumer that watches a descriptor (below). A fiber
//   (cooperative threads) never watches: nothing else runs on its OS thread
//   while it does.
// - A fiber's sleep is a block of the fiber, its wake-up puts it on the
//   ready list of the cooperative threads.
// - On virtual time the sleep and the wake-up are the kernel's wait on an
//   address, called directly, without the library's spinning and yielding in
//   front of it; on real time the library's atomic wait, whose short
//   yielding keeps a thread answered within microseconds from parking.
// - Producers and consumer keep to their own cache lines where they can:
//   posts read the consumer's position only when the queue looks full, and
//   the waiting consumer watches the slot it will read, not the tail word.
//   A consumer that will soon post to its own queue can ask for the tail
//   and the next slot ahead of the post (`preparePush`), a hint only.
// - A consumer that also waits for a descriptor outside the runtime (a
//   socket it reads) has the queue watch it: while the watch is set the
//   sleep is one `poll` on an eventfd, which the waking post writes, and on
//   that descriptor, so that either wakes the thread in one hand-over. Data
//   on the descriptor wakes it with nobody to count it in: it clears its
//   sleeping bit itself (unless a post has just claimed a position, which
//   then wakes it as usual), counts itself in, ends the watch and calls the
//   watcher on its own thread before the wait returns. For the rest test a
//   watching sleeper is one asleep on its queue, with a wake-up on the way
//   while the descriptor is readable. A queue that never watches keeps the
//   futex sleep and makes no eventfd.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/os/cache_hints.h"

namespace oxf {
class OMEvent;
}

namespace oxf::internal {

struct ThreadRecord;
class FiberThread;

class EventQueue {
 public:
  EventQueue(std::string name, std::size_t capacity, std::size_t reserve);
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  bool push(OMEvent* ev, bool useReserve) noexcept {
    const std::uint64_t limit = useReserve ? slotCount_ : capacity_;
    std::uint64_t word = tail_.load(std::memory_order_relaxed);
    std::uint64_t pos;
    for (;;) {
      pos = word >> 1;
      if (pos - headSeen_.load(std::memory_order_acquire) >= limit) {
        const std::uint64_t head = head_.load(std::memory_order_acquire);
        headSeen_.store(head, std::memory_order_release);
        if (pos - head >= limit) return false;
      }
      if (tail_.compare_exchange_weak(word, (pos + 1) << 1, std::memory_order_acq_rel,
                                      std::memory_order_relaxed)) {
        break;
      }
    }
    Slot& s = slots_[pos & mask_];
    s.ev = ev;
    s.seq.store(pos + 1, std::memory_order_release);
    if ((word & 1) != 0) wakeConsumer();
    return true;
  }

  // Consumer only.
  OMEvent* pop() noexcept {
    const std::uint64_t h = head_.load(std::memory_order_acquire);
    Slot& s = slots_[h & mask_];
    if (s.seq.load(std::memory_order_acquire) != h + 1) return nullptr;
    OMEvent* ev = s.ev;
    head_.store(h + 1, std::memory_order_release);
    return ev;
  }

  // A hint for the consumer's thread before it posts to its own queue: the
  // tail word and the slot such a post takes while the queue is empty, which
  // another thread's post wrote last, are fetched for writing. Changes
  // nothing.
  void preparePush() const noexcept {
    osl::prefetchForWriting(&tail_);
    osl::prefetchForWriting(&slots_[head_.load(std::memory_order_relaxed) & mask_]);
  }

  // Whether nothing is queued or being queued; any thread.
  bool empty() const noexcept {
    return (tail_.load(std::memory_order_acquire) >> 1) == head_.load(std::memory_order_acquire);
  }
  std::size_t size() const noexcept {
    return static_cast<std::size_t>((tail_.load(std::memory_order_acquire) >> 1) -
                                    head_.load(std::memory_order_acquire));
  }
  std::size_t capacity() const noexcept { return capacity_; }
  const std::string& name() const noexcept { return name_; }

  // Consumer only: blocks until an event is queued, or a watched descriptor
  // became readable and its watcher was called.
  void waitNonEmpty() noexcept;

  // Consumer only (or anybody while no consumer runs): the next waits also
  // end when `fd` is readable, hung up or in error, until `ready(context)`
  // has been called once for it (the watch ends before that call, which may
  // set a new one) or `stopWatching(context)`. One watch at a time: a new
  // one replaces the one before. The descriptor must stay open while the
  // watch is set. False (nothing watched) on a fiber, whose wait must not
  // hold up the OS thread it shares with the others, or when the queue
  // cannot make its eventfd.
  using ReadyFn = void (*)(void* context) noexcept;
  bool watchReadable(int fd, ReadyFn ready, void* context) noexcept;
  // Ends the watch when it is `context`'s.
  void stopWatching(const void* context) noexcept;
  // Whether the watched descriptor is readable now (false without a watch).
  // For the rest test, which asks while the consumer sleeps.
  bool watchedIsReadable() const noexcept;

 private:
  struct Slot {
    std::atomic<std::uint64_t> seq;
    OMEvent* ev;
  };

  void wakeConsumer() noexcept;
  // The sleep of a watching consumer, from the sleeping bit set at `h` on.
  void sleepWatching(std::uint64_t h, std::uint32_t seq, ThreadRecord* self) noexcept;
  // No descriptor is watched from now on.
  void endWatch() noexcept;

  const std::string name_;
  const std::uint64_t capacity_;
  const std::uint64_t slotCount_;
  std::uint64_t mask_ = 0;
  // The ring, mask_ + 1 slots, made by the constructor and deleted by the
  // destructor (a plain array: the queue's header is in nearly every file).
  Slot* slots_ = nullptr;
  // Position << 1 | sleeping bit; posts claim positions here.
  alignas(64) std::atomic<std::uint64_t> tail_{0};
  // The consumer's position as a post last read it; never ahead of `head_`.
  // Posts read `head_` itself only when the queue looks full from here, so
  // that its cache line stays with the consumer.
  std::atomic<std::uint64_t> headSeen_{0};
  // Next position the consumer takes.
  alignas(64) std::atomic<std::uint64_t> head_{0};
  // Written by the consumer before it sets the sleeping bit; read by the
  // post that clears it.
  ThreadRecord* sleeper_ = nullptr;
  FiberThread* sleeperFiber_ = nullptr;
  // Likewise: whether the sleep is the watching one (woken through the eventfd).
  bool sleepsWatching_ = false;
  std::atomic<std::uint32_t> wakeSeq_{0};
  // The eventfd of the watching sleep, made at the first watch.
  int wakeFd_ = -1;
  // The watched descriptor (-1: none), read by the rest test; the watcher is
  // the consumer's.
  std::atomic<int> watchedFd_{-1};
  ReadyFn ready_ = nullptr;
  void* readyContext_ = nullptr;
};

}  // namespace oxf::internal
