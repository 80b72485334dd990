// The framework locks that the running code holds: what the runtime's
// cooperative threads look at before a fiber switches (a fiber must not
// switch with a lock held). A lock notes itself here when taken and let go.
// A fiber has its own record; code on an OS thread's own stack has the
// thread's, which stands for it as a lock's owner but notes nothing: only a
// fiber's locks are ever looked at, and an OS thread's own stack is where
// all code runs while the clock is real, the locks of every stitch among it.
#pragma once

namespace oxf::internal {

struct HeldLocks {
  // The first few locks are kept by name for the report; the count is exact.
  static constexpr int kKept = 4;
  struct Entry {
    const void* lock;
    const void* place;  // the code address that took it
    const char* kind;
  };
  int count = 0;
  Entry kept[kKept] = {};
  // The thread's name when the record is a fiber's; null for an OS thread's.
  const char* fiberName = nullptr;

  void taken(const void* lock, const void* place, const char* kind) noexcept {
    if (fiberName == nullptr) return;
    if (count < kKept) kept[count] = {lock, place, kind};
    ++count;
  }
  void released(const void* lock) noexcept {
    if (fiberName == nullptr) return;
    const int n = count < kKept ? count : kKept;
    --count;
    for (int i = n - 1; i >= 0; --i) {
      if (kept[i].lock != lock) continue;
      for (int j = i; j + 1 < n; ++j) kept[j] = kept[j + 1];
      return;
    }
  }
};

// Set by the cooperative host while a fiber runs; null on the thread's own
// stack.
extern constinit thread_local HeldLocks* tFiberHeldLocks;
extern constinit thread_local HeldLocks tThreadHeldLocks;

inline HeldLocks& heldLocks() noexcept {
  HeldLocks* fiber = tFiberHeldLocks;
  return fiber != nullptr ? *fiber : tThreadHeldLocks;
}

}  // namespace oxf::internal
