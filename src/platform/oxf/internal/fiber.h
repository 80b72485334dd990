// A fiber: a body of code with a stack of its own that runs on the OS thread
// that resumes it, until it suspends itself or its body returns. The runtime
// uses fibers to run its threads one at a time on one OS thread while the
// clock is virtual (see cooperative.h); nothing else should need them.
//
// Rules:
// - `resume` is called from outside any fiber (the hosting thread's own
//   stack); it returns when the fiber suspends itself or ends. Fibers do not
//   resume each other: every switch goes through the host, which keeps the
//   order of who runs next in one place.
// - `suspend` is called by the running fiber on itself; the next `resume`, by
//   any OS thread, goes on after it.
// - The stack is mapped when the fiber is made and its pages are taken only
//   when touched, so a large stack costs address space, not memory. Below it
//   lies a guard page: running off the stack faults there instead of
//   overwriting whatever lies below.
// - The switch keeps what the calling convention says a call keeps (the
//   callee-saved registers, the stack pointer, and the floating-point control
//   state); everything else is dead across a call anyway. It is a few lines
//   of assembly on x86-64 and aarch64, `ucontext` on other processors.
// - Under AddressSanitizer and ThreadSanitizer every switch is told to the
//   sanitizer, so stack-use-after-return, the leak checker and race reports
//   keep working on fiber stacks.
// - An exception may be thrown and caught inside a fiber; one that leaves the
//   body ends the process (there is no caller to take it).
// - A fiber is destroyed only after its body has returned or before it was
//   ever resumed: a suspended stack holds frames that would never unwind.
#pragma once

#include <cstddef>
#include <functional>

namespace oxf::internal {

class Fiber {
 public:
  // A fiber that runs `body` on a stack of at least `stackSize` bytes once
  // it is first resumed.
  Fiber(std::function<void()> body, std::size_t stackSize);
  ~Fiber();
  Fiber(const Fiber&) = delete;
  Fiber& operator=(const Fiber&) = delete;

  // Runs the fiber until it suspends itself or ends. Outside any fiber only.
  void resume() noexcept;
  // The running fiber gives the OS thread back to whoever resumed it.
  static void suspend() noexcept;
  // The fiber running on the calling OS thread; null on the thread's own
  // stack.
  static Fiber* current() noexcept;

  bool finished() const noexcept { return finished_; }
  // The usable stack (lowest address and size) and the guard page below it.
  const void* stackBottom() const noexcept { return stack_; }
  std::size_t stackSize() const noexcept { return stackSize_; }
  const void* guardBegin() const noexcept { return mapping_; }
  const void* guardEnd() const noexcept { return stack_; }

 private:
  struct Context;
  static void entry(Fiber* self) noexcept;
  static void contextEntry(unsigned hi, unsigned lo) noexcept;  // the ucontext fallback's entry
  void switchIn() noexcept;
  void switchOut(bool ending) noexcept;

  std::function<void()> body_;
  void* mapping_ = nullptr;
  std::size_t mappingSize_ = 0;
  char* stack_ = nullptr;
  std::size_t stackSize_ = 0;
  Context* context_ = nullptr;
  bool started_ = false;
  bool finished_ = false;
  bool running_ = false;
};

}  // namespace oxf::internal
