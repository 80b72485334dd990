/*
 * Holds the runtime's time-outs in a pool of reusable slots, with the pending ones in a binary
 * min-heap that has the next one due at its front. Scheduling takes a slot from the free list and
 * links it into both the heap and its owner's list; a tick moves what is due from the heap to the
 * queue of the owner's thread, where beginDelivery claims it and release gives the slot back. One
 * mutex guards slots, heap and owner lists. A time-out cancelled while queued is only marked,
 * because a queue still points at its slot.
 */
#include "platform/oxf/internal/timeouts.h"

#include <algorithm>
#include <cstdio>

#include "platform/oxf/clock.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"

namespace oxf::internal {
namespace {
// Due time-outs are posted in batches outside the lock.
constexpr std::size_t kPostBatch = 32;
}  // namespace

TimeoutTable& TimeoutTable::instance() {
  static TimeoutTable table;
  return table;
}

void TimeoutTable::reserve(std::size_t capacity) {
  std::lock_guard lk(m_);
  if (capacity == 0) capacity = kDefaultCapacity;
  // The first size given is fixed as the chunk size, since slot() divides by it to find a handle's
  // slot. After reserve(100), reserve(250) adds chunks of 100 until there are 300 slots.
  if (chunkSize_ == 0) chunkSize_ = capacity;
  while (chunks_.size() * chunkSize_ < capacity) growLocked();
}

void TimeoutTable::growLocked() {
  if (chunkSize_ == 0) chunkSize_ = kDefaultCapacity;
  const auto base = static_cast<std::uint32_t>(chunks_.size() * chunkSize_);
  chunks_.emplace_back(new OMTimeout[chunkSize_]);
  OMTimeout* block = chunks_.back().get();
  // Walking backwards leaves the lowest index at the head of the free list. With chunks of 100,
  // the second one gets indexes 100 to 199.
  for (std::size_t i = chunkSize_; i-- > 0;) {
    block[i].handle_ = OMTimeoutHandle(base + static_cast<std::uint32_t>(i), 0);
    block[i].nextFree_ = free_;
    free_ = &block[i];
  }
  // The heap holds a slot at most once, so room for every slot means that push_back in the
  // noexcept addActiveLocked does not have to allocate.
  active_.reserve(chunks_.size() * chunkSize_);
}

OMTimeout* TimeoutTable::slot(std::uint32_t index) const noexcept {
  if (chunkSize_ == 0) return nullptr;
  const std::size_t chunk = index / chunkSize_;
  if (chunk >= chunks_.size()) return nullptr;
  return &chunks_[chunk][index % chunkSize_];
}

OMTimeoutHandle TimeoutTable::schedule(OMReactive& owner, const OMState* state, std::uint32_t ms) {
  // Widened before multiplying: in 32 bits the product would wrap for delays above 4294967 ms,
  // about 71 minutes.
  const std::uint64_t due = clock::nowUs() + static_cast<std::uint64_t>(ms) * 1000;
  std::lock_guard lk(m_);
  if (free_ == nullptr) {
    // The first growth is an ordinary start without reserve and stays quiet. At a later one the
    // free list is empty, so inUse_ equals the old capacity.
    const bool first = chunks_.empty();
    growLocked();
    if (!first) {
      std::fprintf(stderr, "oxf: more than %zu time-outs outstanding; the table grows to %zu\n",
                   inUse_, chunks_.size() * chunkSize_);
    }
  }
  OMTimeout* t = free_;
  free_ = t->nextFree_;
  t->nextFree_ = nullptr;
  // Serial 0 marks slots that were not handed out yet, so the counter skips it. A new serial for
  // each use makes handles from a slot's earlier use compare unequal.
  if (nextSerial_ == 0) nextSerial_ = 1;
  t->handle_ = OMTimeoutHandle(t->handle_.slot_, nextSerial_++);
  t->state_ = state;
  t->owner_ = &owner;
  t->dueUs_ = due;
  t->status_ = OMTimeout::EStatus::ePending;
  owner.stamp(*t);
  t->ownerPrev_ = nullptr;
  OMTimeout* const head = owner.timeouts_.load(std::memory_order_relaxed);
  t->ownerNext_ = head;
  if (head != nullptr) head->ownerPrev_ = t;
  owner.timeouts_.store(t, std::memory_order_release);
  t->order_ = nextOrder_++;
  addActiveLocked(t);
  ++inUse_;
  return t->handle_;
}

// Needs a living owner, as it may rewrite the head of the owner's list. Does nothing once the
// time-out is unlinked, so release may follow beginDelivery.
void TimeoutTable::unlinkOwnerLocked(OMTimeout* t) noexcept {
  if (t->owner_ == nullptr) return;
  if (t->ownerPrev_ != nullptr) {
    t->ownerPrev_->ownerNext_ = t->ownerNext_;
  } else if (t->owner_->timeouts_.load(std::memory_order_relaxed) == t) {
    t->owner_->timeouts_.store(t->ownerNext_, std::memory_order_release);
  }
  if (t->ownerNext_ != nullptr) t->ownerNext_->ownerPrev_ = t->ownerPrev_;
  t->ownerPrev_ = t->ownerNext_ = nullptr;
  t->owner_ = nullptr;
}

// Equal due times fall back to the order of scheduling, so two time-outs due at 5000 us leave the
// heap first scheduled, first out.
bool TimeoutTable::arrivesBefore(const OMTimeout& a, const OMTimeout& b) noexcept {
  return a.dueUs_ != b.dueUs_ ? a.dueUs_ < b.dueUs_ : a.order_ < b.order_;
}

void TimeoutTable::siftUpLocked(std::size_t i) noexcept {
  OMTimeout* t = active_[i];
  while (i > 0) {
    const std::size_t parent = (i - 1) / 2;
    if (!arrivesBefore(*t, *active_[parent])) break;
    active_[i] = active_[parent];
    // Whatever moves in the heap must have its index updated, because removeActiveLocked finds its
    // entry by it.
    active_[i]->activeIndex_ = static_cast<std::uint32_t>(i);
    i = parent;
  }
  active_[i] = t;
  t->activeIndex_ = static_cast<std::uint32_t>(i);
}

void TimeoutTable::siftDownLocked(std::size_t i) noexcept {
  OMTimeout* t = active_[i];
  const std::size_t n = active_.size();
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= n) break;
    if (child + 1 < n && arrivesBefore(*active_[child + 1], *active_[child])) ++child;
    if (!arrivesBefore(*active_[child], *t)) break;
    active_[i] = active_[child];
    active_[i]->activeIndex_ = static_cast<std::uint32_t>(i);
    i = child;
  }
  active_[i] = t;
  t->activeIndex_ = static_cast<std::uint32_t>(i);
}

void TimeoutTable::addActiveLocked(OMTimeout* t) noexcept {
  t->activeIndex_ = static_cast<std::uint32_t>(active_.size());
  active_.push_back(t);
  siftUpLocked(t->activeIndex_);
}

void TimeoutTable::removeActiveLocked(OMTimeout* t) noexcept {
  const std::uint32_t i = t->activeIndex_;
  OMTimeout* last = active_.back();
  active_.pop_back();
  // When t was the last entry the heap is already right, and index i now lies past its end.
  if (last == t) return;
  active_[i] = last;
  last->activeIndex_ = i;
  siftDownLocked(i);
  // The entry put into the gap may come from another branch and be earlier than its new parent.
  // With due times 1, 10, 2, 11, 12, 3, removing 11 puts 3 below 10, so it must rise. At most one
  // of the two sifts moves it.
  siftUpLocked(last->activeIndex_);
}

// The time-out must already be out of the heap and its owner's list. The handle stays, since it
// carries the slot's index for the next use.
void TimeoutTable::freeLocked(OMTimeout* t) noexcept {
  t->status_ = OMTimeout::EStatus::eFree;
  t->state_ = nullptr;
  t->owner_ = nullptr;
  t->destination_ = nullptr;
  t->nextFree_ = free_;
  free_ = t;
  --inUse_;
}

bool TimeoutTable::cancel(OMReactive& owner, OMTimeoutHandle h) noexcept {
  std::lock_guard lk(m_);
  OMTimeout* t = slot(h.slot_);
  // The owner is null after a cancel or once delivery has begun, so a cancel that comes too late
  // answers false.
  if (t == nullptr || t->handle_ != h || t->owner_ != &owner) return false;
  switch (t->status_) {
    case OMTimeout::EStatus::ePending:
      removeActiveLocked(t);
      unlinkOwnerLocked(t);
      freeLocked(t);
      return true;
    case OMTimeout::EStatus::eQueued:
      // Sitting in a queue: it is freed when it comes out, never delivered.
      unlinkOwnerLocked(t);
      t->status_ = OMTimeout::EStatus::eCancelled;
      return true;
    default:
      return false;
  }
}

// Takes at most n time-outs, newest first, and writes their handles to out. A result of n may mean
// that more are left; another call goes on with them.
std::size_t TimeoutTable::cancelSome(OMReactive& owner, const OMState* state, bool all,
                                     OMTimeoutHandle* out, std::size_t n) noexcept {
  // None outstanding: nothing to take, and no need of the lock. Only a
  // schedule adds to the list; one that this thread made, or that happened
  // before this call, is seen here, and one that did not may as well come
  // after it.
  if (owner.timeouts_.load(std::memory_order_acquire) == nullptr) return 0;
  std::lock_guard lk(m_);
  std::size_t count = 0;
  OMTimeout* t = owner.timeouts_.load(std::memory_order_relaxed);
  while (t != nullptr && count < n) {
    // Read first, because unlinking clears the link.
    OMTimeout* next = t->ownerNext_;
    if (all || t->state_ == state) {
      out[count++] = t->handle_;
      if (t->status_ == OMTimeout::EStatus::ePending) {
        removeActiveLocked(t);
        unlinkOwnerLocked(t);
        freeLocked(t);
      } else {
        unlinkOwnerLocked(t);
        t->status_ = OMTimeout::EStatus::eCancelled;
      }
    }
    t = next;
  }
  return count;
}

void TimeoutTable::tick(std::uint64_t nowUs) noexcept {
  OMTimeout* due[kPostBatch];
  OMThread* threads[kPostBatch];
  // Threads whose queue refused a time-out in this tick: what follows for
  // them waits too, so that it does not overtake what was refused.
  OMThread* refusing[kPostBatch];
  std::size_t refusingCount = 0;
  // Refused time-outs, linked through nextFree_, go back into the heap when
  // the tick is over; put back at once they would be taken again at once.
  OMTimeout* refused = nullptr;
  OMTimeout** refusedTail = &refused;
  for (;;) {
    std::size_t n = 0;
    {
      std::lock_guard lk(m_);
      // With 70 time-outs due the batches are 32, 32 and 6, and the short one ends the loop.
      while (n < kPostBatch && !active_.empty() && active_.front()->dueUs_ <= nowUs) {
        OMTimeout* t = active_.front();
        removeActiveLocked(t);
        t->status_ = OMTimeout::EStatus::eQueued;
        due[n] = t;
        // Read under the lock: after it a cancel may clear the owner.
        threads[n] = t->owner_->getReactiveThread();
        ++n;
      }
    }
    for (std::size_t k = 0; k < n; ++k) {
      OMThread* thread = threads[k];
      const bool refusedBefore =
          std::find(refusing, refusing + refusingCount, thread) != refusing + refusingCount;
      // After a successful post the slot is left alone, as the receiving thread may already have
      // freed it.
      if (!refusedBefore && thread->queueEvent(due[k])) continue;
      if (!refusedBefore && refusingCount < kPostBatch) {
        refusing[refusingCount++] = thread;
        std::fprintf(stderr, "oxf: queue of thread '%s' is full; its time-outs wait a tick\n",
                     thread->getName().c_str());
      }
      std::lock_guard lk(m_);
      if (due[k]->status_ == OMTimeout::EStatus::eQueued) {
        due[k]->nextFree_ = nullptr;
        *refusedTail = due[k];
        refusedTail = &due[k]->nextFree_;
      } else {
        // Cancelled during the post and held by no queue, so it is freed here.
        freeLocked(due[k]);
      }
    }
    if (n < kPostBatch) break;
  }
  if (refused == nullptr) return;
  std::lock_guard lk(m_);
  while (OMTimeout* t = refused) {
    refused = t->nextFree_;
    t->nextFree_ = nullptr;
    if (t->status_ == OMTimeout::EStatus::eQueued) {
      // Not cancelled meanwhile: it keeps its due time, so on the next tick
      // it comes before everything that falls due later.
      t->status_ = OMTimeout::EStatus::ePending;
      // The order number is kept too, so refused time-outs with equal due times keep their
      // sequence.
      addActiveLocked(t);
    } else {
      freeLocked(t);
    }
  }
}

// Taking the time-out off its owner's list puts it out of reach of cancel. When an owner is
// returned, the slot stays in use until release; for a cancelled one, null is returned and the
// slot is already free.
OMReactive* TimeoutTable::beginDelivery(OMTimeout& t) noexcept {
  std::lock_guard lk(m_);
  if (t.status_ == OMTimeout::EStatus::eQueued) {
    OMReactive* owner = t.owner_;
    unlinkOwnerLocked(&t);
    t.status_ = OMTimeout::EStatus::eDelivering;
    return owner;
  }
  if (t.status_ == OMTimeout::EStatus::eCancelled) freeLocked(&t);
  return nullptr;
}

void TimeoutTable::release(OMTimeout& t) noexcept {
  std::lock_guard lk(m_);
  switch (t.status_) {
    // Freeing twice would put the slot on the free list twice and hand it to two time-outs.
    case OMTimeout::EStatus::eFree:
      return;
    case OMTimeout::EStatus::ePending:
      removeActiveLocked(&t);
      break;
    default:
      break;
  }
  unlinkOwnerLocked(&t);
  freeLocked(&t);
}

// Counts every slot not free, so queued, cancelled and delivering time-outs are included, not only
// those in the heap.
std::size_t TimeoutTable::outstanding() const noexcept {
  std::lock_guard lk(m_);
  return inUse_;
}

}  // namespace oxf::internal
