/*
 * Runs window work on one plain thread, message by message. `post` finds the running object
 * through a global pointer and appends to its queue; the loop takes the front message, releases
 * the lock and lets `take` call the control or the job. `lock_` guards the queue and both flags,
 * and one condition variable announces a known id, new work, the end and idleness.
 */
#include "emulator/pfgwin32/operating_item_thread.h"

#include "emulator/pfgwin32/operating_item_control.h"
#include "platform/os/os_thread.h"

namespace PFGWin32 {
namespace {
// The one running thread, found by its id.
std::mutex gThreadsLock;
COperatingItemThread* gThread = nullptr;
}  // namespace

COperatingItemThread::COperatingItemThread() {
  {
    std::unique_lock lk(lock_);
    thread_ = std::thread([this] { operatingItemThreadMain(); });
    // The wait releases `lock_`, which the new thread needs before it can store its id; 0 stands
    // for "not started yet".
    changed_.wait(lk, [this] { return threadId_ != 0; });
  }
  // Posts take the threads' lock first, then the queue's.
  std::lock_guard threads(gThreadsLock);
  gThread = this;
}

COperatingItemThread::~COperatingItemThread() {
  {
    std::lock_guard threads(gThreadsLock);
    // Clearing the pointer under the lock that `post` holds throughout means a post either
    // finishes before the teardown or finds no thread.
    if (gThread == this) gThread = nullptr;
  }
  {
    std::lock_guard lk(lock_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool COperatingItemThread::post(std::uint32_t threadId, EOperatingItemMessage kind,
                                COperatingItemControl* control, std::unique_ptr<double> value,
                                std::function<void()> job) {
  std::lock_guard threads(gThreadsLock);
  if (gThread == nullptr || gThread->threadId_ != threadId) return false;
  {
    std::lock_guard lk(gThread->lock_);
    gThread->queue_.push_back(SMessage{kind, control, std::move(value), std::move(job)});
  }
  gThread->changed_.notify_all();
  return true;
}

void COperatingItemThread::run(std::function<void()> job) {
  (void)post(threadId_, eWindowJob, nullptr, nullptr, std::move(job));
  waitUntilIdle();
}

void COperatingItemThread::waitUntilIdle() {
  std::unique_lock lk(lock_);
  changed_.wait(lk, [this] { return queue_.empty() && !busy_; });
}

void COperatingItemThread::operatingItemThreadMain() {
  osl::setCurrentThreadName("OperatingItems");
  std::unique_lock lk(lock_);
  threadId_ = osl::currentOsThreadId();
  changed_.notify_all();
  for (;;) {
    changed_.wait(lk, [this] { return ending_ || !queue_.empty(); });
    if (ending_) return;
    SMessage message = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Unlocked while working, so a job may itself post; `busy_` keeps `waitUntilIdle` waiting
    // although the queue may already be empty.
    lk.unlock();
    take(message);
    // Frees the value and whatever the job captured before `busy_` drops, so nothing of a message
    // outlives the wait in `run`.
    message = SMessage{};
    lk.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

void COperatingItemThread::take(SMessage& message) {
  switch (message.kind) {
    case eCreateWindows:
      message.control->createWindows();
      break;
    case eEnableInput:
      message.control->enableInput();
      break;
    case eSetValue:
      message.control->setValue(*message.value);
      break;
    case eWindowJob:
      message.job();
      break;
  }
}

}  // namespace PFGWin32
