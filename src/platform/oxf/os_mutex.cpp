#include "platform/oxf/os_mutex.h"

#include <algorithm>
#include <mutex>
#include <vector>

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

// The fibers that wait for a lock held across waits, with the rest-test
// record each is counted in again by on the release.
struct AcrossWaitsWaiter {
  const OMOSMutex* lock;
  internal::FiberThread* fiber;
  internal::ThreadRecord* record;
};
struct AcrossWaitsWaiters {
  std::mutex m;
  std::vector<AcrossWaitsWaiter> list;
};
// Never destroyed: a lock may be let go while the process ends.
AcrossWaitsWaiters& acrossWaitsWaiters() {
  static AcrossWaitsWaiters& waiters = *new AcrossWaitsWaiters;
  return waiters;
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
        AcrossWaitsWaiters& waiters = acrossWaitsWaiters();
        std::lock_guard lk(waiters.m);
        // Let go meanwhile: the release may have found no waiter yet.
        if (owner_.load(std::memory_order_acquire) == nullptr) continue;
        internal::ThreadRecord* record = internal::Quiescence::current();
        waiters.list.push_back({this, fiber, record});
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
  AcrossWaitsWaiters& waiters = acrossWaitsWaiters();
  std::lock_guard lk(waiters.m);
  std::erase_if(waiters.list, [this](const AcrossWaitsWaiter& w) {
    if (w.lock != this) return false;
    internal::Quiescence::noteWoken(w.record);
    internal::Cooperative::wake(w.fiber);
    return true;
  });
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
  if (!word_.tryLock()) {
    checkWaitInFiber(owner_.load(std::memory_order_relaxed), this);
    word_.lock(0);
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
  if (!word_.tryLock()) return false;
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
  word_.unlock();
}

}  // namespace oxf
