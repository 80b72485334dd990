/*
 * Runs one task on a native thread, at most once, and joins it on destruction.
 */
#include "platform/oxf/om_os_thread.h"

namespace oxf {

OMOSThread::OMOSThread(std::function<void()> task, std::string name, int priority,
                       std::size_t stackSize)
    : task_(std::move(task)), name_(std::move(name)), priority_(priority), stackSize_(stackSize) {}

OMOSThread::~OMOSThread() { join(); }

bool OMOSThread::start() {
  if (used_) return false;
  // Set before the native start, so a start the OS refused cannot be retried either.
  used_ = true;
  return native_.start(task_, name_, stackSize_, priority_, true);
}

void OMOSThread::join() noexcept { native_.join(); }

}  // namespace oxf
