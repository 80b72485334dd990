#include "platform/oxf/os_mutex.h"

#include <iterator>

#include "platform/oxf/internal/cooperative.h"
#include "platform/oxf/held_locks.h"
#include "platform/oxf/internal/quiescence.h"

namespace oxf {

namespace {
constexpr const char* kKind = "OMOSMutex";

// A fiber finds the lock taken. Another OS thread may hold it for a moment;
// another fiber, or the OS thread that runs the fibers, would hold it until
// this one lets the OS thread go, which it cannot while it waits here.
void checkWaitInFiber(const internal::HeldLocks* holder, const void* lock) {
  if (internal::Cooperative::current() == nullptr || holder == nullptr) return;
  if (holder != &internal::tThreadHeldLocks && holder->fiberName == nullptr) return;
  internal::Cooperative::failWaitForHeldLock(lock, kKind, *holder);
}
}  // namespace

void OMOSMutex::taken(internal::HeldLocks& self, const void* place) noexcept {
  owner_.store(&self, std::memory_order_relaxed);
  depth_ = 1;
  self.taken(this, place, kKind);
}

bool OMOSMutex::tryTakeAcrossWaits(internal::HeldLocks& self) noexcept {
  internal::HeldLocks* free = nullptr;
  if (!owner_.compare_exchange_strong(free, &self, std::memory_order_acquire,
                                      std::memory_order_relaxed)) {
    return false;
  }
  depth_ = 1;
  return true;
}

void OMOSMutex::lockAcrossWaits(internal::HeldLocks& self) {
  while (!tryTakeAcrossWaits(self)) {
    if (internal::FiberThread* fiber = internal::Cooperative::current()) {
      {
        std::lock_guard lk(waitersM_);
        if (waiterCount_ == static_cast<int>(std::size(waiters_))) {
          internal::Cooperative::failWaitForHeldLock(this, kKind, *owner_.load());
        }
        // Let go meanwhile: the release may have found no waiter yet.
        if (owner_.load(std::memory_order_acquire) == nullptr) continue;
        internal::ThreadRecord* record = internal::Quiescence::current();
        waiters_[waiterCount_++] = {fiber, record};
        // At rest meanwhile, like a wait on a runtime primitive.
        internal::Quiescence::noteBlocking(record, "a framework lock");
      }
      internal::Cooperative::block("a framework lock");
    } else if (internal::Cooperative::active()) {
      (void)internal::Cooperative::hostUntil(
          [this] { return owner_.load(std::memory_order_acquire) == nullptr; }, 0);
    } else {
      internal::HeldLocks* holder = owner_.load(std::memory_order_acquire);
      if (holder != nullptr) owner_.wait(holder, std::memory_order_acquire);
    }
  }
}

void OMOSMutex::unlockAcrossWaits() noexcept {
  owner_.store(nullptr, std::memory_order_release);
  owner_.notify_all();
  std::lock_guard lk(waitersM_);
  for (int i = 0; i < waiterCount_; ++i) {
    internal::Quiescence::noteWoken(static_cast<internal::ThreadRecord*>(waiters_[i].record));
    internal::Cooperative::wake(static_cast<internal::FiberThread*>(waiters_[i].fiber));
  }
  waiterCount_ = 0;
  internal::Cooperative::notifyHosts();
}

void OMOSMutex::lock() {
  internal::HeldLocks& self = internal::heldLocks();
  if (owner_.load(std::memory_order_relaxed) == &self) {
    ++depth_;
    return;
  }
  if (acrossWaits_) {
    lockAcrossWaits(self);
    return;
  }
  if (!m_.try_lock()) {
    checkWaitInFiber(owner_.load(std::memory_order_relaxed), this);
    m_.lock();
  }
  taken(self, __builtin_return_address(0));
}

bool OMOSMutex::tryLock() {
  internal::HeldLocks& self = internal::heldLocks();
  if (owner_.load(std::memory_order_relaxed) == &self) {
    ++depth_;
    return true;
  }
  if (acrossWaits_) return tryTakeAcrossWaits(self);
  if (!m_.try_lock()) return false;
  taken(self, __builtin_return_address(0));
  return true;
}

void OMOSMutex::unlock() noexcept {
  if (--depth_ != 0) return;
  if (acrossWaits_) {
    unlockAcrossWaits();
    return;
  }
  internal::HeldLocks* self = owner_.load(std::memory_order_relaxed);
  owner_.store(nullptr, std::memory_order_relaxed);
  self->released(this);
  m_.unlock();
}

}  // namespace oxf
