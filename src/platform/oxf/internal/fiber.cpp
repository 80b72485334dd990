#include "platform/oxf/internal/fiber.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cxxabi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYX_FIBER_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define VYX_FIBER_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VYX_FIBER_ASAN)
#define VYX_FIBER_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(VYX_FIBER_TSAN)
#define VYX_FIBER_TSAN 1
#endif

#if defined(VYX_FIBER_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(VYX_FIBER_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

#if defined(__x86_64__) || defined(__aarch64__)
#define VYX_FIBER_ASM 1
#endif
#if !defined(VYX_FIBER_ASM)
#include <ucontext.h>
#endif

#if defined(VYX_FIBER_ASM)
// vyx_fiber_swap(save, to): keeps the callee-saved state on the current
// stack, writes that stack's pointer to *save, takes `to` as the stack
// pointer and returns into whatever state was kept there.
// vyx_fiber_trampoline: the first return into a new stack lands here; it calls
// the fiber's entry with the fiber (both kept in callee-saved registers of the
// prepared frame). The entry never returns; the unwinder's walk ends here.
extern "C" void vyx_fiber_swap(void** save, void* to) noexcept;
extern "C" void vyx_fiber_trampoline() noexcept;

#if defined(__x86_64__)
// Kept: rbp, rbx, r12-r15, the MXCSR and the x87 control word (eight bytes
// below the registers).
asm(R"(
  .text
  .p2align 4
  .globl vyx_fiber_swap
  .hidden vyx_fiber_swap
  .type vyx_fiber_swap,@function
vyx_fiber_swap:
  .cfi_startproc
  pushq %rbp
  pushq %rbx
  pushq %r12
  pushq %r13
  pushq %r14
  pushq %r15
  subq $8, %rsp
  stmxcsr (%rsp)
  fnstcw 4(%rsp)
  movq %rsp, (%rdi)
  movq %rsi, %rsp
  ldmxcsr (%rsp)
  fldcw 4(%rsp)
  addq $8, %rsp
  popq %r15
  popq %r14
  popq %r13
  popq %r12
  popq %rbx
  popq %rbp
  ret
  .cfi_endproc
  .size vyx_fiber_swap,.-vyx_fiber_swap

  .p2align 4
  .globl vyx_fiber_trampoline
  .hidden vyx_fiber_trampoline
  .type vyx_fiber_trampoline,@function
vyx_fiber_trampoline:
  .cfi_startproc
  .cfi_undefined rip
  movq %r12, %rdi
  callq *%r13
  ud2
  .cfi_endproc
  .size vyx_fiber_trampoline,.-vyx_fiber_trampoline
)");
#elif defined(__aarch64__)
// Kept: x19-x28, the frame pointer, the link register, d8-d15 and the FPCR.
asm(R"(
  .text
  .p2align 4
  .globl vyx_fiber_swap
  .hidden vyx_fiber_swap
  .type vyx_fiber_swap,%function
vyx_fiber_swap:
  .cfi_startproc
  sub sp, sp, #176
  stp x19, x20, [sp, #0]
  stp x21, x22, [sp, #16]
  stp x23, x24, [sp, #32]
  stp x25, x26, [sp, #48]
  stp x27, x28, [sp, #64]
  stp x29, x30, [sp, #80]
  stp d8, d9, [sp, #96]
  stp d10, d11, [sp, #112]
  stp d12, d13, [sp, #128]
  stp d14, d15, [sp, #144]
  mrs x2, fpcr
  str x2, [sp, #160]
  mov x3, sp
  str x3, [x0]
  mov sp, x1
  ldr x2, [sp, #160]
  msr fpcr, x2
  ldp x19, x20, [sp, #0]
  ldp x21, x22, [sp, #16]
  ldp x23, x24, [sp, #32]
  ldp x25, x26, [sp, #48]
  ldp x27, x28, [sp, #64]
  ldp x29, x30, [sp, #80]
  ldp d8, d9, [sp, #96]
  ldp d10, d11, [sp, #112]
  ldp d12, d13, [sp, #128]
  ldp d14, d15, [sp, #144]
  add sp, sp, #176
  ret
  .cfi_endproc
  .size vyx_fiber_swap,.-vyx_fiber_swap

  .p2align 4
  .globl vyx_fiber_trampoline
  .hidden vyx_fiber_trampoline
  .type vyx_fiber_trampoline,%function
vyx_fiber_trampoline:
  .cfi_startproc
  .cfi_undefined x30
  mov x0, x19
  blr x20
  brk #0
  .cfi_endproc
  .size vyx_fiber_trampoline,.-vyx_fiber_trampoline
)");
#endif
#endif

namespace oxf::internal {

// The C++ runtime's per-thread record of the exceptions being handled (the
// chain of caught exceptions, the count of those in flight). It belongs to
// the code that runs, not to the OS thread: a fiber that waits inside a
// catch block keeps its own while others throw and catch.
struct EhState {
  void* caughtExceptions = nullptr;
  unsigned int uncaughtExceptions = 0;
};

struct Fiber::Context {
  EhState hostEh;
  EhState fiberEh;
  // Where each side goes on: a stack pointer, or a whole processor context.
#if defined(VYX_FIBER_ASM)
  using Point = void*;
#else
  using Point = ucontext_t;
#endif
  Point fiberAt{};
  Point hostAt{};
#if defined(VYX_FIBER_ASAN)
  void* hostFakeStack = nullptr;
  void* fiberFakeStack = nullptr;
  const void* hostStackBottom = nullptr;
  std::size_t hostStackSize = 0;
#endif
#if defined(VYX_FIBER_TSAN)
  void* tsanFiber = nullptr;
  void* tsanHost = nullptr;
#endif
};

namespace {

thread_local Fiber* tRunning = nullptr;

[[noreturn]] void fail(const char* what) noexcept {
  std::fprintf(stderr, "oxf: fiber: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

template <class Point>
void jump(Point& save, Point& to) noexcept {
#if defined(VYX_FIBER_ASM)
  vyx_fiber_swap(&save, to);
#else
  if (::swapcontext(&save, &to) != 0) fail("cannot switch");
#endif
}

void swapEhState(EhState& save, const EhState& load) noexcept {
  auto* globals = reinterpret_cast<EhState*>(abi::__cxa_get_globals());
  std::memcpy(&save, globals, sizeof(EhState));
  std::memcpy(globals, &load, sizeof(EhState));
}

}  // namespace

Fiber::Fiber(std::function<void()> body, std::size_t stackSize)
    : body_(std::move(body)), context_(new Context) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  stackSize_ = (stackSize < page ? page : stackSize + page - 1) / page * page;
  mappingSize_ = stackSize_ + page;
  // Address space only: the pages are taken when the stack grows onto them.
  mapping_ = ::mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (mapping_ == MAP_FAILED) fail("cannot map a stack");
  if (::mprotect(mapping_, page, PROT_NONE) != 0) fail("cannot protect the guard page");
  stack_ = static_cast<char*>(mapping_) + page;

#if defined(VYX_FIBER_ASM)
  // A frame as vyx_fiber_swap leaves it, whose return goes to the trampoline.
  auto top = reinterpret_cast<std::uintptr_t>(stack_ + stackSize_) & ~std::uintptr_t{15};
  void (*enter)(Fiber*) noexcept = &Fiber::entry;
#if defined(__x86_64__)
  // From the lowest address: MXCSR and x87 control word, r15, r14, r13, r12,
  // rbx, rbp, the return address; the trampoline then starts on a 16-byte
  // boundary, as a call expects.
  auto* frame = reinterpret_cast<std::uint64_t*>(top - 64);
  std::uint32_t mxcsr = 0;
  std::uint16_t fpucw = 0;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  asm volatile("fnstcw %0" : "=m"(fpucw));
  frame[0] = mxcsr | (static_cast<std::uint64_t>(fpucw) << 32);
  frame[1] = 0;                                          // r15
  frame[2] = 0;                                          // r14
  frame[3] = reinterpret_cast<std::uint64_t>(enter);     // r13
  frame[4] = reinterpret_cast<std::uint64_t>(this);      // r12
  frame[5] = 0;                                          // rbx
  frame[6] = 0;                                          // rbp: the frame chain ends
  frame[7] = reinterpret_cast<std::uint64_t>(&vyx_fiber_trampoline);
  context_->fiberAt = frame;
#else
  auto* frame = reinterpret_cast<std::uint64_t*>(top - 176);
  std::memset(frame, 0, 176);
  std::uint64_t fpcr = 0;
  asm volatile("mrs %0, fpcr" : "=r"(fpcr));
  frame[0] = reinterpret_cast<std::uint64_t>(this);      // x19
  frame[1] = reinterpret_cast<std::uint64_t>(enter);     // x20
  frame[10] = 0;                                         // x29: the frame chain ends
  frame[11] = reinterpret_cast<std::uint64_t>(&vyx_fiber_trampoline);  // x30
  frame[20] = fpcr;
  context_->fiberAt = frame;
#endif
#else
  if (::getcontext(&context_->fiberAt) != 0) fail("cannot read the processor context");
  context_->fiberAt.uc_stack.ss_sp = stack_;
  context_->fiberAt.uc_stack.ss_size = stackSize_;
  context_->fiberAt.uc_link = nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(this);
  ::makecontext(&context_->fiberAt, reinterpret_cast<void (*)()>(&Fiber::contextEntry), 2,
                static_cast<unsigned>(static_cast<std::uint64_t>(address) >> 32),
                static_cast<unsigned>(address & 0xffffffffu));
#endif
#if defined(VYX_FIBER_TSAN)
  context_->tsanFiber = __tsan_create_fiber(0);
#endif
}

Fiber::~Fiber() {
  if (started_ && !finished_) fail("a suspended fiber is destroyed");
#if defined(VYX_FIBER_TSAN)
  __tsan_destroy_fiber(context_->tsanFiber);
#endif
#if defined(VYX_FIBER_ASAN)
  // The frames that ran here left their marks in the shadow memory; the
  // next mapping at this address must not inherit them.
  __asan_unpoison_memory_region(stack_, stackSize_);
#endif
  ::munmap(mapping_, mappingSize_);
  delete context_;
}

Fiber* Fiber::current() noexcept { return tRunning; }

void Fiber::resume() noexcept {
  if (tRunning != nullptr) fail("resume from inside a fiber");
  if (finished_) fail("resume of a fiber that has ended");
  if (running_) fail("resume of a fiber that runs already");
  started_ = true;
  switchIn();
}

void Fiber::suspend() noexcept {
  Fiber* self = tRunning;
  if (self == nullptr) fail("suspend outside a fiber");
  self->switchOut(false);
}

void Fiber::switchIn() noexcept {
  running_ = true;
  tRunning = this;
  swapEhState(context_->hostEh, context_->fiberEh);
#if defined(VYX_FIBER_ASAN)
  __sanitizer_start_switch_fiber(&context_->hostFakeStack, stack_, stackSize_);
#endif
#if defined(VYX_FIBER_TSAN)
  context_->tsanHost = __tsan_get_current_fiber();
  __tsan_switch_to_fiber(context_->tsanFiber, 0);
#endif
  jump(context_->hostAt, context_->fiberAt);
#if defined(VYX_FIBER_ASAN)
  __sanitizer_finish_switch_fiber(context_->hostFakeStack, nullptr, nullptr);
#endif
  swapEhState(context_->fiberEh, context_->hostEh);
  tRunning = nullptr;
  running_ = false;
}

void Fiber::switchOut(bool ending) noexcept {
#if defined(VYX_FIBER_ASAN)
  // An ending fiber's fake frames go with it.
  __sanitizer_start_switch_fiber(ending ? nullptr : &context_->fiberFakeStack,
                                 context_->hostStackBottom, context_->hostStackSize);
#else
  (void)ending;
#endif
#if defined(VYX_FIBER_TSAN)
  __tsan_switch_to_fiber(context_->tsanHost, 0);
#endif
  jump(context_->fiberAt, context_->hostAt);
  // Resumed, perhaps by another OS thread.
#if defined(VYX_FIBER_ASAN)
  __sanitizer_finish_switch_fiber(context_->fiberFakeStack, &context_->hostStackBottom,
                                  &context_->hostStackSize);
#endif
}

void Fiber::entry(Fiber* self) noexcept {
#if defined(VYX_FIBER_ASAN)
  __sanitizer_finish_switch_fiber(nullptr, &self->context_->hostStackBottom,
                                  &self->context_->hostStackSize);
#endif
  try {
    self->body_();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "oxf: fiber: an exception left the fiber's body: %s\n", e.what());
    std::fflush(stderr);
    std::abort();
  } catch (...) {
    fail("an exception left the fiber's body");
  }
  self->body_ = nullptr;
  self->finished_ = true;
  self->switchOut(true);
  fail("an ended fiber was resumed");
}

// makecontext passes int arguments only: the fiber's address in two halves.
void Fiber::contextEntry(unsigned hi, unsigned lo) noexcept {
  const auto address = (static_cast<std::uint64_t>(hi) << 32) | lo;
  entry(reinterpret_cast<Fiber*>(static_cast<std::uintptr_t>(address)));
}

}  // namespace oxf::internal
