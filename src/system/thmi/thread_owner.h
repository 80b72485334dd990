// A named owner of a working thread: every subsystem manager, and a few other
// objects, run their statecharts on the framework thread that the thread
// manager assigns to their owner.
//
// The owner supplies its name and the defaults the thread manager uses when
// the thread configuration has no entry for that name. Only the thread
// manager assigns the thread (`setThread`); `getThread` asserts that one is
// assigned.
#pragma once

namespace oxf {
class OMThread;
}

namespace THMI {

class IThreadOwner {
 public:
  virtual ~IThreadOwner() = default;
  IThreadOwner(const IThreadOwner&) = delete;
  IThreadOwner& operator=(const IThreadOwner&) = delete;

  // The owner's name: its package code ("EXM", "MSB" ...).
  virtual const char* getName() const = 0;
  // Stack size in bytes when the configuration has no entry; 0 is the OS
  // default.
  virtual unsigned getDefaultStackSize() const { return 0; }
  virtual bool isDefaultShareable() const { return false; }
  // True: the owner runs on the screen's window thread.
  virtual bool usesWindowThread() const { return false; }
  // Priority 0-31 (lower is more urgent) when the configuration has no entry.
  virtual unsigned getDefaultPriority() const = 0;

  // The assigned thread; an assertion failure when none is assigned.
  oxf::OMThread* getThread() const;
  // The assigned thread or null, without a check.
  oxf::OMThread* peekThread() const noexcept { return thread_; }
  void setThread(oxf::OMThread* thread) noexcept { thread_ = thread; }

 protected:
  IThreadOwner() = default;

 private:
  oxf::OMThread* thread_ = nullptr;
};

}  // namespace THMI
