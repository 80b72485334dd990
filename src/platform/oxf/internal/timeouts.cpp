#include "platform/oxf/internal/timeouts.h"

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
  if (chunkSize_ == 0) chunkSize_ = capacity;
  while (chunks_.size() * chunkSize_ < capacity) growLocked();
}

void TimeoutTable::growLocked() {
  if (chunkSize_ == 0) chunkSize_ = kDefaultCapacity;
  const auto base = static_cast<std::uint32_t>(chunks_.size() * chunkSize_);
  chunks_.emplace_back(new OMTimeout[chunkSize_]);
  OMTimeout* block = chunks_.back().get();
  for (std::size_t i = chunkSize_; i-- > 0;) {
    block[i].handle_ = OMTimeoutHandle(base + static_cast<std::uint32_t>(i), 0);
    block[i].nextFree_ = free_;
    free_ = &block[i];
  }
  active_.reserve(chunks_.size() * chunkSize_);
}

OMTimeout* TimeoutTable::slot(std::uint32_t index) const noexcept {
  if (chunkSize_ == 0) return nullptr;
  const std::size_t chunk = index / chunkSize_;
  if (chunk >= chunks_.size()) return nullptr;
  return &chunks_[chunk][index % chunkSize_];
}

OMTimeoutHandle TimeoutTable::schedule(OMReactive& owner, const OMState* state, std::uint32_t ms) {
  const std::uint64_t due = clock::nowUs() + static_cast<std::uint64_t>(ms) * 1000;
  std::lock_guard lk(m_);
  if (free_ == nullptr) {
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
  if (nextSerial_ == 0) nextSerial_ = 1;
  t->handle_ = OMTimeoutHandle(t->handle_.slot_, nextSerial_++);
  t->state_ = state;
  t->owner_ = &owner;
  t->dueUs_ = due;
  t->status_ = OMTimeout::EStatus::ePending;
  owner.stamp(*t);
  t->ownerPrev_ = nullptr;
  t->ownerNext_ = owner.timeouts_;
  if (owner.timeouts_ != nullptr) owner.timeouts_->ownerPrev_ = t;
  owner.timeouts_ = t;
  t->activeIndex_ = static_cast<std::uint32_t>(active_.size());
  active_.push_back(t);
  ++inUse_;
  return t->handle_;
}

void TimeoutTable::unlinkOwnerLocked(OMTimeout* t) noexcept {
  if (t->owner_ == nullptr) return;
  if (t->ownerPrev_ != nullptr) {
    t->ownerPrev_->ownerNext_ = t->ownerNext_;
  } else if (t->owner_->timeouts_ == t) {
    t->owner_->timeouts_ = t->ownerNext_;
  }
  if (t->ownerNext_ != nullptr) t->ownerNext_->ownerPrev_ = t->ownerPrev_;
  t->ownerPrev_ = t->ownerNext_ = nullptr;
  t->owner_ = nullptr;
}

void TimeoutTable::removeActiveLocked(OMTimeout* t) noexcept {
  const std::uint32_t i = t->activeIndex_;
  OMTimeout* last = active_.back();
  active_[i] = last;
  last->activeIndex_ = i;
  active_.pop_back();
}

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

std::size_t TimeoutTable::cancelSome(OMReactive& owner, const OMState* state, bool all,
                                     OMTimeoutHandle* out, std::size_t n) noexcept {
  std::lock_guard lk(m_);
  std::size_t count = 0;
  OMTimeout* t = owner.timeouts_;
  while (t != nullptr && count < n) {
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
  for (;;) {
    std::size_t n = 0;
    {
      std::lock_guard lk(m_);
      for (std::size_t i = active_.size(); i-- > 0 && n < kPostBatch;) {
        OMTimeout* t = active_[i];
        if (t->dueUs_ > nowUs) continue;
        removeActiveLocked(t);
        t->status_ = OMTimeout::EStatus::eQueued;
        due[n] = t;
        threads[n] = t->owner_->getReactiveThread();
        ++n;
      }
    }
    for (std::size_t k = 0; k < n; ++k) {
      if (threads[k]->queueEvent(due[k])) continue;
      std::lock_guard lk(m_);
      if (due[k]->status_ == OMTimeout::EStatus::eQueued) {
        // The queue is full: try again on the next tick.
        std::fprintf(stderr, "oxf: queue of thread '%s' is full; a time-out waits a tick\n",
                     threads[k]->getName().c_str());
        due[k]->status_ = OMTimeout::EStatus::ePending;
        due[k]->dueUs_ = nowUs + 1;
        due[k]->activeIndex_ = static_cast<std::uint32_t>(active_.size());
        active_.push_back(due[k]);
      } else {
        freeLocked(due[k]);
      }
    }
    if (n < kPostBatch) return;
  }
}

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

std::size_t TimeoutTable::outstanding() const noexcept {
  std::lock_guard lk(m_);
  return inUse_;
}

}  // namespace oxf::internal
