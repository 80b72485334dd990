// Which reactives are alive, so a queued event can find out, without a lock,
// whether the object it was sent to still exists.
//
// Every reactive holds a ticket: an index into a table and the generation of
// that entry when it was handed out. Destroying the reactive moves the
// entry's generation on, so every ticket still carried by queued events goes
// stale; such events are thrown away when they come out of the queue. This is
// what lets a reactive be destroyed on any thread while events for it wait
// in a queue that another thread is working on.
#pragma once

#include <atomic>
#include <cstdint>

namespace oxf::internal {

using ReactiveEntry = std::atomic<std::uint32_t>;

struct ReactiveTicket {
  const ReactiveEntry* entry = nullptr;  // stays valid for the whole process
  std::uint32_t generation = 0;
  std::uint32_t index = 0;
};

class ReactiveRegistry {
 public:
  static ReactiveTicket enter();
  static void leave(const ReactiveTicket& t) noexcept;
  // Whether the reactive that held (entry, generation) still exists.
  static bool alive(const ReactiveEntry* entry, std::uint32_t generation) noexcept {
    return entry->load(std::memory_order_acquire) == generation;
  }

 private:
  static constexpr std::uint32_t kChunkBits = 10;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
  static constexpr std::uint32_t kMaxChunks = 4096;
  static ReactiveEntry& entry(std::uint32_t index) noexcept {
    return chunks_[index >> kChunkBits].load(std::memory_order_acquire)[index & (kChunkSize - 1)];
  }
  static std::atomic<ReactiveEntry*> chunks_[kMaxChunks];
};

}  // namespace oxf::internal
