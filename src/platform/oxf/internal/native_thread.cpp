#include "platform/oxf/internal/native_thread.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/os/os_thread.h"
#include "platform/oxf/internal/quiescence.h"
#include "platform/oxf/internal/virtual_time.h"

namespace oxf::internal {

NativeThread::~NativeThread() { join(); }

bool NativeThread::start(std::function<void()> body, const std::string& name,
                         std::size_t stackSize, int priority, bool counted) {
  if (started_) return false;
  body_ = std::move(body);
  name_ = name;
  priority_.store(priority, std::memory_order_relaxed);
  ended_ = false;
  osId_.store(0, std::memory_order_relaxed);
  record_ = counted ? Quiescence::createRecord(name) : nullptr;

  pthread_attr_t attr;
  ::pthread_attr_init(&attr);
  if (stackSize != 0) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::size_t size = stackSize < kMinStackSize ? kMinStackSize : stackSize;
    size = (size + page - 1) / page * page;
    ::pthread_attr_setstacksize(&attr, size);
  }
  const int rc = ::pthread_create(&handle_, &attr, &NativeThread::entry, this);
  ::pthread_attr_destroy(&attr);
  if (rc != 0) {
    std::fprintf(stderr, "oxf: cannot start thread '%s' (error %d)\n", name.c_str(), rc);
    Quiescence::destroyRecord(record_);
    record_ = nullptr;
    return false;
  }
  started_ = true;
  // The thread publishes its OS id before it runs its body; callers key
  // their tables by that id as soon as the start returns, so wait for it.
  {
    std::unique_lock lk(m_);
    idCv_.wait(lk, [this] { return osId_.load(std::memory_order_acquire) != 0 || ended_; });
  }
  return true;
}

void* NativeThread::entry(void* self) {
  auto* t = static_cast<NativeThread*>(self);
  Quiescence::adopt(t->record_);
  osl::setCurrentThreadName(t->name_);
  const std::uint32_t tid = osl::currentOsThreadId();
  {
    std::lock_guard lk(t->m_);
    t->osId_.store(tid, std::memory_order_release);
  }
  t->idCv_.notify_all();
  const int level = t->priority_.load(std::memory_order_relaxed);
  if (level != 0) osl::applyThreadPriority(tid, level);
  t->body_();
  Quiescence::noteEnded(t->record_);
  Quiescence::adopt(nullptr);
  {
    std::lock_guard lk(t->m_);
    t->ended_ = true;
  }
  t->endedCv_.notify_all();
  return nullptr;
}

bool NativeThread::isCurrent() const noexcept {
  return started_ && ::pthread_equal(handle_, ::pthread_self()) != 0;
}

void NativeThread::join() noexcept {
  if (!started_) return;
  if (isCurrent()) {
    // A thread that lets go of itself cannot wait for its own end.
    ::pthread_detach(handle_);
    started_ = false;
    return;
  }
  {
    // On the virtual clock a thread that sleeps or waits with a time-out
    // would never get there: let its own such waits end, time standing
    // still. Other threads' waits are not this join's to end.
    constexpr std::uint32_t kVirtualNudgeMs = 20;
    std::unique_lock lk(m_);
    std::uint32_t waited = 0;
    for (;;) {
      const std::uint32_t step = virtualActive() ? kVirtualNudgeMs : kJoinReportMs;
      if (endedCv_.wait_for(lk, std::chrono::milliseconds(step), [this] { return ended_; })) break;
      waited += step;
      if (virtualActive()) {
        lk.unlock();
        releaseTimedWaits(osThreadId());
        lk.lock();
      }
      if (waited % kJoinReportMs == 0) {
        std::fprintf(stderr, "oxf: thread '%s' has not ended after %u ms; still waiting\n",
                     name_.c_str(), waited);
      }
    }
  }
  ::pthread_join(handle_, nullptr);
  started_ = false;
  Quiescence::destroyRecord(record_);
  record_ = nullptr;
  body_ = nullptr;
}

void NativeThread::applyPriority(int level) noexcept {
  priority_.store(level, std::memory_order_relaxed);
  const std::uint32_t tid = osThreadId();
  if (tid != 0) osl::applyThreadPriority(tid, level);
}

}  // namespace oxf::internal
