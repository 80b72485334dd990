#include "platform/oxf/event_flag.h"

#include <chrono>

#include "platform/os/os_thread.h"
#include "platform/oxf/internal/cooperative.h"
#include "platform/oxf/internal/quiescence.h"
#include "platform/oxf/internal/virtual_time.h"

namespace oxf {

// A thread waiting on the flag; lives on the waiter's stack while it waits.
struct OMOSEventFlag::Waiter {
  OMOSEventFlag* flag = nullptr;
  Waiter* next = nullptr;
  internal::ThreadRecord* record = nullptr;
  internal::FiberThread* fiber = nullptr;  // a fiber thread that waits
  bool woken = false;
  bool timedOut = false;
  internal::TimedWait timed;
};

void OMOSEventFlag::unlink(Waiter* w) noexcept {
  Waiter* prev = nullptr;
  for (Waiter* it = first_; it != nullptr; prev = it, it = it->next) {
    if (it != w) continue;
    if (prev == nullptr) {
      first_ = it->next;
    } else {
      prev->next = it->next;
    }
    if (last_ == it) last_ = prev;
    it->next = nullptr;
    return;
  }
}

void OMOSEventFlag::signal() noexcept {
  std::lock_guard lk(m_);
  Waiter* w = first_;
  if (w == nullptr) {
    signalled_ = true;
    return;
  }
  unlink(w);
  w->woken = true;
  internal::Quiescence::noteWoken(w->record);
  wakeWaiter(w);
}

void OMOSEventFlag::wakeWaiter(Waiter* w) noexcept {
  // Under the flag's lock: the waiter looks at its state under it and
  // cannot return (and be gone) before this is through.
  if (w->fiber != nullptr) {
    internal::Cooperative::wake(w->fiber);
    return;
  }
  cv_.notify_all();
  internal::Cooperative::notifyHosts();
}

void OMOSEventFlag::reset() noexcept {
  std::lock_guard lk(m_);
  signalled_ = false;
}

void OMOSEventFlag::wait() noexcept { (void)wait(-1); }

bool OMOSEventFlag::wait(std::int32_t ms) noexcept {
  Waiter w;
  const bool virtualTimed = ms > 0 && internal::virtualActive();
  if (virtualTimed) {
    w.timed.deadlineUs = internal::virtualNowUs() + static_cast<std::uint64_t>(ms) * 1000;
    w.timed.waiterOsId = osl::currentOsThreadId();
    w.flag = this;
    w.timed.context = &w;
    w.timed.expire = [](internal::TimedWait* tw) {
      auto* waiter = static_cast<Waiter*>(tw->context);
      expire(waiter->flag, waiter);
    };
    internal::addTimedWait(&w.timed);
  }
  bool result;
  {
    std::unique_lock lk(m_);
    if (signalled_) {
      signalled_ = false;
      result = true;
    } else if (ms == 0 || w.timed.fired) {
      result = false;
    } else {
      result = waitUntilWoken(w, lk, virtualTimed ? -1 : ms);
    }
  }
  if (virtualTimed) internal::removeTimedWait(&w.timed);
  return result;
}

bool OMOSEventFlag::waitUntilWoken(Waiter& w, std::unique_lock<std::mutex>& lk,
                                   std::int32_t ms) noexcept {
  w.record = internal::Quiescence::current();
  if (last_ == nullptr) {
    first_ = last_ = &w;
  } else {
    last_->next = &w;
    last_ = &w;
  }
  w.fiber = internal::Cooperative::current();
  internal::Quiescence::noteBlocking(w.record, "an event flag");
  if (w.fiber != nullptr) {
    while (!w.woken && !w.timedOut) {
      lk.unlock();
      internal::Cooperative::block("an event flag");
      lk.lock();
    }
    return w.woken;
  }
  if (internal::Cooperative::active()) {
    // Whoever signals may be a fiber: they run here meanwhile.
    lk.unlock();
    (void)internal::Cooperative::hostUntil(
        [this, &w] {
          std::lock_guard g(m_);
          return w.woken || w.timedOut;
        },
        0);
    lk.lock();
    return w.woken;
  }
  if (ms < 0) {
    cv_.wait(lk, [&w] { return w.woken || w.timedOut; });
    return w.woken;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  if (cv_.wait_until(lk, deadline, [&w] { return w.woken; })) return true;
  // Timed out on the real clock: nobody woke us, so we count ourselves in.
  unlink(&w);
  internal::Quiescence::noteWoken(w.record);
  return false;
}

void OMOSEventFlag::expire(OMOSEventFlag* self, Waiter* w) noexcept {
  std::lock_guard lk(self->m_);
  w->timed.fired = true;
  if (w->woken || w->timedOut) return;
  bool waiting = false;
  for (Waiter* it = self->first_; it != nullptr; it = it->next) waiting |= it == w;
  if (!waiting) return;  // registered but not blocked yet: it sees `fired`
  self->unlink(w);
  w->timedOut = true;
  internal::Quiescence::noteWoken(w->record);
  self->wakeWaiter(w);
}

}  // namespace oxf
