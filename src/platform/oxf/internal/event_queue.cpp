#include "platform/oxf/internal/event_queue.h"

#include "platform/oxf/internal/quiescence.h"

namespace oxf::internal {

EventQueue::EventQueue(std::string name, std::size_t capacity, std::size_t reserve)
    : name_(std::move(name)),
      capacity_(capacity == 0 ? 1 : capacity),
      slotCount_(capacity_ + reserve),
      slots_(new OMEvent*[slotCount_]()) {
  Quiescence::addQueue(this);
}

EventQueue::~EventQueue() { Quiescence::removeQueue(this); }

void EventQueue::waitNonEmpty() noexcept {
  std::uint32_t seq = 0;
  ThreadRecord* self = Quiescence::current();
  {
    SpinGuard g(lock_);
    if (count_ > 0) return;
    sleeping_ = true;
    sleeper_ = self;
    seq = wakeSeq_.load(std::memory_order_relaxed);
  }
  // A push between the unlock and this call has already counted us back in;
  // the two updates then cancel out and the wait below returns at once.
  Quiescence::noteBlocking(self, "its event queue");
  while (wakeSeq_.load(std::memory_order_acquire) == seq) {
    wakeSeq_.wait(seq, std::memory_order_acquire);
  }
}

void EventQueue::wakeConsumer(ThreadRecord* rec) noexcept {
  Quiescence::noteWoken(rec);
  wakeSeq_.fetch_add(1, std::memory_order_release);
  wakeSeq_.notify_one();
}

}  // namespace oxf::internal
