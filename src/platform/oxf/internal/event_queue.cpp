#include "platform/oxf/internal/event_queue.h"

#include <sched.h>

#include "platform/os/os_thread.h"
#include "platform/oxf/internal/quiescence.h"

namespace oxf::internal {
namespace {
// About ten microseconds of watching before the consumer sleeps.
constexpr int kSpinsBeforeSleep = 256;
}  // namespace

EventQueue::EventQueue(std::string name, std::size_t capacity, std::size_t reserve)
    : name_(std::move(name)),
      capacity_(capacity == 0 ? 1 : capacity),
      slotCount_(capacity_ + reserve) {
  std::uint64_t ring = 1;
  while (ring < slotCount_) ring <<= 1;
  mask_ = ring - 1;
  slots_.reset(new Slot[ring]);
  // Slot i is free for position i; a published slot holds position + 1.
  for (std::uint64_t i = 0; i < ring; ++i) {
    slots_[i].seq.store(i, std::memory_order_relaxed);
    slots_[i].ev = nullptr;
  }
  Quiescence::addQueue(this);
}

EventQueue::~EventQueue() { Quiescence::removeQueue(this); }

void EventQueue::waitNonEmpty() noexcept {
  const std::uint64_t h = head_.load(std::memory_order_relaxed);
  const Slot& next = slots_[h & mask_];
  for (int i = 0; i < kSpinsBeforeSleep; ++i) {
    if (next.seq.load(std::memory_order_acquire) == h + 1) return;
    osl::relaxWhileSpinning();
  }
  const std::uint32_t seq = wakeSeq_.load(std::memory_order_acquire);
  ThreadRecord* self = Quiescence::current();
  sleeper_ = self;
  std::uint64_t expected = h << 1;
  if (!tail_.compare_exchange_strong(expected, (h << 1) | 1, std::memory_order_acq_rel,
                                     std::memory_order_acquire)) {
    // A post has claimed a position: its event is (about to be) there.
    if (slots_[h & mask_].seq.load(std::memory_order_acquire) != h + 1) ::sched_yield();
    return;
  }
  // A post after the bit was set has already counted us back in; the two
  // updates then cancel out and the wait below returns at once.
  Quiescence::noteBlocking(self, kWaitsOnItsQueue);
  while (wakeSeq_.load(std::memory_order_acquire) == seq) {
    wakeSeq_.wait(seq, std::memory_order_acquire);
  }
}

void EventQueue::wakeConsumer() noexcept {
  Quiescence::noteWoken(sleeper_);
  wakeSeq_.fetch_add(1, std::memory_order_release);
  wakeSeq_.notify_one();
}

}  // namespace oxf::internal
