// The bounded event queue of one framework thread: a preallocated ring of
// event pointers under a spin lock. Any thread may push; one thread pops.
// A push never blocks and never grows the ring; it answers false when full.
// The consumer sleeps on a futex word only when the ring is empty, and only
// a push that finds it asleep pays for the wake-up.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/oxf/internal/spin_lock.h"

namespace oxf {
class OMEvent;
}

namespace oxf::internal {

struct ThreadRecord;

class EventQueue {
 public:
  // `capacity` events may be queued by ordinary posts; `reserve` more slots
  // are kept for the runtime's own control events (end of thread and the
  // like) so those are never refused.
  EventQueue(std::string name, std::size_t capacity, std::size_t reserve);
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  bool push(OMEvent* ev, bool useReserve) noexcept {
    ThreadRecord* toWake = nullptr;
    bool wake = false;
    {
      SpinGuard g(lock_);
      if (count_ >= (useReserve ? slotCount_ : capacity_)) return false;
      std::size_t tail = head_ + count_;
      if (tail >= slotCount_) tail -= slotCount_;
      slots_[tail] = ev;
      ++count_;
      if (sleeping_) {
        wake = true;
        toWake = sleeper_;
        sleeping_ = false;
        sleeper_ = nullptr;
      }
    }
    if (wake) wakeConsumer(toWake);
    return true;
  }

  OMEvent* pop() noexcept {
    SpinGuard g(lock_);
    if (count_ == 0) return nullptr;
    OMEvent* ev = slots_[head_];
    if (++head_ == slotCount_) head_ = 0;
    --count_;
    return ev;
  }

  bool empty() const noexcept {
    SpinGuard g(lock_);
    return count_ == 0;
  }
  std::size_t size() const noexcept {
    SpinGuard g(lock_);
    return count_;
  }
  std::size_t capacity() const noexcept { return capacity_; }
  const std::string& name() const noexcept { return name_; }

  // Blocks the (single) consumer until the queue is not empty.
  void waitNonEmpty() noexcept;

  // Takes every queued event for which `pred` answers true out of the ring,
  // keeping the order of the others, and appends them to `out`.
  template <class Pred>
  void extractIf(Pred pred, std::vector<OMEvent*>& out) {
    SpinGuard g(lock_);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      std::size_t from = head_ + i;
      if (from >= slotCount_) from -= slotCount_;
      OMEvent* ev = slots_[from];
      if (pred(ev)) {
        out.push_back(ev);
        continue;
      }
      std::size_t to = head_ + kept;
      if (to >= slotCount_) to -= slotCount_;
      slots_[to] = ev;
      ++kept;
    }
    count_ = kept;
  }

 private:
  void wakeConsumer(ThreadRecord* rec) noexcept;

  const std::string name_;
  const std::size_t capacity_;
  const std::size_t slotCount_;
  std::unique_ptr<OMEvent*[]> slots_;
  mutable SpinLock lock_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  bool sleeping_ = false;
  ThreadRecord* sleeper_ = nullptr;
  std::atomic<std::uint32_t> wakeSeq_{0};
};

}  // namespace oxf::internal
