#include "platform/oxf/os_mutex.h"

#include "platform/oxf/internal/cooperative.h"
#include "platform/oxf/held_locks.h"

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

void OMOSMutex::lock() {
  internal::HeldLocks& self = internal::heldLocks();
  if (owner_.load(std::memory_order_relaxed) == &self) {
    ++depth_;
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
  if (!m_.try_lock()) return false;
  taken(self, __builtin_return_address(0));
  return true;
}

void OMOSMutex::unlock() noexcept {
  if (--depth_ != 0) return;
  internal::HeldLocks* self = owner_.load(std::memory_order_relaxed);
  owner_.store(nullptr, std::memory_order_relaxed);
  self->released(this);
  m_.unlock();
}

}  // namespace oxf
