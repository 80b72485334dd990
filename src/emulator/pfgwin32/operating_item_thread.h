// The operating-item thread: a plain thread (no framework thread) that owns
// every operating-item control's windows. It takes its messages from one
// queue, first in first out, so a control's windows exist before its input
// is enabled and before a value reaches it:
// - create windows (`COperatingItemControl::createWindows`);
// - enable input (`COperatingItemControl::enableInput`);
// - a new value: the message owns its value until the thread has passed it
//   to `COperatingItemControl::setValue`;
// - and what a person does with the windows (a job run on the thread).
// Messages are posted by thread id, as the presenter knows the thread; a post
// to an id with no thread is dropped. The thread runs until it is ended.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace PFGWin32 {

class COperatingItemControl;

enum EOperatingItemMessage {
  eCreateWindows,
  eEnableInput,
  eSetValue,
  eWindowJob,
};

class COperatingItemThread {
 public:
  // Starts the thread and waits until its id is known.
  COperatingItemThread();
  // Ends and joins the thread; messages not yet taken are dropped.
  ~COperatingItemThread();
  COperatingItemThread(const COperatingItemThread&) = delete;
  COperatingItemThread& operator=(const COperatingItemThread&) = delete;

  std::uint32_t getThreadId() const noexcept { return threadId_; }

  // Queues one message for the thread of the id; false when there is none.
  static bool post(std::uint32_t threadId, EOperatingItemMessage kind, COperatingItemControl* control,
                   std::unique_ptr<double> value = nullptr, std::function<void()> job = {});
  // Runs the job on the thread and waits until it and every message before
  // it are done.
  void run(std::function<void()> job);
  // Waits until the queue is empty and the thread is between messages.
  void waitUntilIdle();

 private:
  struct SMessage {
    EOperatingItemMessage kind;
    COperatingItemControl* control;
    std::unique_ptr<double> value;
    std::function<void()> job;
  };
  void operatingItemThreadMain();
  void take(SMessage& message);

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<SMessage> queue_;
  bool busy_ = false;
  bool ending_ = false;
  std::uint32_t threadId_ = 0;
  std::thread thread_;
};

}  // namespace PFGWin32
