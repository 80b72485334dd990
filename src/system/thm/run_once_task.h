// A task that runs once on an OS thread of its own, with the stack size and
// priority configured under the task's name (the embroidery stitch processor
// runs as "WSP").
//
// The task is counted: `addRef` and `release` change a 16-bit count under the
// OS services' lock, and the last release deletes it. `start` runs `run` on
// the thread; the thread ends when `run` returns and the destructor joins it,
// so a task is never torn down under a running thread and no thread is ever
// suspended or killed. Delete a task (release it) from another thread than
// its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace oxf {
class OMOSThread;
}

namespace THM {

class CRunOnceTask {
 public:
  explicit CRunOnceTask(std::string name);
  CRunOnceTask(const CRunOnceTask&) = delete;
  CRunOnceTask& operator=(const CRunOnceTask&) = delete;

  // Asserts that the task was not started yet.
  void start();
  bool isStarted() const noexcept { return started_; }
  std::string getName() const { return name_; }
  // Waits until `run` has returned (nothing when not started).
  void join();

  void addRef();
  // Asserts that the count is above 0; deletes the task at 0.
  void release();

 protected:
  // Joins the thread.
  virtual ~CRunOnceTask();
  virtual void run() = 0;

 private:
  bool started_ = false;
  std::string name_;
  std::unique_ptr<oxf::OMOSThread> thread_;
  std::int16_t count_ = 0;
};

}  // namespace THM
