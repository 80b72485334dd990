// One OS thread of the runtime: named, with a stack size and a priority
// level, counted for the rest test of the virtual clock, started at most once
// per run and joined (never killed). Joining reports on stderr while the
// thread takes long to end, and goes on waiting. While the runtime's threads
// are cooperative (cooperative.h) a counted thread is a fiber instead,
// unless it was asked to stay native; its OS id is then a made-up one and
// its priority a number only.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace oxf::internal {

struct ThreadRecord;
class FiberThread;

class NativeThread {
 public:
  // The smallest stack a thread of ours gets; sanitizers need far more.
#if defined(VYX_SANITIZED)
  static constexpr std::size_t kMinStackSize = 256 * 1024;
#else
  static constexpr std::size_t kMinStackSize = 64 * 1024;
#endif
  // How long a join waits before it says so on stderr.
  static constexpr std::uint32_t kJoinReportMs = 5000;

  NativeThread() = default;
  ~NativeThread();
  NativeThread(const NativeThread&) = delete;
  NativeThread& operator=(const NativeThread&) = delete;

  // Starts `body` on a new thread. `counted` threads take part in the rest
  // test. Answers false when the thread is running already or the OS refuses;
  // when it answers true the thread's OS id is known.
  bool start(std::function<void()> body, const std::string& name, std::size_t stackSize,
             int priority, bool counted);
  // The thread waits in calls outside the runtime (a socket, a window
  // system): it stays a real OS thread even while the runtime's threads are
  // cooperative. Before `start`.
  void keepNative() noexcept { native_ = true; }

  // Waits until the thread has ended (reporting every kJoinReportMs) and
  // releases it; afterwards it may be started again.
  void join() noexcept;

  bool isStarted() const noexcept { return started_; }
  bool isCurrent() const noexcept;
  std::uint32_t osThreadId() const noexcept { return osId_.load(std::memory_order_acquire); }
  // Applies a priority level to the running thread (no-op before start).
  void applyPriority(int level) noexcept;

 private:
  static void* entry(void* self);
  void startFiber(std::size_t stackSize);
  // The thread's body has returned (on the thread, or on the fiber's host
  // after the fiber's last switch).
  void noteEnd() noexcept;
  // Waits for the end while the runtime's threads are cooperative.
  void awaitEndCooperatively() noexcept;

  std::function<void()> body_;
  std::string name_;
  std::atomic<int> priority_{0};
  pthread_t handle_{};
  bool started_ = false;
  ThreadRecord* record_ = nullptr;
  std::atomic<std::uint32_t> osId_{0};
  std::mutex m_;
  std::condition_variable endedCv_;
  std::condition_variable idCv_;
  bool ended_ = false;
  bool native_ = false;
  bool detached_ = false;
  FiberThread* fiber_ = nullptr;
  FiberThread* joiner_ = nullptr;  // a fiber that waits for the end
};

}  // namespace oxf::internal
