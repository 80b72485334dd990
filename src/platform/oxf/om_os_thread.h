// A plain OS thread of the runtime for a task that runs once: started once,
// joined, never suspended or killed. It is counted like every framework
// thread, so the virtual clock's rest test waits for it too (tests use it for
// an extra counted thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/oxf/internal/native_thread.h"

namespace oxf {

class OMOSThread {
 public:
  OMOSThread(std::function<void()> task, std::string name, int priority = 0,
             std::size_t stackSize = 0);
  // Joins the thread when it was started.
  ~OMOSThread();
  OMOSThread(const OMOSThread&) = delete;
  OMOSThread& operator=(const OMOSThread&) = delete;

  // Runs the task; false when it was started before or the OS refuses.
  bool start();
  // Waits until the task has returned (no-op when not started or joined).
  void join() noexcept;
  // The thread waits in calls outside the runtime (a socket, a window
  // system): it stays a real OS thread while the runtime's threads are
  // cooperative (see virtual_clock.h). Before `start`.
  void keepNative() noexcept { native_.keepNative(); }

  const std::string& getName() const noexcept { return name_; }
  // The OS id of the thread; 0 before it started.
  std::uint32_t getOsThreadId() const noexcept { return native_.osThreadId(); }

 private:
  std::function<void()> task_;
  const std::string name_;
  const int priority_;
  const std::size_t stackSize_;
  bool used_ = false;
  internal::NativeThread native_;
};

}  // namespace oxf
