#include "platform/oxf/internal/reactive_registry.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace oxf::internal {

std::atomic<ReactiveEntry*> ReactiveRegistry::chunks_[kMaxChunks];

namespace {
struct FreeList {
  std::mutex m;
  std::vector<std::uint32_t> free;
  std::uint32_t used = 0;  // indexes handed out at least once
};
FreeList& freeList() {
  static FreeList f;
  return f;
}
}  // namespace

ReactiveTicket ReactiveRegistry::enter() {
  FreeList& f = freeList();
  std::lock_guard lk(f.m);
  std::uint32_t index;
  if (!f.free.empty()) {
    index = f.free.back();
    f.free.pop_back();
  } else {
    index = f.used++;
    const std::uint32_t chunk = index >> kChunkBits;
    if (chunk >= kMaxChunks) {
      std::fprintf(stderr, "oxf: more than %u reactive objects alive\n", kMaxChunks * kChunkSize);
      std::abort();
    }
    if (chunks_[chunk].load(std::memory_order_relaxed) == nullptr) {
      // Never freed: queued events may look entries up until the process ends.
      chunks_[chunk].store(new ReactiveEntry[kChunkSize](), std::memory_order_release);
    }
  }
  ReactiveEntry& e = entry(index);
  return {&e, e.load(std::memory_order_relaxed), index};
}

void ReactiveRegistry::leave(const ReactiveTicket& t) noexcept {
  FreeList& f = freeList();
  std::lock_guard lk(f.m);
  entry(t.index).store(t.generation + 1, std::memory_order_release);
  f.free.push_back(t.index);
}

}  // namespace oxf::internal
