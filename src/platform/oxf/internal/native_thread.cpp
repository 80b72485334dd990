#include "platform/oxf/internal/native_thread.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/os/os_thread.h"
#include "platform/oxf/internal/cooperative.h"
#include "platform/oxf/internal/quiescence.h"
#include "platform/oxf/internal/virtual_time.h"

namespace oxf::internal {
namespace {
std::size_t roundedStackSize(std::size_t stackSize) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t size = stackSize < NativeThread::kMinStackSize ? NativeThread::kMinStackSize
                                                                    : stackSize;
  return (size + page - 1) / page * page;
}

// The stack of a fiber that was given no size: what a thread gets by default.
std::size_t defaultStackSize() {
  pthread_attr_t attr;
  ::pthread_attr_init(&attr);
  std::size_t size = 0;
  ::pthread_attr_getstacksize(&attr, &size);
  ::pthread_attr_destroy(&attr);
  return size;
}
}  // namespace

NativeThread::~NativeThread() { join(); }

bool NativeThread::start(std::function<void()> body, const std::string& name,
                         std::size_t stackSize, int priority, bool counted) {
  if (started_) return false;
  body_ = std::move(body);
  name_ = name;
  priority_.store(priority, std::memory_order_relaxed);
  ended_ = false;
  detached_ = false;
  joiner_ = nullptr;
  osId_.store(0, std::memory_order_relaxed);
  record_ = counted ? Quiescence::createRecord(name) : nullptr;
  if (counted && !native_ && Cooperative::active()) {
    startFiber(stackSize);
    return true;
  }

  pthread_attr_t attr;
  ::pthread_attr_init(&attr);
  if (stackSize != 0) ::pthread_attr_setstacksize(&attr, roundedStackSize(stackSize));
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

void NativeThread::startFiber(std::size_t stackSize) {
  const std::size_t size = roundedStackSize(stackSize != 0 ? stackSize : defaultStackSize());
  fiber_ = Cooperative::start(
      [this] {
        Quiescence::adopt(record_);
        body_();
        Quiescence::noteEnded(record_);
        Quiescence::adopt(nullptr);
      },
      name_, size, [this] { noteEnd(); });
  osId_.store(Cooperative::osIdOf(fiber_), std::memory_order_release);
  started_ = true;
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
  t->noteEnd();
  return nullptr;
}

void NativeThread::noteEnd() noexcept {
  // All under the lock: a joiner looks at `ended_` under it too, and may
  // free this object as soon as it has seen it.
  std::lock_guard lk(m_);
  ended_ = true;
  if (joiner_ != nullptr) Cooperative::wake(joiner_);
  joiner_ = nullptr;
  endedCv_.notify_all();
  Cooperative::notifyHosts();
  // A fiber's own thread that let go of itself: nobody joins it; the fiber
  // is done with its stack now.
  if (fiber_ != nullptr && detached_) {
    Cooperative::destroy(fiber_);
    fiber_ = nullptr;
  }
}

bool NativeThread::isCurrent() const noexcept {
  if (!started_) return false;
  if (fiber_ != nullptr || Cooperative::current() != nullptr) {
    return fiber_ != nullptr && Cooperative::current() == fiber_;
  }
  return ::pthread_equal(handle_, ::pthread_self()) != 0;
}

void NativeThread::awaitEndCooperatively() noexcept {
  const std::uint32_t id = osThreadId();
  Cooperative::addJoinTarget(id);
  if (FiberThread* self = Cooperative::current()) {
    std::unique_lock lk(m_);
    while (!ended_) {
      joiner_ = self;
      lk.unlock();
      Cooperative::block("a join");
      lk.lock();
    }
  } else {
    std::uint32_t waited = 0;
    const auto ended = [this] {
      std::lock_guard lk(m_);
      return ended_;
    };
    while (!Cooperative::hostUntil(ended, kJoinReportMs)) {
      waited += kJoinReportMs;
      std::fprintf(stderr, "oxf: thread '%s' has not ended after %u ms; still waiting\n",
                   name_.c_str(), waited);
    }
  }
  Cooperative::removeJoinTarget(id);
}

void NativeThread::join() noexcept {
  if (!started_) return;
  if (isCurrent()) {
    // A thread that lets go of itself cannot wait for its own end.
    if (fiber_ != nullptr) {
      std::lock_guard lk(m_);
      detached_ = true;
    } else {
      ::pthread_detach(handle_);
    }
    started_ = false;
    return;
  }
  if (fiber_ != nullptr || Cooperative::active()) {
    awaitEndCooperatively();
  } else {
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
  if (fiber_ != nullptr) {
    Cooperative::destroy(fiber_);
    fiber_ = nullptr;
  } else {
    ::pthread_join(handle_, nullptr);
  }
  started_ = false;
  Quiescence::destroyRecord(record_);
  record_ = nullptr;
  body_ = nullptr;
}

void NativeThread::applyPriority(int level) noexcept {
  priority_.store(level, std::memory_order_relaxed);
  if (fiber_ != nullptr) return;  // fibers take turns; a level changes nothing
  const std::uint32_t tid = osThreadId();
  if (tid != 0) osl::applyThreadPriority(tid, level);
}

}  // namespace oxf::internal
